#pragma once
// Letting go of pictures nothing shows any more. A picture's memory goes as soon as no
// material, sprite or resource holds it; its copy on the graphics card goes with the
// renderer's next frame after this call (otherwise within a couple of seconds).

namespace engine {

void UnloadUnusedAssets();

namespace internal {
// The renderer's side: true once after each UnloadUnusedAssets.
bool TakeUnloadUnusedAssetsRequest();
}  // namespace internal

}  // namespace engine
