#pragma once
// What a frame draws, in which order and how, worked out from the loaded scenes without a
// single GL call: opaque surfaces nearest first, then blended layers and world sprites by
// sorting order. A see-through layer that nothing else blended can come before is paired
// with the one opaque surface of its own renderer, to be shaded in the same pass.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace engine {

class Camera;
class Mesh;
class GameObject;
class MeshFilter;
class MeshRenderer;
class SpriteRenderer;
class Texture2D;

// The scene's directional light as the shaders take it.
struct DrawLight {
  glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, unit length
  glm::vec3 color{0.0f};                    // colour * intensity
  glm::vec3 ambient{0.55f};
};

struct DrawItem {
  // A material of a mesh renderer...
  MeshFilter* filter = nullptr;
  MeshRenderer* renderer = nullptr;
  int material = -1;  // index into renderer->sharedMaterials
  int layer = -1;     // a see-through material of the same renderer shaded over it, or -1
  // ...or a sprite in the world.
  SpriteRenderer* sprite = nullptr;
  bool blended = false;

  const Material& surface() const;
  const Material* layerSurface() const;  // null without a layer
};

class DrawList {
 public:
  // Collects what the loaded scenes show through `camera`.
  void Build(const Camera& camera);

  // Opaque items first (nearest first), then the blended ones in drawing order.
  const std::vector<DrawItem>& items() const { return items_; }
  std::size_t opaqueCount() const { return opaqueCount_; }
  const DrawLight& light() const { return light_; }

  // Alpha mode, a see-through tint, or a picture with see-through pixels (a decoration layer
  // is blended whatever its mode says).
  bool IsBlended(const Material& material);
  // Forgets pictures that no longer exist.
  void PurgeExpired();

 private:
  struct MeshEntry {
    MeshRenderer* renderer;
    MeshFilter* filter;
    int sequence;
    float depth = 0.0f;  // along the camera's view
  };
  struct BlendedEntry {
    int sortingOrder;
    int sequence;
    int mesh;  // index into meshes_, -1 for a sprite
    int material;
    SpriteRenderer* sprite;
  };
  struct OpaqueEntry {
    int mesh;
    int material;
    int layer;
  };
  struct SeeThrough {
    std::weak_ptr<Texture2D> texture;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool translucent = false;
  };

  void Collect(GameObject& object);
  void PairLayers();
  bool HasSeeThroughPixels(const std::shared_ptr<Texture2D>& texture);

  std::vector<MeshEntry> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<OpaqueEntry> opaque_;
  std::vector<BlendedEntry> blended_;
  std::vector<DrawItem> items_;
  std::size_t opaqueCount_ = 0;
  std::size_t paired_ = 0;  // leading blended entries shaded with their opaque surface
  int sequence_ = 0;
  bool haveLight_ = false;
  DrawLight light_;
  std::unordered_map<const Texture2D*, SeeThrough> seeThrough_;
};

}  // namespace engine
