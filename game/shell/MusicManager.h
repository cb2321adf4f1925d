#pragma once
// The music switch: "music" 1 or 0 sets the listener volume every frame and shows the
// matching one of two objects. It overrides the sound switch in its scene, so it is only
// placed where the sound is on by rule (the splash).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MusicManager : public engine::Component {
 public:
  // Shown while "music" is 1.
  engine::Ref<engine::GameObject> music_on;
  // Shown while "music" is 0.
  engine::Ref<engine::GameObject> music_off;

  // Stores "music" = num; the next frame applies it.
  void setMusic(int num);

  void Awake() override;
  void Update() override;
  const engine::OperationTable& Operations() const override;
};
