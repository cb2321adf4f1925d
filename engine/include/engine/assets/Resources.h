#pragma once
// Resources by name: text tables, sprites, textures and clips. Text resources are read from
// the assets folder ("lang" is assets/lang.txt); the rest are registered by whoever makes
// them (generated art registers at start-up).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"

namespace engine {

class Resources {
 public:
  // The text of resource `name`: a registered text, else assets/<name>.txt; none when absent.
  static std::optional<std::string> LoadText(std::string_view name);
  static std::shared_ptr<Sprite> LoadSprite(std::string_view name);
  static std::shared_ptr<Texture2D> LoadTexture(std::string_view name);
  static std::shared_ptr<AudioClip> LoadClip(std::string_view name);

  static void RegisterText(std::string name, std::string text);
  // A text file's copy built into the binary: used when the asset folder has no such file.
  static void RegisterBuiltInText(std::string name, std::string text);
  static void RegisterSprite(std::string name, std::shared_ptr<Sprite> sprite);
  static void RegisterTexture(std::string name, std::shared_ptr<Texture2D> texture);
  static void RegisterClip(std::string name, std::shared_ptr<AudioClip> clip);
  static void UnregisterText(std::string_view name);

  // Where text resources are read from.
  static void SetAssetFolder(std::string folder);
  static const std::string& assetFolder();
  static void Reset();
};

}  // namespace engine
