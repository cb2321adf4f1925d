/*
 * Runs the engine on a hidden SDL window and reads back its frames. StartOffscreenRenderer has to
 * return true first, because StepAndReadFrame reads from the backend it installs.
 */
#include "support/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Runtime.h"

bool StartOffscreenRenderer(engine::WindowOptions options) {
  // SDL chooses its drivers on initialising, so both are set before the backend exists.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Runtime::Get().ResetForTests();
  engine::Runtime::Get().SetFixedStep(1.0f / 60.0f);
  options.hidden = true;
  auto backend = engine::CreateSdlBackend(options);
  if (!backend) return false;
  engine::Runtime::Get().SetBackend(std::move(backend));
  return true;
}

engine::Texture2D StepAndReadFrame() {
  engine::Runtime::Get().Step();
  engine::Texture2D picture;
  EXPECT_TRUE(engine::Runtime::Get().backend().ReadPixels(picture));
  return picture;
}
