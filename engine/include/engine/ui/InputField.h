#pragma once
// A one-line text field of the interface. A press on it gives it focus (a press anywhere else
// takes it away); while focused it takes typed text from the platform (TextInput), shows the
// input method's composition at the caret, and edits with Backspace, Delete, Left and Right
// (Backspace repeats while held). Return submits. Text is UTF-8; the limit counts code points.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

namespace engine {

class InputField : public Component {
 public:
  // Shows the text, with the caret while focused.
  Ref<Text> textComponent;
  // Shown instead while the field holds nothing and nothing is being composed.
  Ref<Text> placeholder;
  // Most code points the field holds; 0 for no limit.
  int characterLimit = 0;
  // Which code points may be typed; unset takes every one but control characters.
  std::function<bool(char32_t)> characterValidation;
  // Joins a typed code point with the one before the caret (a letter and a combining accent
  // typed after it): a non-zero answer that the validation takes replaces that one.
  std::function<char32_t(char32_t before, char32_t next)> characterComposition;
  // After every change of the text.
  std::function<void(const std::string&)> onValueChanged;
  // After typed or set text lost code points the field does not take (refused, not joined),
  // after onValueChanged when the text changed too. Text past the limit is not counted.
  std::function<void()> onRefused;
  // Return pressed while focused.
  std::function<void(const std::string&)> onSubmit;

  const std::string& text() const { return text_; }
  // Replaces the text; refused characters are left out and the limit holds. The caret goes
  // to the end.
  void SetText(std::string_view utf8);
  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();
  // The field with focus, or none.
  static InputField* focused();

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  static constexpr const char* kCaret = "|";

 private:
  bool Accepts(char32_t codePoint) const;
  // Inserts at the caret what the validation and the limit let in; true when anything went in.
  // `refused` is set when a code point within the limit was left out.
  bool Insert(std::u32string_view codePoints, bool& refused);
  void Edit(float unscaledDt);
  void Changed();
  void Refresh();

  std::u32string chars_;
  std::string text_;
  std::size_t caret_ = 0;
  std::string shownComposition_;
  float backspaceHeld_ = 0.0f;
  float nextRepeat_ = 0.0f;
};

}  // namespace engine
