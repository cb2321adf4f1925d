#pragma once
// A tiny software painter for the generated art: shapes given by signed distances (so every
// edge is anti-aliased), tileable value noise and cells, composited "over" in straight alpha.
// Coordinates are pixels with y down (row 0 is the picture's top row).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace art {

class Painter {
 public:
  Painter(int width, int height, glm::vec4 fill = glm::vec4(0.0f));

  int width() const { return width_; }
  int height() const { return height_; }
  glm::vec4& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const glm::vec4& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  // Composites `color` over the picture with coverage `alpha` (0..1).
  void Blend(int x, int y, glm::vec4 color, float alpha);

  // Fills where `distance(p)` < 0 inside the box (x0, y0)-(x1, y1), one pixel of soft edge.
  // When `wrap` is set the shape continues across the opposite edges (tileable pictures).
  template <class Distance>
  void Shape(glm::vec2 lo, glm::vec2 hi, const Distance& distance, glm::vec4 color, bool wrap = false) {
    const int range = wrap ? 1 : 0;
    for (int oy = -range; oy <= range; ++oy)
      for (int ox = -range; ox <= range; ++ox) {
        const glm::vec2 shift{static_cast<float>(ox * width_), static_cast<float>(oy * height_)};
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x + shift.x)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(lo.y + shift.y)) - 1);
        const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(hi.x + shift.x)) + 1);
        const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(hi.y + shift.y)) + 1);
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) {
            const float d = distance(glm::vec2(x + 0.5f, y + 0.5f) - shift);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0.0f) Blend(x, y, color, coverage);
          }
      }
  }
  // Per-pixel colour from a function of the pixel centre.
  template <class Shade>
  void Each(const Shade& shade) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) At(x, y) = shade(glm::vec2(x + 0.5f, y + 0.5f));
  }

  void Circle(glm::vec2 c, float r, glm::vec4 color, bool wrap = false);
  void Ring(glm::vec2 c, float r, float thickness, glm::vec4 color, bool wrap = false);
  void Capsule(glm::vec2 a, glm::vec2 b, float r, glm::vec4 color, bool wrap = false);
  void RoundedRect(glm::vec2 lo, glm::vec2 hi, float radius, glm::vec4 color);
  void Star(glm::vec2 c, float r, float inner, int points, float angle, glm::vec4 color, bool wrap = false);
  void Heart(glm::vec2 c, float size, glm::vec4 color, bool wrap = false);
  void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
  // Digits and '+' drawn with round strokes inside a box of height `h`; returns the advance.
  float Glyph(char ch, glm::vec2 topLeft, float h, float stroke, glm::vec4 color);

  std::shared_ptr<engine::Texture2D> ToTexture(std::string name, engine::TextureWrap wrap) const;

 private:
  int width_, height_;
  std::vector<glm::vec4> pixels_;
};

// Deterministic hash to 0..1.
float Hash(int x, int y, int seed);
// Value noise that repeats every `period` lattice cells; p in lattice units.
float PeriodicNoise(glm::vec2 p, int period, int seed);
// Sum of octaves of PeriodicNoise, 0..1; p in 0..1 of the tile.
float TileFbm(glm::vec2 uv, int basePeriod, int octaves, int seed);
// TileFbm of every pixel of a size x size tile at once (much faster than pixel by pixel);
// index y * size + x.
std::vector<float> FbmField(int size, int basePeriod, int octaves, int seed);
// Distances to the nearest and second nearest feature point of a tileable cell grid of
// `cells` x `cells`; uv in 0..1 of the tile, distances in cell units.
glm::vec2 TileCells(glm::vec2 uv, int cells, int seed);
// TileCells of every pixel of a size x size tile; index y * size + x.
std::vector<glm::vec2> CellsField(int size, int cells, int seed);

// A small deterministic generator for placing things.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
  std::uint32_t Next();
  float Uniform(float lo = 0.0f, float hi = 1.0f);

 private:
  std::uint32_t state_;
};

}  // namespace art
