/*
 * Turns shapes into pixels and supplies the repeatable noise that textures are made from. The
 * drawing methods describe a shape as a signed distance and a bounding box and pass both to Shape,
 * which works out coverage and calls Blend for each covered pixel; ToTexture then converts the
 * float picture to bytes. The noise functions all rest on Hash, so equal arguments give equal
 * results. FbmField and CellsField compute whole tiles with the same formulas and constants as
 * TileFbm and TileCells, so a change to one of a pair must be made in the other too.
 */
#include "scenes/art/Painter.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // When both ends coincide the result is the distance to that point, so a Capsule of no length
  // draws a disc.
  const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

// Signed distance to a closed polygon: negative inside (even-odd rule).
float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = 1e9f;
  bool inside = false;
  // j trails i by one and starts at the last vertex, so the closing edge is included. An empty
  // list skips the loop and returns 1e9, which draws nothing.
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, SegmentDistance(p, v[j], v[i]));
    // Counts edges crossed by a ray running right from p. The strict comparison on both ends
    // counts a shared vertex once and skips horizontal edges, which would otherwise divide by
    // zero.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// Eases t in 0..1 with zero slope at both ends, so the noise shows no creases along lattice lines.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

Painter::Painter(int width, int height, glm::vec4 fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

// The pixel must lie inside the picture, as At does not check bounds.
void Painter::Blend(int x, int y, glm::vec4 color, float alpha) {
  const float a = std::clamp(alpha * color.a, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  glm::vec4& dst = At(x, y);
  const float outA = a + dst.a * (1.0f - a);
  if (outA <= 0.0f) return;
  // Weights each colour by its alpha, then divides by the total to return to straight alpha. Over
  // an empty pixel this gives `color` unchanged, so soft edges get no dark fringe.
  const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
  dst = glm::vec4(rgb, outA);
}

// The box fits the circle exactly, since Shape itself adds a pixel on each side for the soft edge.
void Painter::Circle(glm::vec2 c, float r, glm::vec4 color, bool wrap) {
  Shape(c - r, c + r, [c, r](glm::vec2 p) { return glm::length(p - c) - r; }, color, wrap);
}

// `r` is the middle of the stroke: radius 34 with thickness 3 covers 32.5 to 35.5.
void Painter::Ring(glm::vec2 c, float r, float thickness, glm::vec4 color, bool wrap) {
  const float half = thickness * 0.5f;
  Shape(c - r - half, c + r + half, [c, r, half](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - half; },
        color, wrap);
}

void Painter::Capsule(glm::vec2 a, glm::vec2 b, float r, glm::vec4 color, bool wrap) {
  Shape(glm::min(a, b) - r, glm::max(a, b) + r, [a, b, r](glm::vec2 p) { return SegmentDistance(p, a, b) - r; },
        color, wrap);
}

// Keep `radius` at or below half the shorter side; at exactly half, as for a bar 12 high with
// radius 6, the ends become semicircles.
void Painter::RoundedRect(glm::vec2 lo, glm::vec2 hi, float radius, glm::vec4 color) {
  const glm::vec2 c = (lo + hi) * 0.5f;
  const glm::vec2 half = (hi - lo) * 0.5f;
  Shape(lo, hi,
        [c, half, radius](glm::vec2 p) {
          const glm::vec2 q = glm::abs(p - c) - half + radius;
          return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        },
        color);
}

void Painter::Star(glm::vec2 c, float r, float inner, int points, float angle, glm::vec4 color, bool wrap) {
  std::vector<glm::vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    // The quarter turn back puts the first tip straight up, because y points down. Even vertices
    // are tips and odd ones notches.
    const float a = angle + kPi * i / points - kPi * 0.5f;
    const float rr = i % 2 == 0 ? r : r * inner;
    v.push_back(c + rr * glm::vec2(std::cos(a), std::sin(a)));
  }
  Shape(c - r, c + r, [v](glm::vec2 p) { return PolygonDistance(p, v); }, color, wrap);
}

void Painter::Heart(glm::vec2 c, float size, glm::vec4 color, bool wrap) {
  // The heart of unit size has its tip at y = 0 and its lobes near y = 1.1 (y up).
  Shape(c - size * 0.75f, c + size * 0.75f,
        [c, size](glm::vec2 p) {
          // Converts to heart units, flipping y and shifting by 0.55 so that the heart is centred
          // on c; the mirroring below leaves only the right half to solve.
          glm::vec2 q{(p.x - c.x) / size, (c.y - p.y) / size + 0.55f};
          q.x = std::abs(q.x);
          auto dot2 = [](glm::vec2 v) { return glm::dot(v, v); };
          float d;
          // Beyond this diagonal the nearest outline is the lobe's arc. Otherwise it is the notch
          // at (0, 1) or the straight side x = y, and the side of that line gives the sign.
          if (q.y + q.x > 1.0f)
            d = std::sqrt(dot2(q - glm::vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
          else
            d = std::sqrt(std::min(dot2(q - glm::vec2(0.0f, 1.0f)), dot2(q - 0.5f * std::max(q.x + q.y, 0.0f)))) *
                (q.x - q.y > 0.0f ? 1.0f : -1.0f);
          // Back to pixels, which keeps the soft edge one pixel wide at any size.
          return d * size;
        },
        color, wrap);
}

void Painter::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
  std::vector<glm::vec2> v{a, b, c};
  Shape(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), [v](glm::vec2 p) { return PolygonDistance(p, v); },
        color);
}

float Painter::Glyph(char ch, glm::vec2 topLeft, float h, float stroke, glm::vec4 color) {
  const float u = h / 2.0f;  // glyphs are 1 unit wide and 2 high
  auto P = [&](float x, float y) { return topLeft + glm::vec2(x, y) * u; };
  // Joins the points with capsules whose round ends fill the corners. Neighbours overlap there, so
  // a translucent colour would look stronger at the joints.
  auto line = [&](std::initializer_list<glm::vec2> pts) {
    const glm::vec2* prev = nullptr;
    for (const glm::vec2& q : pts) {
      if (prev) Capsule(P(prev->x, prev->y), P(q.x, q.y), stroke * 0.5f, color);
      prev = &q;
    }
  };
  auto ring = [&](float x, float y, float r) { Ring(P(x, y), r * u, stroke, color); };
  switch (ch) {
    case '1': line({{0.22f, 0.4f}, {0.55f, 0.05f}, {0.55f, 1.95f}}); return 0.85f * u;
    case '2':
      line({{0.1f, 0.45f}, {0.22f, 0.15f}, {0.5f, 0.03f}, {0.78f, 0.15f}, {0.9f, 0.45f}, {0.82f, 0.8f},
            {0.1f, 1.95f}, {0.95f, 1.95f}});
      return 1.15f * u;
    case '6':
      ring(0.5f, 1.45f, 0.47f);
      line({{0.82f, 0.1f}, {0.45f, 0.35f}, {0.12f, 0.95f}, {0.05f, 1.4f}});
      return 1.15f * u;
    case '7': line({{0.05f, 0.05f}, {0.95f, 0.05f}, {0.38f, 1.95f}}); return 1.1f * u;
    case '8':
      ring(0.5f, 0.5f, 0.42f);
      ring(0.5f, 1.45f, 0.5f);
      return 1.15f * u;
    case '+':
      line({{0.1f, 1.0f}, {0.9f, 1.0f}});
      line({{0.5f, 0.6f}, {0.5f, 1.4f}});
      return 1.1f * u;
    // Characters without a case, the digits 0, 3, 4, 5 and 9 among them, draw nothing but still
    // advance.
    default: return 0.6f * u;
  }
}

std::shared_ptr<engine::Texture2D> Painter::ToTexture(std::string name, engine::TextureWrap wrap) const {
  auto tex = std::make_shared<engine::Texture2D>(width_, height_, name);
  tex->wrap = wrap;
  std::vector<std::uint8_t>& out = tex->MutablePixels();
  out.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    // Each can store values outside 0..1, and these must be clamped before the cast to a byte.
    // Adding 0.5 rounds to nearest: 0.5 becomes 128.
    const glm::vec4 c = glm::clamp(pixels_[i], 0.0f, 1.0f);
    out[i * 4 + 0] = static_cast<std::uint8_t>(c.r * 255.0f + 0.5f);
    out[i * 4 + 1] = static_cast<std::uint8_t>(c.g * 255.0f + 0.5f);
    out[i * 4 + 2] = static_cast<std::uint8_t>(c.b * 255.0f + 0.5f);
    out[i * 4 + 3] = static_cast<std::uint8_t>(c.a * 255.0f + 0.5f);
  }
  tex->MarkChanged();
  return tex;
}

float Hash(int x, int y, int seed) {
  // Unsigned arithmetic makes negative coordinates and overflow wrap in a defined way.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    static_cast<std::uint32_t>(seed) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // A float holds 24-bit integers exactly, so only the low 24 bits are used; both 0 and 1 can
  // occur.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float PeriodicNoise(glm::vec2 p, int period, int seed) {
  const float fx = std::floor(p.x), fy = std::floor(p.y);
  const float tx = Smooth(p.x - fx), ty = Smooth(p.y - fy);
  // The second modulo handles negatives: with period 4, -1 becomes 3. Wrapping the right and lower
  // neighbours as well is what joins the tile's edges.
  auto wrap = [period](int i) { return ((i % period) + period) % period; };
  const int x0 = wrap(static_cast<int>(fx)), y0 = wrap(static_cast<int>(fy));
  const int x1 = wrap(x0 + 1), y1 = wrap(y0 + 1);
  const float a = Hash(x0, y0, seed), b = Hash(x1, y0, seed), c = Hash(x0, y1, seed), d = Hash(x1, y1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float TileFbm(glm::vec2 uv, int basePeriod, int octaves, int seed) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f;
  int period = basePeriod;
  for (int o = 0; o < octaves; ++o) {
    // The coordinates scale with the period, so every octave repeats across the same tile. The
    // seed step gives each octave its own lattice.
    sum += amp * PeriodicNoise(uv * static_cast<float>(period), period, seed + o * 131);
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  // Brings the sum back to 0..1; three octaves add up to 0.875. At least one octave is needed, or
  // this is 0 / 0.
  return sum / norm;
}

glm::vec2 TileCells(glm::vec2 uv, int cells, int seed) {
  const glm::vec2 p = uv * static_cast<float>(cells);
  const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
  float d1 = 1e9f, d2 = 1e9f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int gx = cx + dx, gy = cy + dy;
      const int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
      // The position uses the unwrapped cell but the hash uses the wrapped one, so a point near
      // one edge sees the points of the opposite edge as neighbours.
      const glm::vec2 feature{gx + 0.15f + 0.7f * Hash(wx, wy, seed), gy + 0.15f + 0.7f * Hash(wx, wy, seed + 7)};
      const float d = glm::length(p - feature);
      if (d < d1) {
        d2 = d1;
        d1 = d;
      } else if (d < d2) {
        d2 = d;
      }
    }
  return {d1, d2};
}

std::vector<float> FbmField(int size, int basePeriod, int octaves, int seed) {
  std::vector<float> field(static_cast<std::size_t>(size) * size, 0.0f);
  std::vector<float> lattice, wx(size);
  std::vector<int> ix(size);
  float amp = 0.5f, norm = 0.0f;
  int period = basePeriod;
  for (int o = 0; o < octaves; ++o) {
    const int octaveSeed = seed + o * 131;
    lattice.resize(static_cast<std::size_t>(period) * period);
    for (int y = 0; y < period; ++y)
      for (int x = 0; x < period; ++x) lattice[y * period + x] = Hash(x, y, octaveSeed);
    // Pixel centres in lattice units; the same weights serve every row and column.
    for (int i = 0; i < size; ++i) {
      // With size 8 and period 4, pixel 7 gives 3.75: column 3 blends towards column 0 with weight
      // Smooth(0.75), about 0.84.
      const float p = (i + 0.5f) * period / size;
      const int whole = static_cast<int>(p);  // p >= 0, so this is its floor
      ix[i] = whole % period;
      wx[i] = Smooth(p - static_cast<float>(whole));
    }
    for (int y = 0; y < size; ++y) {
      const int y0 = ix[y], y1 = (y0 + 1) % period;
      const float ty = wx[y];
      const float* r0 = &lattice[y0 * period];
      const float* r1 = &lattice[y1 * period];
      float* out = &field[static_cast<std::size_t>(y) * size];
      for (int x = 0; x < size; ++x) {
        const int x0 = ix[x], x1 = (x0 + 1) % period;
        const float tx = wx[x];
        const float top = r0[x0] + (r0[x1] - r0[x0]) * tx;
        const float bottom = r1[x0] + (r1[x1] - r1[x0]) * tx;
        // Octaves accumulate in the field, which is why it starts at zero and is normalised only
        // after the last one.
        out[x] += amp * (top + (bottom - top) * ty);
      }
    }
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  for (float& v : field) v /= norm;
  return field;
}

std::vector<glm::vec2> CellsField(int size, int cells, int seed) {
  std::vector<glm::vec2> features(static_cast<std::size_t>(cells) * cells);
  for (int y = 0; y < cells; ++y)
    for (int x = 0; x < cells; ++x)
      features[y * cells + x] = {0.15f + 0.7f * Hash(x, y, seed), 0.15f + 0.7f * Hash(x, y, seed + 7)};
  std::vector<glm::vec2> field(static_cast<std::size_t>(size) * size);
  const float scale = static_cast<float>(cells) / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const glm::vec2 p{(x + 0.5f) * scale, (y + 0.5f) * scale};
      const int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);
      float d1 = 1e9f, d2 = 1e9f;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int gx = cx + dx, gy = cy + dy;
          // Adding `cells` once is enough, as gx and gy are never below -1.
          const int wx = (gx + cells) % cells, wy = (gy + cells) % cells;
          const glm::vec2 d = p - (glm::vec2(gx, gy) + features[wy * cells + wx]);
          // Squared distances sort the same way, so roots are taken only for the two kept.
          const float dd = d.x * d.x + d.y * d.y;
          if (dd < d1) {
            d2 = d1;
            d1 = dd;
          } else if (dd < d2) {
            d2 = dd;
          }
        }
      field[static_cast<std::size_t>(y) * size + x] = {std::sqrt(d1), std::sqrt(d2)};
    }
  return field;
}

std::uint32_t Rng::Next() {
  // PCG-style step: small, fast and the same on every machine.
  std::uint32_t s = state_;
  // The result is mixed from the old state, after the state has moved on. The products wrap at 32
  // bits by design, and the variable shift below stays within 4..19.
  state_ = s * 747796405u + 2891336453u;
  std::uint32_t w = ((s >> ((s >> 28u) + 4u)) ^ s) * 277803737u;
  return (w >> 22u) ^ w;
}

// Both ends can be returned. Each call uses up one Next, so adding or removing a call changes
// every later value from the same generator.
float Rng::Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() & 0xFFFFFFu) / 16777215.0f; }

}  // namespace art
