#pragma once
// Engine-private entry points shared by the scene graph and the loop.

#include <cstdint>
#include <string>

#include "engine/Coroutine.h"

namespace engine {
class Component;
class GameObject;
namespace internal {

void NoteBatchObject(GameObject& object);
void QueueDestroy(GameObject& object);
void QueueDestroy(Component& component);
// Runs the destruction hooks of an object tree now and marks it dead (memory freed by the
// owner afterwards).
void DestroyTreeNow(GameObject& object);

void AddInvoke(Component& owner, std::string operation, float delay, float repeatRate);
void CancelInvokes(const Component& owner, const std::string* operation);
bool HasInvoke(const Component& owner, std::string_view operation);

std::uint64_t StartTask(Component& owner, Task task);
void StopTask(const Component& owner, std::uint64_t id);
void StopTasks(const Component& owner);

}  // namespace internal
}  // namespace engine
