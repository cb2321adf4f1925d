/*
 * Hands out private copies of shared meshes and materials on first access, and does the camera's
 * maths. Screen points have their origin at the bottom left, and conversions in both directions go
 * through the same projection and view matrices.
 */
#include "engine/render/Renderers.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "core/SceneIndex.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
  // Cloned once, so edits stay off the shared mesh; a sharedMesh assigned later is not picked up
  // here.
  if (!ownMesh_ && sharedMesh) ownMesh_ = sharedMesh->Clone();
  if (!ownMesh_) ownMesh_ = std::make_shared<Mesh>();
  return ownMesh_;
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  if (!ownMaterials_) {
    // The clones replace the entries of sharedMaterials itself, and null slots stay null. The flag
    // keeps later calls from cloning again.
    for (auto& m : sharedMaterials)
      if (m) m = m->Clone();
    ownMaterials_ = true;
  }
  return sharedMaterials;
}

std::shared_ptr<Material> MeshRenderer::material() {
  auto& list = materials();
  if (list.empty()) list.push_back(std::make_shared<Material>());
  return list[0];
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* camera : internal::SceneIndex::Live<Camera>()) {
    if (!camera->isActiveAndEnabled()) continue;
    // An active tagged camera wins at once; otherwise the lowest depth does, the earlier one on a
    // tie.
    if (camera->gameObject().tag == "MainCamera") return camera;
    if (!first || camera->depth < first->depth) first = camera;
  }
  return first;
}

float Camera::aspect() const {
  return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
}

// The camera looks along its object's +z (forward) with +y up; the view matrix mirrors z
// so that the usual right-handed clip space applies. Front faces are clockwise on screen.
glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Built without the object's scale, which would otherwise distort the view.
  glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    // The size is half the view's height: 5 at an aspect of 2 spans 10 by 20 units.
    float h = orthographicSize, w = orthographicSize * aspect();
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Camera::Ray Camera::ScreenPointToRay(glm::vec2 p) const {
  // Maps pixels to -1..1: x = 200 on a screen 800 wide gives -0.5.
  glm::vec2 ndc{2.0f * p.x / static_cast<float>(Screen::width()) - 1.0f,
                2.0f * p.y / static_cast<float>(Screen::height()) - 1.0f};
  glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
  glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
  Ray ray;
  ray.direction = glm::normalize(b - a);
  ray.origin = orthographic ? a : transform().position();
  // Rays start on the near plane in both projections, so hit distances count from there, not from
  // the eye.
  if (!orthographic) ray.origin = a;
  return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 p) const {
  Ray ray = ScreenPointToRay(glm::vec2(p));
  glm::vec3 forward = transform().forward();
  glm::vec3 eye = transform().position();
  float along = glm::dot(ray.direction, forward);
  if (along <= 0.0f) return eye;
  // From the eye, so that z is the distance along the view axis.
  float startDepth = glm::dot(ray.origin - eye, forward);
  // Dividing by `along` turns depth into length along a slanted ray: z = 10, start 1 and along 0.9
  // give 10.
  return ray.origin + ray.direction * ((p.z - startDepth) / along);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
  // In perspective w is zero for points level with the eye, hence the guard.
  glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0.0f ? clip.w : 1.0f);
  // Negative behind the camera; the same depth ScreenToWorldPoint takes as z.
  const float distanceAlongView = glm::dot(world - transform().position(), transform().forward());
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
          (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::height()), distanceAlongView};
}

}  // namespace engine
