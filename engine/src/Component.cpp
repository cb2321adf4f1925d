/*
 * Gives components their enabled state, operations callable by name, and timed calls and
 * coroutines, which are passed to the runtime's internals with the component as their owner.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "RuntimeInternal.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed; the lifecycle calls run only for an owner active in the hierarchy
  // and outside a batch.
  if (!owner_ || !owner_->activeInHierarchy() || lifecycle::InBatch()) return;
  if (enabled) {
    lifecycle::Wake(*this);
    lifecycle::Enable(*this);
  } else {
    lifecycle::Disable(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && IsAlive() && owner_ && owner_->activeInHierarchy();
}

// The default is one shared empty table, so CallOperation returns false for a component that does
// not override this.
const OperationTable& Component::Operations() const {
  static const OperationTable none;
  return none;
}

bool Component::CallOperation(std::string_view name, const OpArg& argument) {
  const OperationTable::Invoker* op = Operations().Find(name);
  if (!op) return false;
  (*op)(*this, argument);
  return true;
}

void Component::Invoke(std::string operation, float delay) {
  // The -1 takes the place of the repeat rate: this call is not a repeating one.
  internal::AddInvoke(*this, std::move(operation), delay, -1.0f);
}

void Component::InvokeRepeating(std::string operation, float delay, float repeatRate) {
  internal::AddInvoke(*this, std::move(operation), delay, repeatRate);
}

void Component::CancelInvoke(std::string_view operation) {
  // The internal call takes a pointer to a string; the overload below passes null to name no
  // operation.
  std::string name(operation);
  internal::CancelInvokes(*this, &name);
}

void Component::CancelInvoke() { internal::CancelInvokes(*this, nullptr); }

bool Component::IsInvoking(std::string_view operation) const { return internal::HasInvoke(*this, operation); }

std::uint64_t Component::StartCoroutine(Task task) { return internal::StartTask(*this, std::move(task)); }
void Component::StopCoroutine(std::uint64_t id) { internal::StopTask(*this, id); }
void Component::StopAllCoroutines() { internal::StopTasks(*this); }

}  // namespace engine
