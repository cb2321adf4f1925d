#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  // Local to world, including every parent's placement.
  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  // Euler angles in degrees, applied z, x, y as the editor shows them.
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  glm::vec3 forward() const { return TransformDirection({0, 0, 1}); }
  glm::vec3 up() const { return TransformDirection({0, 1, 0}); }
  glm::vec3 right() const { return TransformDirection({1, 0, 0}); }

 private:
  GameObject& owner_;
};

}  // namespace engine
