/*
 * Writes a section title into the header's text element, throwing with the object's name when that
 * element is unset.
 */
#include "game/catalogue/TitleRow.h"

#include <stdexcept>

void TitleRow::setTitleText(const std::string& title) {
  engine::Text* text = headerTitle.Get();
  if (!text) throw std::runtime_error("the header '" + gameObject().name + "' has no headerTitle");
  text->text = title;
}

const engine::OperationTable& TitleRow::Operations() const {
  static const engine::OperationTable table{
      {"setTitleText", &TitleRow::setTitleText},
  };
  return table;
}
