#pragma once
// The real renderer drawing off-screen, for tests that look at what the game drew.

#include "engine/core/Backend.h"
#include "engine/render/Texture.h"

// Resets the runtime to a fixed step of 1/60 s and gives it the window backend drawing
// off-screen (no sound device). False when no OpenGL ES 3.0 context can be made here: the
// caller skips.
bool StartOffscreenRenderer(engine::WindowOptions options);

// Steps one frame and reads back what it drew.
engine::Texture2D StepAndReadFrame();
