/*
 * Edits one line of text held as code points in chars_, with text_ as its UTF-8 copy and one focus
 * shared by all fields. Update moves the focus on a click, then lets the focused field's Edit take
 * typed text and keys. Insert filters what goes in, Changed re-encodes the text and tells the
 * listener, and Refresh writes the label with the caret and any unfinished composition.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"

namespace engine {
namespace {

// Backspace held: the first repeat after this long, then one every kRepeatEvery (real time).
constexpr float kRepeatAfter = 0.45f;
constexpr float kRepeatEvery = 0.05f;

Ref<InputField>& Focus() {
  static Ref<InputField> focus;
  return focus;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// Walks up from the hit object, so a click on a child such as the label counts as a click on the
// field; a null hit gives false.
bool WithinObject(GameObject* hit, const GameObject& object) {
  for (; hit; hit = hit->parent())
    if (hit == &object) return true;
  return false;
}

glm::vec4 RectOf(const InputField& field) {
  auto* rt = field.gameObject().GetComponent<RectTransform>();
  return rt ? rt->ScreenRect() : glm::vec4(0.0f);
}

}  // namespace

InputField* InputField::focused() { return Focus().Get(); }
bool InputField::isFocused() const { return Focus().Get() == this; }

void InputField::ActivateInputField() {
  if (isFocused()) return;
  // The other field has to let go first: its TextInput::End must come before the Begin below, or
  // it would end the input this field has just started.
  if (InputField* other = focused()) other->DeactivateInputField();
  Focus() = this;
  TextInput::Begin(RectOf(*this));
  caret_ = chars_.size();
  backspaceHeld_ = 0.0f;
  Refresh();
}

void InputField::DeactivateInputField() {
  // Without this test, disabling a field that has no focus would end the text input of the one
  // that has it.
  if (!isFocused()) return;
  Focus() = nullptr;
  TextInput::End();
  Refresh();
}

void InputField::OnDisable() { DeactivateInputField(); }
void InputField::OnDestroy() { DeactivateInputField(); }

bool InputField::Accepts(char32_t c) const {
  if (IsControl(c)) return false;
  return !characterValidation || characterValidation(c);
}

// Inserts at the caret and returns whether the text changed. A joined character replaces the one
// before the caret, so it fits even at the limit. A limit of 0 or less means none. With limit 3
// and "ab", inserting "cd" gives "abc" and stops at 'd' without setting `refused`, which reports
// only characters turned down while there was room.
bool InputField::Insert(std::u32string_view codePoints, bool& refused) {
  bool changed = false;
  for (char32_t c : codePoints) {
    // A mark joined to the character before it takes no room of its own.
    if (const char32_t joined = characterComposition && caret_ > 0 ? characterComposition(chars_[caret_ - 1], c) : 0;
        joined != 0 && Accepts(joined)) {
      chars_[caret_ - 1] = joined;
      changed = true;
      continue;
    }
    const bool full = characterLimit > 0 && chars_.size() >= static_cast<std::size_t>(characterLimit);
    if (!Accepts(c)) {
      refused |= !full;
      continue;
    }
    if (full) break;
    chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(caret_), c);
    ++caret_;
    changed = true;
  }
  return changed;
}

// Text that is not valid UTF-8 empties the field. onValueChanged runs even when the text stays the
// same, so a handler that always calls SetText on this field would recurse.
void InputField::SetText(std::string_view utf8) {
  const auto decoded = DecodeUtf8(utf8);
  chars_.clear();
  caret_ = 0;
  bool refused = false;
  if (decoded) Insert(*decoded, refused);
  caret_ = chars_.size();
  Changed();
  if (refused && onRefused) onRefused();
}

void InputField::Changed() {
  // The copy is renewed before the callback, so a listener that reads the field sees the new text.
  text_ = EncodeUtf8(chars_);
  Refresh();
  if (onValueChanged) onValueChanged(text_);
}

void InputField::Update() {
  if (Input::GetMouseButtonDown(0)) {
    if (WithinObject(UiSystem::HitTest(Input::mousePosition()), gameObject())) {
      ActivateInputField();
    } else {
      DeactivateInputField();
    }
  }
  if (isFocused()) Edit(Time::unscaledDeltaTime());
}

void InputField::Edit(float unscaledDt) {
  bool changed = false;
  bool refused = false;
  const std::size_t caretBefore = caret_;
  // Text the platform rejects as UTF-8 never reaches the field.
  if (const std::string typed = TextInput::TakeText(); !typed.empty())
    if (const auto decoded = DecodeUtf8(typed)) changed = Insert(*decoded, refused);

  // While the input method composes, the editing keys are its own.
  if (TextInput::composition().empty()) {
    bool erase = Input::GetKeyDown(Key::Backspace);
    if (Input::GetKey(Key::Backspace)) {
      backspaceHeld_ += unscaledDt;
      if (erase) nextRepeat_ = kRepeatAfter;
      // One repeat at most per call, and the next is due a fixed step later. If a slow frame takes
      // the held time to 0.60, the due time 0.45 becomes 0.50, and the following frames catch up
      // with one erase each.
      if (backspaceHeld_ >= nextRepeat_ && !erase) {
        erase = true;
        nextRepeat_ += kRepeatEvery;
      }
    } else {
      backspaceHeld_ = 0.0f;
    }
    if (erase && caret_ > 0) {
      chars_.erase(caret_ - 1, 1);
      --caret_;
      changed = true;
    }
    if (Input::GetKeyDown(Key::Delete) && caret_ < chars_.size()) {
      chars_.erase(caret_, 1);
      changed = true;
    }
    if (Input::GetKeyDown(Key::Left) && caret_ > 0) --caret_;
    if (Input::GetKeyDown(Key::Right) && caret_ < chars_.size()) ++caret_;
  }
  if (changed) {
    Changed();
  } else if (caret_ != caretBefore || shownComposition_ != TextInput::composition()) {
    // The label also shows the caret and the composition, so either one changing needs a redraw
    // without onValueChanged.
    Refresh();
  }
  if (refused && onRefused) onRefused();
  TextInput::Begin(RectOf(*this));  // the caret may have moved with the layout
  if (TextInput::composition().empty() && Input::GetKeyDown(Key::Return) && onSubmit) onSubmit(text_);
}

// With "abc", the caret at 1 and "x" being composed, the focused label reads a, x, the caret mark,
// then bc. Neither x nor the mark enters chars_ or text_. shownComposition_ keeps what was drawn,
// for Edit to compare with.
void InputField::Refresh() {
  static const std::string kNothing;
  const bool focusedNow = isFocused();
  const std::string& composing = focusedNow ? TextInput::composition() : kNothing;
  shownComposition_ = composing;
  if (Text* label = textComponent.Get()) {
    if (focusedNow) {
      std::string shown = EncodeUtf8(std::u32string_view(chars_).substr(0, caret_));
      shown += composing;
      shown += kCaret;
      shown += EncodeUtf8(std::u32string_view(chars_).substr(caret_));
      label->text = std::move(shown);
    } else {
      label->text = text_;
    }
  }
  if (Text* hint = placeholder.Get()) hint->gameObject().SetActive(chars_.empty() && composing.empty() && !focusedNow);
}

}  // namespace engine
