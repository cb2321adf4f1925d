#include "scenes/art/BodyArt.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr float kTwoPi = 6.28318530718f;

glm::vec4 Gray(float v, float a = 1.0f) { return {v, v, v, a}; }

glm::vec3 Palette(float t, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  return a + b * glm::cos(kTwoPi * (c * t + d));
}

float SmoothStep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

void Sparkle(Painter& p, glm::vec2 c, float r, glm::vec4 color) { p.Star(c, r, 0.22f, 4, 0.0f, color, true); }

// Lightning: a jagged path from top to bottom with a soft glow around a bright core.
void Bolt(Painter& p, Rng& rng, float x) {
  // Starts just above the picture and runs past its bottom so that the bolt's ends stay out of
  // sight. Steps go down by at least 7, which guarantees the loop ends: a 128-high picture takes
  // at most 20 segments.
  glm::vec2 at{x, -4.0f};
  while (at.y < p.height() + 4.0f) {
    glm::vec2 next{at.x + rng.Uniform(-9.0f, 9.0f), at.y + rng.Uniform(7.0f, 13.0f)};
    // The wide, faint stroke comes first so that the narrow core lies on top of it.
    p.Capsule(at, next, 3.2f, {0.75f, 0.95f, 1.0f, 0.25f}, true);
    p.Capsule(at, next, 1.1f, {1.0f, 1.0f, 0.85f, 0.95f}, true);
    at = next;
  }
}

}  // namespace

// Kinds other than 0 to 10 take the default branch, so 11 and an out-of-range number both give
// glitter, differing through the seed.
Painter PaintBody(int kind) {
  const int s = kBodySize;
  Painter p(s, s, Gray(1.0f));
  const float inv = 1.0f / s;
  // Turns a pixel position into an offset in a field stored row by row: (5.5, 2.5) gives 2 * 128 +
  // 5 = 261.
  auto Index = [s](glm::vec2 px) { return static_cast<std::size_t>(px.y) * s + static_cast<std::size_t>(px.x); };
  Rng rng(static_cast<std::uint32_t>(1000 + kind));
  switch (kind) {
    case 0: {  // Classic: soft marbling on a pale, glossy base
      const std::vector<float> fbm11 = FbmField(s, 4, 3, 11);
      p.Each([&](glm::vec2 px) {
        const glm::vec2 uv = px * inv;
        const float n = fbm11[Index(px)];
        // Whole-number factors on uv make the sine complete full cycles across the picture, so it
        // meets itself at the edges when tiled. The noise term bends the straight stripes into
        // marbling.
        const float swirl = std::sin(kTwoPi * (2.0f * uv.x + uv.y) + 6.0f * n);
        return Gray(0.86f + 0.1f * swirl * n);
      });
      break;
    }
    case 1: {  // HighVoltage: crackling bolts over a faint charge
      const std::vector<float> fbm21 = FbmField(s, 4, 2, 21);
      p.Each([&](glm::vec2 px) {
        const float n = fbm21[Index(px)];
        return glm::vec4(0.8f + 0.1f * n, 0.82f + 0.1f * n, 0.86f + 0.1f * n, 1.0f);
      });
      // One bolt per quarter of the width, kept off the quarter's borders: i = 2 starts between
      // 67.2 and 92.8.
      for (int i = 0; i < 4; ++i) Bolt(p, rng, (i + rng.Uniform(0.1f, 0.9f)) * s / 4.0f);
      break;
    }
    case 2: {  // Blistered: raised blisters with dark rims and wet highlights
      const std::vector<float> fbm31 = FbmField(s, 4, 2, 31);
      p.Each([&](glm::vec2 px) { return Gray(0.82f + 0.1f * fbm31[Index(px)]); });
      for (int i = 0; i < 34; ++i) {
        const glm::vec2 c{rng.Uniform(0.0f, s), rng.Uniform(0.0f, s)};
        const float r = rng.Uniform(4.0f, 12.0f);
        // Drawing order makes the blister: the lighter disc covers 82 % of the dark one and leaves
        // the rest as its rim. At r = 10 the rim is 1.8 pixels wide, and the highlight sits 3
        // pixels up and left.
        p.Circle(c, r, Gray(0.6f), true);
        p.Circle(c, r * 0.82f, Gray(0.93f), true);
        p.Circle(c + glm::vec2(-r * 0.3f, -r * 0.3f), r * 0.25f, Gray(1.0f, 0.9f), true);
      }
      break;
    }
    case 3: {  // Magical: a shifting nebula with tiny stars
      const std::vector<float> fbm41 = FbmField(s, 3, 3, 41);
      p.Each([&](glm::vec2 px) {
        const glm::vec2 uv = px * inv;
        const float n = fbm41[Index(px)];
        const glm::vec3 c = Palette(n * 1.6f + 0.2f * std::sin(kTwoPi * uv.x), {0.75f, 0.65f, 0.85f},
                                    {0.25f, 0.3f, 0.15f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.33f, 0.67f});
        return glm::vec4(c, 1.0f);
      });
      for (int i = 0; i < 26; ++i)
        Sparkle(p, {rng.Uniform(0.0f, s), rng.Uniform(0.0f, s)}, rng.Uniform(2.0f, 5.0f), Gray(1.0f, 0.95f));
      break;
    }
    case 4: {  // Lava: dark crust plates and glowing cracks between them
      const std::vector<float> fbm52 = FbmField(s, 4, 2, 52);
      const std::vector<glm::vec2> cells51 = CellsField(s, 6, 51);
      p.Each([&](glm::vec2 px) {
        const glm::vec2 cells = cells51[Index(px)];
        const float edge = cells.y - cells.x;
        // Cracks lie where the two cell values nearly agree: a difference up to 0.02 is full
        // crack, 0.09 is half, and 0.16 or more is plain crust.
        const float crack = 1.0f - SmoothStep(0.02f, 0.16f, edge);
        const float n = fbm52[Index(px)];
        const glm::vec3 crust = glm::vec3(0.42f, 0.26f, 0.22f) * (0.7f + 0.6f * n);
        // Squaring keeps the yellow to the middle of a crack. At crack = 0.5 the glow is just a
        // quarter of the way from orange to yellow, then mixed half and half with the crust.
        const glm::vec3 glow = glm::mix(glm::vec3(1.0f, 0.45f, 0.08f), glm::vec3(1.0f, 0.9f, 0.4f), crack * crack);
        return glm::vec4(glm::mix(crust, glow, crack), 1.0f);
      });
      break;
    }
    case 5: {  // LiquidPlastic: smooth, glossy flowing bands
      const std::vector<float> fbm61 = FbmField(s, 2, 3, 61);
      p.Each([&](glm::vec2 px) {
        const glm::vec2 uv = px * inv;
        const float n = fbm61[Index(px)];
        const float band = std::sin(kTwoPi * (3.0f * uv.y + uv.x) + 4.0f * n);
        // Squaring makes troughs as bright as crests, so the three vertical cycles show as six
        // bright bands, with values from 0.8 to 0.98.
        return Gray(0.8f + 0.18f * band * band);
      });
      break;
    }
    case 6: {  // Depth: deep water with light caustics
      const std::vector<float> fbm71 = FbmField(s, 3, 3, 71);
      const std::vector<glm::vec2> cells72 = CellsField(s, 5, 72);
      p.Each([&](glm::vec2 px) {
        const float n = fbm71[Index(px)];
        const glm::vec2 cells = cells72[Index(px)];
        const float caustic = 1.0f - SmoothStep(0.0f, 0.09f, cells.y - cells.x);
        glm::vec3 c = glm::mix(glm::vec3(0.22f, 0.3f, 0.55f), glm::vec3(0.55f, 0.8f, 0.95f), n * n * 1.4f);
        c += glm::vec3(0.35f, 0.45f, 0.45f) * caustic;
        return glm::vec4(c, 1.0f);
      });
      break;
    }
    case 7: {  // Organic: cells with membranes and nuclei
      const std::vector<glm::vec2> cells81 = CellsField(s, 7, 81);
      p.Each([&](glm::vec2 px) {
        const glm::vec2 cells = cells81[Index(px)];
        const float membrane = 1.0f - SmoothStep(0.03f, 0.12f, cells.y - cells.x);
        const float nucleus = 1.0f - SmoothStep(0.1f, 0.16f, cells.x);
        float v = 0.93f - 0.18f * cells.x;
        // The darkenings multiply, so they can overlap without going below zero: a full membrane
        // leaves 60 % of the brightness and a full nucleus 75 %.
        v = v * (1.0f - 0.4f * membrane) * (1.0f - 0.25f * nucleus);
        return glm::vec4(v * 0.95f, v, v * 0.9f, 1.0f);
      });
      break;
    }
    case 8: {  // LiquidMetal: chrome bands with hard reflections
      const std::vector<float> fbm91 = FbmField(s, 2, 3, 91);
      p.Each([&](glm::vec2 px) {
        const glm::vec2 uv = px * inv;
        const float n = fbm91[Index(px)];
        const float w = 0.5f + 0.5f * std::sin(kTwoPi * (2.0f * uv.y) + 5.0f * n);
        // Cubing narrows the bright bands for a hard metallic look: w = 0.5 gives 0.46, while w =
        // 1 gives 1.
        const float v = 0.38f + 0.62f * w * w * w;
        return glm::vec4(v * 0.96f, v * 0.98f, v, 1.0f);
      });
      break;
    }
    case 9: {  // Slime: goo with brighter blobs and trapped bubbles
      const std::vector<float> fbm101 = FbmField(s, 4, 3, 101);
      p.Each([&](glm::vec2 px) {
        const float n = fbm101[Index(px)];
        // The narrow range from 0.55 to 0.62 turns smooth noise into separate blobs with a soft
        // edge instead of a gradual gradient.
        const float blob = SmoothStep(0.55f, 0.62f, n);
        const float v = 0.8f + 0.15f * blob + 0.05f * n;
        return glm::vec4(v * 0.92f, v, v * 0.9f, 1.0f);
      });
      for (int i = 0; i < 16; ++i) {
        const glm::vec2 c{rng.Uniform(0.0f, s), rng.Uniform(0.0f, s)};
        const float r = rng.Uniform(2.0f, 5.0f);
        p.Ring(c, r, 1.0f, Gray(1.0f, 0.7f), true);
        p.Circle(c + glm::vec2(-r * 0.35f), r * 0.3f, Gray(1.0f, 0.9f), true);
      }
      break;
    }
    case 10: {  // Flare: flames from deep red to white-hot
      const std::vector<float> fbm111 = FbmField(s, 3, 4, 111);
      p.Each([&](glm::vec2 px) {
        const glm::vec2 uv = px * inv;
        const float n = fbm111[Index(px)];
        const float t = std::clamp(n * 1.3f + 0.15f * std::sin(kTwoPi * 2.0f * uv.y) - 0.1f, 0.0f, 1.0f);
        // The colour ramp has two stages that don't overlap: red up to t = 0.2, pure orange from
        // 0.55 to 0.6, and near-white from 0.9.
        glm::vec3 c = glm::mix(glm::vec3(0.85f, 0.25f, 0.12f), glm::vec3(1.0f, 0.62f, 0.15f), SmoothStep(0.2f, 0.55f, t));
        c = glm::mix(c, glm::vec3(1.0f, 0.97f, 0.8f), SmoothStep(0.6f, 0.9f, t));
        return glm::vec4(c, 1.0f);
      });
      break;
    }
    default: {  // Glitter: a pale base packed with sparkling flakes
      const std::vector<float> fbm121 = FbmField(s, 4, 2, 121);
      p.Each([&](glm::vec2 px) { return Gray(0.76f + 0.08f * fbm121[Index(px)]); });
      for (int i = 0; i < 220; ++i) {
        // These factors keep the channels between 0.7 and 1, so the flakes stay pale against the
        // base.
        const glm::vec3 hue =
            Palette(rng.Uniform(), {0.85f, 0.85f, 0.85f}, {0.15f, 0.15f, 0.15f}, {1, 1, 1}, {0.0f, 0.33f, 0.67f});
        p.Circle({rng.Uniform(0.0f, s), rng.Uniform(0.0f, s)}, rng.Uniform(0.6f, 1.5f),
                 glm::vec4(hue, rng.Uniform(0.7f, 1.0f)), true);
      }
      for (int i = 0; i < 14; ++i)
        Sparkle(p, {rng.Uniform(0.0f, s), rng.Uniform(0.0f, s)}, rng.Uniform(3.0f, 6.0f), Gray(1.0f));
      break;
    }
  }
  return p;
}

namespace {

// The gloss of a wet dome lit from the top left, at a point `q` of the blob (its outline at
// |q| = 1, y down) whose surface faces `n`: the bright window the surface mirrors, bent into a
// band that follows the outline across the upper left; a small sharp glint under it; and a
// broad faint sheen where the surface turns to the light. 0..1, the share of white over the
// body's colour.
float GlossAt(glm::vec2 q, glm::vec3 n, glm::vec3 light) {
  const float along = std::sqrt(glm::dot(q, q));
  // The band: a third of the way in from the outline, widest across the upper left and thin
  // and faint towards its ends.
  const glm::vec2 towards = glm::normalize(glm::vec2(-0.62f, -0.78f));
  const float facing = along > 1e-4f ? glm::dot(q / along, towards) : 0.0f;
  const float span = SmoothStep(0.15f, 0.75f, facing);
  const float middle = 0.74f, halfWidth = 0.07f + 0.05f * span;
  const float across = std::abs(along - middle) / halfWidth;
  // Brightest along its outer edge, as a window mirrored near the outline is.
  const float outer = std::clamp((along - middle) / halfWidth * 0.5f + 0.5f, 0.0f, 1.0f);
  const float band = span * (1.0f - SmoothStep(0.55f, 1.0f, across)) * (0.5f + 0.35f * outer);
  // The glint: a small soft-edged oval inside the band's middle.
  const glm::vec2 g = (q - glm::vec2(-0.30f, -0.42f)) / glm::vec2(0.10f, 0.075f);
  const float glint = 1.0f - SmoothStep(0.6f, 1.0f, std::sqrt(glm::dot(g, g)));
  // The sheen.
  const glm::vec3 h = glm::normalize(light + glm::vec3(0.0f, 0.0f, 1.0f));
  float sheen = std::max(0.0f, glm::dot(n, h));
  sheen *= sheen;
  sheen *= sheen;
  sheen *= sheen;  // ^8
  return std::clamp(std::max(band, glint) + sheen * 0.22f, 0.0f, 1.0f);
}

}  // namespace

Painter PaintSlimePicture(const Painter& body, int size, glm::vec3 tint) {
  const int s = size;
  Painter p(s, s);
  const glm::vec2 centre{s * 0.5f, s * 0.56f};
  const glm::vec2 radii{s * 0.42f, s * 0.34f};
  const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, -0.6f, 0.65f));  // from the top left, y down
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const glm::vec2 px{x + 0.5f, y + 0.5f};
      // A little shadow under the blob.
      const glm::vec2 sh = (px - glm::vec2(centre.x, centre.y + radii.y * 0.9f)) / glm::vec2(radii.x * 0.95f, radii.y * 0.28f);
      const float shadow = std::clamp(1.0f - glm::dot(sh, sh), 0.0f, 1.0f);
      if (shadow > 0.0f) p.Blend(x, y, {0.0f, 0.0f, 0.0f, 1.0f}, shadow * 0.22f);
      // The body: an ellipse, a little flatter at the bottom where it rests.
      glm::vec2 q = (px - centre) / radii;
      if (q.y > 0.0f) q.y *= 1.25f;
      const float r2 = glm::dot(q, q);
      const float edge = (1.0f - std::sqrt(r2)) * radii.y;  // pixels inside the outline
      const float coverage = std::clamp(edge + 0.5f, 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      const glm::vec3 n = glm::normalize(glm::vec3(q.x, q.y, std::sqrt(std::max(0.0f, 1.0f - std::min(r2, 1.0f)))));
      const float diffuse = 0.55f + 0.5f * std::max(0.0f, glm::dot(n, light));
      const float edgeLight = 1.0f - n.z;
      const float rim = edgeLight * edgeLight * edgeLight * 0.35f;
      const glm::vec4 surface = body.At((x * 2 * kSlimePictureSize / s) % body.width(),
                                        (y * 2 * kSlimePictureSize / s) % body.height());
      glm::vec3 c = glm::min(glm::vec3(surface) * tint * diffuse + glm::vec3(rim) * tint, glm::vec3(1.0f));
      // The gloss is white over whatever colour the body has.
      c = glm::mix(c, glm::vec3(1.0f), GlossAt(q, n, light));
      p.Blend(x, y, glm::vec4(c, 1.0f), coverage);
    }
  return p;
}

Painter PaintAppIcon(int size) {
  // The classic body in the buttons' pink, sprinkled, as a player's first slime might be.
  Painter body = PaintBody(0);
  const Painter sprinkles = PaintDecoration(1);
  const glm::vec3 pink{0.98f, 0.56f, 0.76f};
  for (int y = 0; y < body.height(); ++y)
    for (int x = 0; x < body.width(); ++x) {
      glm::vec4& c = body.At(x, y);
      c = glm::vec4(glm::vec3(c) * pink, 1.0f);
      const glm::vec4 d = sprinkles.At(x % sprinkles.width(), y % sprinkles.height());
      body.Blend(x, y, glm::vec4(glm::vec3(d), 1.0f), d.a);
    }
  return PaintSlimePicture(body, size);
}

// Numbers other than 1 to 5 give the polka dots.
Painter PaintDecoration(int k) {
  const int s = kDecorationSize;
  Painter p(s, s);
  Rng rng(static_cast<std::uint32_t>(2000 + k));
  auto pos = [&] { return glm::vec2(rng.Uniform(0.0f, s), rng.Uniform(0.0f, s)); };
  const glm::vec4 candy[6] = {{1.0f, 0.45f, 0.65f, 1}, {1.0f, 0.85f, 0.3f, 1}, {0.4f, 0.7f, 1.0f, 1},
                              {0.45f, 0.9f, 0.55f, 1}, {1.0f, 1.0f, 1.0f, 1},  {1.0f, 0.6f, 0.25f, 1}};
  switch (k) {
    case 1:  // sprinkles
      for (int i = 0; i < 42; ++i) {
        const glm::vec2 c = pos();
        const float a = rng.Uniform(0.0f, kTwoPi), len = rng.Uniform(4.0f, 7.5f);
        // `d` is half the sprinkle, since the capsule runs from c - d to c + d: len = 5 puts its
        // end points 10 pixels apart.
        const glm::vec2 d{std::cos(a) * len, std::sin(a) * len};
        p.Capsule(c - d, c + d, 2.3f, candy[rng.Next() % 6], true);
      }
      break;
    case 2:  // stars
      for (int i = 0; i < 13; ++i) {
        const glm::vec4 gold = rng.Uniform() < 0.7f ? glm::vec4(1.0f, 0.86f, 0.25f, 1) : glm::vec4(1, 1, 0.92f, 1);
        p.Star(pos(), rng.Uniform(6.0f, 11.0f), 0.45f, 5, rng.Uniform(0.0f, 1.2f), gold, true);
      }
      break;
    case 3:  // hearts
      for (int i = 0; i < 12; ++i) {
        const glm::vec4 pink = rng.Uniform() < 0.5f ? glm::vec4(1.0f, 0.35f, 0.5f, 1) : glm::vec4(1.0f, 0.6f, 0.75f, 1);
        p.Heart(pos(), rng.Uniform(11.0f, 17.0f), pink, true);
      }
      break;
    case 4:  // bubbles
      for (int i = 0; i < 14; ++i) {
        const glm::vec2 c = pos();
        const float r = rng.Uniform(5.0f, 12.0f);
        // A faint fill, then the ring, then a small glint at the upper left, so the later ones
        // stay visible.
        p.Circle(c, r, {0.85f, 0.95f, 1.0f, 0.22f}, true);
        p.Ring(c, r, 1.6f, {1.0f, 1.0f, 1.0f, 0.85f}, true);
        p.Circle(c + glm::vec2(-r * 0.4f, -r * 0.4f), r * 0.22f, {1, 1, 1, 0.95f}, true);
      }
      break;
    case 5:  // glitter
      for (int i = 0; i < 150; ++i) {
        const glm::vec3 hue =
            Palette(rng.Uniform(), {0.75f, 0.75f, 0.75f}, {0.25f, 0.25f, 0.25f}, {1, 1, 1}, {0.0f, 0.33f, 0.67f});
        p.Circle(pos(), rng.Uniform(0.8f, 1.8f), glm::vec4(hue, 1.0f), true);
      }
      for (int i = 0; i < 12; ++i) Sparkle(p, pos(), rng.Uniform(3.5f, 7.0f), {1, 1, 1, 1});
      break;
    default:  // dots, a staggered polka grid
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
          // Dots are 32 pixels apart: even rows start at x = 8 and odd rows at 24. An even number
          // of rows lets the stagger carry on across the top and bottom edges when tiled.
          const glm::vec2 c{(col + (row % 2) * 0.5f + 0.25f) * s / 4.0f, (row + 0.5f) * s / 4.0f};
          p.Circle(c, 6.5f, candy[(row * 4 + col) % 6], true);
        }
      break;
  }
  return p;
}

}  // namespace art
