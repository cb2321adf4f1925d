/*
 * Flips through the loading pictures on a timer scaled by speed; Update picks the index and Show
 * guards it.
 */
#include "game/shell/LoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void LoadingScreen::Start() {
  length = static_cast<int>(loadingSprites.size());
  count = 0;
  timer = 0.0f;
}

void LoadingScreen::Update() {
  timer += engine::Time::deltaTime() * speed;
  if (timer < spriteChanrgeTime) return;
  // The overshoot is dropped, so at most one picture is shown per update.
  timer = 0.0f;
  // With 3 frames count goes 0, 1, 2, 3; at 3 it wraps, frame 0 is shown and count becomes 1.
  if (count < length) {
    Show(count);
  } else {
    count = 0;
    Show(0);
  }
  count += 1;
}

void LoadingScreen::Show(int frame) {
  if (frame < 0 || frame >= static_cast<int>(loadingSprites.size())) {
    // A scene without frames is a set-up fault; said once, not every frame.
    if (!reportedEmpty_)
      engine::Log::Error("LoadingScreen '" + gameObject().name + "' has no loading frame " + std::to_string(frame));
    reportedEmpty_ = true;
    return;
  }
  if (engine::Image* image = loadingImage.Get()) image->sprite = loadingSprites[static_cast<std::size_t>(frame)];
}
