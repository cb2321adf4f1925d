#pragma once
// The development scene "motion": every interface motion helper at work (a banner scrolled
// on two bends, a turning, a popping and a blinking coin, a button sliding in).

#include "engine/core/Scene.h"

void BuildMotionScene(engine::Scene& scene);
