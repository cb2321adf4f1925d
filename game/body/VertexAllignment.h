#pragma once
// Pins its object to a fixed world position every frame.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class VertexAllignment : public engine::Component {
 public:
  glm::vec3 vertexPosition{0.0f};
  void Update() override;
};
