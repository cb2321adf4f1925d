#pragma once
// A bend modifier: curls the part of its object's mesh that lies beyond a gizmo position
// onto an arc, like paper rolled round a rod. Bends on one object stack in component order on
// the mesh's rest shape; the mesh is recomputed only in frames where a bend's settings
// changed (after the frame steps, so code can move a gizmo in its Update), without
// allocating after the first time.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class BendAxis { X, Y, Z };

class Bend : public Component {
 public:
  // Mesh local space: where the bend begins.
  glm::vec3 gizmoPosition{0.0f};
  // The axis along which the mesh is curled, and the one it curls towards.
  BendAxis along = BendAxis::X;
  BendAxis towards = BendAxis::Y;
  // Degrees turned over `length` local units beyond the gizmo; past that the mesh goes on
  // straight. 0 leaves the mesh as it is.
  float angle = 90.0f;
  float length = 1.0f;
  // +1 bends the part on the positive side of the gizmo along `along`, -1 the negative side.
  float side = 1.0f;

  // Where a rest-shape point goes under this bend alone.
  glm::vec3 BendPoint(const glm::vec3& point) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
