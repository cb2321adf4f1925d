#pragma once
// A look at what the renderer does: a tinted, textured, lit slime with a sprinkle layer in a
// glazed bowl, and a canvas with Latin and Chinese text and two buttons. Needs the generated
// art (RegisterGeneratedArt) first.

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/core/Scene.h"

void BuildShowcaseScene(engine::Scene& scene);

namespace art {

// A latitude-longitude ellipsoid with exact normals and a uv seam of its own.
std::shared_ptr<engine::Mesh> MakeEllipsoidMesh(glm::vec3 radii, int columns, int rows);
// A bowl turned on a lathe: outer wall, rounded lip and inner wall, uv v from the foot (0)
// to the rim (1).
std::shared_ptr<engine::Mesh> MakeBowlMesh(float rimRadius, float height, int segments);

}  // namespace art
