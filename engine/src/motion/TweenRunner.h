#pragma once
// Every running tween, stepped once a frame after the frame steps (engine internals).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Ui.h"

namespace engine {

// A handle that keeps the object's life token: reading it needs no atomic operation, which
// matters when a frame reads a thousand of them.
template <class T>
class Held {
 public:
  Held() = default;
  Held(T* object) : object_(object), life_(object ? object->Token() : nullptr) {}
  T* Get() const { return life_ && life_->alive ? object_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }

 private:
  T* object_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

class TweenRunner {
 public:
  enum class Property { Position, AnchoredPosition, Rotation, Scale, Color, Fade, Value };

  struct Running {
    TweenId id = 0;
    Held<GameObject> target;
    Property property = Property::Position;
    TweenArgs args;
    bool fromGiven = false;  // "from" tweens start at the given values, "to" tweens at the current
    bool begun = false;
    glm::vec4 from{0.0f}, to{0.0f};
    Held<Graphic> graphic;                                   // Color
    Held<RectTransform> rect;                                // AnchoredPosition
    std::vector<std::pair<Held<Graphic>, float>> fadeBases;  // Fade: each element's own alpha
    std::function<void(float)> onValue;                     // Value
    std::int64_t startFrame = 0;
    double elapsed = 0.0;
    bool finished = false;
  };

  // Adds a tween; replaces a running one of the same property (and element) of its object.
  static TweenId Add(Running tween);
  static void Stop(TweenId id);
  static void StopAll(const GameObject& target);
  static bool Has(TweenId id);
  static int CountOn(const GameObject& target);

  // One frame: advances every tween whose object is alive and shown, from the frame after
  // the one that started it.
  static void Step();
  static void Reset();
};

}  // namespace engine
