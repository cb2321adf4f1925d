/*
 * Passes control to another scene as soon as it starts.
 */
#include "game/shell/LoadSceneOnStart.h"

#include "engine/core/Scene.h"

void LoadSceneOnStart::Start() { engine::SceneManager::LoadScene(sceneName); }
