// Writes the game's icon at the sizes desktops look for, from the game's own art:
// OUT/<n>x<n>/apps/NAME.png for each size given. Run by the build for the package.
// Usage: gloopery_icons OUT NAME SIZE...
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/Texture.h"
#include "scenes/art/BodyArt.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: gloopery_icons OUT NAME SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string name = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string text = argv[i];
    int size = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
      std::fprintf(stderr, "gloopery_icons: '%s' is not an icon size from 16 to 1024\n", text.c_str());
      return 2;
    }
    const std::filesystem::path folder = out / (text + "x" + text) / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string file = (folder / (name + ".png")).string();
    const auto picture = art::PaintAppIcon(size).ToTexture(name, engine::TextureWrap::Clamp);
    if (error || !picture || !picture->SavePng(file)) {
      std::fprintf(stderr, "gloopery_icons: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
