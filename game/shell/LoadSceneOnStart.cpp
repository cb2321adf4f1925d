/*
 * Requests the configured scene as soon as this component starts.
 */
#include "game/shell/LoadSceneOnStart.h"

#include "engine/Scene.h"

void LoadSceneOnStart::Start() { engine::SceneManager::LoadScene(sceneName); }
