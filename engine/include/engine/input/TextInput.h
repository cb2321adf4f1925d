#pragma once
// Typed text from the platform: committed text (a key's character, a word the input method
// settled on, a script's `type` step) and the input method's text still being composed.
// Text goes only to a focused text field: while none has focus the platform's text input is
// off and typed text is dropped. Main thread only.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class TextInput {
 public:
  // Committed UTF-8 text for the focused field; dropped (false) while no field has focus.
  static bool QueueText(std::string_view utf8);
  // Everything committed since the last call.
  static std::string TakeText();
  // The input method's text being composed, shown at the caret until it is committed.
  static void SetComposition(std::string_view utf8);
  static const std::string& composition();

  // Whether a text field has focus; the window then turns the platform's text input (and its
  // input method, or the on-screen keyboard) on. While active the field takes the editing
  // keys (Backspace, Delete, arrows, Return), so other key handlers should leave them alone.
  static bool active();
  // The focused field's caret rectangle in screen pixels (origin bottom-left), where the
  // input method places its candidate list.
  static glm::vec4 caretRect();
  // Text fields call these when they gain or lose focus.
  static void Begin(glm::vec4 caretRect);
  static void End();
  static void Reset();
};

}  // namespace engine
