#pragma once
// Ray tests against sphere, box and mesh colliders on layers, and 2D box colliders with a
// point test.

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"

namespace engine {

class Collider : public Component {
 public:
  // Nearest hit of the ray with this collider (world space), within maxDistance.
  struct Hit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
  };
  virtual std::optional<Hit> Intersect(const Camera::Ray& ray, float maxDistance) const = 0;
  // 2D colliders take part in 2D tests and pointer presses, never in 3D ray tests.
  virtual bool is2D() const { return false; }
};

class SphereCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  std::optional<Hit> Intersect(const Camera::Ray& ray, float maxDistance) const override;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  std::optional<Hit> Intersect(const Camera::Ray& ray, float maxDistance) const override;
};

class MeshBvh;

// Tests the triangles of its mesh (the object's shared mesh when none is set), through a
// bounding-volume tree that follows the mesh as it deforms.
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  std::shared_ptr<Mesh> sharedMesh;
  std::optional<Hit> Intersect(const Camera::Ray& ray, float maxDistance) const override;

 private:
  std::unique_ptr<MeshBvh> tree_;
};

// A rectangle in the object's local x-y plane; rays hit it from either side.
class BoxCollider2D : public Collider {
 public:
  glm::vec2 offset{0.0f};
  glm::vec2 size{1.0f};
  std::optional<Hit> Intersect(const Camera::Ray& ray, float maxDistance) const override;
  bool is2D() const override { return true; }
  bool OverlapPoint(glm::vec2 worldPoint) const;
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
};

// The largest float: a ray test given it as its distance reaches everything in front.
inline constexpr float kNoDistanceLimit = 3.402823466e+38f;

class Physics {
 public:
  // Nearest hit among enabled 3D colliders on active objects whose layer is in the mask.
  static std::optional<RaycastHit> Raycast(const Camera::Ray& ray, float maxDistance = kNoDistanceLimit,
                                           unsigned layerMask = kDefaultRaycastLayers);
  // Every 3D hit within maxDistance, in scene order (not sorted by distance).
  static std::vector<RaycastHit> RaycastAll(const Camera::Ray& ray, float maxDistance = kNoDistanceLimit,
                                            unsigned layerMask = kDefaultRaycastLayers);
};

class Physics2D {
 public:
  // The first enabled 2D collider on an active object that contains the world point (x, y).
  static Collider* OverlapPoint(glm::vec2 worldPoint, unsigned layerMask = kDefaultRaycastLayers);
  // Nearest 2D collider that a 3D ray passes through (in its own plane), within maxDistance.
  static std::optional<RaycastHit> GetRayIntersection(const Camera::Ray& ray, float maxDistance = kNoDistanceLimit,
                                                      unsigned layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
