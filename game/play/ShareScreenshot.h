#pragma once
// The game's screenshot share: the frame is captured at its end, `showAgain` (hidden by the
// caller so it stays out of the picture) is shown again, and the share chooser opens. Each
// share that reaches the chooser pays 100 coins, also when the player then cancels it.

#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

inline constexpr int kShareReward = 100;

// `owner` runs the capture (it must be active). An error while starting the capture shows
// `showAgain` at once and is reported as "ShareScreenshot".
void ShareScreenshot(engine::Component& owner, const std::string& subject, const std::string& text,
                     engine::GameObject* showAgain);
