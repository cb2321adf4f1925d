/*
 * Keeps the tree of objects: parents own their children and components, and a scene owns its
 * roots. Moves between parents release an object from one owner and give it to the next,
 * refreshing the cached active state on the way; hooks run only afterwards, when the state before
 * and after differs. While a Lifecycle batch is open, objects are noted there instead of having
 * their hooks run here. Changes to the tree also notify SceneIndex.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "core/Lifecycle.h"
#include "core/SceneIndex.h"

namespace engine {

GameObject::GameObject(std::string objectName, Scene& scene)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
  // Children first, then the components: a component's destructor may still look at its
  // object's name.
  children_.clear();
  components_.clear();
  MarkDead();
}

// Relies on the parent's cached flag, so the parent must be refreshed first; the recursion goes
// from the top down for that. No hooks run here.
void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // then every descendant is right as well
  activeInHierarchy_ = now;
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  // The whole subtree gets its new state before any hook runs. Turning on an object under an
  // inactive parent changes only its own flag: `was` and `now` are both false and no hook runs.
  RefreshActiveInHierarchy();
  internal::SceneIndex::Changed();
  bool now = activeInHierarchy();
  if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool becameActive) {
  if (internal::Lifecycle::InBatch()) {
    internal::Lifecycle::NoteBatchObject(*this);
  } else {
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (!c.IsAlive()) continue;
      if (becameActive) {
        internal::Lifecycle::Wake(c);
        // Asked again after Wake, since that hook may have disabled the component or switched the
        // object off.
        if (c.enabled() && activeInHierarchy()) internal::Lifecycle::Enable(c);
      } else {
        internal::Lifecycle::Disable(c);
        c.StopAllCoroutines();
      }
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    GameObject& child = *children_[i];
    // A child with its own flag off was inactive before and still is, so its subtree gets no
    // hooks.
    if (child.activeSelf_) child.PropagateActivation(becameActive);
  }
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

// Follows a path such as "a/b" by taking the first live child of each name, without going back: if
// two children are called "a" and only the second has a "b", the result is null. Inactive objects
// count, and an empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (at && !path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : at->children_)
      if (child->name == part && child->IsAlive()) {
        next = child.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// comes before a direct second child. This object itself is not tested.
GameObject* GameObject::FindDeep(std::string_view target) const {
  for (const auto& child : children_) {
    if (child->name == target && child->IsAlive()) return child.get();
    if (auto* found = child->FindDeep(target)) return found;
  }
  return nullptr;
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

namespace {

// Moves `object` within `list` to `index` (past the end or negative: last) by turning only
// the span between its old and new places, found by looking outward from the new place:
// putting n objects in order one after another costs time in proportion to n, not n squared.
void MoveWithin(std::vector<std::unique_ptr<GameObject>>& list, const GameObject* object, int index) {
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(list.size());
  const std::ptrdiff_t to = index < 0 || index >= count - 1 ? count - 1 : index;
  std::ptrdiff_t from = -1;
  // Looks at distance d on both sides of `to`, and ends once both sides have left the list.
  for (std::ptrdiff_t d = 0; from < 0 && (to - d >= 0 || to + d < count); ++d) {
    if (to + d < count && list[to + d].get() == object) from = to + d;
    else if (d > 0 && to - d >= 0 && list[to - d].get() == object) from = to - d;
  }
  assert(from >= 0);
  if (from < to) {
    // Moving a to index 2 in a b c d turns the first three places and gives b c a d.
    std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
  } else if (from > to) {
    // Moving d to index 1 in a b c d turns the last three places and gives a d b c.
    std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
  }
}

}  // namespace

void GameObject::SetSiblingIndex(int index) {
  if (GameObject* parent = parent_) {
    // Same parent, same scene and the same active state: only the order changes.
    MoveWithin(parent->children_, this, index);
    internal::SceneIndex::Changed();
  } else {
    Scene* scene = scene_;
    // `owned` keeps the object alive between leaving the root list and entering it again.
    auto owned = scene->ReleaseRoot(this);
    scene->AdoptRoot(std::move(owned), index);
  }
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(-1); }

// Giving the present parent again only moves the object to the end; null makes it a root of its
// present scene.
void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) {
    SetAsLastSibling();
    return;
  }
  // The walk starts at newParent itself, so parenting an object to itself is caught too. Without
  // the check the object would end up owned within its own subtree.
  for (GameObject* p = newParent; p; p = p->parent_)
    assert(p != this && "SetParent: an object cannot become its own descendant");
  // Must be read before the release, which recomputes the state as if the object were a root. A
  // move between two inactive parents may go from false to true and back to false, and then runs
  // no hooks.
  bool was = activeInHierarchy();
  std::unique_ptr<GameObject> owned = parent_ ? parent_->ReleaseChild(this) : scene_->ReleaseRoot(this);
  if (newParent) {
    newParent->AdoptChild(std::move(owned));
  } else {
    scene_->AdoptRoot(std::move(owned));
  }
  bool now = activeInHierarchy();
  if (was != now) PropagateActivation(now);
}

// The caller receives ownership and must pass the object on, or it is deleted with its subtree.
std::unique_ptr<GameObject> GameObject::ReleaseChild(GameObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  assert(it != children_.end());
  // Moved out first, since erasing a filled pointer would delete the child.
  std::unique_ptr<GameObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  owned->RefreshActiveInHierarchy();
  internal::SceneIndex::Changed();
  return owned;
}

// The parent is set before the refresh, which reads it. A negative or too large index appends.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
  child->parent_ = this;
  child->SetScene(*scene_);
  child->RefreshActiveInHierarchy();
  internal::SceneIndex::Changed();
  if (index < 0 || index >= childCount()) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
}

// The subtree follows, because objects use their own scene_ for new children and for finding the
// root list.
void GameObject::SetScene(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->SetScene(scene);
}

GameObject* GameObject::CreateChild(std::string childName) {
  auto child = std::make_unique<GameObject>(std::move(childName), *scene_);
  GameObject* raw = child.get();
  AdoptChild(std::move(child));
  if (internal::Lifecycle::InBatch()) internal::Lifecycle::NoteBatchObject(*raw);
  return raw;
}

// The owner is bound before any hook runs, so a hook can reach its object.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  internal::Lifecycle::BindOwner(c, *this);
  components_.push_back(std::move(component));
  internal::SceneIndex::Changed();
  if (internal::Lifecycle::InBatch()) {
    internal::Lifecycle::NoteBatchObject(*this);
    return;
  }
  if (activeInHierarchy()) {
    internal::Lifecycle::Wake(c);
    // Wake may have disabled or destroyed the component, hence both tests.
    if (c.enabled() && c.IsAlive()) internal::Lifecycle::Enable(c);
  }
}

void GameObject::DetachDestroyed() {
  // Deletes the components and shifts the later ones, so it must not run inside a loop over
  // components_ by index.
  std::erase_if(components_, [](const auto& c) { return !c->IsAlive(); });
  internal::SceneIndex::Changed();
}

void GameObject::MarkDestroyed() {
  markedForDestroy_ = true;
  for (auto& child : children_) child->MarkDestroyed();
  internal::SceneIndex::Changed();
}

// Returns how many live components knew the operation. The index loop allows for an operation that
// adds components.
int GameObject::SendMessage(std::string_view operation, const OpArg& argument) {
  int ran = 0;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsAlive() && c->CallOperation(operation, argument)) ++ran;
  }
  return ran;
}

int GameObject::BroadcastMessage(std::string_view operation, const OpArg& argument) {
  // Tested again at every level, so an inactive child ends the message for its whole subtree.
  if (!activeInHierarchy()) return 0;
  int ran = SendMessage(operation, argument);
  for (std::size_t i = 0; i < children_.size(); ++i) ran += children_[i]->BroadcastMessage(operation, argument);
  return ran;
}

void GameObject::DontDestroyOnLoad() {
  // Only a root can be released from a scene, so the object leaves its parent before it moves to
  // the persistent scene.
  if (parent_) SetParent(nullptr);
  if (survivesLoad_) return;
  survivesLoad_ = true;
  Scene& persistent = SceneManager::persistentScene();
  if (scene_ != &persistent) {
    auto owned = scene_->ReleaseRoot(this);
    persistent.AdoptRoot(std::move(owned));
  }
}

// Returns the first match, depth first, over the loaded scenes in order. Objects marked for
// destruction are passed over though they still exist.
GameObject* GameObject::Find(std::string_view target, bool includeInactive) {
  struct Walk {
    static GameObject* In(GameObject& o, std::string_view n, bool inactive) {
      // The walk comes down only through active objects, so the object's own flag is enough here,
      // and an inactive one hides everything below it.
      if (!inactive && !o.activeSelf()) return nullptr;
      if (o.name == n && o.IsAlive() && !o.markedForDestroy()) return &o;
      for (const auto& child : o.children())
        if (auto* found = In(*child, n, inactive)) return found;
      return nullptr;
    }
  };
  for (Scene* scene : SceneManager::loadedScenes())
    for (const auto& root : scene->roots())
      if (auto* found = Walk::In(*root, target, includeInactive)) return found;
  return nullptr;
}

// Null and dead objects are ignored; others go to Lifecycle's queue instead of being deleted here.
void Destroy(GameObject* object) {
  if (object && object->IsAlive()) internal::Lifecycle::QueueDestroy(*object);
}

void Destroy(Component* component) {
  if (component && component->IsAlive()) internal::Lifecycle::QueueDestroy(*component);
}

}  // namespace engine
