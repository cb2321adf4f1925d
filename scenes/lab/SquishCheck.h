#pragma once
// How the squish looks, measured without drawing: the standard gesture (press on the middle of
// the slime's face, hold 0.5 s, drag 150 px to the right over 1 s, release, settle 1.5 s, at 60
// frames a second) on the slime a scene really shows, counting frame by frame
//   folded facets: body triangles whose facing has turned against their rest facing;
//   the sharpest crease: the largest angle between the shading normals of two neighbouring
//   vertices, as the renderer receives them;
//   the largest pull: how far the surface moves from rest at its most (the springs' own
//   surface, a ripple's waves left out), in hundredths of the body's radius.
// The worst frame of each phase is kept. The game's services must be running (the scenes are
// loaded through the build list) on a fixed frame step.

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "game/data/SlimeType.h"

namespace scenes {

struct SquishPhase {
  int foldedFacets = 0;
  float sharpestCrease = 0.0f;  // degrees
  float largestPull = 0.0f;     // per cent of the body's radius
};

struct SquishFigures {
  SquishPhase press, drag, release;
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
