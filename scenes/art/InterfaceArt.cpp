/*
 * Draws the interface pictures, each function filling its own Painter and returning it. Shapes are
 * laid down back to front and later ones cover earlier ones, so the order of calls is part of each
 * picture. The distance helpers serve pictures that join or cut shapes inside a single Shape call.
 * The functions share no state, and the same arguments give the same pixels.
 */
#include "scenes/art/InterfaceArt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace art {
namespace {

// Signed distance to a rounded box, negative inside. With half {28, 24} and radius 4, a point 32
// right of the centre has q.x = 8, and 8 - 4 puts it 4 pixels outside.
float BoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
  const glm::vec2 q = glm::abs(p - centre) - half + radius;
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// The two ends must differ, because the squared length of the segment is the divisor.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

}  // namespace

Painter PaintRoundedBox(int size, float radius, bool shaded) {
  Painter p(size, size);
  const float s = static_cast<float>(size);
  if (shaded) {
    // A slightly darker lip under the face makes buttons look pressable.
    p.RoundedRect({0.0f, 3.0f}, {s, s}, radius, {0.78f, 0.78f, 0.8f, 1.0f});
    // The face ends 4 pixels above the bottom, which leaves the darker box drawn before it visible
    // as a strip there.
    p.RoundedRect({0.0f, 0.0f}, {s, s - 4.0f}, radius, {1.0f, 1.0f, 1.0f, 1.0f});
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        glm::vec4& c = p.At(x, y);
        // Darkens the face by up to a tenth towards the bottom; alpha is kept so that the soft
        // corners survive.
        if (y < size - 4) c = glm::vec4(glm::vec3(c) * (1.0f - 0.1f * y / s), c.a);
      }
  } else {
    p.RoundedRect({0.0f, 0.0f}, {s, s}, radius, {1.0f, 1.0f, 1.0f, 1.0f});
  }
  return p;
}

Painter PaintCircle(int size) {
  Painter p(size, size);
  // One pixel less than half the size keeps the soft edge inside the picture.
  p.Circle(glm::vec2(size * 0.5f), size * 0.5f - 1.0f, {1, 1, 1, 1});
  return p;
}

Painter PaintBowl() {
  // A glass bowl seen from slightly above: back rim, the bowl, the front rim and highlights.
  const int w = 256, h = 176;
  Painter p(w, h);
  const glm::vec2 c{w * 0.5f, 52.0f};
  const glm::vec2 rim{118.0f, 30.0f};
  // Approximate signed distance: zero on the outline and true pixels along the shorter axis, but
  // smaller than the real distance along the longer one, where edges come out softer.
  auto ellipse = [](glm::vec2 q, glm::vec2 centre, glm::vec2 r) {
    const glm::vec2 d = (q - centre) / r;
    return (glm::length(d) - 1.0f) * std::min(r.x, r.y);
  };
  // Shadow on the table.
  p.Shape({20, 140}, {236, 176}, [&](glm::vec2 q) { return ellipse(q, {w * 0.5f, 158.0f}, {100.0f, 14.0f}); },
          {0.0f, 0.0f, 0.0f, 0.18f});
  // Inside of the bowl (seen through the opening).
  p.Shape({c.x - rim.x, c.y - rim.y}, {c.x + rim.x, c.y + rim.y}, [&](glm::vec2 q) { return ellipse(q, c, rim); },
          {0.72f, 0.86f, 0.96f, 0.55f});
  // The body: lower half of a big ellipse joined to the rim.
  p.Shape({c.x - rim.x, c.y}, {c.x + rim.x, h - 14.0f},
          [&](glm::vec2 q) {
            const float body = ellipse(q, {c.x, c.y}, {rim.x, 102.0f});
            // Taking the larger distance intersects the ellipse with everything below the rim's
            // centre line, so only its lower half is filled.
            return std::max(body, c.y - q.y);
          },
          {0.62f, 0.8f, 0.95f, 0.6f});
  // Front rim and a foot.
  p.Shape({c.x - rim.x - 4, c.y - rim.y - 4}, {c.x + rim.x + 4, c.y + rim.y + 4},
          [&](glm::vec2 q) { return std::abs(ellipse(q, c, rim)) - 3.0f; }, {0.95f, 0.98f, 1.0f, 0.95f});
  p.RoundedRect({w * 0.5f - 46.0f, 146.0f}, {w * 0.5f + 46.0f, 160.0f}, 6.0f, {0.58f, 0.76f, 0.92f, 0.9f});
  // Highlights on the glass.
  p.Capsule({44.0f, 78.0f}, {62.0f, 118.0f}, 5.0f, {1.0f, 1.0f, 1.0f, 0.55f});
  p.Capsule({200.0f, 84.0f}, {192.0f, 104.0f}, 3.0f, {1.0f, 1.0f, 1.0f, 0.4f});
  return p;
}

Painter PaintCoin() {
  const int s = 96;
  Painter p(s, s);
  const glm::vec2 c{s * 0.5f};
  // The dark disc sits 2 pixels lower and is 1 larger, so it reaches y = 94 while the face stops
  // at 91: an edge shows below but not at the top.
  p.Circle(c + glm::vec2(0.0f, 2.0f), 44.0f, {0.75f, 0.5f, 0.08f, 1.0f});
  p.Circle(c, 43.0f, {1.0f, 0.78f, 0.2f, 1.0f});
  p.Ring(c, 34.0f, 3.0f, {0.88f, 0.6f, 0.1f, 1.0f});
  p.Star(c, 22.0f, 0.45f, 5, 0.0f, {1.0f, 0.93f, 0.55f, 1.0f});
  p.Capsule({26.0f, 30.0f}, {34.0f, 22.0f}, 3.0f, {1.0f, 1.0f, 1.0f, 0.7f});
  return p;
}

Painter PaintHomeIcon() {
  const int s = 96;
  Painter p(s, s);
  const std::vector<glm::vec2> roof{{48, 12}, {88, 48}, {8, 48}};
  p.Shape({0, 0}, {96, 96},
          [&](glm::vec2 q) {
            const float house = BoxDistance(q, {48, 62}, {28, 24}, 4);
            const float door = BoxDistance(q, {48, 74}, {9, 13}, 3);
            // Subtracts the door from the house. It has to happen in the distance, since blending
            // can add paint but cannot take alpha away.
            return std::max(house, -door);
          },
          {1, 1, 1, 1});
  p.Triangle(roof[0], roof[1], roof[2], {1, 1, 1, 1});
  return p;
}

Painter PaintShareIcon() {
  const int s = 96;
  Painter p(s, s);
  const glm::vec2 a{70, 22}, b{26, 48}, c{70, 74};
  p.Shape({0, 0}, {96, 96},
          [&](glm::vec2 q) { return std::min(SegmentDistance(q, a, b), SegmentDistance(q, b, c)) - 4.0f; },
          {1, 1, 1, 1});
  // The dots are wider than the 8 pixel lines and cover their ends.
  for (glm::vec2 dot : {a, b, c}) p.Circle(dot, 13.0f, {1, 1, 1, 1});
  return p;
}

Painter PaintVideoIcon() {
  const int s = 96;
  Painter p(s, s);
  p.RoundedRect({8, 26}, {64, 70}, 9.0f, {1, 1, 1, 1});
  p.Triangle({68, 48}, {90, 30}, {90, 66}, {1, 1, 1, 1});
  return p;
}

Painter PaintAgeBadge(int rating) {
  const int w = 128, h = 160;
  Painter p(w, h);
  glm::vec4 plate = rating <= 8    ? glm::vec4(0.2f, 0.68f, 0.3f, 1)
                    : rating <= 12 ? glm::vec4(0.2f, 0.5f, 0.85f, 1)
                    : rating <= 16 ? glm::vec4(0.95f, 0.6f, 0.1f, 1)
                                   : glm::vec4(0.86f, 0.22f, 0.2f, 1);
  p.RoundedRect({2, 2}, {w - 2.0f, h - 2.0f}, 18.0f, {1, 1, 1, 1});
  p.RoundedRect({8, 8}, {w - 8.0f, h - 8.0f}, 13.0f, plate);
  const std::string label = std::to_string(rating) + "+";
  const float glyphH = 64.0f, stroke = 10.0f;
  // Measure first, then draw centred.
  Painter scratch(1, 1);
  float width = 0.0f;
  // Only the advances matter here: the glyphs lie far outside the 1 x 1 scratch picture, so no
  // pixel is touched. The last gap is taken off afterwards.
  for (char ch : label) width += scratch.Glyph(ch, {-1000, -1000}, glyphH, stroke, {0, 0, 0, 0}) + 6.0f;
  width -= 6.0f;
  // For "8+" the width is 36.8 + 6 + 35.2 = 78, so drawing starts at x = 25.
  float x = (w - width) * 0.5f;
  for (char ch : label) x += p.Glyph(ch, {x, 34.0f}, glyphH, stroke, {1, 1, 1, 1}) + 6.0f;
  // A bar under the number, like the printed badges have.
  p.RoundedRect({24, 120}, {w - 24.0f, 132}, 6.0f, {1, 1, 1, 0.9f});
  return p;
}

Painter PaintBowlSurface() {
  // v runs from the bowl's foot (bottom of the picture) to its rim (top): a glaze with two
  // coloured rings near the rim.
  const int w = 64, h = 128;
  Painter p(w, h);
  p.Each([&](glm::vec2 px) {
    const float v = 1.0f - px.y / h;
    glm::vec3 c{0.93f, 0.95f, 0.98f};
    // A tent that is 1 at `at` and 0 at `half` away. Tripled and capped at 1 below, it becomes a
    // ring with a flat middle two thirds and soft outer thirds.
    auto band = [v](float at, float half) { return std::clamp(1.0f - std::abs(v - at) / half, 0.0f, 1.0f); };
    c = glm::mix(c, glm::vec3(0.45f, 0.62f, 0.9f), std::min(1.0f, band(0.86f, 0.03f) * 3.0f));
    c = glm::mix(c, glm::vec3(0.98f, 0.62f, 0.72f), std::min(1.0f, band(0.78f, 0.015f) * 3.0f));
    c *= 0.94f + 0.06f * Hash(static_cast<int>(px.x), static_cast<int>(px.y), 5);
    return glm::vec4(c, 1.0f);
  });
  return p;
}

}  // namespace art
