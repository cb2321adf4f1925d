#pragma once
// The language button: its caption names the language in use ("中文" or "English", by the
// host bridge's Language), and a press switches between the two.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class LanguageChange : public engine::Component {
 public:
  // The button's caption.
  engine::Ref<engine::Text> Language;

  void ChangeLanguage();

  void Start() override;
  const engine::OperationTable& Operations() const override;
};
