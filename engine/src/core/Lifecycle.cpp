/*
 * Drives components through wake, enable, disable and destroy, with flags on the component that
 * make a repeated call do nothing. Wake-ups held back by a batch run when the outermost EndBatch
 * closes it. Destruction is two-staged: QueueDestroy marks and stores, then DestroyQueued runs the
 * hooks and has the owner let go of the memory. The batch depth and the three lists are one
 * process-wide state, used without a lock.
 */
#include "core/Lifecycle.h"

#include <utility>
#include <vector>

#include "core/SceneIndex.h"
#include "core/Scheduler.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine::internal {
namespace {

struct LifecycleState {
  int batchDepth = 0;
  std::vector<Ref<GameObject>> batchObjects;
  std::vector<Ref<GameObject>> destroyObjects;
  std::vector<Ref<Component>> destroyComponents;
};

LifecycleState& L() {
  static LifecycleState* state = new LifecycleState();  // never destroyed, like the runtime
  return *state;
}

}  // namespace

void Lifecycle::Wake(Component& c) {
  if (c.awoken_ || !c.IsAlive()) return;
  // Set before the hook runs, so a hook that leads back here finds the work done and doesn't
  // recurse.
  c.awoken_ = true;
  Runtime::Guard("Awake", [&c] { c.Awake(); });
}

void Lifecycle::Enable(Component& c) {
  if (c.activeNow_ || !c.IsAlive()) return;
  c.activeNow_ = true;
  Runtime::Guard("OnEnable", [&c] { c.OnEnable(); });
}

void Lifecycle::Disable(Component& c) {
  if (!c.activeNow_) return;
  c.activeNow_ = false;
  Runtime::Guard("OnDisable", [&c] { c.OnDisable(); });
}

// exchange hands back the old flag: the first call reads false and returns true, a second reads
// true and returns false.
bool Lifecycle::MarkStarted(Component& c) { return !std::exchange(c.started_, true); }

bool Lifecycle::HasStarted(const Component& c) { return c.started_; }

void Lifecycle::DestroyComponent(Component& c) {
  if (!c.IsAlive()) return;
  Disable(c);
  // A component that was not woken gets no OnDestroy. MarkDead comes last, so the hooks still see
  // a live component, and calls or sequences they start are dropped with the rest.
  if (c.awoken_) Runtime::Guard("OnDestroy", [&c] { c.OnDestroy(); });
  Scheduler::StopTasks(c);
  Scheduler::CancelInvokes(c, nullptr);
  c.MarkDead();
  SceneIndex::Changed();
}

void Lifecycle::BeginBatch() { ++L().batchDepth; }

void Lifecycle::EndBatch() {
  LifecycleState& s = L();
  // Nested batches count: at depth 2 this leaves 1 and returns, and the outer EndBatch does the
  // waking. An unmatched call at depth 0 changes nothing.
  if (s.batchDepth <= 0 || --s.batchDepth > 0) return;
  // Moved out first, because a hook may open a batch of its own, which then fills and drains a
  // fresh list.
  auto objects = std::move(s.batchObjects);
  s.batchObjects.clear();
  for (auto& ref : objects) {
    GameObject* object = ref.Get();
    if (!object || !object->activeInHierarchy()) continue;
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
      Component& c = *object->components()[i];
      if (!c.IsAlive()) continue;
      Wake(c);
      // Tested after Wake, since Awake may have disabled the component or hidden its object.
      if (c.enabled() && object->activeInHierarchy()) Enable(c);
    }
  }
}

bool Lifecycle::InBatch() { return L().batchDepth > 0; }

void Lifecycle::NoteBatchObject(GameObject& object) { L().batchObjects.emplace_back(&object); }

void Lifecycle::QueueDestroy(GameObject& object) {
  if (object.markedForDestroy_) return;
  object.MarkDestroyed();
  L().destroyObjects.emplace_back(&object);
}

void Lifecycle::QueueDestroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  L().destroyComponents.emplace_back(&component);
}

void Lifecycle::DestroyQueued() {
  LifecycleState& s = L();
  // Hooks may destroy more: keep going until nothing is queued.
  while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
    // Taken out before the loop, so hooks that queue more don't grow the vector being walked; the
    // next round picks those up.
    auto objects = std::exchange(s.destroyObjects, {});
    auto components = std::exchange(s.destroyComponents, {});
    for (auto& ref : components)
      if (Component* c = ref.Get()) {
        DestroyComponent(*c);
        c->gameObject().DetachDestroyed();
      }
    for (auto& ref : objects) {
      GameObject* object = ref.Get();
      if (!object) continue;
      DestroyTreeNow(*object);
      if (GameObject* parent = object->parent()) {
        parent->ReleaseChild(object);
      } else {
        object->scene().ReleaseRoot(object);
      }
    }
  }
}

void Lifecycle::DestroyTreeNow(GameObject& object) {
  if (!object.IsAlive()) return;
  // An object's own components go before its children's. The size is read again at each step, so
  // what a hook appends is reached too.
  for (std::size_t i = 0; i < object.components().size(); ++i) DestroyComponent(*object.components()[i]);
  for (std::size_t i = 0; i < object.children().size(); ++i) DestroyTreeNow(*object.children()[i]);
  object.MarkDead();
  SceneIndex::Changed();
}

void Lifecycle::DestroyScene(Scene& scene) { scene.DestroyAll(); }

void Lifecycle::BindOwner(Component& c, GameObject& owner) { c.owner_ = &owner; }

// Drops what is queued or batched without running its hooks.
void Lifecycle::Reset() { L() = LifecycleState{}; }

}  // namespace engine::internal
