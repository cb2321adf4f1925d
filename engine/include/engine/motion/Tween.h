#pragma once
// Tweens: a property of a scene object eased from one value to another over seconds of game
// time. Position is world space (an interface element moves its anchored position instead),
// rotation is world space in degrees, scale is local; colours tween an interface element or
// sprite, fades the alpha of everything drawn under an object, and a plain float goes to a
// callback.
//
// Timing: game time, so the time scale slows and stops tweens, unless `realTime` is set (for
// menus shown while the game is paused). A tween lives on its object: it waits while the
// object is hidden (like the object's frame step) and is gone with the object. A new tween of
// the same property of the same object replaces the one running.
//
// Loops: None plays once; Loop restarts from the beginning each period; PingPong goes forth
// and back for ever; ToAndFro goes forth and back once and then stops where it started (a
// ping-pong of one period, ending at the start value, which None never does).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/motion/Ease.h"

namespace engine {

class GameObject;
class Graphic;

enum class LoopType { None, Loop, PingPong, ToAndFro };

struct TweenArgs {
  // Target values per axis; an axis left out keeps its value.
  std::optional<float> x, y, z;
  float time = 1.0f;   // seconds of one period
  float delay = 0.0f;  // seconds before the tween begins (once, not per loop)
  EaseType easeType = EaseType::Linear;
  LoopType loopType = LoopType::None;
  bool realTime = false;
  std::function<void()> onComplete;  // when a tween that ends has ended (not when stopped)
};

// One value of a key-value list: numbers, an ease or loop kind, or their names as text
// ("easeOutBack", "pingPong").
using TweenValue = std::variant<float, double, int, EaseType, LoopType, std::string>;
using TweenKeys = std::vector<std::pair<std::string, TweenValue>>;

// The keys "x", "y", "z", "time", "easetype", "delay" and "looptype", in any order. An
// unknown key or a value of the wrong kind throws std::invalid_argument naming the key.
TweenArgs TweenArgsFromKeys(const TweenKeys& keys);

using TweenId = std::uint64_t;

class Tween {
 public:
  static TweenId MoveTo(GameObject& target, const TweenArgs& args);
  static TweenId MoveFrom(GameObject& target, const TweenArgs& args);
  static TweenId RotateTo(GameObject& target, const TweenArgs& args);
  static TweenId RotateFrom(GameObject& target, const TweenArgs& args);
  static TweenId ScaleTo(GameObject& target, const TweenArgs& args);
  static TweenId ScaleFrom(GameObject& target, const TweenArgs& args);
  // The colour of an interface element (x, y, z of args are ignored).
  static TweenId ColorTo(Graphic& target, glm::vec4 color, const TweenArgs& args);
  static TweenId ColorFrom(Graphic& target, glm::vec4 color, const TweenArgs& args);
  // The alpha of every interface element and sprite under `target`, as a factor on their own
  // alpha: FadeFrom(panel, 0) fades a pop-up in, FadeTo(panel, 0) out.
  static TweenId FadeTo(GameObject& target, float alpha, const TweenArgs& args);
  static TweenId FadeFrom(GameObject& target, float alpha, const TweenArgs& args);
  // A plain float from `from` to `to`, handed to `onValue` every frame; lives on `owner`.
  static TweenId Value(GameObject& owner, float from, float to, std::function<void(float)> onValue,
                       const TweenArgs& args);

  // Stops without finishing (values stay where they are; onComplete does not run).
  static void Stop(TweenId id);
  static void StopAll(GameObject& target);
  static bool IsRunning(TweenId id);
  static int RunningOn(const GameObject& target);
};

}  // namespace engine
