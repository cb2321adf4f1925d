// The interface's text field: focus by press, typed text with its limit and allowed
// characters, the editing keys, the input method's composition, and the script's typing step.
#include "engine/ui/InputField.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/script/Script.h"
#include "engine/input/TextInput.h"
#include "engine/ui/Ui.h"

#include "EngineFixture.h"
#include "support/QueueInput.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::TextInput;

// Puts a field with its label and placeholder, and a second image away from it, on a 540 by 960
// screen. The helpers queue input and run the frames it needs, while the two callbacks collect
// what the field reports.
class InputFieldTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetSize(540, 960);
    engine::GameObject* canvas = scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    fieldObject = canvas->CreateChild("Name Field");
    fieldObject->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {600, 120});
    fieldObject->AddComponent<engine::Image>();
    field = fieldObject->AddComponent<engine::InputField>();
    engine::GameObject* label = fieldObject->CreateChild("Text");
    label->AddComponent<engine::RectTransform>()->Stretch();
    field->textComponent = label->AddComponent<engine::Text>();
    engine::GameObject* hint = fieldObject->CreateChild("Placeholder");
    hint->AddComponent<engine::RectTransform>()->Stretch();
    field->placeholder = hint->AddComponent<engine::Text>();
    field->onValueChanged = [this](const std::string& text) { changes.push_back(text); };
    field->onSubmit = [this](const std::string& text) { submitted.push_back(text); };
    engine::GameObject* other = canvas->CreateChild("Elsewhere");
    other->AddComponent<engine::RectTransform>()->Place({0.5f, 0.1f}, {0, 0}, {200, 100});
    other->AddComponent<engine::Image>();
    Frames(1);
  }
  void TearDown() override {
    // TextInput is static, so focus or a composition left over from one test would otherwise be
    // there in the next.
    TextInput::Reset();
    EngineTest::TearDown();
  }
  void PressAt(glm::vec2 at) {
    Pointer(InputEvent::Type::PointerDown, at);
    Pointer(InputEvent::Type::PointerUp, at);
    // Two frames, because a press and a release queued together are seen in two frames, one after
    // the other.
    Frames(2);
  }
  static void Pointer(InputEvent::Type type, glm::vec2 at) {
    support::QueuePointer(type, at);
  }
  static void KeyPress(Key key) {
    support::QueueKeyPress(key);
  }
  void Type(std::string_view text) {
    TextInput::QueueText(text);
    Frames(1);
  }
  void Key(Key key) {
    KeyPress(key);
    // The key goes down in the first frame and up in the second, so each call is one whole
    // keystroke and the next one starts afresh.
    Frames(2);
  }
  // What the label shows, which with focus includes the caret as "|"; field->text() leaves it out.
  std::string Shown() const { return field->textComponent->text; }

  // The middle of the screen, where the field is anchored: 0.5 * 540 = 270 and 0.5 * 960 = 480.
  static constexpr glm::vec2 kOnField{270.0f, 480.0f};
  // The anchor of the other image: 0.5 * 540 = 270 and 0.1 * 960 = 96.
  static constexpr glm::vec2 kElsewhere{270.0f, 96.0f};
  engine::GameObject* fieldObject = nullptr;
  engine::InputField* field = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> submitted;
};

TEST_F(InputFieldTest, APressGivesFocusAPressElsewhereOrHidingTakesItAway) {
  EXPECT_FALSE(TextInput::active());
  EXPECT_FALSE(TextInput::QueueText("lost")) << "no field has focus: typed text is dropped";
  EXPECT_TRUE(field->placeholder->gameObject().activeSelf());
  PressAt(kOnField);
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(TextInput::active());
  EXPECT_EQ(engine::InputField::focused(), field);
  EXPECT_EQ(Shown(), "|");
  EXPECT_FALSE(field->placeholder->gameObject().activeSelf());
  PressAt(kElsewhere);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(TextInput::active());
  EXPECT_EQ(Shown(), "");
  PressAt(kOnField);
  // Hidden while it has focus. No frame runs before the check, so the focus has to go within this
  // call.
  fieldObject->SetActive(false);
  EXPECT_FALSE(TextInput::active()) << "a hidden field lets go of the keys";
  EXPECT_EQ(field->text(), "");
  // Gaining and losing focus changes what the label shows but not the text, so no change is
  // reported.
  EXPECT_TRUE(changes.empty());
}

TEST_F(InputFieldTest, TypedTextKeepsTheLimitInCodePointsAndOnlyAllowedCharacters) {
  field->characterLimit = 6;
  field->characterValidation = [](char32_t c) { return c != U'!'; };
  PressAt(kOnField);
  // The "!" is dropped and the rest goes in, so "Go!o" takes three of the six places.
  Type("Go!o");
  EXPECT_EQ(field->text(), "Goo");
  Type("\xE5\x92\x95\xE5\x99\x9C");  // 咕噜: two code points, six bytes
  EXPECT_EQ(field->text(), "Goo咕噜");
  Type("\xFF\xFE");                     // not UTF-8: nothing goes in
  // Five places are taken, so a gets the last one; the tab and the line break are dropped, and b
  // and c find no room.
  Type("a\tb\nc");                      // control characters never do
  EXPECT_EQ(field->text(), "Goo咕噜a") << "the limit stops the rest";
  EXPECT_EQ(Shown(), "Goo咕噜a|");
  // A text set by code is held to the same limit: the first six characters stay, the space among
  // them.
  field->SetText("Mochi Bean Jelly");
  EXPECT_EQ(field->text(), "Mochi ");
  // Five inputs give four changes, since the bytes that are not UTF-8 leave the text as it was and
  // report nothing.
  EXPECT_EQ(changes, (std::vector<std::string>{"Goo", "Goo咕噜", "Goo咕噜a", "Mochi "}));
}

TEST_F(InputFieldTest, AJoinedMarkReplacesTheCharacterBeforeTheCaretAndWhatIsLeftOutIsTold) {
  field->characterLimit = 4;
  // é is allowed and á is not, so the steps can tell a join that is taken from one that is
  // refused.
  field->characterValidation = [](char32_t c) { return c < 0x80 || c == U'é'; };
  field->characterComposition = [](char32_t before, char32_t next) -> char32_t {
    // U+0301 is the combining acute accent. Returning 0 says that the two characters do not join.
    if (next != 0x0301) return 0;
    return before == U'e' ? U'é' : before == U'a' ? U'á' : 0;  // á is joined, but not taken
  };
  int refused = 0;
  field->onRefused = [&] {
    ++refused;
    // The order of the callbacks is checked from inside: when a refusal is told, the last reported
    // change must already match the text.
    EXPECT_EQ(changes.empty() ? "" : changes.back(), field->text()) << "the change is told first";
  };
  PressAt(kOnField);
  // The steps build on one another under a limit of four. "Lé" is two characters; then a goes in
  // and its accent is refused, which makes three. The next e is the fourth, and its accent still
  // turns it into é because it replaces a character instead of adding one.
  const struct {
    const char* typed;
    const char* text;
    int refused;  // so far
  } steps[] = {
      {"Le\xCC\x81", "Lé", 0},
      {"a\xCC\x81", "Léa", 1},                 // á is no character the field takes
      {"e\xCC\x81", "Léaé", 1},                // the field is full, but a joined mark takes no room
      {"xyz\xF0\x9F\x98\x80", "Léaé", 1},     // past the limit is cut, not refused
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    Type(step.typed);
    EXPECT_EQ(field->text(), step.text);
    EXPECT_EQ(refused, step.refused);
  }
  // The emoji meets an empty field here, so it is the validation that turns it away and the
  // refusal counts. In the last step the same character came past the limit and did not count.
  field->SetText("\xF0\x9F\x98\x80ok");
  EXPECT_EQ(field->text(), "ok");
  EXPECT_EQ(refused, 2);
}

TEST_F(InputFieldTest, EditingKeysMoveTheCaretEraseWholeCharactersAndReturnSubmits) {
  PressAt(kOnField);
  Type("ab咕c");
  // The caret is behind c now. Two steps to the left pass c and then 咕, which is three bytes long
  // but one step.
  Key(Key::Left);
  Key(Key::Left);
  EXPECT_EQ(Shown(), "ab|咕c");
  Key(Key::Delete);
  EXPECT_EQ(field->text(), "abc") << "Delete takes the character after the caret";
  Key(Key::Backspace);
  EXPECT_EQ(Shown(), "a|c");
  // From "a|c" the first step passes c and the second finds the end and stays there, so d is
  // appended.
  Key(Key::Right);
  Key(Key::Right);
  Type("d");
  EXPECT_EQ(field->text(), "acd");
  Key(Key::Return);
  EXPECT_EQ(submitted, (std::vector<std::string>{"acd"}));
}

TEST_F(InputFieldTest, WhileTheInputMethodComposesItsTextShowsAtTheCaretAndTheKeysAreItsOwn) {
  PressAt(kOnField);
  Type("ab");
  Key(Key::Left);
  TextInput::SetComposition("ni");
  Frames(1);
  // The composition stands at the caret, between a and b, with the caret drawn behind it. It is
  // shown only: the field's text is still "ab".
  EXPECT_EQ(Shown(), "ani|b");
  // Backspace would leave "b" and Return would submit if the field took these keys itself.
  Key(Key::Backspace);
  Key(Key::Return);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_TRUE(submitted.empty());
  TextInput::SetComposition("");
  Type("\xE4\xBD\xA0");  // 你, the word the input method settled on
  // The settled word came as ordinary typed text and went in where the composition had stood.
  EXPECT_EQ(Shown(), "a你|b");
}

TEST_F(InputFieldTest, HeldBackspaceRepeatsAfterAPause) {
  PressAt(kOnField);
  Type("abcdefghijklmnopqrstuvwxyz");
  // Just the key down is queued, so the key counts as held until the key up further on.
  support::QueueKey(InputEvent::Type::KeyDown, Key::Backspace);
  Frames(1);
  // The press itself erases one letter at once: 26 - 1 = 25.
  EXPECT_EQ(field->text().size(), 25u);
  Frames(20);  // 0.4 s at 0.02 s a frame: still the pause
  EXPECT_EQ(field->text().size(), 25u);
  Frames(13);  // 0.68 s held: repeats at 0.45, 0.5, 0.55, 0.6 and 0.65 s
  // Five repeats after the pause: 25 - 5 = 20.
  EXPECT_EQ(field->text().size(), 20u);
  support::QueueKey(InputEvent::Type::KeyUp, Key::Backspace);
  // Ten frames are 0.2 s, enough for about four repeats at 0.05 s each, so a key still taken as
  // held would show in the size.
  Frames(10);
  EXPECT_EQ(field->text().size(), 20u);
}

TEST_F(InputFieldTest, TheScriptsTypeStepTypesIntoTheFocusedField) {
  std::string error;
  // "Oops" comes before the tap, when no field has focus, so it is dropped with the one warning
  // counted below. The wait gives the tap its frames before the second text is typed.
  auto script = engine::InputScript::Parse("type Oops\ntap Name Field\nwait 2 frames\ntype Gloopy 咕噜 # named\n",
                                           "s", &error);
  ASSERT_TRUE(script) << error;
  // The note after # is not typed, and neither is the space in front of it.
  EXPECT_EQ(script->steps().back().text, "Gloopy 咕噜");
  engine::RunScript(std::make_shared<engine::InputScript>(*script), false);
  Frames(5);
  EXPECT_EQ(field->text(), "Gloopy 咕噜");
  EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 1) << "typing with no field focused is reported";
}

}  // namespace
