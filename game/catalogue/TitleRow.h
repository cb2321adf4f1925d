#pragma once
// One header of the catalogue: the text that names the section below it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

class TitleRow : public engine::Component {
 public:
  engine::Ref<engine::Text> headerTitle;

  void setTitleText(const std::string& title);
  const engine::OperationTable& Operations() const override;
};
