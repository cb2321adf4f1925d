/*
 * Places the two bends and the object from `pos` every frame, once both bends are known.
 */
#include "game/shell/Scroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void Scroll::Update() {
  // A list filled in beforehand is kept; an empty one is looked up again each frame until a bend
  // is found.
  if (bends.empty())
    for (engine::Bend* bend : gameObject().GetComponents<engine::Bend>()) bends.emplace_back(bend);
  engine::Bend* ahead = bends.size() >= 2 ? bends[0].Get() : nullptr;
  engine::Bend* behind = bends.size() >= 2 ? bends[1].Get() : nullptr;
  if (!ahead || !behind) {
    // A set-up fault of the scene: said once, not every frame.
    if (!reported_)
      engine::Log::Error("Scroll on " + gameObject().name + " needs two bends, it has " + std::to_string(bends.size()));
    reported_ = true;
    return;
  }
  // With `pos` 2 and `gap` 0.5 the bends sit at 1.5 and 2.5.
  behind->gizmoPosition.x = pos - gap;
  ahead->gizmoPosition.x = pos + gap;
  glm::vec3 position = transform().position();
  transform().SetPosition({wpos.x + pos, position.y, position.z});
}
