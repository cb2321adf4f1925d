/*
 * Makes the catalogue's decoration pictures and the loading animation's frames pixel by pixel.
 * Both public functions ask the resource store for a picture by name first, and draw and register
 * it only when it is not there, so a later call finds the finished one.
 */
#include "scenes/main/CatalogueArt.h"

#include <cmath>
#include <string>

#include "engine/assets/Resources.h"
#include "game/catalogue/bowlOfSlime.h"
#include "scenes/art/BodyArt.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/art/Painter.h"

namespace scenes {
namespace {

// The decoration picture is larger than the slime picture by the ratio of their pixels per
// unit, so both show at the same size in a bowl.
constexpr float kDecorationScale = bowlOfSlime::kDecorationPixelsPerUnit / bowlOfSlime::kSlimePixelsPerUnit;

// How much of the pixel lies on the slime of the bowl picture (its ellipse, slightly inset).
float OnSlime(glm::vec2 p, float size) {
  // The numbers must follow the ellipse of the slime in the bowl picture, or the decoration would
  // spill over its rim. The factor 0.92 is the inset.
  const glm::vec2 centre{size * 0.5f, size * 0.56f};
  const glm::vec2 radii{size * 0.42f * 0.92f, size * 0.34f * 0.92f};
  glm::vec2 q = (p - centre) / radii;
  // Flattens the half with the larger y: the rim is reached at 1 / 1.25 = 0.8 of the radius there.
  if (q.y > 0.0f) q.y *= 1.25f;
  // Gives 0.5 on the rim and runs from 0 to 1 over about a pixel, which smooths the edge.
  return std::clamp((1.0f - std::sqrt(glm::dot(q, q))) * radii.y + 0.5f, 0.0f, 1.0f);
}

std::shared_ptr<engine::Texture2D> MakeBowlDecoration(int k, const engine::Texture2D& layer) {
  const int size = static_cast<int>(std::lround(art::kSlimePictureSize * kDecorationScale));
  auto texture = std::make_shared<engine::Texture2D>(size, size, "catalogue/decoration/" + std::to_string(k));
  texture->wrap = engine::TextureWrap::Clamp;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The remainder repeats the layer when the picture is larger than it.
      glm::u8vec4 c = layer.GetPixel(x % layer.width(), y % layer.height());
      // Scales the layer's own alpha, so its clear parts stay clear inside the slime.
      c.a = static_cast<std::uint8_t>(std::lround(c.a * OnSlime({x + 0.5f, y + 0.5f}, static_cast<float>(size))));
      texture->SetPixel(x, y, c);
    }
  return texture;
}

std::shared_ptr<engine::Texture2D> MakeLoadingFrame(int frame) {
  constexpr int kSize = 128;
  constexpr int kDots = kLoadingFrames;
  art::Painter p(kSize, kSize);
  for (int i = 0; i < kDots; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kDots - 1.5707963f;
    const glm::vec2 at{kSize * 0.5f + std::cos(angle) * 42.0f, kSize * 0.5f + std::sin(angle) * 42.0f};
    // The lit dot runs round; the ones behind it fade out.
    const int behind = (frame - i + kDots) % kDots;
    // The lit dot has 1.0, the next ones 0.8, 0.6, 0.4 and 0.2; from the fifth on the floor of
    // 0.18 keeps them faintly visible.
    const float glow = std::max(0.18f, 1.0f - 0.2f * static_cast<float>(behind));
    p.Circle(at, 9.0f + 4.0f * glow, glm::vec4(1.0f, 1.0f, 1.0f, glow));
  }
  return p.ToTexture("loading/" + std::to_string(frame), engine::TextureWrap::Clamp);
}

}  // namespace

std::vector<std::shared_ptr<engine::Texture2D>> CatalogueDecorationPictures() {
  std::vector<std::shared_ptr<engine::Texture2D>> pictures;
  for (int k = 1; k <= art::kDecorationCount; ++k) {
    const std::string name = "catalogue/decoration/" + std::to_string(k);
    auto picture = engine::Resources::LoadTexture(name);
    if (!picture) {
      if (auto layer = engine::Resources::LoadTexture("decoration/" + std::to_string(k))) {
        picture = MakeBowlDecoration(k, *layer);
        engine::Resources::RegisterTexture(name, picture);
      }
    }
    // A missing layer still pushes a null entry, so decoration k keeps its place at k - 1.
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

std::vector<std::shared_ptr<engine::Sprite>> LoadingFrames() {
  std::vector<std::shared_ptr<engine::Sprite>> frames;
  for (int i = 0; i < kLoadingFrames; ++i) {
    const std::string name = "loading/" + std::to_string(i);
    // Registered under the frame's number, which also sets the order the animation plays in.
    auto sprite = engine::Resources::LoadSprite(name);
    if (!sprite) {
      sprite = engine::Sprite::FromTexture(MakeLoadingFrame(i), 100.0f, name);
      engine::Resources::RegisterSprite(name, sprite);
    }
    frames.push_back(std::move(sprite));
  }
  return frames;
}

}  // namespace scenes
