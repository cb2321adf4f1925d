#include "scenes/play/ReadyMadeSlimes.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "scenes/art/GeneratedArt.h"

namespace scenes {

namespace {

std::string ColorCode(glm::vec3 c) {
  auto byte = [](float v) { return static_cast<int>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return fmt::format("{:02X}{:02X}{:02X}FF", byte(c.r), byte(c.g), byte(c.b));
}

std::shared_ptr<engine::Texture2D> Tinted(const engine::Texture2D& source, glm::vec3 tint, std::string name) {
  auto texture = std::make_shared<engine::Texture2D>(source.width(), source.height(), std::move(name));
  texture->wrap = source.wrap;
  texture->smooth = source.smooth;
  const auto& in = source.pixels();
  auto& out = texture->MutablePixels();
  for (std::size_t i = 0; i + 3 < in.size(); i += 4) {
    for (int c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint8_t>(in[i + c] * tint[c] + 0.5f);
    out[i + 3] = in[i + 3];
  }
  texture->MarkChanged();
  return texture;
}

}  // namespace

const std::vector<ReadyMadeSlime>& ReadyMadeSlimes() {
  static const std::vector<ReadyMadeSlime> slimes = [] {
    struct Pair {
      SlimeType kind;
      const char* first;
      glm::vec3 firstTint;
      const char* second;
      glm::vec3 secondTint;
    };
    const Pair pairs[] = {
        {SlimeType::Classic, "Strawberry Milk", {1.0f, 0.62f, 0.72f}, "Mint Cream", {0.62f, 0.95f, 0.80f}},
        {SlimeType::HighVoltage, "Thunder Jelly", {1.0f, 0.93f, 0.40f}, "Neon Zap", {0.45f, 0.85f, 1.0f}},
        {SlimeType::Blistered, "Bubble Bog", {0.62f, 0.85f, 0.45f}, "Grape Fizz", {0.72f, 0.52f, 0.95f}},
        {SlimeType::Magical, "Unicorn Dream", {0.95f, 0.70f, 1.0f}, "Star Dust", {0.60f, 0.70f, 1.0f}},
        {SlimeType::Lava, "Magma Goo", {1.0f, 0.48f, 0.25f}, "Ember Drop", {1.0f, 0.70f, 0.30f}},
        {SlimeType::LiquidPlastic, "Candy Shell", {0.45f, 0.78f, 1.0f}, "Bubblegum", {1.0f, 0.55f, 0.85f}},
        {SlimeType::Depth, "Deep Sea", {0.30f, 0.50f, 0.85f}, "Midnight", {0.45f, 0.35f, 0.70f}},
        {SlimeType::Organic, "Moss Ball", {0.55f, 0.80f, 0.40f}, "Peach Pulp", {1.0f, 0.75f, 0.55f}},
        {SlimeType::LiquidMetal, "Quicksilver", {0.85f, 0.88f, 0.95f}, "Rose Gold", {1.0f, 0.76f, 0.68f}},
        {SlimeType::Slime, "Swamp Ooze", {0.60f, 0.92f, 0.35f}, "Blue Goo", {0.40f, 0.75f, 1.0f}},
        {SlimeType::Flare, "Solar Flare", {1.0f, 0.62f, 0.20f}, "Sunset", {1.0f, 0.50f, 0.50f}},
        {SlimeType::Glitter, "Glitter Bomb", {1.0f, 0.85f, 0.95f}, "Galaxy", {0.70f, 0.60f, 1.0f}},
    };
    std::vector<ReadyMadeSlime> out;
    for (const Pair& p : pairs) {
      out.push_back({static_cast<int>(out.size()), p.first, p.kind, p.firstTint, 0});
      out.push_back({static_cast<int>(out.size()), p.second, p.kind, p.secondTint, 0});
    }
    return out;
  }();
  return slimes;
}

UserSlimeData ReadyMadeRecord(const ReadyMadeSlime& slime) {
  UserSlimeData record;
  record.Id = slime.Id;
  record.slimeName = slime.name;
  record.colorCode = ColorCode(slime.tint);
  record.slimeType = slime.kind;
  record.decorationItem = slime.decorationItem;
  record.userCreated = false;
  return record;
}

std::vector<std::shared_ptr<engine::Texture2D>> ReadyMadeSlimeTextures() {
  std::vector<std::shared_ptr<engine::Texture2D>> textures;
  for (const ReadyMadeSlime& slime : ReadyMadeSlimes()) {
    const std::string name = fmt::format("readymade/{}", slime.Id);
    auto texture = engine::Resources::LoadTexture(name);
    if (!texture) {
      const std::string kindName(art::kKindNames[static_cast<int>(slime.kind)]);
      auto source = engine::Resources::LoadTexture("body/" + kindName);
      if (!source) {
        engine::Log::Warning("Ready-made slime pictures need the generated art; body/" + kindName + " is missing");
        textures.push_back(nullptr);
        continue;
      }
      texture = Tinted(*source, slime.tint, name);
      engine::Resources::RegisterTexture(name, texture);
    }
    textures.push_back(std::move(texture));
  }
  return textures;
}

}  // namespace scenes
