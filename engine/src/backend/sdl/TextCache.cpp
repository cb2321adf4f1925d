#include "backend/sdl/TextCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Texts not drawn for this many frames are freed (fading texts make a new one per alpha
// step otherwise; alpha is applied when drawing, so only colour changes make new ones).
constexpr std::uint64_t kKeepFrames = 120;
// Below this size the font's synthetic bold thickens Chinese strokes into each other (they
// read as outlined blots); such labels are struck twice, one pixel apart, instead.
constexpr int kSmallBoldPixels = 36;

// Serves as part of the cache key, so colours that round to the same bytes share one picture: (1,
// 0.5, 0, 1) becomes 0xFF8000FF.
std::uint32_t PackColor(glm::vec4 c) {
  auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

SDL_Color ToSdl(glm::vec4 c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Only the horizontal half of the alignment matters here, because it places short lines within a
// wrapped block.
int WrapAlign(TextAlign align) {
  switch (align) {
    case TextAlign::UpperLeft:
    case TextAlign::MiddleLeft:
    case TextAlign::LowerLeft: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_CENTER;
  }
}

// Whether the text has a place where a line may end: a blank, or a letter of the scripts
// written without blanks (from U+3000: CJK punctuation, kana, ideographs, Hangul, full-width
// forms), between which a line may end anywhere. SDL2_ttf breaks a word too wide for its box
// between any two letters ("+10" over "0"); a text without a place to break stays on one
// line, a little over its box, as a word does in a browser.
bool HasLineBreakPlace(const std::string& text) {
  for (unsigned char c : text)
    if (c == ' ' || c == '\n' || c == '\t' || c >= 0xE3) return true;
  return false;
}

SDL_Surface* Render(TTF_Font* font, const std::string& text, SDL_Color color, int wrapWidth) {
  if (!HasLineBreakPlace(text)) wrapWidth = 0;
  return wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, static_cast<Uint32>(wrapWidth))
                       : TTF_RenderUTF8_Blended(font, text.c_str(), color);
}

// The picture drawn over itself one pixel to the right: vertical strokes gain a pixel,
// counters and the gaps between horizontal strokes stay open.
SDL_Surface* StrikeTwice(SDL_Surface* picture) {
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, picture->w + 1, picture->h, 32, SDL_PIXELFORMAT_ARGB8888);
  // Falls back to the single strike, so the caller still owns exactly one usable surface.
  if (!wide) return picture;
  SDL_FillRect(wide, nullptr, SDL_MapRGBA(wide->format, 0, 0, 0, 0));
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
  // The second pass blends over the first, so a soft edge gets denser where both overlap: half
  // coverage twice gives 0.5 + 0.5 * 0.5 = 0.75.
  for (int dx : {0, 1}) {
    SDL_Rect at{dx, 0, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, wide, &at);
  }
  // The input is used up here; the caller must go on with the returned surface only.
  SDL_FreeSurface(picture);
  return wide;
}

}  // namespace

TextCache::~TextCache() { Clear(); }

bool TextCache::Init() {
  if (ready_) return true;
  // A failure leaves ready_ false, so a later call tries again.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Warning("Text: SDL_ttf could not start: " + std::string(TTF_GetError()));
    return false;
  }
  ready_ = true;
  return true;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, int outline) {
  auto key = std::make_tuple(pixelSize, bold, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // Face 0 of the collection is Micro Hei; its point size at 72 dpi is the pixel em size.
  TTF_Font* font = TTF_OpenFontIndex(fontPath_.c_str(), pixelSize, 0);
  if (!font) {
    if (!warned_) Log::Warning("Text: font " + fontPath_ + " could not be opened: " + std::string(TTF_GetError()));
    warned_ = true;
  } else {
    // Said once, so a run's log shows which font its texts are drawn with.
    if (!opened_) Log::Message("Text: font " + fontPath_ + " opened");
    opened_ = true;
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  fonts_[key] = font;
  return font;
}

// The returned reference points into a map node, so adding other texts leaves it valid, but it
// dangles once EndFrame drops the entry or Clear runs.
const TextImage& TextCache::Get(const std::string& text, int pixelSize, glm::vec3 rgb, bool bold, glm::vec4 outline,
                                TextAlign align, int wrapWidth) {
  if (!ready_ || text.empty()) return empty_;
  // Clamped before the key is built, so sizes 400 and 500 share one entry.
  pixelSize = std::clamp(pixelSize, 4, 400);
  const bool hasOutline = outline.a > 0.0f;
  // An outline with zero alpha is keyed as 0 whatever its colour, and negative wrap widths count
  // as 0, so equal pictures are not stored twice.
  Key key{text, pixelSize, PackColor(glm::vec4(rgb, 1.0f)), bold, hasOutline ? PackColor(outline) : 0u,
          static_cast<int>(align), std::max(0, wrapWidth)};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image;
  }

  Entry entry;
  entry.lastUsed = frame_;
  // Bold at 35 pixels is struck twice with the regular font; from 36 on the font's own bold is
  // used.
  const bool struckTwice = bold && pixelSize < kSmallBoldPixels;
  const bool fontBold = bold && !struckTwice;
  TTF_Font* font = Font(pixelSize, fontBold, 0);
  if (font) {
    // The alignment stays set on the shared handle, so it has to be set again before each
    // rendering.
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    SDL_Surface* fill = Render(font, text, ToSdl(glm::vec4(rgb, 1.0f)), wrapWidth);
    if (fill && struckTwice) fill = StrikeTwice(fill);
    SDL_Surface* picture = fill;
    if (fill && hasOutline) {
      // Whole-number division: size 40 gives a 2 pixel border, and size 15 would give 0 without
      // the lower limit of 1.
      const int px = std::max(1, pixelSize / 16);
      if (TTF_Font* outlined = Font(pixelSize, fontBold, px)) {
        TTF_SetFontWrappedAlign(outlined, WrapAlign(align));
        // Wrapping gets room for the border on both sides: width 200 with a 2 pixel border wraps
        // at 204.
        SDL_Surface* back = Render(outlined, text, ToSdl(outline), wrapWidth > 0 ? wrapWidth + 2 * px : 0);
        if (back) {
          SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
          // The outlined picture begins px further out to the left and top, so the fill moves in
          // by that much to sit centred on it.
          SDL_Rect at{px, px, fill->w, fill->h};
          SDL_BlitSurface(fill, nullptr, back, &at);
          SDL_FreeSurface(fill);
          // If the outline font or its rendering fails, picture is still the plain fill and the
          // text appears without a border.
          picture = back;
        }
      }
    }
    if (picture) {
      // On little-endian machines this format lies in memory as R, G, B, A bytes, the order that
      // GL_RGBA with GL_UNSIGNED_BYTE reads.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(picture);
      if (rgba) {
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Rows are padded to the pitch; ES 3.0 takes the row length in pixels.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        // Unpack state belongs to the context, so a leftover row length would skew later uploads
        // elsewhere.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // The default minifying filter expects mipmaps; with only level 0 uploaded the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        entry.image = TextImage{tex, rgba->w, rgba->h};
        SDL_FreeSurface(rgba);
      }
    }
  }
  // Failures are stored as well, with texture 0, so a text that cannot be rendered is not
  // attempted again every frame.
  return entries_.emplace(std::move(key), entry).first->second.image;
}

// Sweeping only every 30th frame means an entry goes 121 to 150 frames after its last use.
void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 30 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.image.texture) glDeleteTextures(1, &it->second.image.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// ready_ stays set, so Get can be used afterwards and reopens fonts and renders texts on demand.
// Needs the GL context current and SDL_ttf still running, also when called from the destructor.
void TextCache::Clear() {
  for (auto& [key, entry] : entries_)
    if (entry.image.texture) glDeleteTextures(1, &entry.image.texture);
  entries_.clear();
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
}

}  // namespace engine
