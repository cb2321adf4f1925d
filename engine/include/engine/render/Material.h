#pragma once
// A surface: tint colour, main texture and its tiling. Renderers hand out their own
// instances on first change, so changing one object's look never changes another's.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Opaque, Alpha };

class Material {
 public:
  std::string name;
  glm::vec4 color{1.0f};
  std::shared_ptr<Texture2D> mainTexture;
  glm::vec2 mainTextureScale{1.0f};
  glm::vec2 mainTextureOffset{0.0f};
  BlendMode blend = BlendMode::Opaque;
  // Look of the lit surface.
  float glossiness = 0.6f;
  float rimStrength = 0.35f;
  // 0 to 1: the highlight takes the surface's colour and the surroundings show in it.
  float metallic = 0.0f;
  // 0 to 1: tiny flakes that catch the light one by one as the surface or the eye moves.
  float sparkle = 0.0f;
  bool lit = true;
  // Drawn from both sides (open surfaces). Closed bodies leave it off: their back faces are
  // skipped. Faces count as front when their corners run counter-clockwise seen from the
  // side their normal (cross(b - a, c - a)) points to.
  bool doubleSided = false;

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

}  // namespace engine
