#pragma once
// An image that shows one of two sprites by language; any language but "zh" and "en" leaves
// it as it is.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

class LocalizationImage : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> zh;
  std::shared_ptr<engine::Sprite> en;
  // The language last applied.
  std::string key;

  void Start() override;
  void Update() override;

 private:
  void Choose();
};
