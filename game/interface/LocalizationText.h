#pragma once
// A label whose text comes from the string table by key and follows the language from
// frame to frame. A key the table lacks gives an empty label.

#include <string>

#include "engine/core/Component.h"

class LocalizationText : public engine::Component {
 public:
  std::string key = " ";

  // Also when the label is shown, so a panel never shows its labels empty for a frame
  // before they start.
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void Apply();
};
