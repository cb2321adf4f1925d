/*
 * Derives world values from the local position, rotation and scale by walking up the parents on
 * each call. Nothing is cached, so a change to an ancestor shows at once and the cost grows with
 * depth. The setters go the other way and store the local value that gives the wanted world value
 * under the current parent.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
glm::mat4 LocalMatrix(const Transform& t) {
  // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
  // (1, 0, 0), the point (1, 0, 0) lands at (3, 0, 0).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition);
  m *= glm::mat4_cast(t.localRotation);
  return glm::scale(m, t.localScale);
}
}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  glm::mat4 m = LocalMatrix(*this);
  for (Transform* p = parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
  return m;
}

// Needs a non-zero scale on each axis up the chain, as a zero scale has no inverse.
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& world) {
  Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation;
  for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation * q;
  return q;
}

void Transform::SetRotation(const glm::quat& world) {
  Transform* p = parent();
  // World rotation is parent * local, so the parent's inverse goes on the left.
  localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  // Turns about z first, then x, then y.
  localRotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                  glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale;
  // Rotations are left out, so this is only approximate when a rotated child sits under a
  // non-uniform scale.
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale;
  return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

}  // namespace engine
