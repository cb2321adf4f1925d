/*
 * Hands out texts, sprites, textures and clips by name from maps filled through the Register
 * methods. Texts alone have further sources: LoadText tries the registered text, then a .txt file
 * in the asset folder, then the copy built into the binary. Reset drops what was registered but
 * keeps the folder and the built-in copies.
 */
#include "engine/assets/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/EscapeControlBytes.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct ResourceState {
  // The transparent std::less<> lets find take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> texts;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
#ifdef GLOOPERY_ASSET_DIR
  std::string folder = GLOOPERY_ASSET_DIR;
#else
  std::string folder = "assets";
#endif
};
ResourceState& R() {
  static ResourceState state;
  return state;
}
// Copies of the game's own text files built into the binary; they outlive Reset.
std::map<std::string, std::string, std::less<>>& BuiltIn() {
  // Created on the first call, so texts can be registered even while other static objects are
  // being initialized.
  static std::map<std::string, std::string, std::less<>> texts;
  return texts;
}

template <class Map>
auto FindIn(const Map& map, std::string_view name) -> typename Map::mapped_type {
  auto it = map.find(name);
  // An unknown name gives a null pointer, which is why this serves the shared_ptr maps and not the
  // texts.
  return it == map.end() ? nullptr : it->second;
}

// Resource names are plain names with '/' as folder separator; nothing may climb out of
// the assets folder.
bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  std::size_t start = 0;
  // The <= gives a trailing slash one more round: for "a/" start becomes 2, the part is empty and
  // the name is refused, as "a//b" is.
  while (start <= name.size()) {
    auto slash = name.find('/', start);
    std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // A backslash separates folders on Windows, and a zero byte would end the path early, before the
  // ".txt".
  return name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}
}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view name) {
  auto& r = R();
  // Registered texts come before the name check, since no path is built from the name here.
  if (auto it = r.texts.find(name); it != r.texts.end()) return it->second;
  if (!SafeName(name)) return std::nullopt;
  const std::string path = r.folder + "/" + std::string(name) + ".txt";
  // Binary mode keeps line endings as they are in the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Not beside the binary nor in the source folder (a moved binary): the built-in copy.
    if (auto it = BuiltIn().find(name); it != BuiltIn().end()) {
      Log::Message("Resources: text \"" + std::string(name) + "\" from the copy built into the game (no " +
                   EscapeControlBytes(path) + ")");
      return it->second;
    }
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file yields an empty string, not nullopt; nullopt means that no source had the text.
  text << in.rdbuf();
  Log::Message("Resources: text \"" + std::string(name) + "\" read from " + EscapeControlBytes(path));
  return text.str();
}

void Resources::RegisterBuiltInText(std::string name, std::string text) { BuiltIn()[std::move(name)] = std::move(text); }

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view name) { return FindIn(R().sprites, name); }
std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view name) { return FindIn(R().textures, name); }
std::shared_ptr<AudioClip> Resources::LoadClip(std::string_view name) { return FindIn(R().clips, name); }

void Resources::RegisterText(std::string name, std::string text) { R().texts[std::move(name)] = std::move(text); }
void Resources::RegisterSprite(std::string name, std::shared_ptr<Sprite> sprite) {
  R().sprites[std::move(name)] = std::move(sprite);
}
void Resources::RegisterTexture(std::string name, std::shared_ptr<Texture2D> texture) {
  R().textures[std::move(name)] = std::move(texture);
}
void Resources::RegisterClip(std::string name, std::shared_ptr<AudioClip> clip) {
  R().clips[std::move(name)] = std::move(clip);
}
void Resources::UnregisterText(std::string_view name) {
  if (auto it = R().texts.find(name); it != R().texts.end()) R().texts.erase(it);
}

void Resources::SetAssetFolder(std::string folder) { R().folder = std::move(folder); }
const std::string& Resources::assetFolder() { return R().folder; }
void Resources::Reset() {
  // Saved first, because the fresh state brings back the default folder.
  std::string folder = R().folder;
  R() = ResourceState{};
  R().folder = folder;
}

}  // namespace engine
