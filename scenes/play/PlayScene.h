#pragma once
// The play scene "Scene": the selected slime in its bowl, squished against a countdown while
// coins come in. Needs the generated art (RegisterGeneratedArt) first.

#include "engine/core/Scene.h"

void BuildPlayScene(engine::Scene& scene);
