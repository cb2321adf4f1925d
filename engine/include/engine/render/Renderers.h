#pragma once
// What draws: a mesh filter with its mesh, a mesh renderer with its ordered materials,
// a sprite renderer, a directional light and a perspective camera.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class MeshFilter : public Component {
 public:
  // The mesh shared with other objects (as the scene set it).
  std::shared_ptr<Mesh> sharedMesh;
  // This object's own copy, made from sharedMesh on first use; the renderer draws it from
  // then on.
  std::shared_ptr<Mesh> mesh();
  // The mesh the renderer draws: the own copy if one was made, else the shared one.
  const std::shared_ptr<Mesh>& drawnMesh() const { return ownMesh_ ? ownMesh_ : sharedMesh; }

 private:
  std::shared_ptr<Mesh> ownMesh_;
};

class MeshRenderer : public Component {
 public:
  // Drawn in list order: element i is drawn after element i - 1.
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  // Makes this renderer's own copies of its materials on first use and returns them.
  std::vector<std::shared_ptr<Material>>& materials();
  std::shared_ptr<Material> material();  // materials()[0]
  // Draw order among renderers with blended materials (higher later).
  int sortingOrder = 0;

 private:
  bool ownMaterials_ = false;
};

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  glm::vec4 color{1.0f};
  int sortingOrder = 0;
};

class Light : public Component {
 public:
  // Directional: shines along the object's forward axis.
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.35f, 0.33f, 0.40f};
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  // Background: a vertical gradient from bottom to top colour.
  glm::vec4 backgroundBottom{0.93f, 0.78f, 0.86f, 1.0f};
  glm::vec4 backgroundTop{0.62f, 0.80f, 0.95f, 1.0f};
  int depth = 0;

  // The enabled camera on an active object with the lowest depth tagged "MainCamera",
  // else the first enabled camera; nullptr when there is none.
  static Camera* main();

  float aspect() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  };
  // Screen point in pixels (origin bottom-left) to a ray from the camera.
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  // Screen point plus distance z in front of the camera to a world point.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
  // World point to screen pixels; z is the distance in front of the camera.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
};

}  // namespace engine
