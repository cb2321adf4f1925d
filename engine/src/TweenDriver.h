#pragma once
// The component that runs an object's tweens in its frame step (engine internals).

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace engine {

class TweenDriver : public Component {
 public:
  enum class Property { Position, AnchoredPosition, Rotation, Scale, Color, Fade, Value };

  struct Running {
    TweenId id = 0;
    Property property = Property::Position;
    TweenArgs args;
    bool fromGiven = false;  // "from" tweens start at the given values, "to" tweens at the current
    bool begun = false;
    glm::vec4 from{0.0f}, to{0.0f};
    Ref<Graphic> graphic;                          // Color
    Ref<RectTransform> rect;                       // AnchoredPosition
    std::vector<std::pair<Ref<Graphic>, float>> fadeBases;  // Fade: each element's own alpha
    std::function<void(float)> onValue;            // Value
    double elapsed = 0.0;
    bool finished = false;
  };

  // Adds a tween; replaces a running one of the same property (and element).
  TweenId Add(Running tween);
  void Stop(TweenId id);
  void StopAll() { tweens_.clear(); }
  bool Has(TweenId id) const;
  int count() const { return static_cast<int>(tweens_.size()); }

  void Update() override;

 private:
  glm::vec4 Current(const Running& t) const;
  void Apply(Running& t, glm::vec4 value);
  void Begin(Running& t);

  std::vector<Running> tweens_;
};

}  // namespace engine
