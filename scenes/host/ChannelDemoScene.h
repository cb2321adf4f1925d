#pragma once
// A development scene: one channel button of each role, the age badge and the health
// notice, shown as the current channel wants them (run it with --host channel=...).

#include "engine/core/Scene.h"

namespace scenes {

void BuildChannelDemoScene(engine::Scene& scene);

}  // namespace scenes
