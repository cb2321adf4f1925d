#pragma once
// A bench to play with one slime: the body in its bowl under the camera, the pointer (or
// fingers) denting it, and a button that flips pointer and touch mode.

#include "engine/core/Scene.h"

void BuildLabScene(engine::Scene& scene);
