#pragma once
// A label whose text comes from the string table by key and follows the language from
// frame to frame. A key the table lacks gives an empty label.

#include <string>

#include "engine/Component.h"

class LocalizationText : public engine::Component {
 public:
  std::string key = " ";

  void Start() override;
  void Update() override;

 private:
  void Apply();
};
