#pragma once
// Texts rendered by SDL2_ttf into GL textures, kept while they are drawn. One font file
// (WenQuanYi Micro Hei) covers Latin and Chinese letters.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/ui/Ui.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextImage {
  unsigned texture = 0;  // GL texture name; 0 when nothing could be rendered
  int width = 0;
  int height = 0;
};

class TextCache {
 public:
  explicit TextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {}
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  bool Init();
  // The text in colour `rgb` (alpha is applied when drawing) at `pixelSize`, wrapped at
  // `wrapWidth` pixels (0: no wrapping).
  const TextImage& Get(const std::string& text, int pixelSize, glm::vec3 rgb, bool bold, glm::vec4 outline,
                       TextAlign align, int wrapWidth);
  // Frees texts not drawn for a while; call once per frame.
  void EndFrame();
  void Clear();
  std::size_t size() const { return entries_.size(); }

 private:
  using Key = std::tuple<std::string, int, std::uint32_t, bool, std::uint32_t, int, int>;
  struct Entry {
    TextImage image;
    std::uint64_t lastUsed = 0;
  };
  TTF_Font* Font(int pixelSize, bool bold, int outline);

  std::string fontPath_;
  bool ready_ = false;
  bool warned_ = false;
  bool opened_ = false;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  std::map<Key, Entry> entries_;
  std::uint64_t frame_ = 0;
  TextImage empty_;
};

}  // namespace engine
