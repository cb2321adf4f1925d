#pragma once
// A component attached to a scene object. The loop calls its hooks:
//   Awake        once, when its object is first active in the hierarchy
//   OnEnable     every time it becomes active (object active and component enabled)
//   OnDisable    every time it stops being active
//   Start        once, before its first Update
//   Update       every frame while enabled and active
//   OnDestroy    when destroyed (if it was ever woken)
//   OnPointerDown / OnPointerDrag / OnPointerUp
//                press on the object's collider, every frame while the primary pointer
//                stays held after such a press (moved or not), and the release.
// An exception thrown from a hook is caught by the loop and logged as an exception entry.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"

namespace engine {

namespace internal {
class Lifecycle;
}

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && IsAlive() && owner_ && owner_->activeInHierarchy(); }

  // The operations buttons, messages and deferred calls may name; override to list them.
  virtual const OperationTable& Operations() const;
  // Runs a named operation of this component; false when it has none of that name.
  bool CallOperation(std::string_view name, const OpArg& argument = {});

  // Deferred calls by operation name, after `delay` seconds of game time. They run even
  // while the object is hidden and are dropped when this component is destroyed.
  void Invoke(std::string operation, float delay);
  void InvokeRepeating(std::string operation, float delay, float repeatRate);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;

  // Starts a timed sequence owned by this component; its first step runs inside this call.
  // Hiding the object or destroying the component stops it. Returns an id for StopCoroutine.
  std::uint64_t StartCoroutine(Task task);
  void StopCoroutine(std::uint64_t id);
  void StopAllCoroutines();

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}
  virtual void OnPointerDown() {}
  virtual void OnPointerDrag() {}
  virtual void OnPointerUp() {}

 private:
  friend class internal::Lifecycle;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool activeNow_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyPending_ = false;
};

}  // namespace engine
