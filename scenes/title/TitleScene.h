#pragma once
// The title ("MainMenu"): the game's name, play, sound, rate and exit, the channel buttons,
// the language button and the back-key dialogs.

#include "engine/core/Scene.h"

namespace scenes {

void BuildTitleScene(engine::Scene& scene);
// "Scene1", the pause menu's home: it hands straight over to the title, so the title keeps
// its own build index (the back key works there only).
void BuildTitleHandOverScene(engine::Scene& scene);

}  // namespace scenes
