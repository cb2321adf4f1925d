/*
 * Holds a fixed table of ready-made slimes and derives from it slime records, records grouped by
 * kind, and tinted textures. A slime's place in the table is its Id, which also names its
 * registered textures and gives its index in both texture lists. The texture functions look up
 * each kind's base picture by name, so that art must be registered before they can tint it.
 */
#include "scenes/play/ReadyMadeSlimes.h"


#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "scenes/art/GeneratedArt.h"

namespace scenes {

namespace {

// Multiplies red, green and blue by the tint and copies alpha unchanged. Tint parts must stay
// within 0 to 1, since a larger product may not fit a byte. Adding 0.5 before the cast rounds to
// nearest: 200 at tint 0.72 gives 144.5, stored as 144.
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

// The table is built on the first call and the same list is returned afterwards, so references to
// it stay valid.
const std::vector<ReadyMadeSlime>& ReadyMadeSlimes() {
  static const std::vector<ReadyMadeSlime> slimes = [] {
    struct Entry {
      const char* name;
      glm::vec3 tint;
      int decorationItem;
    };
    struct Pair {
      SlimeType kind;
      Entry first;
      Entry second;
    };
    // Order matters: inserting or moving a row shifts the Ids of the slimes after it. Both slimes
    // of a kind stay side by side, which the grouping into categories relies on.
    const Pair pairs[] = {
        {SlimeType::Classic, {"Strawberry Milk", {1.0f, 0.62f, 0.72f}, 0}, {"Mint Cream", {0.62f, 0.95f, 0.80f}, 1}},
        {SlimeType::HighVoltage, {"Thunder Jelly", {1.0f, 0.93f, 0.40f}, 0}, {"Neon Zap", {0.45f, 0.85f, 1.0f}, 4}},
        {SlimeType::Blistered, {"Bubble Bog", {0.62f, 0.85f, 0.45f}, 3}, {"Grape Fizz", {0.72f, 0.52f, 0.95f}, 0}},
        {SlimeType::Lava, {"Magma Goo", {1.0f, 0.48f, 0.25f}, 0}, {"Ember Drop", {1.0f, 0.70f, 0.30f}, 5}},
        {SlimeType::LiquidPlastic, {"Candy Shell", {0.45f, 0.78f, 1.0f}, 0}, {"Bubblegum", {1.0f, 0.55f, 0.85f}, 2}},
        {SlimeType::Organic, {"Moss Ball", {0.55f, 0.80f, 0.40f}, 0}, {"Peach Pulp", {1.0f, 0.75f, 0.55f}, 0}},
        {SlimeType::LiquidMetal, {"Quicksilver", {0.85f, 0.88f, 0.95f}, 0}, {"Rose Gold", {1.0f, 0.76f, 0.68f}, 1}},
        {SlimeType::Slime, {"Swamp Ooze", {0.60f, 0.92f, 0.35f}, 0}, {"Blue Goo", {0.40f, 0.75f, 1.0f}, 3}},
        {SlimeType::Flare, {"Solar Flare", {1.0f, 0.62f, 0.20f}, 0}, {"Sunset", {1.0f, 0.50f, 0.50f}, 2}},
        {SlimeType::Glitter, {"Glitter Bomb", {1.0f, 0.85f, 0.95f}, 4}, {"Galaxy", {0.70f, 0.60f, 1.0f}, 1}},
    };
    std::vector<ReadyMadeSlime> out;
    // The Id is the list's size before the push, so row r yields 2r and 2r + 1: Neon Zap, second
    // in row 1, gets Id 3.
    for (const Pair& p : pairs)
      for (const Entry& e : {p.first, p.second})
        out.push_back({static_cast<int>(out.size()), e.name, p.kind, e.tint, e.decorationItem});
    return out;
  }();
  return slimes;
}

// The tint is not carried in the record; it shows only in the textures made for this Id.
UserSlimeData ReadyMadeRecord(const ReadyMadeSlime& slime) {
  UserSlimeData record;
  record.Id = slime.Id;
  record.slimeName = slime.name;
  record.colorCode = kReadyMadeColorCode;
  record.slimeType = slime.kind;
  record.decorationItem = slime.decorationItem;
  record.userCreated = false;
  return record;
}

std::vector<SlimeCategory> ReadyMadeCategories() {
  std::vector<SlimeCategory> categories;
  for (const ReadyMadeSlime& slime : ReadyMadeSlimes()) {
    // Compares with the last category only, so a kind split across the table would get two
    // categories.
    if (categories.empty() || categories.back().slimeType != slime.kind) {
      categories.emplace_back();
      categories.back().slimeType = slime.kind;
      categories.back().slimes.emplace();
    }
    categories.back().slimes->push_back(std::make_shared<UserSlimeData>(ReadyMadeRecord(slime)));
  }
  return categories;
}

namespace {

// Each ready-made slime's copy of its kind's picture `sourcePrefix`<Kind>, tinted, made once
// and registered as `namePrefix`<Id>.
std::vector<std::shared_ptr<engine::Texture2D>> TintedPerId(const std::string& sourcePrefix,
                                                             const std::string& namePrefix) {
  std::vector<std::shared_ptr<engine::Texture2D>> textures;
  for (const ReadyMadeSlime& slime : ReadyMadeSlimes()) {
    const std::string name = namePrefix + std::to_string(slime.Id);
    auto texture = engine::Resources::LoadTexture(name);
    if (!texture) {
      const std::string sourceName = sourcePrefix + std::string(art::kKindNames[static_cast<int>(slime.kind)]);
      auto source = engine::Resources::LoadTexture(sourceName);
      if (!source) {
        engine::Log::Warning("Ready-made slime pictures need the generated art; " + sourceName + " is missing");
        // The empty slot keeps later textures at their own Ids. Nothing is registered under this
        // name, so a later call tries again.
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

}  // namespace

std::vector<std::shared_ptr<engine::Texture2D>> ReadyMadeSlimeTextures() { return TintedPerId("body/", "readymade/"); }

std::vector<std::shared_ptr<engine::Texture2D>> ReadyMadeSlimePictures() {
  // The longer name prefix keeps these apart from the body textures: Id 3 is "readymade/bowl/3"
  // here and "readymade/3" there.
  return TintedPerId("slime/", "readymade/bowl/");
}

}  // namespace scenes
