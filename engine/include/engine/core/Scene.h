#pragma once
// Scenes: a build list of named builders; loading replaces the current scene at the end of
// the frame. Objects marked to survive scene loads live in a scene of their own.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace internal {
class Lifecycle;
}

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // A new root object (active).
  GameObject* CreateObject(std::string name);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(std::string_view name) const;

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class internal::Lifecycle;
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* root);
  void AdoptRoot(std::unique_ptr<GameObject> root, int index = -1);
  void DestroyAll();

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Builds a scene's content. Values set on components here are in place before their Awake.
using SceneBuilder = std::function<void(Scene&)>;

// A prefab: builds an object tree under `parent` (or a root when nullptr) and returns its
// root. Awake runs for the whole tree after the builder returns.
using Prefab = std::function<GameObject*(Scene& scene, GameObject* parent)>;
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

class SceneManager {
 public:
  // Build list, in index order.
  static int AddToBuildList(std::string name, SceneBuilder builder);
  static void ClearBuildList();
  static int sceneCountInBuildSettings();
  static int BuildIndexOf(std::string_view name);  // -1 when not in the list
  static std::string NameOf(int buildIndex);

  // Replaces the current scene at the end of this frame. Unknown names and indices are
  // logged as errors and ignored.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  // Loads at once (start-up and tests).
  static void LoadSceneNow(std::string_view name);

  static Scene& GetActiveScene();
  // The scene that holds the objects that survive scene loads.
  static Scene& persistentScene();
  // Active scene first, then the persistent one.
  static std::array<Scene*, 2> loadedScenes();

  // Callbacks after a scene was built and woken.
  static int OnSceneLoaded(std::function<void(Scene&)> callback);

  // A load waits for the end of this frame.
  static bool HasPendingLoad();
  // Unloads every scene and empties the build list (tests and benchmarks).
  static void Reset();
};

// The first live component of this type on an active object of the loaded scenes.
template <class T>
T* FindObjectOfType() {
  for (Scene* scene : SceneManager::loadedScenes())
    for (const auto& root : scene->roots())
      if (auto* found = root->GetComponentInChildren<T>(false)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (Scene* scene : SceneManager::loadedScenes())
    for (const auto& root : scene->roots()) root->GetComponentsInChildren<T>(out, false);
  return out;
}

}  // namespace engine
