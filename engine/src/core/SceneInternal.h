#pragma once
// The frame loop's side of scene loading.

namespace engine::internal {

// Replaces the active scene by the one a LoadScene call asked for during the frame.
void ApplyPendingSceneLoad();
// Destroys the active scene and the scene of survivors (quit).
void UnloadScenes();

}  // namespace engine::internal
