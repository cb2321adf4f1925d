#pragma once
// The loading animation: shows its frames in order, one each time the frame timer reaches
// spriteChanrgeTime, looping for as long as the object is shown.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"

class LoadingScreen : public engine::Component {
 public:
  float speed = 1.0f;
  float spriteChanrgeTime = 0.0f;
  std::vector<std::shared_ptr<engine::Sprite>> loadingSprites;
  engine::Ref<engine::Image> loadingImage;
  // Number of frames, taken when the object starts; the next frame's index; the timer.
  int length = 0;
  int count = 0;
  float timer = 0.0f;

  void Start() override;
  void Update() override;

 private:
  void Show(int frame);
  bool reportedEmpty_ = false;
};
