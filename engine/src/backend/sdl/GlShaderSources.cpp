#include "backend/sdl/GlShaderSources.h"

namespace engine::shaders {

// Everything here stays within OpenGL ES 3.0 / GLSL ES 3.00, even where the driver offers more.
// The mesh sources come without their first line: the programs put "#version 300 es" and
// their feature switches in front.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvTransform;
uniform vec4 uLayerUvTransform;
uniform vec3 uLightTo;
uniform vec3 uCameraPos;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vLayerUv;
out float vThrough;
#if FRINGE
// A strip along an outline: its far corners lie this many pixels out (xy), its coverage (z).
layout(location = 3) in vec3 aFringe;
uniform vec2 uPixelToClip;
out float vCoverage;
#endif
// The depth-only pass must land on exactly the depths the shaded pass gives.
invariant gl_Position;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vLayerUv = aUv * uLayerUvTransform.xy + uLayerUvTransform.zw;
  // Light shining through towards the eye: it follows the direction of view alone, which
  // hardly turns across a triangle, so it is worked out per corner rather than per pixel.
  float back = clamp(dot(normalize(uCameraPos - world.xyz), -uLightTo), 0.0, 1.0);
  back *= back;
  vThrough = back * back * 0.35;
  gl_Position = uViewProj * world;
#if FRINGE
  gl_Position.xy += aFringe.xy * uPixelToClip * gl_Position.w;
  vCoverage = aFringe.z;
#endif
}
)";

// A jelly look: wrapped diffuse (light seems to pass into the body), a wet highlight, a soft
// rim where the surface turns away, and a faint glow from light shining through. Bright
// values roll off softly towards white instead of clipping, so a highlight keeps its shape
// and the colour under it shows.
// Each combination of LIT, LAYER, BLENDED, METAL, SPARKLE and FRINGE is its own program: a software
// rasterizer pays for every branch on a uniform as if both sides ran.
// With LAYER, a see-through layer over an opaque surface of the same mesh (a body's
// decoration) is shaded in the same pass: the body's many small triangles are set up and
// filled once instead of twice, with the same blend as a second pass.
const char* const kMeshFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vLayerUv;
in float vThrough;
#if FRINGE
in float vCoverage;
#endif
uniform sampler2D uTex;
uniform sampler2D uLayerTex;
uniform vec4 uColor;
uniform vec4 uLayerColor;
uniform vec3 uLightTo;     // towards the light, unit length
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uRimLight;    // uAmbient + uLightColor * 0.6
uniform vec3 uCameraPos;
uniform vec3 uSurface;     // gloss, rim strength, shininess
uniform vec2 uFinish;      // metallic, sparkle
uniform vec3 uLayerSurface;
out vec4 fragColor;
// Terms that depend on the surface's own look; the rest is shared by the layers.
float ndh;
float highlightMask;
float rimBase;
vec3 diffuseLight;
vec3 Shade(vec3 albedo, vec3 surface, float highlightPow) {
  vec3 color = albedo * diffuseLight;
  color += mix(albedo, vec3(1.0), 0.55) * (rimBase * surface.y) * uRimLight;
  color += uLightColor * (highlightPow * surface.x * highlightMask * 0.9);
  return color;
}
// Above the knee, values approach white without reaching it.
vec3 RollOff(vec3 c) {
  const float knee = 0.8;
  vec3 over = max(c - knee, 0.0);
  return min(c, vec3(knee)) + over / (1.0 + over * (1.0 / (1.0 - knee)));
}
void main() {
  vec4 albedo = texture(uTex, vec2(vUv.x, 1.0 - vUv.y)) * uColor;
#if BLENDED
  float alpha = albedo.a;
#else
  float alpha = 1.0;
#endif
#if FRINGE
  alpha *= vCoverage;
#endif
#if !LIT
  fragColor = vec4(albedo.rgb, alpha);
#else
  vec3 n = vNormal;
  float len2 = dot(n, n);
  n = len2 > 1e-12 ? n * inversesqrt(len2) : vec3(0.0, 1.0, 0.0);
  vec3 v = normalize(uCameraPos - vWorld);
#if FRINGE
  // The strip lies on the outline, where the surface turns edge-on: shaded as the side that
  // shows (a two-sided surface's fold shows its other side).
  n = dot(n, v) < 0.0 ? -n : n;
#endif
  vec3 h = normalize(uLightTo + v);
  float ndl = dot(n, uLightTo);
  float wrapped = clamp(ndl * (1.0 / 1.4) + 0.4 / 1.4, 0.0, 1.0);
  ndh = max(dot(n, h), 0.0);
  highlightMask = smoothstep(-0.05, 0.2, ndl);
  float facing = clamp(dot(n, v), 0.0, 1.0);
  float away = 1.0 - facing;
  rimBase = away * away * away;
  diffuseLight = uAmbient + uLightColor * (wrapped + vThrough * away);
  // One logarithm serves the surface's and the layer's highlight.
  float logNdh = log2(max(ndh, 1e-8));
  float highlightPow = exp2(uSurface.z * logNdh);
#if METAL
  // Metal: little diffuse light, the room mirrored in the surface (a bright sky above a
  // darker floor, in the surface's own colour) and a highlight of that colour.
  vec3 r = reflect(-v, n);
  float sky = smoothstep(-0.35, 0.6, r.y);
  vec3 mirrored = albedo.rgb * (uAmbient * 0.9 + uLightColor * (0.15 + 0.75 * sky));
  vec3 color = mix(albedo.rgb * diffuseLight, mirrored, uFinish.x);
  color += mix(vec3(1.0), albedo.rgb, uFinish.x) * uLightColor * (highlightPow * uSurface.x * highlightMask * 1.2);
  color += albedo.rgb * (rimBase * uSurface.y * 0.5) * uRimLight;
#else
  vec3 color = Shade(albedo.rgb, uSurface, highlightPow);
#endif
#if SPARKLE
  // Flakes: a few cells of a fine grid over the picture, each tilted its own way, flash where
  // their tilt sends the light to the eye.
  vec2 cell = floor(vUv * 90.0);
  vec3 seed = fract(vec3(cell.xyx) * vec3(0.1031, 0.1030, 0.0973));
  seed += dot(seed, seed.yzx + 33.33);
  vec3 flake = fract((seed.xxy + seed.yzz) * seed.zyx) * 2.0 - 1.0;
  // To the 90th power by squaring: a tenth of the work of pow.
  float f1 = max(dot(normalize(n + flake * 0.6), h), 0.0);
  float f2 = f1 * f1, f8 = f2 * f2 * f2 * f2, f16 = f8 * f8, f64 = f16 * f16 * f16 * f16;
  float flash = f64 * f16 * f8 * f2;
  color += uLightColor * (flash * step(0.55, fract(flake.x * 7.31)) * uFinish.y * highlightMask * 1.6);
#endif
#if LAYER
  vec4 layer = texture(uLayerTex, vec2(vLayerUv.x, 1.0 - vLayerUv.y)) * uLayerColor;
  float layerPow = exp2(uLayerSurface.z * logNdh);
  // Both stored in 8 bits like the second pass this replaces.
  color = mix(RollOff(color), RollOff(Shade(layer.rgb, uLayerSurface, layerPow)), layer.a);
#else
  color = RollOff(color);
#endif
  fragColor = vec4(color, alpha);
#endif
}
)";

// Depth only: the still surfaces under a picture kept from an earlier frame.
const char* const kDepthFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* const kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// A grid of cells over the screen; the gradient runs bottom to top with a soft light patch
// behind where the subject usually sits. The colour is worked out per grid corner and only
// interpolated across the pixels: a software rasterizer fills the screen several times faster.
const char* const kBackgroundVertex = R"(#version 300 es
const int kCells = 16;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec3 vColor;
void main() {
  const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(0, 1), ivec2(0, 1), ivec2(1, 0), ivec2(1, 1));
  int cell = gl_VertexID / 6;
  ivec2 corner = corners[gl_VertexID - cell * 6];
  vec2 pos = vec2(float(cell - (cell / kCells) * kCells + corner.x), float(cell / kCells + corner.y)) / float(kCells);
  float t = smoothstep(0.0, 1.0, pos.y);
  vec3 c = mix(uBottom.rgb, uTop.rgb, t);
  float glow = 1.0 - clamp(length((pos - vec2(0.5, 0.55)) * vec2(1.2, 0.9)), 0.0, 1.0);
  vColor = c + vec3(0.08) * glow * glow;
  gl_Position = vec4(pos * 2.0 - 1.0, 0.9999, 1.0);
}
)";

const char* const kBackgroundFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

}  // namespace engine::shaders
