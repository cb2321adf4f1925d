/*
 * Answers ray and point queries against a scene's colliders. The query functions walk the live
 * colliders, drop those of the wrong kind, inactive or outside the layer mask, and leave the
 * geometry to each collider's own test. Boxes and meshes are solved in the object's local space,
 * where they are axis-aligned or match the stored vertices, and the hit is then carried back to
 * world space. Spheres are solved directly in world space. Hit distances are in world units, so
 * they can be compared across shapes.
 */
#include "engine/render/Physics.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "render/MeshBvh.h"
#include "core/SceneIndex.h"

namespace engine {
namespace {

// The ray in the collider object's local space; t along the local ray maps back to world
// points by the object's matrix.
struct LocalRay {
  glm::vec3 origin;
  glm::vec3 direction;
};

// The direction takes w = 0, so translation leaves it alone, and it is not renormalised. Under a
// scale of 2 a unit direction becomes 0.5 long, which keeps t the same number in both spaces.
LocalRay ToLocal(const Transform& t, const Camera::Ray& ray) {
  glm::mat4 inv = t.WorldToLocalMatrix();
  return {glm::vec3(inv * glm::vec4(ray.origin, 1.0f)), glm::vec3(inv * glm::vec4(ray.direction, 0.0f))};
}

std::optional<Collider::Hit> ToWorldHit(const Transform& t, const Camera::Ray& ray, glm::vec3 localPoint,
                                        glm::vec3 localNormal, float maxDistance) {
  glm::mat4 m = t.LocalToWorldMatrix();
  glm::vec3 point = glm::vec3(m * glm::vec4(localPoint, 1.0f));
  // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
  // (1, 1, 0) becomes (0.5, 1, 0) before normalising.
  glm::vec3 normal = glm::normalize(glm::vec3(glm::transpose(glm::inverse(m)) * glm::vec4(localNormal, 0.0f)));
  float distance = glm::length(point - ray.origin);
  if (distance > maxDistance) return std::nullopt;
  return Collider::Hit{distance, point, normal};
}

// The mask with 31 keeps the shift within the word, so layer 33 tests bit 1.
bool LayerIn(const GameObject& o, unsigned mask) { return (mask >> (o.layer & 31)) & 1u; }

}  // namespace

std::optional<Collider::Hit> SphereCollider::Intersect(const Camera::Ray& ray, float maxDistance) const {
  glm::vec3 c = transform().TransformPoint(center);
  glm::vec3 s = glm::abs(transform().lossyScale());
  // The largest axis scales the radius, so an unevenly scaled object still has a round collider:
  // radius 0.5 under (1, 3, 2) gives 1.5.
  float r = radius * std::max(s.x, std::max(s.y, s.z));
  glm::vec3 oc = ray.origin - c;
  // This half-b form of the quadratic needs a unit direction. Five units from the centre of a unit
  // sphere, aimed at it: b = -5, cc = 24, disc = 1, t = 4.
  float b = glm::dot(oc, ray.direction);
  float cc = glm::dot(oc, oc) - r * r;
  float disc = b * b - cc;
  if (disc < 0.0f) return std::nullopt;
  float root = std::sqrt(disc);
  float t = -b - root;
  // A negative near root means the origin is inside or past the sphere; the far root then decides.
  if (t < 0.0f) t = -b + root;
  if (t < 0.0f || t > maxDistance) return std::nullopt;
  glm::vec3 p = ray.origin + ray.direction * t;
  return Hit{t, p, glm::normalize(p - c)};
}

std::optional<Collider::Hit> BoxCollider::Intersect(const Camera::Ray& ray, float maxDistance) const {
  LocalRay lr = ToLocal(transform(), ray);
  glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  // Each axis narrows [tmin, tmax] to the stretch of the ray between its two faces; once the range
  // is empty the ray misses.
  float tmin = -kNoDistanceLimit, tmax = kNoDistanceLimit;
  int axis = 0;
  float sign = -1.0f;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces would divide by almost zero; it can only hit if it already
    // runs between them.
    if (std::fabs(lr.direction[i]) < 1e-12f) {
      if (lr.origin[i] < lo[i] || lr.origin[i] > hi[i]) return std::nullopt;
      continue;
    }
    float t1 = (lo[i] - lr.origin[i]) / lr.direction[i];
    float t2 = (hi[i] - lr.origin[i]) / lr.direction[i];
    float s = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  if (tmax < 0.0f) return std::nullopt;
  // From inside the box tmin is negative, so the exit is used: a range of -1 to 3 gives 3.
  float t = tmin >= 0.0f ? tmin : tmax;
  glm::vec3 normal(0.0f);
  normal[axis] = sign;
  return ToWorldHit(transform(), ray, lr.origin + lr.direction * t, normal, maxDistance);
}

// Both are defined here because destroying the unique_ptr needs the complete MeshBvh type.
MeshCollider::MeshCollider() : tree_(std::make_unique<MeshBvh>()) {}
MeshCollider::~MeshCollider() = default;

std::optional<Collider::Hit> MeshCollider::Intersect(const Camera::Ray& ray, float maxDistance) const {
  std::shared_ptr<Mesh> mesh = sharedMesh;
  if (!mesh)
    if (auto* filter = gameObject().GetComponent<MeshFilter>()) mesh = filter->sharedMesh;
  if (!mesh) return std::nullopt;
  LocalRay lr = ToLocal(transform(), ray);
  // Both faces count, so that a mesh wound either way is hit on its outside.
  tree_->Update(mesh);
  // The tree must be updated first, as the search relies on boxes that fit the current vertices.
  auto hit = tree_->Nearest(*mesh, lr.origin, lr.direction);
  if (!hit) return std::nullopt;
  return ToWorldHit(transform(), ray, lr.origin + lr.direction * hit->t, hit->normal, maxDistance);
}

std::optional<Collider::Hit> BoxCollider2D::Intersect(const Camera::Ray& ray, float maxDistance) const {
  LocalRay lr = ToLocal(transform(), ray);
  if (std::fabs(lr.direction.z) < 1e-12f) return std::nullopt;
  // The shape lies in the local plane z = 0: from z = -10 with direction z = 2, t is 5.
  float t = -lr.origin.z / lr.direction.z;
  if (t < 0.0f) return std::nullopt;
  glm::vec3 p = lr.origin + lr.direction * t;
  glm::vec2 lo = offset - size * 0.5f, hi = offset + size * 0.5f;
  if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) return std::nullopt;
  return ToWorldHit(transform(), ray, p, {0.0f, 0.0f, lr.direction.z > 0.0f ? -1.0f : 1.0f}, maxDistance);
}

bool BoxCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
  // The point borrows the object's own z, so it starts in the object's plane whatever its depth.
  glm::vec3 p = transform().InverseTransformPoint(glm::vec3(worldPoint, transform().position().z));
  glm::vec2 lo = offset - size * 0.5f, hi = offset + size * 0.5f;
  return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
}

namespace {
std::optional<RaycastHit> Nearest(const Camera::Ray& ray, float maxDistance, unsigned layerMask, bool twoD) {
  std::optional<RaycastHit> best;
  for (Collider* c : internal::SceneIndex::Live<Collider>()) {
    if (c->is2D() != twoD || !c->isActiveAndEnabled() || !LayerIn(c->gameObject(), layerMask)) continue;
    // The strict comparison keeps the earlier collider in index order when two distances are
    // equal.
    if (auto hit = c->Intersect(ray, maxDistance); hit && (!best || hit->distance < best->distance))
      best = RaycastHit{hit->point, hit->normal, hit->distance, c};
  }
  return best;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Camera::Ray& ray, float maxDistance, unsigned layerMask) {
  return Nearest(ray, maxDistance, layerMask, false);
}

std::optional<RaycastHit> Physics2D::GetRayIntersection(const Camera::Ray& ray, float maxDistance, unsigned layerMask) {
  return Nearest(ray, maxDistance, layerMask, true);
}

// Gives at most one hit per collider, in index order and not sorted by distance.
std::vector<RaycastHit> Physics::RaycastAll(const Camera::Ray& ray, float maxDistance, unsigned layerMask) {
  std::vector<RaycastHit> hits;
  for (Collider* c : internal::SceneIndex::Live<Collider>()) {
    if (c->is2D() || !c->isActiveAndEnabled() || !LayerIn(c->gameObject(), layerMask)) continue;
    if (auto hit = c->Intersect(ray, maxDistance)) hits.push_back(RaycastHit{hit->point, hit->normal, hit->distance, c});
  }
  return hits;
}

// Returns the first match in index order, with no regard to depth, or null when nothing covers the
// point.
Collider* Physics2D::OverlapPoint(glm::vec2 worldPoint, unsigned layerMask) {
  for (BoxCollider2D* c : internal::SceneIndex::Live<BoxCollider2D>())
    if (c->isActiveAndEnabled() && LayerIn(c->gameObject(), layerMask) && c->OverlapPoint(worldPoint)) return c;
  return nullptr;
}

}  // namespace engine
