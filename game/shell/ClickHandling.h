#pragma once
// Switches every kind of click handling an object carries: its 2D box collider, its click
// detector, its interface button and its 3D box collider. Objects with none are skipped.

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

void SetClickHandling(const std::vector<engine::Ref<engine::GameObject>>& objects, bool clickable);
