#pragma once
// The renderer's compiled programs and their uniform locations. The mesh program comes in
// one build per feature set, made the first time a surface needs it.

#include <array>
#include <cstdint>

namespace engine {

struct MeshProgram {
  // Feature bits of a build.
  // kFringe: the strip along an outline (render/SilhouetteFringe.h), its coverage as alpha.
  static constexpr int kLit = 1, kLayer = 2, kBlended = 4, kMetal = 8, kSparkle = 16, kFringe = 32, kVariants = 64;

  unsigned id = 0;
  bool failed = false;
  std::uint64_t frameSet = 0;  // the frame whose shared uniforms it holds
  int model = -1, viewProj = -1, normalMat = -1, uvTransform = -1, tex = -1, color = -1, lightTo = -1,
      lightColor = -1, ambient = -1, cameraPos = -1, surface = -1, rimLight = -1, layerTex = -1, layerColor = -1,
      layerUvTransform = -1, layerSurface = -1, finish = -1, pixelToClip = -1;
};

struct DepthProgram {
  unsigned id = 0;
  int model = -1, viewProj = -1;
};

struct QuadProgram {
  unsigned id = 0;
  int mvp = -1, tex = -1;
};

struct BackgroundProgram {
  unsigned id = 0;
  int bottom = -1, top = -1;
};

struct GlPrograms {
  QuadProgram quad;
  BackgroundProgram background;
  DepthProgram depth;

  // Needs a current context. False (logged) when one does not compile or link.
  bool Build();
  // The mesh program with `features` (kLit | kLayer | kBlended | kMetal | kSparkle | kFringe), built on first use; null
  // (logged once) when it does not compile.
  MeshProgram* Mesh(int features);
  void Release();

 private:
  std::array<MeshProgram, MeshProgram::kVariants> mesh_{};
};

}  // namespace engine
