#pragma once
// The lifecycle of components and objects: wake, becomes-active, becomes-inactive, start and
// destroy, the batch that holds wake-ups back while a scene or a prefab is built, and the
// queue of what is destroyed at the end of the frame.

namespace engine {
class Component;
class GameObject;
class Scene;
namespace internal {

class Lifecycle {
 public:
  // Each runs its hook once per change of state; a dead component is left alone.
  static void Wake(Component& c);
  static void Enable(Component& c);
  static void Disable(Component& c);
  // Before the component's first frame step; false when it had already started.
  static bool MarkStarted(Component& c);
  static bool HasStarted(const Component& c);
  // Becomes-inactive, destroyed, its deferred calls and sequences dropped, then dead.
  static void DestroyComponent(Component& c);

  // While a batch is open (a scene build, a prefab), wake-ups wait for its end, so values
  // set by the builder are in place before any Awake.
  static void BeginBatch();
  static void EndBatch();
  static bool InBatch();
  static void NoteBatchObject(GameObject& object);

  // Destroy at the end of the frame; handles read as none from the moment it is queued.
  static void QueueDestroy(GameObject& object);
  static void QueueDestroy(Component& component);
  // Runs the hooks of everything queued (and of what those hooks queue) and frees it.
  static void DestroyQueued();
  // Runs the destruction hooks of an object tree now and marks it dead; its owner frees it.
  static void DestroyTreeNow(GameObject& object);
  // Every tree of the scene, hooks first, memory afterwards.
  static void DestroyScene(Scene& scene);

  static void BindOwner(Component& c, GameObject& owner);
  static void Reset();
};

}  // namespace internal
}  // namespace engine
