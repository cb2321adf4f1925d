#pragma once
// What the frame needs from the loaded scenes, kept between frames: a scene changes in a
// few frames and is read in every one. Each change to what a walk of the scenes could find
// (an object created, moved, reordered, shown, hidden, marked for destruction or freed; a
// component attached, destroyed or detached) raises one version number; every list below
// walks the scenes again only when the number moved since its last walk, and otherwise
// hands out what that walk found. What the lists hold never depends on a flag that can
// change without raising the version (a component's enabled flag, a graphic's pointer
// flag, a sorting order): readers test those themselves, every time.
//
// A list is valid until the next change of the scenes: whoever walks one must not run game
// code while doing so.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::internal {

class SceneIndex {
 public:
  static std::uint64_t version() { return version_; }
  // Called by the scene graph on every change of its shape.
  static void Changed() { ++version_; }

  // Every live component of type T on an object active in the hierarchy, in scene order
  // (the active scene's roots, then the survivors', depth first, components in attach
  // order): what FindObjectsOfType<T>() returns.
  template <class T>
  static const std::vector<T*>& Live() {
    static Cache<T*> cache;
    if (cache.version != version_) {
      cache.items.clear();
      for (Scene* scene : SceneManager::loadedScenes())
        for (const auto& root : scene->roots()) CollectLive(*root, cache.items);
      cache.version = version_;
    }
    return cache.items;
  }

  // The objects a frame draws from, in scene order: those with a component of one of the
  // types, below no hidden object and none marked for destruction.
  template <class... T>
  static const std::vector<GameObject*>& ShownObjectsWithAny() {
    static Cache<GameObject*> cache;
    if (cache.version != version_) {
      cache.items.clear();
      for (Scene* scene : SceneManager::loadedScenes())
        for (const auto& root : scene->roots()) CollectShown<T...>(*root, cache.items);
      cache.version = version_;
    }
    return cache.items;
  }

 private:
  template <class Item>
  struct Cache {
    std::uint64_t version = 0;
    std::vector<Item> items;
  };

  template <class T>
  static void CollectLive(const GameObject& object, std::vector<T*>& out) {
    if (!object.activeSelf()) return;
    for (const auto& c : object.components())
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->IsAlive()) out.push_back(typed);
    for (const auto& child : object.children()) CollectLive(*child, out);
  }

  template <class... T>
  static void CollectShown(GameObject& object, std::vector<GameObject*>& out) {
    if (!object.activeSelf() || object.markedForDestroy()) return;
    for (const auto& c : object.components())
      if ((dynamic_cast<T*>(c.get()) || ...)) {
        out.push_back(&object);
        break;
      }
    for (const auto& child : object.children()) CollectShown<T...>(*child, out);
  }

  // Starts above every cache's "never walked".
  static inline std::uint64_t version_ = 1;
};

}  // namespace engine::internal
