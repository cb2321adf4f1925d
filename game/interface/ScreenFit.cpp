/*
 * Free functions turn a screen shape into a canvas match, a view size or a stretch factor, and the
 * components write those results into engine objects in Apply, which runs again at each Update so
 * that a changed screen is followed. CameraFit and WidenWithScreen keep the design values apart
 * from the live ones and start from the design each time. ViewAnchor needs both a fitted camera
 * and a canvas, and goes through them from a canvas point to a world position.
 */
#include "game/interface/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace screenfit {

float ExpandMatch(glm::vec2 screen, glm::vec2 reference) {
  // Without a height there is no shape to compare, so the match is split evenly.
  if (screen.y <= 0.0f || reference.y <= 0.0f) return 0.5f;
  return screen.x / screen.y < reference.x / reference.y ? 0.0f : 1.0f;
}

float FieldOfViewForWidth(float designFov, float aspect) {
  if (aspect <= 0.0f || aspect >= kDesignAspect) return designFov;
  // The width in view goes with the tangent of the half angle times the aspect, so the tangent is
  // scaled, not the angle: 60 degrees at aspect 0.45 gives 0.577 * 1.25 = 0.722, about 71.6
  // degrees.
  const float halfTan = std::tan(glm::radians(designFov) * 0.5f) * kDesignAspect / aspect;
  return glm::degrees(2.0f * std::atan(halfTan));
}

float OrthographicSizeForWidth(float designSize, float aspect) {
  if (aspect <= 0.0f || aspect >= kDesignAspect) return designSize;
  return designSize * kDesignAspect / aspect;
}

float WidthOverDesign(float aspect) { return std::max(1.0f, aspect / kDesignAspect); }

}  // namespace screenfit

void CanvasFit::Apply() {
  if (auto* canvas = gameObject().GetComponent<engine::Canvas>())
    canvas->matchWidthOrHeight = screenfit::ExpandMatch(
        {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
        canvas->referenceResolution);
}

void CameraFit::TakeDesignFromCamera() {
  if (auto* camera = gameObject().GetComponent<engine::Camera>()) {
    designFieldOfView = camera->fieldOfView;
    designOrthographicSize = camera->orthographicSize;
    designTaken_ = true;
  }
}

void CameraFit::Apply() {
  auto* camera = gameObject().GetComponent<engine::Camera>();
  if (!camera) return;
  // Taken once, before the first write. Read again from the fitted camera, a size of 5 at aspect
  // 0.45 would become 6.25, then 7.81, and go on growing.
  if (!designTaken_) TakeDesignFromCamera();
  camera->fieldOfView = screenfit::FieldOfViewForWidth(designFieldOfView, camera->aspect());
  camera->orthographicSize = screenfit::OrthographicSizeForWidth(designOrthographicSize, camera->aspect());
}

void WidenWithScreen::Awake() {
  // The design scale and tiling must be read before Apply overwrites them.
  designScale_ = transform().localScale;
  if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>(); renderer && !renderer->sharedMaterials.empty())
    designTiling_ = renderer->sharedMaterials[0]->mainTextureScale;
  Apply();
}

void WidenWithScreen::Apply() {
  const float widen = screenfit::WidthOverDesign(static_cast<float>(engine::Screen::width()) /
                                                 static_cast<float>(std::max(1, engine::Screen::height())));
  const glm::vec3 scale = designScale_ * glm::vec3(widen, 1.0f, 1.0f);
  // Only a change is written: an object that moves makes the frame look the scene over again.
  if (widen == widened_ && transform().localScale == scale) return;
  widened_ = widen;
  transform().localScale = scale;
  if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>(); renderer && !renderer->sharedMaterials.empty())
    renderer->sharedMaterials[0]->mainTextureScale = designTiling_ * glm::vec2(widen, 1.0f);
}

void ViewAnchor::Apply() {
  engine::Camera* view = camera.Get();
  const engine::Canvas* board = canvas.Get();
  if (!view || !board) return;
  // The view first, so the sprite is placed by this frame's view, whatever runs first.
  if (auto* fit = view->gameObject().GetComponent<CameraFit>()) fit->Apply();
  const glm::vec2 size = board->Size();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const float halfHeight =
      view->orthographic ? view->orthographicSize : depth * std::tan(glm::radians(view->fieldOfView) * 0.5f);
  const glm::vec2 half{halfHeight * view->aspect(), halfHeight};
  const glm::vec2 point = anchor * size + offset;
  // Canvas units become -1..1 from the view's centre: on a 1080 x 1920 canvas the point (540, 192)
  // gives (0, -0.8).
  const glm::vec2 ndc = point / size * 2.0f - 1.0f;
  const engine::Transform& eye = view->transform();
  transform().SetPosition(eye.position() + eye.rotation() * glm::vec3(ndc * half, depth));
  // The canvas height as a share of the view's height at this depth: 100 of 1920 units, with a
  // half height of 5.77, is about 0.6 world units.
  transform().localScale = scalePerUnit * (height / size.y * 2.0f * halfHeight);
}
