#pragma once
// Shows a catalogue header in the player's language. The header's text keeps the title the
// list gave it ("Created Slimes", "<Kind> Slimes"); this label shows the string table's text
// for that title instead, and the title itself where the table has none.

#include <string>

#include "engine/core/Component.h"

class CatalogueTitle : public engine::Component {
 public:
  // The string table key of a catalogue title; empty for any other text.
  static std::string KeyOf(const std::string& title);

  void Update() override;

 private:
  std::string title_;
  std::string key_;  // of title_, worked out when the title changes
  std::string shown_;
};
