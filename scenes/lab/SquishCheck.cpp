/*
 * Plays a scripted finger gesture on the slime of a loaded scene and boils the body's mesh down to
 * figures, frame by frame. The entry points load a scene and step it until a body can be pressed;
 * Gesture then queues pointer events, steps the runtime and folds what it measures into maxima for
 * a phase. MissedGoals judges those figures, and the two script writers put the same steps into
 * text from the same constants. The work goes through shared engine state: the current scene, the
 * main camera, the input queue and, for the play and home views, the saved slimes.
 */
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
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/SlimeLook.h"
#include "game/catalogue/HomeSlime.h"
#include "game/catalogue/SelectionScrollView.h"
#include "game/creation/MakeSlimes.h"
#include "game/data/SaveData.h"
#include "game/data/UserSlimes.h"
#include "scenes/art/GeneratedArt.h"

namespace scenes {
namespace {

// 1.5 s at 60 frames a second. The script's last screenshot falls 3 + 6 + 12 + 60 = 81 frames
// after the release, so it still lies inside this span.
constexpr int kSettleFrames = 90;
// The far side: this share of the body's vertices (one in ten), the farthest from the push
// point.
constexpr std::size_t kFarSideShare = 10;
// The workshop: frames after a tap before the gesture, and the rub that grows the slime to
// its full size (a phase takes 3 s of moving drag; the rub runs a little longer).
constexpr int kAfterTapFrames = 10;
// Five whole periods of the rub, so the finger ends where a period starts, at the left end of its
// swing.
constexpr int kRubFrames = 200;
constexpr int kRubPeriodFrames = 40;
constexpr float kRubPixels = 40.0f;
constexpr int kRubSettleFrames = 30;
// Used both for the direct colour pick and for the script's tap, so the screenshots show the slime
// that was measured.
constexpr const char* kRubColor = "FF6F6FFF";
// The home view dresses its slime in the selected kind's look once the catalogue has read the
// player's slimes, a few frames after the scene opens: at most this many.
constexpr int kHomeDressedFrames = 600;

// The body a scene shows, with what its rest surface gives to compare against.
struct Body {
  // Null when the scene shows no body; callers test this before touching the other fields.
  MeshDeformer* deformer = nullptr;
  engine::MeshFilter* filter = nullptr;
  // One unnormalised facing per triangle, in index order: Measure looks it up as t / 3, so the
  // drawn mesh must keep the rest mesh's triangles and their order.
  std::vector<glm::vec3> restFacing;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
};

// The event is only queued, so a step of the runtime has to follow before the scene can answer it.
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

// The cross product's length grows with the triangle's area, which does no harm because only the
// sign of its dot product is used. A collapsed triangle gives a zero vector.
glm::vec3 Facing(const std::vector<glm::vec3>& v, const std::uint32_t* t) {
  return glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
}

// Skips bodies that are inactive or not set up, since a scene may hold several and show one; if
// more than one qualifies, the last found wins.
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
      // Two triangles with the same winding run their shared edge in opposite directions, so this
      // test keeps it once: edge 3-7 is taken from the triangle that runs 3 to 7 and skipped in
      // the one that runs 7 to 3.
      if (a < b) body.edges.emplace_back(a, b);
    }
  }
  return body;
}

// The world point the touch input pushes at through the pointer at `at` (pixels from the
// bottom-left), when its ray's nearest hit is the body.
std::optional<glm::vec3> PushPointAt(const Body& body, glm::vec2 at, float offset) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(at));
  // Something else in front of the body, or a finger that slid off it, gives no push point, and
  // the caller leaves out the finger's figures for that frame.
  if (!hit || hit->gameObject() != &body.deformer->gameObject()) return std::nullopt;
  return hit->point + hit->normal * offset;
}

// Nearest-rank percentile: 30 values give ceil(28.5) - 1 = 28, the 29th smallest. It reorders the
// caller's vector, and an empty one gives 0.
float Percentile95(std::vector<float>& values) {
  if (values.empty()) return 0.0f;
  const auto k = static_cast<std::ptrdiff_t>(std::ceil(0.95 * static_cast<double>(values.size()))) - 1;
  std::nth_element(values.begin(), values.begin() + k, values.end());
  return values[static_cast<std::size_t>(k)];
}

// Where the pull goes while the finger pushes at `push`: at the finger, at the far side, and
// on screen near the finger.
void MeasureAroundFinger(const Body& body, glm::vec3 push, SquishPhase& worst) {
  const engine::Mesh& rest = *body.filter->sharedMesh;
  // The offsets are in the body's own space; going through this matrix at rest and displaced gives
  // pulls in world units, with the object's scale included.
  const glm::mat4 toWorld = body.deformer->transform().LocalToWorldMatrix();
  const engine::Camera& camera = *engine::Camera::main();
  float nearest = 1e30f, fingerPull = 0.0f, farPull = 0.0f;
  std::vector<float> onScreen;
  std::vector<std::pair<float, float>> farthest;  // distance from the push point, pull
  const auto& v = rest.vertices();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const glm::vec3 from = glm::vec3(toWorld * glm::vec4(v[i], 1.0f));
    const glm::vec3 now = glm::vec3(toWorld * glm::vec4(v[i] + body.deformer->offsetOf(i), 1.0f));
    const float pull = glm::length(now - from);
    // The finger's vertex is picked by where it stands now, as the push acts on the dented
    // surface. The far side and the near set go by rest positions, so a vertex's own pull doesn't
    // move it in or out of them.
    if (const float d = glm::length(now - push); d < nearest) {
      nearest = d;
      fingerPull = pull;
    }
    farthest.emplace_back(glm::length(from - push), pull);
    if (glm::length(from - push) <= kNearFingerReach) {
      const glm::vec3 a = camera.WorldToScreenPoint(from), b = camera.WorldToScreenPoint(now);
      onScreen.push_back(glm::length(glm::vec2(b) - glm::vec2(a)));
    }
  }
  // Whole-number division: 642 vertices give a far side of 64. With fewer than ten the range is
  // empty and the far pull stays 0.
  const auto farSide = farthest.begin() + static_cast<std::ptrdiff_t>(farthest.size() / kFarSideShare);
  // Sorting in descending distance puts the farthest tenth in front, in no particular order, which
  // is enough for taking a maximum.
  std::nth_element(farthest.begin(), farSide, farthest.end(), [](auto a, auto b) { return a.first > b.first; });
  for (auto it = farthest.begin(); it != farSide; ++it) farPull = std::max(farPull, it->second);
  worst.fingerPull = std::max(worst.fingerPull, fingerPull);
  worst.farPull = std::max(worst.farPull, farPull);
  // max_element on an empty vector returns the end, which must not be read. The percentile below
  // needs no such guard, as it gives 0.
  if (!onScreen.empty())
    worst.nearOnScreenLargest = std::max(worst.nearOnScreenLargest, *std::max_element(onScreen.begin(), onScreen.end()));
  worst.nearOnScreen95 = std::max(worst.nearOnScreen95, Percentile95(onScreen));
}

// Reads the mesh as the last step left it, so it belongs after Steps. It keeps maxima in `worst`:
// a fresh phase gives one frame's figures, a reused one the worst of many.
void Measure(const Body& body, SquishPhase& worst) {
  const engine::Mesh& mesh = *body.filter->drawnMesh();
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& tri = mesh.triangles();
  int folded = 0;
  // A negative dot product means the facet has turned by more than 90 degrees from rest; one
  // turned by exactly 90 degrees or collapsed to a line is not counted.
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3)
    if (glm::dot(Facing(v, &tri[t]), body.restFacing[t / 3]) < 0.0f) ++folded;
  // The smallest cosine belongs to the largest angle, so one acos at the end will do. Starting at
  // 1 makes a body without edges report 0 degrees.
  float lowestCos = 1.0f;
  for (const auto& [a, b] : body.edges) lowestCos = std::min(lowestCos, glm::dot(n[a], n[b]));
  float farthest = 0.0f;
  for (std::size_t i = 0; i < v.size(); ++i) farthest = std::max(farthest, body.deformer->displacementOf(i));
  // Half the rest mesh's width in its own units, without the object's scale, unlike the world
  // radius Gesture reports. A radius of 0 gives a pull of 0 instead of a division by zero.
  const float radius = 0.5f * (body.filter->sharedMesh->boundsMax().x - body.filter->sharedMesh->boundsMin().x);
  worst.largestPull = std::max(worst.largestPull, radius > 0.0f ? 100.0f * farthest / radius : 0.0f);
  worst.foldedFacets = std::max(worst.foldedFacets, folded);
  // Rounding can carry the dot product of two unit normals just past 1, where acos gives NaN,
  // hence the clamp. The factor turns radians into degrees.
  worst.sharpestCrease =
      std::max(worst.sharpestCrease, std::acos(std::clamp(lowestCos, -1.0f, 1.0f)) * 57.2957795f);
}

// Where a finger lands on the shown body: the middle of the face it turns to the camera, in
// pixels from the bottom-left, as input takes them.
glm::vec2 TouchOnScreen(const Body& body) {
  // Works from the rest bounds, so a dent does not shift the point. On a ball of radius 1 it is
  // (0, 0.6, -0.8), which lies exactly on the surface, above the middle and on the low-z side.
  const engine::Mesh& rest = *body.filter->sharedMesh;
  const glm::vec3 local{0.0f, 0.6f * rest.boundsMax().y, 0.8f * rest.boundsMin().z};
  const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(body.deformer->transform().TransformPoint(local));
  return {p.x, p.y};
}

// Turns the y axis over: on a screen 960 high, y = 300 becomes 660. Applying it twice gives the
// first point back.
glm::vec2 FromTopLeft(glm::vec2 at) { return {at.x, static_cast<float>(engine::Screen::height()) - at.y}; }

// The rub's horizontal offset in frame i: a triangle wave around the pressed point.
float RubOffset(int i) {
  // Frame 0 gives -40 px, frame 10 gives 0, frame 20 gives +40, frame 30 gives 0 and frame 40 is
  // back at -40: 4 px a frame, so the finger keeps moving throughout.
  const float phase = static_cast<float>(i % kRubPeriodFrames) / kRubPeriodFrames;
  return kRubPixels * (phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase);
}

// Needs a loaded scene with a ready body and a main camera, and gives nothing otherwise. The touch
// point is worked out once, before the press, so the finger holds its pixel while the surface
// gives way.
std::optional<SquishFigures> Gesture(const SquishGesture& gesture) {
  Body body = FindShownBody();
  if (!body.deformer || !engine::Camera::main()) return std::nullopt;
  SquishFigures out;
  const glm::vec2 at = TouchOnScreen(body);
  out.pressedAt = FromTopLeft(at);
  const engine::Mesh& rest = *body.filter->sharedMesh;
  out.radius = 0.5f * (rest.boundsMax().x - rest.boundsMin().x) * body.deformer->transform().lossyScale().x;
  const auto* input = engine::FindObjectOfType<MeshDeformerInput>();
  // Without a touch input in the scene the offset is 0, and the push point then lies on the
  // surface itself.
  out.forceOffset = input ? input->forceOffset : 0.0f;
  // The ray is cast again for each measured frame, because the surface under the finger may have
  // moved since the last one.
  auto measureHeld = [&](glm::vec2 finger, SquishPhase& phase) {
    Measure(body, phase);
    if (const auto push = PushPointAt(body, finger, out.forceOffset)) MeasureAroundFinger(body, *push, phase);
  };
  // The pointer arrives and rests a frame before it goes down, so the press is not also a jump
  // across the screen. The scripts keep the same order.
  Pointer(engine::InputEvent::Type::PointerMove, at);
  Steps(1);
  Pointer(engine::InputEvent::Type::PointerDown, at);
  for (int i = 0; i < gesture.holdFrames; ++i) {
    Steps(1);
    measureHeld(at, out.press);
  }
  // Counting from 1 makes the last frame land on the full distance: by default 2.5 px a frame, 150
  // px at frame 60. With no drag frames the loop is skipped and nothing is divided by zero.
  for (int i = 1; i <= gesture.dragFrames; ++i) {
    const glm::vec2 finger =
        at + glm::vec2(gesture.dragPixels * static_cast<float>(i) / static_cast<float>(gesture.dragFrames), 0.0f);
    Pointer(engine::InputEvent::Type::PointerMove, finger);
    Steps(1);
    measureHeld(finger, out.drag);
  }
  Pointer(engine::InputEvent::Type::PointerUp, at + glm::vec2(gesture.dragPixels, 0.0f));
  for (int i = 0; i < kSettleFrames; ++i) {
    Steps(1);
    // The finger is up, so only the shape is measured and the phase's finger figures stay zero.
    Measure(body, out.release);
  }
  // Measures the last settling frame once more into a phase of its own, so that it holds what is
  // left and not the worst of the release.
  Measure(body, out.settled);
  return out;
}

// Saves a list made of this one slime, which is also the selection. Callers do this before loading
// the scene, so the scene opens with it.
void SelectKind(SlimeType kind) {
  UserSlimes slimes;
  auto slime = std::make_shared<UserSlimeData>();
  slime->slimeType = kind;
  slime->slimeName = "Check";
  slime->decorationItem = 0;
  // The list is optional and starts out absent; it has to be created before anything can be pushed
  // into it.
  slimes.UserCreatedSlimes.emplace();
  slimes.UserCreatedSlimes->push_back(slime);
  slimes.SelectedSlime = slime;
  SaveData::SaveSlimes(slimes);
}

// Searches the workshop's base numbers 0 to 7 for the one that gives this kind; the lowest match
// wins.
std::optional<int> BaseIndexOf(SlimeType kind) {
  for (int index = 0; index < 8; ++index)
    if (body::KindOfBaseIndex(index) == kind) return index;
  return std::nullopt;
}

std::optional<SquishFigures> SquishInScene(const char* scene, int waitFrames, const SquishGesture& gesture,
                                           const SceneTweak& tweak) {
  engine::SceneManager::LoadSceneNow(scene);
  // The tweak runs before the first step, so its changes are in place when the scene starts to
  // move.
  if (tweak) tweak();
  Steps(waitFrames);
  return Gesture(gesture);
}

}  // namespace

std::vector<std::string> MissedGoals(const SquishFigures& figures, const SquishGoals& goals) {
  std::vector<std::string> missed;
  auto say = [&](const char* phase, const std::string& what) { missed.push_back(std::string(phase) + ": " + what); };
  auto number = [](float value, int decimals) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << value;
    return s.str();
  };
  const std::pair<const char*, const SquishPhase*> phases[] = {
      {"press and hold", &figures.press}, {"drag", &figures.drag}, {"release", &figures.release}};
  for (const auto& [name, phase] : phases) {
    if (phase->foldedFacets > 0) say(name, std::to_string(phase->foldedFacets) + " folded facets");
    // The release keeps no finger figures; without this stop its zeros would be reported as a
    // missing pull.
    if (phase == &figures.release) continue;
    const float finger = phase->fingerPull;
    // Leaving here also keeps the far side's share below from dividing by zero.
    if (finger <= 0.0f) {
      say(name, "no pull at the finger");
      continue;
    }
    // With a pull of 0.30 at the finger and a share of one third, the limit is 0.10; a far side at
    // 0.123 is reported as 0.41 of the finger.
    if (phase->farPull > goals.farShare * finger)
      say(name, "far side " + number(phase->farPull / finger, 2) + " of the finger");
    if (goals.judgeLeastPull && finger < goals.leastFingerShare * figures.radius)
      say(name, "pull at the finger " + number(100.0f * finger / figures.radius, 1) + " % of the radius");
    // Reaching the offset exactly already counts as a miss. When Gesture found no touch input the
    // offset is 0, so a positive pull lands here.
    if (finger >= figures.forceOffset)
      say(name, "pull at the finger " + number(finger, 3) + " reaches the push point's offset " +
                    number(figures.forceOffset, 3));
    if (goals.judgeLeastPull && phase->nearOnScreen95 < goals.leastNearOnScreen)
      say(name, "near the finger " + number(phase->nearOnScreen95, 1) + " px on screen");
  }
  return missed;
}

std::optional<SquishFigures> SquishInPlay(SlimeType kind, const SquishGesture& gesture, const SceneTweak& tweak) {
  // Tested before the save, so a kind without a play look leaves the saved slimes alone.
  if (!body::PlayLookOf(kind)) return std::nullopt;
  SelectKind(kind);
  return SquishInScene("Scene", 3, gesture, tweak);
}

std::optional<SquishFigures> SquishInHomeView(SlimeType kind, const SquishGesture& gesture, const SceneTweak& tweak) {
  if (!body::PlayLookOf(kind)) return std::nullopt;
  SelectKind(kind);
  engine::SceneManager::LoadSceneNow("mainScene");
  if (tweak) tweak();
  // The gesture starts once the catalogue has read the slimes and the slime is dressed.
  auto* dresser = engine::FindObjectOfType<HomeSlime>();
  const SelectionScrollView* catalogue = dresser ? dresser->catalogue.Get() : nullptr;
  // Stops as soon as the slimes are read and gives up after 600 frames, 10 s at 60 a second. A
  // scene without a catalogue skips the wait and gives nothing.
  for (int i = 0; i < kHomeDressedFrames && catalogue && !catalogue->userSlimesLoaded; ++i) Steps(1);
  if (!catalogue || !catalogue->userSlimesLoaded) return std::nullopt;
  Steps(3);
  return Gesture(gesture);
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
  // Stays at zero for the fresh stage, where no rub is made.
  glm::vec2 rubbedAt{0.0f};
  if (stage == WorkshopStage::Grown) {
    Body body = FindShownBody();
    if (!body.deformer || !engine::Camera::main()) return std::nullopt;
    const glm::vec2 at = TouchOnScreen(body);
    rubbedAt = FromTopLeft(at);
    Pointer(engine::InputEvent::Type::PointerMove, at);
    Steps(1);
    Pointer(engine::InputEvent::Type::PointerDown, at);
    // One move and one step at a time, because the slime grows only while the finger keeps moving.
    for (int i = 1; i <= kRubFrames; ++i) {
      Pointer(engine::InputEvent::Type::PointerMove, at + glm::vec2(RubOffset(i), 0.0f));
      Steps(1);
    }
    Pointer(engine::InputEvent::Type::PointerUp, at + glm::vec2(RubOffset(kRubFrames), 0.0f));
    Steps(kRubSettleFrames);
    // The rub has to have brought the wizard to the colour step; otherwise there is no full-grown
    // slime to measure and the check gives nothing.
    if (wizard->curStep != 1) return std::nullopt;
    wizard->ClickOnColor(kRubColor);
    Steps(kAfterTapFrames);
  }
  // Looks the body up afresh, so the touch point fits the slime at its present size.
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
    // The offsets come from the same function as the measured rub. They change x alone, so they
    // hold whether y counts from the top or the bottom.
    for (int i = 1; i <= kRubFrames; ++i) f << "move " << at.x + RubOffset(i) << " " << at.y << "\nwait 1 frames\n";
    f << "release\nwait " << kRubSettleFrames << " frames\ntap Color " << kRubColor << "\nwait " << kAfterTapFrames
      << " frames\n";
  }
  return f.str();
}

std::string GestureScript(const SquishFigures& figures, const std::string& shots, const SquishGesture& gesture) {
  // These are counted from the top-left, as input scripts want them, so they go into the text
  // unchanged.
  const float x = figures.pressedAt.x, y = figures.pressedAt.y;
  std::ostringstream f;
  f << "# The squish gesture: press, hold, drag, release, settle.\n"
    << "move " << x << " " << y << "\n"
    << "wait 1 frames\nscreenshot " << shots << "-rest.png\n"
    << "press " << x << " " << y << "\n"
    << "wait 2 frames\nscreenshot " << shots << "-press-1.png\n"
    << "wait " << std::max(1, gesture.holdFrames - 2) << " frames\nscreenshot " << shots << "-press-2-hold.png\n";
  for (int i = 1; i <= gesture.dragFrames; ++i) {
    f << "move " << x + gesture.dragPixels * static_cast<float>(i) / static_cast<float>(gesture.dragFrames) << " " << y
      << "\n";
    // Halfway, at move 30 of 60, the picture is taken before that move's own frame has passed. A
    // drag of a single frame has no halfway shot.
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
