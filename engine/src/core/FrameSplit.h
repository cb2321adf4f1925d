#pragma once
// Where a frame's time on the main thread goes: the game's step (input, updates, tweens, the
// slime bodies, and what the renderer works out on the processor: the draw list, the still
// surfaces, the outline strips) and the drawing calls handed to the graphics driver (state,
// uploads, draws, the swap). The runtime times the two halves of each frame; the renderer
// counts the processor work it does inside the drawing half, which belongs to the step.
// Main thread only.

namespace engine::internal {

struct FrameSplit {
  double stepMs = 0.0;
  double drawMs = 0.0;
};

// The last whole frame's split.
FrameSplit& LastFrameSplit();

// The renderer's own processor work inside the drawing half of the frame now running.
void AddRendererWork(double ms);
// Taken by the runtime when it closes the frame's drawing half.
double TakeRendererWork();

}  // namespace engine::internal
