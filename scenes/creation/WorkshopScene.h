#pragma once
// The workshop "CreateSlime": the bowl with one slime body, the cards of the four steps, the
// drag bar, the end card and the leave question. Needs the generated art first.

#include "engine/core/Scene.h"

void BuildWorkshopScene(engine::Scene& scene);
