#include "scenes/picture/PictureArt.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "scenes/art/Painter.h"

namespace scenes {

namespace {

constexpr float kPi = 3.14159265f;
const glm::vec4 kWhite{1.0f};

art::Painter PaintCameraIcon() {
  art::Painter p(96, 96);
  p.RoundedRect({30, 16}, {58, 30}, 5.0f, kWhite);   // the bump on top
  p.RoundedRect({8, 24}, {88, 80}, 12.0f, kWhite);   // the body
  // Cut the lens out of the body, then put the glass in it.
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const float d = std::hypot(x + 0.5f - 48.0f, y + 0.5f - 52.0f);
      p.At(x, y).a *= std::clamp(d - 18.5f, 0.0f, 1.0f);
    }
  p.Circle({48, 52}, 11.0f, kWhite);
  return p;
}

art::Painter PaintGalleryIcon() {
  art::Painter p(96, 96);
  p.RoundedRect({8, 14}, {88, 82}, 10.0f, kWhite);
  // A window into the frame, with hills and a sun in it.
  for (int y = 22; y < 74; ++y)
    for (int x = 16; x < 80; ++x) p.At(x, y).a = 0.0f;
  p.Circle({64, 36}, 7.0f, kWhite);
  p.Triangle({16, 74}, {40, 44}, {64, 74}, kWhite);
  p.Triangle({46, 74}, {62, 54}, {80, 74}, kWhite);
  return p;
}

// Lilac to pink from the middle out, a ring of white dots, a camera in the middle: the top
// of the slime invites a picture.
art::Painter PaintWaitingPicture() {
  constexpr int kSize = 256;
  art::Painter p(kSize, kSize);
  p.Each([](glm::vec2 q) {
    const float t = std::clamp(glm::length(q - glm::vec2(128.0f)) / 181.0f, 0.0f, 1.0f);
    return glm::vec4(glm::mix(glm::vec3(0.80f, 0.72f, 0.98f), glm::vec3(1.0f, 0.70f, 0.84f), t), 1.0f);
  });
  for (int i = 0; i < 12; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
    p.Circle(glm::vec2(128.0f) + 84.0f * glm::vec2(std::cos(a), std::sin(a)), 8.0f, {1.0f, 1.0f, 1.0f, 0.85f});
  }
  const art::Painter icon = PaintCameraIcon();
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) p.Blend(80 + x, 78 + y, {1.0f, 1.0f, 1.0f, 1.0f}, icon.At(x, y).a * 0.9f);
  return p;
}

}  // namespace

void RegisterPictureArt() {
  using engine::Resources;
  if (Resources::LoadSprite("ui/icon_camera")) return;
  for (auto& [name, painter] : {std::pair{"ui/icon_camera", PaintCameraIcon()}, std::pair{"ui/icon_gallery", PaintGalleryIcon()}}) {
    auto texture = painter.ToTexture(name, engine::TextureWrap::Clamp);
    Resources::RegisterTexture(name, texture);
    Resources::RegisterSprite(name, engine::Sprite::FromTexture(texture, 100.0f, name));
  }
  Resources::RegisterTexture("picture/waiting", PaintWaitingPicture().ToTexture("picture/waiting",
                                                                               engine::TextureWrap::Repeat));
}

std::shared_ptr<engine::Texture2D> WaitingPicture() {
  RegisterPictureArt();
  auto shared = engine::Resources::LoadTexture("picture/waiting");
  return shared ? std::make_shared<engine::Texture2D>(*shared) : nullptr;
}

}  // namespace scenes
