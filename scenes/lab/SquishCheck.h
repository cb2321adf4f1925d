#pragma once
// How the squish looks, measured without drawing: the standard gesture (press on the middle of
// the slime's face, hold 0.5 s, drag 150 px to the right over 1 s, release, settle 1.5 s, at 60
// frames a second) on the slime a scene really shows, counting frame by frame
//   folded facets: body triangles whose facing has turned against their rest facing;
//   the sharpest crease: the largest angle between the shading normals of two neighbouring
//   vertices, as the renderer receives them;
//   the largest pull: how far the surface moves from rest at its most (the springs' own
//   surface, a ripple's waves left out), in hundredths of the body's radius;
// and, while the finger is down, where the pull goes (the push point being where the touch
// input puts it: the ray's hit on the body, the input's offset off the surface):
//   the pull at the finger: how far the vertex nearest the push point stands from rest;
//   the pull at the far side: the most any vertex of the far side moves (the tenth of the
//   body's vertices farthest from the push point), which shows whether the pull is local or
//   the whole body goes along;
//   the movement near the finger on screen: how many pixels the vertices within 0.3 world
//   units of the push point stand from where they rest in the picture (95th percentile of
//   them, and the largest), at the screen's size (540 x 960 without a window).
// The worst frame of each phase is kept: the largest figure of its frames. The game's
// services must be running (the scenes are loaded through the build list) on a fixed frame
// step.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/data/SlimeType.h"

namespace scenes {

struct SquishPhase {
  int foldedFacets = 0;
  float sharpestCrease = 0.0f;  // degrees
  float largestPull = 0.0f;     // per cent of the body's radius
  // While the finger is down (zero in the release phase), world units and pixels.
  float fingerPull = 0.0f;
  float farPull = 0.0f;
  float nearOnScreen95 = 0.0f;
  float nearOnScreenLargest = 0.0f;
};

struct SquishFigures {
  SquishPhase press, drag, release;
  // The body's radius in the world, and how far the touch input puts its push point off the
  // surface (world units).
  float radius = 0.0f;
  float forceOffset = 0.0f;
  // The last frame of the settling alone: what is left of the pull once it sprang back.
  SquishPhase settled;
  // Where the finger landed, and where the workshop's growing rub was made, in pixels from
  // the top-left (as input scripts give them).
  glm::vec2 pressedAt{0.0f};
  glm::vec2 rubbedAt{0.0f};
};

// The gesture's hold and drag (frames at 60 a second, pixels to the right); the standard
// gesture by default.
struct SquishGesture {
  int holdFrames = 30;
  int dragFrames = 60;
  float dragPixels = 150.0f;
};

// What a squish should show, on every kind of every scene that shows a slime.
struct SquishGoals {
  // The far side moves at most this share of the pull at the finger.
  float farShare = 1.0f / 3.0f;
  // The pull at the finger is at least this share of the radius (and stays under the push
  // point's offset off the surface, or the vertex runs into the point).
  float leastFingerShare = 0.08f;
  // The surface near the finger moves at least this many pixels on screen.
  float leastNearOnScreen = 18.0f;
  // Whether the two least figures above are judged. The workshop's looks (far stiffer
  // springs, pushes of 5 to 15) span more than the room between them and the push point's
  // offset: its stiff bases pull less, and it is judged on folds, the far side and the
  // offset only.
  bool judgeLeastPull = true;
};
// The goals of the workshop's rows.
inline constexpr SquishGoals kWorkshopGoals{.judgeLeastPull = false};
inline constexpr float kNearFingerReach = 0.3f;  // world units, for the movement on screen

// The goals `figures` misses, each said in a few words ("drag: far side 0.41 of the finger");
// empty when it meets them all. The pull's figures are judged in the press and hold and in
// the drag; folded facets in every phase.
std::vector<std::string> MissedGoals(const SquishFigures& figures, const SquishGoals& goals = {});

// Where in the workshop the gesture is made: on the fresh slime as its base is picked (it
// grows while the drag rubs it), or on the full-grown slime of the colour step.
enum class WorkshopStage { Fresh, Grown };

// Called once the scene is up, before the gesture: a check may change the scene here.
using SceneTweak = std::function<void()>;

// The play scene with a slime of `kind` selected (its own kind look). Nothing when the kind
// shows no body there.
std::optional<SquishFigures> SquishInPlay(SlimeType kind, const SquishGesture& gesture = {},
                                          const SceneTweak& tweak = {});
// The main scene's home view with a slime of `kind` selected (it dresses the slime in the
// kind's play look). Nothing when the kind has no play look.
std::optional<SquishFigures> SquishInHomeView(SlimeType kind, const SquishGesture& gesture = {},
                                              const SceneTweak& tweak = {});
// The picture scene's slime (one look for every picture).
std::optional<SquishFigures> SquishInPicture(const SquishGesture& gesture = {}, const SceneTweak& tweak = {});
// The workshop with the base of `kind` picked (the workshop's kind look on the workshop's own
// body), at `stage`. Nothing when no base gives the kind.
std::optional<SquishFigures> SquishInWorkshop(SlimeType kind, WorkshopStage stage, const SquishGesture& gesture = {},
                                              const SceneTweak& tweak = {});

// Input script steps that do what a check did, for taking screenshots of it with the game:
// bringing the workshop to `stage` with the base of `kind` picked (as SquishInWorkshop did to
// give `figures`), and the gesture where `figures` pressed, with a screenshot at each moment
// worth looking at, named `shots` + "-press-1.png" and so on.
std::string WorkshopStageScript(SlimeType kind, WorkshopStage stage, const SquishFigures& figures);
std::string GestureScript(const SquishFigures& figures, const std::string& shots, const SquishGesture& gesture = {});

}  // namespace scenes
