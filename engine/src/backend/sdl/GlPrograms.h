#pragma once
// The renderer's compiled programs and their uniform locations.

namespace engine {

struct MeshProgram {
  unsigned id = 0;
  int model = -1, viewProj = -1, normalMat = -1, uvTransform = -1, tex = -1, color = -1, lightTo = -1,
      lightColor = -1, ambient = -1, cameraPos = -1, surface = -1, rimLight = -1, lit = -1, blended = -1,
      layer = -1, layerTex = -1, layerColor = -1, layerUvTransform = -1, layerSurface = -1;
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
  MeshProgram mesh;
  QuadProgram quad;
  BackgroundProgram background;

  // Needs a current context. False (logged) when one does not compile or link.
  bool Build();
  void Release();
};

}  // namespace engine
