#include "scenes/art/ShellIcons.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr int kSize = 96;
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

Painter Speaker() {
  Painter p(kSize, kSize);
  p.RoundedRect({12, 36}, {32, 60}, 4.0f, kWhite);
  p.Triangle({24, 48}, {52, 18}, {52, 78}, kWhite);
  return p;
}

// A ring of radius r and thickness t, kept only where the angle (0 at the right, turning
// clockwise on screen) lies between `from` and `to` radians.
void Arc(Painter& p, glm::vec2 c, float r, float t, float from, float to) {
  p.Shape(c - glm::vec2(r + t), c + glm::vec2(r + t),
          [&](glm::vec2 q) {
            const glm::vec2 d = q - c;
            const float angle = std::atan2(d.y, d.x);
            const float ring = std::fabs(glm::length(d) - r) - t * 0.5f;
            return angle >= from && angle <= to ? ring : 1e6f;
          },
          kWhite);
}

}  // namespace

Painter PaintPauseIcon() {
  Painter p(kSize, kSize);
  p.RoundedRect({24, 18}, {42, 78}, 5.0f, kWhite);
  p.RoundedRect({54, 18}, {72, 78}, 5.0f, kWhite);
  return p;
}

Painter PaintResumeIcon() {
  Painter p(kSize, kSize);
  p.Triangle({28, 16}, {80, 48}, {28, 80}, kWhite);
  return p;
}

Painter PaintRestartIcon() {
  Painter p(kSize, kSize);
  const float pi = 3.14159265f;
  Arc(p, {48, 50}, 27.0f, 11.0f, -pi * 0.55f, pi);
  // The arrow head at the open end of the ring, pointing along the turn.
  p.Triangle({38, 6}, {62, 22}, {38, 36}, kWhite);
  return p;
}

Painter PaintBackIcon() {
  Painter p(kSize, kSize);
  p.Capsule({30, 48}, {80, 48}, 7.0f, kWhite);
  p.Triangle({10, 48}, {44, 20}, {44, 76}, kWhite);
  return p;
}

Painter PaintSoundOnIcon() {
  Painter p = Speaker();
  const float pi = 3.14159265f;
  Arc(p, {50, 48}, 16.0f, 6.0f, -pi / 3.0f, pi / 3.0f);
  Arc(p, {50, 48}, 32.0f, 6.0f, -pi / 3.0f, pi / 3.0f);
  return p;
}

Painter PaintSoundOffIcon() {
  Painter p = Speaker();
  p.Capsule({62, 34}, {86, 62}, 5.0f, kWhite);
  p.Capsule({62, 62}, {86, 34}, 5.0f, kWhite);
  return p;
}

Painter PaintStarIcon() {
  Painter p(kSize, kSize);
  p.Star({48, 52}, 44.0f, 0.45f, 5, 0.0f, kWhite);
  return p;
}

Painter PaintMoreIcon() {
  Painter p(kSize, kSize);
  for (float y : {28.0f, 68.0f})
    for (float x : {28.0f, 68.0f}) p.RoundedRect({x - 16, y - 16}, {x + 16, y + 16}, 7.0f, kWhite);
  return p;
}

}  // namespace art
