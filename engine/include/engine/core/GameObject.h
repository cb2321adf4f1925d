#pragma once
// A scene object: a name, an own active flag, ordered children, a transform, a layer and
// its components in the order they were attached.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;
namespace internal {
class Lifecycle;
}

// Layer 2 is left out of ray tests by default, as "Ignore Raycast".
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kUiLayer = 5;
inline constexpr unsigned kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

class GameObject final : public Object {
 public:
  GameObject(std::string name, Scene& scene);
  ~GameObject() override;

  std::string name;
  int layer = 0;
  std::string tag;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  // This object and every parent active (kept up to date on every change, before any hook
  // runs).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs wake / becomes-active / becomes-inactive hooks of this object and its children.
  void SetActive(bool active);

  // Children, in sibling order.
  GameObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // A direct child by name, or a path "a/b/c" of children; nullptr when there is none.
  GameObject* Find(std::string_view nameOrPath) const;
  // Any descendant (depth first, in sibling order) with this name.
  GameObject* FindDeep(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Moves this object under newParent (nullptr: a root of its scene) at the end of its
  // children; keeps the local placement.
  void SetParent(GameObject* newParent);

  // Creates a child object (active).
  GameObject* CreateChild(std::string childName);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->IsAlive()) return typed;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->IsAlive()) out.push_back(typed);
    return out;
  }

  // This object first, then its descendants depth first; includeInactive as named.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
      if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* c : GetComponents<T>()) out.push_back(c);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Runs the named operation on every component of this object that has it. None is not an
  // error. Returns how many components ran it.
  int SendMessage(std::string_view operation, const OpArg& argument = {});
  // The same on this object and every descendant (active ones only).
  int BroadcastMessage(std::string_view operation, const OpArg& argument = {});

  // Marks the object to survive scene loads (only for root objects; a child is moved to
  // the root first).
  void DontDestroyOnLoad();
  bool survivesSceneLoad() const { return survivesLoad_; }

  // The active object with this name anywhere in the loaded scenes, or nullptr.
  static GameObject* Find(std::string_view name, bool includeInactive);

  // Destroyed in this frame: gone at its end.
  bool markedForDestroy() const { return markedForDestroy_; }

 private:
  friend class Scene;
  friend class internal::Lifecycle;
  void Attach(std::unique_ptr<Component> component);
  void DetachDestroyed();
  void MarkDestroyed();
  void PropagateActivation(bool becameActive);
  void RefreshActiveInHierarchy();
  std::unique_ptr<GameObject> ReleaseChild(GameObject* child);
  void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
  void SetScene(Scene& scene);

  Scene* scene_;
  GameObject* parent_ = nullptr;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survivesLoad_ = false;
  bool markedForDestroy_ = false;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object (with its children) or a component at the end of the frame. Handles to
// it read as none from that moment.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace engine
