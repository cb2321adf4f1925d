#include "scenes/lab/SquishCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/body/MeshDeformer.h"
#include "game/body/SlimeLook.h"
#include "game/creation/MakeSlimes.h"
#include "game/data/SaveData.h"
#include "game/data/UserSlimes.h"
#include "scenes/art/GeneratedArt.h"

namespace scenes {
namespace {

constexpr int kSettleFrames = 90;
// The workshop: frames after a tap before the gesture, and the rub that grows the slime to
// its full size (a phase takes 3 s of moving drag; the rub runs a little longer).
constexpr int kAfterTapFrames = 10;
constexpr int kRubFrames = 200;
constexpr int kRubPeriodFrames = 40;
constexpr float kRubPixels = 40.0f;
constexpr int kRubSettleFrames = 30;
constexpr const char* kRubColor = "FF6F6FFF";
// The home view dresses its slime in the selected kind's look once the catalogue has read the
// player's slimes, a few frames after the scene opens.
constexpr int kHomeDressedFrames = 30;

// The body a scene shows, with what its rest surface gives to compare against.
struct Body {
  MeshDeformer* deformer = nullptr;
  engine::MeshFilter* filter = nullptr;
  std::vector<glm::vec3> restFacing;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
};

void Pointer(engine::InputEvent::Type type, glm::vec2 at) {
  engine::InputEvent e;
  e.type = type;
  e.position = at;
  e.button = 0;
  engine::Input::Queue(e);
}

void Steps(int frames) {
  for (int i = 0; i < frames; ++i) engine::Runtime::Get().Step();
}

glm::vec3 Facing(const std::vector<glm::vec3>& v, const std::uint32_t* t) {
  return glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
}

Body FindShownBody() {
  Body body;
  for (MeshDeformer* d : engine::FindObjectsOfType<MeshDeformer>())
    if (d->isActiveAndEnabled() && d->isSetUp()) body.deformer = d;
  if (!body.deformer) return body;
  body.filter = body.deformer->gameObject().GetComponent<engine::MeshFilter>();
  const engine::Mesh& rest = *body.filter->sharedMesh;
  const auto& tri = rest.triangles();
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
    body.restFacing.push_back(Facing(rest.vertices(), &tri[t]));
    for (int k = 0; k < 3; ++k) {
      std::uint32_t a = tri[t + k], b = tri[t + (k + 1) % 3];
      if (a < b) body.edges.emplace_back(a, b);
    }
  }
  return body;
}

void Measure(const Body& body, SquishPhase& worst) {
  const engine::Mesh& mesh = *body.filter->drawnMesh();
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& tri = mesh.triangles();
  int folded = 0;
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3)
    if (glm::dot(Facing(v, &tri[t]), body.restFacing[t / 3]) < 0.0f) ++folded;
  float lowestCos = 1.0f;
  for (const auto& [a, b] : body.edges) lowestCos = std::min(lowestCos, glm::dot(n[a], n[b]));
  float farthest = 0.0f;
  for (std::size_t i = 0; i < v.size(); ++i) farthest = std::max(farthest, body.deformer->displacementOf(i));
  const float radius = 0.5f * (body.filter->sharedMesh->boundsMax().x - body.filter->sharedMesh->boundsMin().x);
  worst.largestPull = std::max(worst.largestPull, radius > 0.0f ? 100.0f * farthest / radius : 0.0f);
  worst.foldedFacets = std::max(worst.foldedFacets, folded);
  worst.sharpestCrease =
      std::max(worst.sharpestCrease, std::acos(std::clamp(lowestCos, -1.0f, 1.0f)) * 57.2957795f);
}

// Where a finger lands on the shown body: the middle of the face it turns to the camera, in
// pixels from the bottom-left, as input takes them.
glm::vec2 TouchOnScreen(const Body& body) {
  const engine::Mesh& rest = *body.filter->sharedMesh;
  const glm::vec3 local{0.0f, 0.6f * rest.boundsMax().y, 0.8f * rest.boundsMin().z};
  const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(body.deformer->transform().TransformPoint(local));
  return {p.x, p.y};
}

glm::vec2 FromTopLeft(glm::vec2 at) { return {at.x, static_cast<float>(engine::Screen::height()) - at.y}; }

// The rub's horizontal offset in frame i: a triangle wave around the pressed point.
float RubOffset(int i) {
  const float phase = static_cast<float>(i % kRubPeriodFrames) / kRubPeriodFrames;
  return kRubPixels * (phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase);
}

std::optional<SquishFigures> Gesture(const SquishGesture& gesture) {
  Body body = FindShownBody();
  if (!body.deformer || !engine::Camera::main()) return std::nullopt;
  SquishFigures out;
  const glm::vec2 at = TouchOnScreen(body);
  out.pressedAt = FromTopLeft(at);
  Pointer(engine::InputEvent::Type::PointerMove, at);
  Steps(1);
  Pointer(engine::InputEvent::Type::PointerDown, at);
  for (int i = 0; i < gesture.holdFrames; ++i) {
    Steps(1);
    Measure(body, out.press);
  }
  for (int i = 1; i <= gesture.dragFrames; ++i) {
    Pointer(engine::InputEvent::Type::PointerMove,
            at + glm::vec2(gesture.dragPixels * static_cast<float>(i) / static_cast<float>(gesture.dragFrames), 0.0f));
    Steps(1);
    Measure(body, out.drag);
  }
  Pointer(engine::InputEvent::Type::PointerUp, at + glm::vec2(gesture.dragPixels, 0.0f));
  for (int i = 0; i < kSettleFrames; ++i) {
    Steps(1);
    Measure(body, out.release);
  }
  Measure(body, out.settled);
  return out;
}

void SelectKind(SlimeType kind) {
  UserSlimes slimes;
  auto slime = std::make_shared<UserSlimeData>();
  slime->slimeType = kind;
  slime->slimeName = "Check";
  slime->decorationItem = 0;
  slimes.UserCreatedSlimes.emplace();
  slimes.UserCreatedSlimes->push_back(slime);
  slimes.SelectedSlime = slime;
  SaveData::SaveSlimes(slimes);
}

std::optional<int> BaseIndexOf(SlimeType kind) {
  for (int index = 0; index < 8; ++index)
    if (body::KindOfBaseIndex(index) == kind) return index;
  return std::nullopt;
}

std::optional<SquishFigures> SquishInScene(const char* scene, int waitFrames, const SquishGesture& gesture,
                                           const SceneTweak& tweak) {
  engine::SceneManager::LoadSceneNow(scene);
  if (tweak) tweak();
  Steps(waitFrames);
  return Gesture(gesture);
}

}  // namespace

std::optional<SquishFigures> SquishInPlay(SlimeType kind, const SquishGesture& gesture, const SceneTweak& tweak) {
  if (!body::PlayLookOf(kind)) return std::nullopt;
  SelectKind(kind);
  return SquishInScene("Scene", 3, gesture, tweak);
}

std::optional<SquishFigures> SquishInHomeView(SlimeType kind, const SquishGesture& gesture, const SceneTweak& tweak) {
  if (!body::PlayLookOf(kind)) return std::nullopt;
  SelectKind(kind);
  return SquishInScene("mainScene", kHomeDressedFrames, gesture, tweak);
}

std::optional<SquishFigures> SquishInPicture(const SquishGesture& gesture, const SceneTweak& tweak) {
  return SquishInScene("Picture Slime", 3, gesture, tweak);
}

std::optional<SquishFigures> SquishInWorkshop(SlimeType kind, WorkshopStage stage, const SquishGesture& gesture,
                                              const SceneTweak& tweak) {
  const auto index = BaseIndexOf(kind);
  if (!index) return std::nullopt;
  engine::SceneManager::LoadSceneNow("CreateSlime");
  if (tweak) tweak();
  Steps(kAfterTapFrames);
  auto* wizard = engine::FindObjectOfType<MakeSlimes>();
  if (!wizard) return std::nullopt;
  wizard->ClickOnSlime(*index);
  Steps(kAfterTapFrames);
  glm::vec2 rubbedAt{0.0f};
  if (stage == WorkshopStage::Grown) {
    Body body = FindShownBody();
    if (!body.deformer || !engine::Camera::main()) return std::nullopt;
    const glm::vec2 at = TouchOnScreen(body);
    rubbedAt = FromTopLeft(at);
    Pointer(engine::InputEvent::Type::PointerMove, at);
    Steps(1);
    Pointer(engine::InputEvent::Type::PointerDown, at);
    for (int i = 1; i <= kRubFrames; ++i) {
      Pointer(engine::InputEvent::Type::PointerMove, at + glm::vec2(RubOffset(i), 0.0f));
      Steps(1);
    }
    Pointer(engine::InputEvent::Type::PointerUp, at + glm::vec2(RubOffset(kRubFrames), 0.0f));
    Steps(kRubSettleFrames);
    if (wizard->curStep != 1) return std::nullopt;
    wizard->ClickOnColor(kRubColor);
    Steps(kAfterTapFrames);
  }
  auto figures = Gesture(gesture);
  if (figures) figures->rubbedAt = rubbedAt;
  return figures;
}

std::string WorkshopStageScript(SlimeType kind, WorkshopStage stage, const SquishFigures& figures) {
  const auto index = BaseIndexOf(kind);
  if (!index) return {};
  std::ostringstream f;
  f << "# The workshop with the base picked" << (stage == WorkshopStage::Grown ? ", rubbed to its full size" : "")
    << ".\nwait " << kAfterTapFrames << " frames\ntap Base " << art::kKindNames[static_cast<int>(kind)] << "\nwait "
    << kAfterTapFrames << " frames\n";
  if (stage == WorkshopStage::Grown) {
    const glm::vec2 at = figures.rubbedAt;
    f << "move " << at.x << " " << at.y << "\nwait 1 frames\npress " << at.x << " " << at.y << "\n";
    for (int i = 1; i <= kRubFrames; ++i) f << "move " << at.x + RubOffset(i) << " " << at.y << "\nwait 1 frames\n";
    f << "release\nwait " << kRubSettleFrames << " frames\ntap Color " << kRubColor << "\nwait " << kAfterTapFrames
      << " frames\n";
  }
  return f.str();
}

std::string GestureScript(const SquishFigures& figures, const std::string& shots, const SquishGesture& gesture) {
  const float x = figures.pressedAt.x, y = figures.pressedAt.y;
  std::ostringstream f;
  f << "# The squish gesture: press, hold, drag, release, settle.\n"
    << "move " << x << " " << y << "\n"
    << "wait 1 frames\n"
    << "press " << x << " " << y << "\n"
    << "wait 2 frames\nscreenshot " << shots << "-press-1.png\n"
    << "wait " << std::max(1, gesture.holdFrames - 2) << " frames\nscreenshot " << shots << "-press-2-hold.png\n";
  for (int i = 1; i <= gesture.dragFrames; ++i) {
    f << "move " << x + gesture.dragPixels * static_cast<float>(i) / static_cast<float>(gesture.dragFrames) << " " << y
      << "\n";
    if (i == gesture.dragFrames / 2) f << "screenshot " << shots << "-drag-1.png\n";
    f << "wait 1 frames\n";
  }
  f << "screenshot " << shots << "-drag-2.png\n"
    << "release\n"
    << "wait 3 frames\nscreenshot " << shots << "-release-1.png\n"
    << "wait 6 frames\nscreenshot " << shots << "-release-2.png\n"
    << "wait 12 frames\nscreenshot " << shots << "-release-3.png\n"
    << "wait 60 frames\nscreenshot " << shots << "-release-4-settled.png\n";
  return f.str();
}

}  // namespace scenes
