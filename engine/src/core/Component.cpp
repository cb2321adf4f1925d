/*
 * Gives a component its enabled flag, its operations called by name, and its delayed calls and
 * coroutines. The flag is kept here while Lifecycle runs the hooks; timed work is handed to
 * Scheduler together with the component it belongs to.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "core/Lifecycle.h"
#include "core/Scheduler.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Only the flag changes here. GameObject's Attach and PropagateActivation read it when they wake
  // a component, so the enable hook can still run later.
  if (!owner_ || !owner_->activeInHierarchy() || internal::Lifecycle::InBatch()) return;
  if (enabled) {
    internal::Lifecycle::Wake(*this);
    internal::Lifecycle::Enable(*this);
  } else {
    internal::Lifecycle::Disable(*this);
  }
}

const OperationTable& Component::Operations() const {
  static const OperationTable none;
  return none;
}

// True means the operation was found and called; it says nothing of its outcome. SendMessage
// counts these answers.
bool Component::CallOperation(std::string_view name, const OpArg& argument) {
  const OperationTable::Invoker* op = Operations().Find(name);
  if (!op) return false;
  (*op)(*this, argument);
  return true;
}

void Component::Invoke(std::string operation, float delay) {
  // An invoke without repetition passes -1 where InvokeRepeating passes its rate.
  internal::Scheduler::AddInvoke(*this, std::move(operation), delay, -1.0f);
}

void Component::InvokeRepeating(std::string operation, float delay, float repeatRate) {
  internal::Scheduler::AddInvoke(*this, std::move(operation), delay, repeatRate);
}

void Component::CancelInvoke(std::string_view operation) {
  std::string name(operation);
  internal::Scheduler::CancelInvokes(*this, &name);
}

// A null name stands for every operation of this component.
void Component::CancelInvoke() { internal::Scheduler::CancelInvokes(*this, nullptr); }

bool Component::IsInvoking(std::string_view operation) const { return internal::Scheduler::HasInvoke(*this, operation); }

std::uint64_t Component::StartCoroutine(Task task) { return internal::Scheduler::StartTask(*this, std::move(task)); }
void Component::StopCoroutine(std::uint64_t id) { internal::Scheduler::StopTask(*this, id); }
// PropagateActivation calls this for each live component when its object turns inactive.
void Component::StopAllCoroutines() { internal::Scheduler::StopTasks(*this); }

}  // namespace engine
