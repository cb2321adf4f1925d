#pragma once
// Keeps a portrait layout whole on any phone shape. The interface is laid out on a 1080 x 1920
// canvas and the 3D views are framed for the same 9:16 shape; on a taller screen the extra
// goes above and below, on a shorter one to the sides, and nothing is cut at an edge.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Ui.h"

namespace screenfit {

// The portrait shape everything is designed for.
inline constexpr float kDesignAspect = 1080.0f / 1920.0f;

// The canvas match that fits the whole reference on `screen`: 0 (match the width) on a
// screen narrower than the reference's shape, 1 (match the height) otherwise.
float ExpandMatch(glm::vec2 screen, glm::vec2 reference);
// The vertical field of view (degrees) that shows at least as much width as `designFov` shows
// at the design shape; the design value itself on a screen as wide or wider.
float FieldOfViewForWidth(float designFov, float aspect);
// The same for an orthographic camera's half height.
float OrthographicSizeForWidth(float designSize, float aspect);
// How many times wider than the design shape a screen of `aspect` is: 1 on the design shape
// and on every narrower one.
float WidthOverDesign(float aspect);

}  // namespace screenfit

// On a canvas: its match follows the screen's shape (see ExpandMatch).
class CanvasFit : public engine::Component {
 public:
  void Apply();
  void Awake() override { Apply(); }
  void Update() override { Apply(); }
};

// On a camera: its view widens on screens narrower than the design shape, so the design's
// width stays in view. The design is the camera's view as its scene set it up, taken the
// first time the fit applies.
class CameraFit : public engine::Component {
 public:
  float designFieldOfView = 60.0f;
  float designOrthographicSize = 5.0f;
  void TakeDesignFromCamera();
  void Apply();
  void Update() override { Apply(); }

 private:
  bool designTaken_ = false;
};

// On a piece of the backdrop (the table mat): on a screen wider than the design shape it grows
// across (its x) by the screen's width over the design's, its pattern tiled as many times more
// across so that the pattern keeps its shape, and it reaches past the sides as it does on a
// phone. Its scale and its first material's tiling at wake are the design.
class WidenWithScreen : public engine::Component {
 public:
  void Awake() override;
  void Update() override { Apply(); }
  void Apply();

 private:
  glm::vec3 designScale_{1.0f};
  glm::vec2 designTiling_{1.0f};
  float widened_ = 1.0f;
};

// A world sprite that stands where a point of a canvas lies on screen, `depth` in front of a
// camera, and is as high as `height` canvas units: a sprite button that keeps its place by the
// interface on every screen shape.
class ViewAnchor : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Canvas> canvas;
  glm::vec2 anchor{0.5f};    // 0..1 of the canvas, from its bottom-left
  glm::vec2 offset{0.0f};    // canvas units from the anchor
  float depth = 10.0f;       // world units in front of the camera
  float height = 100.0f;     // canvas units
  glm::vec3 scalePerUnit{1.0f};  // the object's local scale for one world unit of height
  void Apply();
  void Update() override { Apply(); }
};
