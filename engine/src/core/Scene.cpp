/*
 * Owns the root objects of a scene and swaps one scene for another. Builders and prefabs run
 * inside a Lifecycle batch, so the objects they create wake once the building is over. LoadScene
 * merely records an index, which ApplyPendingSceneLoad turns into a load later, while LoadSceneNow
 * loads on the spot; both end in LoadIndexNow. The active and the persistent scene live in one
 * process-wide state, and changes to the roots raise the SceneIndex version so that its cached
 * lists are rebuilt.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "core/Lifecycle.h"
#include "core/SceneIndex.h"
#include "core/SceneInternal.h"

namespace engine {

Scene::~Scene() { DestroyAll(); }

GameObject* Scene::CreateObject(std::string objectName) {
  auto object = std::make_unique<GameObject>(std::move(objectName), *this);
  GameObject* raw = object.get();
  roots_.push_back(std::move(object));
  internal::SceneIndex::Changed();
  // Noted so that EndBatch can wake its components; an object left out here would be missed by
  // that pass.
  if (internal::Lifecycle::InBatch()) internal::Lifecycle::NoteBatchObject(*raw);
  return raw;
}

// The first live match in root order; a dead root that still waits to be freed is passed over.
GameObject* Scene::FindRoot(std::string_view objectName) const {
  for (const auto& root : roots_)
    if (root->name == objectName && root->IsAlive()) return root.get();
  return nullptr;
}

// Hands ownership to the caller without running hooks. Dropping the result frees the tree, which
// is how DestroyQueued uses it. Null when the object isn't a root here.
std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  internal::SceneIndex::Changed();
  return owned;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root, int index) {
  root->parent_ = nullptr;
  root->SetScene(*this);
  // Comes after the parent and scene are set, as the active state may differ without the old
  // parent.
  root->RefreshActiveInHierarchy();
  internal::SceneIndex::Changed();
  // With three roots, index 1 inserts before the second, while -1 or 3 appends.
  if (index < 0 || index >= static_cast<int>(roots_.size())) {
    roots_.push_back(std::move(root));
  } else {
    roots_.insert(roots_.begin() + index, std::move(root));
  }
}

void Scene::DestroyAll() {
  // Hooks first for every tree, memory afterwards, so that OnDestroy may still look at
  // other objects of the scene.
  for (std::size_t i = 0; i < roots_.size(); ++i) internal::Lifecycle::DestroyTreeNow(*roots_[i]);
  // The loop above reads the size anew at each step, so roots created by an OnDestroy have had
  // their hooks run before they are freed here.
  roots_.clear();
  internal::SceneIndex::Changed();
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  if (!prefab) {
    Log::Error("Instantiate: the prefab is empty");
    return nullptr;
  }
  Scene& scene = parent ? parent->scene() : SceneManager::GetActiveScene();
  internal::Lifecycle::BeginBatch();
  GameObject* root = nullptr;
  Runtime::Guard("Instantiate", [&] { root = prefab(scene, parent); });
  // Unless an outer batch is open, the new objects have been woken by the time the caller gets the
  // root.
  internal::Lifecycle::EndBatch();
  return root;
}

namespace {

struct SceneState {
  std::vector<std::pair<std::string, SceneBuilder>> buildList;
  std::unique_ptr<Scene> active = std::make_unique<Scene>("", -1);
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  // Build index asked for by LoadScene; -1 means none.
  int pending = -1;
  std::vector<std::pair<int, std::function<void(Scene&)>>> loadedCallbacks;
  int nextCallbackId = 1;
};

SceneState& S() {
  static SceneState* state = new SceneState();  // never destroyed, like the runtime
  return *state;
}

void LoadIndexNow(int index) {
  SceneState& s = S();
  // Name and builder are copied, because the hooks and the builder below may change the build list
  // and so move or free its entries.
  const std::string name = s.buildList[index].first;
  const SceneBuilder builder = s.buildList[index].second;
  // The hooks run while GetActiveScene still returns the scene being left. The assignment that
  // follows then destroys a scene with no roots.
  internal::Lifecycle::DestroyScene(*s.active);
  s.active = std::make_unique<Scene>(name, index);
  internal::SceneIndex::Changed();
  Scene& scene = *s.active;
  internal::Lifecycle::BeginBatch();
  if (builder) Runtime::Guard("LoadScene", [&] { builder(scene); });
  internal::Lifecycle::EndBatch();
  // A copy, so that a callback may register another; the new one is first called at the next load.
  auto callbacks = s.loadedCallbacks;
  for (auto& callback : callbacks) Runtime::Guard("sceneLoaded", [&] { callback.second(scene); });
}

}  // namespace

int SceneManager::AddToBuildList(std::string name, SceneBuilder builder) {
  S().buildList.emplace_back(std::move(name), std::move(builder));
  return static_cast<int>(S().buildList.size()) - 1;
}

void SceneManager::ClearBuildList() { S().buildList.clear(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().buildList.size()); }

// With duplicate names the first entry wins; a later one can be loaded by its index.
int SceneManager::BuildIndexOf(std::string_view name) {
  const auto& list = S().buildList;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].first == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::NameOf(int buildIndex) {
  const auto& list = S().buildList;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
  return list[buildIndex].first;
}

void SceneManager::LoadScene(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene: '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    return;
  }
  // A later request replaces an earlier one, while a failed request above leaves it in place.
  S().pending = index;
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error("Scene: build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build list");
    return;
  }
  S().pending = buildIndex;
}

void SceneManager::LoadSceneNow(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene: '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    return;
  }
  // Drops an earlier request, which would otherwise replace this scene later. Cleared before the
  // load, so that a LoadScene made by the new scene's hooks is kept.
  S().pending = -1;
  LoadIndexNow(index);
}

Scene& SceneManager::GetActiveScene() { return *S().active; }
Scene& SceneManager::persistentScene() { return *S().persistent; }
// The order matters: SceneIndex walks the active scene first, then the persistent one.
std::array<Scene*, 2> SceneManager::loadedScenes() { return {S().active.get(), S().persistent.get()}; }

int SceneManager::OnSceneLoaded(std::function<void(Scene&)> callback) {
  int id = S().nextCallbackId++;
  S().loadedCallbacks.emplace_back(id, std::move(callback));
  return id;
}

bool SceneManager::HasPendingLoad() { return S().pending >= 0; }


void SceneManager::Reset() {
  SceneState& s = S();
  // Both scenes are destroyed before the lists are cleared, so a load or callback requested by
  // their hooks is dropped too. The callback counter keeps running, so old ids aren't handed out
  // again.
  internal::Lifecycle::DestroyScene(*s.active);
  internal::Lifecycle::DestroyScene(*s.persistent);
  s.active = std::make_unique<Scene>("", -1);
  s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  internal::SceneIndex::Changed();
  s.buildList.clear();
  s.pending = -1;
  s.loadedCallbacks.clear();
}

namespace internal {

void ApplyPendingSceneLoad() {
  int index = S().pending;
  if (index < 0) return;
  // Cleared first, so that a request made while loading waits for the next call here.
  S().pending = -1;
  LoadIndexNow(index);
}

// Empties both scenes but keeps the Scene objects, so GetActiveScene and persistentScene still
// return valid references.
void UnloadScenes() {
  internal::Lifecycle::DestroyScene(*S().active);
  internal::Lifecycle::DestroyScene(*S().persistent);
}

}  // namespace internal
}  // namespace engine
