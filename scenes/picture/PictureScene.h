#pragma once
// The picture scene "Picture Slime": a slime in its bowl that wears a photo from the camera
// or a picture from the gallery, to squish and to share. Needs the generated art first.

#include "engine/core/Scene.h"

void BuildPictureScene(engine::Scene& scene);
