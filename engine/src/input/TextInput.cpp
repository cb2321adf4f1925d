/*
 * Holds the text state of one field at a time. Begin opens it, QueueText gathers UTF-8 while it is
 * active, and TakeText hands that over; the composition is kept apart and never joins the pending
 * text.
 */
#include "engine/input/TextInput.h"

#include "input/InputInternal.h"

namespace engine {
namespace {

struct TextInputState {
  bool active = false;
  std::string pending;
  std::string composition;
  glm::vec4 caret{0.0f};
};

TextInputState& T() {
  static TextInputState state;
  return state;
}

}  // namespace

bool TextInput::QueueText(std::string_view utf8) {
  // Without an active field the text is dropped and the observer hears nothing.
  if (!T().active) return false;
  T().pending.append(utf8);
  if (internal::TextObserver()) internal::TextObserver()(utf8);
  return true;
}

std::string TextInput::TakeText() {
  std::string out;
  // Swapping empties pending, so text is delivered once.
  out.swap(T().pending);
  return out;
}

void TextInput::SetComposition(std::string_view utf8) { T().composition.assign(utf8); }
const std::string& TextInput::composition() { return T().composition; }

bool TextInput::active() { return T().active; }
glm::vec4 TextInput::caretRect() { return T().caret; }

void TextInput::Begin(glm::vec4 caretRect) {
  T().active = true;
  T().caret = caretRect;
}

void TextInput::End() {
  T().active = false;
  // Text not yet taken must not reach the next field.
  T().pending.clear();
  T().composition.clear();
}

void TextInput::Reset() { T() = TextInputState{}; }

}  // namespace engine
