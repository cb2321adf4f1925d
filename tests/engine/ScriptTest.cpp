// The input script: its format, its errors by line, and what it does to the input.
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/script/InputRecorder.h"
#include "engine/script/Script.h"
#include "engine/ui/Ui.h"

#include "EngineFixture.h"

namespace {

// Takes input scripts from text to effect. InputScript::Parse turns the text into steps, or
// returns nothing and fills in an error that starts with the given name and the line number.
// RunScript then plays the steps as frames go by, and the tests read what happened from Input, the
// log and the quit request. Its second argument is true in the tests that expect the run to end
// with the script. Script coordinates count y downwards from the top, whereas Input counts it up
// from the bottom.
class ScriptTest : public EngineTest {};

TEST_F(ScriptTest, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"press 1\n", "t.txt:1: press needs two numbers"},
      {"# fine\n\nwait 1\njump\n", "t.txt:4: unknown step 'jump'"},
      {"wait -1\n", "t.txt:1: wait needs seconds"},
      {"wait 3 apples\n", "t.txt:1: wait needs seconds"},
      {"key down Hyper\n", "t.txt:1: unknown key 'Hyper'"},
      {"drag 1 2 3 4\n", "t.txt:1: drag needs five numbers"},
      {"tap\n", "t.txt:1: tap needs an object name"},
      {"release now\n", "t.txt:1: release takes nothing"},
      {"type   \n", "t.txt:1: type needs the text to type"},
      {"wheel\n", "t.txt:1: wheel needs the notches"},
      {"wheel 0\n", "t.txt:1: wheel needs the notches"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::InputScript::Parse(c.text, "t.txt", &error)) << c.text;
    // rfind with position 0 is a prefix test, so a message may say more after the expected part.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
  std::string error;
  auto ok = engine::InputScript::Parse("press 1 2 # comment\nmove 3 4\nrelease\nwait 2 frames\nmark done here\n",
                                       "t.txt", &error);
  ASSERT_TRUE(ok) << error;
  // The trailing comment adds no step, and mark keeps the rest of its line as one text, blanks
  // included.
  EXPECT_EQ(ok->steps().size(), 5u);
  EXPECT_EQ(ok->steps()[4].text, "done here");
}

TEST_F(ScriptTest, StepsDriveThePointerFromTheTopLeftCorner) {
  engine::Screen::SetSize(540, 960);
  std::string error;
  auto script = std::make_shared<engine::InputScript>(*engine::InputScript::Parse(
      "press 100 60\nwait 2 frames\nmove 120 60\nrelease\nwheel -2.5\nmark finished\n", "s", &error));
  engine::RunScript(script, true);
  Frames(1);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  // With a screen 960 high, 60 from the top is 960 - 60 = 900 from the bottom.
  EXPECT_EQ(engine::Input::mousePosition(), glm::vec2(100, 900));
  Frames(1);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  // The two-frame wait begun in frame 1 ends here. None of the later steps takes time, so the
  // move, release, wheel, mark and quit all land in this one frame.
  Frames(1);
  EXPECT_EQ(engine::Input::mousePosition(), glm::vec2(120, 900));
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  EXPECT_EQ(engine::Input::mouseScrollDelta(), -2.5f);
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_EQ(log.back().text, "Script: mark finished");
}

TEST_F(ScriptTest, TapPressesTheNamedElement) {
  engine::Screen::SetSize(540, 960);
  engine::GameObject* canvas = scene().CreateObject("canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>();
  engine::GameObject* b = canvas->CreateChild("Play");
  b->AddComponent<engine::RectTransform>()->Place({0.2f, 0.8f}, {0, 0}, {200, 200});
  b->AddComponent<engine::Image>();
  int clicks = 0;
  b->AddComponent<engine::Button>()->AddListener([&] { ++clicks; });
  std::string error;
  auto script = std::make_shared<engine::InputScript>(*engine::InputScript::Parse("tap Play\ntap Nobody\n", "s", &error));
  engine::RunScript(script, false);
  Frames(3);
  EXPECT_EQ(clicks, 1);
  // The missing object costs one logged error, and the click on the real button still counts.
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1);  // no object named Nobody
}

TEST_F(ScriptTest, DragMovesAlongTheLineOverItsSeconds) {
  engine::Screen::SetSize(540, 960);
  std::string error;
  auto script =
      std::make_shared<engine::InputScript>(*engine::InputScript::Parse("drag 0 0 100 0 0.1\n", "s", &error));
  engine::RunScript(script, false);
  Frames(1);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  Frames(1);
  // The first frame only presses. This one covers 0.02 s of the 0.1 s drag, a fifth of the way, so
  // x is 20.
  EXPECT_NEAR(engine::Input::mousePosition().x, 20.0f, 1e-3f);
  Frames(4);
  EXPECT_NEAR(engine::Input::mousePosition().x, 100.0f, 1e-2f);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  // The release may come a frame or so after the end point is reached. The loop gives up after 5
  // frames so that a lost release fails the check below instead of hanging.
  int framesToRelease = 0;
  while (!engine::Input::GetMouseButtonUp(0) && framesToRelease < 5) {
    Frames(1);
    ++framesToRelease;
  }
  EXPECT_LE(framesToRelease, 3);
  EXPECT_EQ(engine::Input::mousePosition().x, 100.0f);
  EXPECT_TRUE(script->finished());
}

TEST_F(ScriptTest, EveryDocumentedFormIsAccepted) {
  using Kind = engine::ScriptStep::Kind;
  // Seconds and frames default to 0, so the forms that carry neither also check that the parser
  // leaves both at zero. A wait in frames must fill only frames, and one in seconds only seconds.
  struct Case {
    const char* text;
    Kind kind;
    float seconds = 0.0f;
    int frames = 0;
  };
  const Case cases[] = {
      {"wait 0\n", Kind::WaitSeconds, 0.0f},
      {"wait 0.25\n", Kind::WaitSeconds, 0.25f},
      {"wait 0 frames\n", Kind::WaitFrames, 0.0f, 0},
      {"wait 12 frames\n", Kind::WaitFrames, 0.0f, 12},
      {"drag 1 2 3 4 0\n", Kind::Drag, 0.0f},
      {"  press 1 2   # after the step\n", Kind::Press},
      {"key Escape\n", Kind::KeyPress},
      {"key down Num1\n", Kind::KeyDown},
      {"key up F5\n", Kind::KeyUp},
      {"tap Play Button\n", Kind::Tap},
      {"load Scene\n", Kind::Load},
      {"screenshot out.png\n", Kind::Screenshot},
      {"mark adevent AdMarina REWARDAPPROVEDINFO|10|gems\n", Kind::Mark},
      {"quit\n", Kind::Quit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto script = engine::InputScript::Parse(c.text, "t.txt", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps().size(), 1u);
    const engine::ScriptStep& step = script->steps()[0];
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.seconds, c.seconds);
    EXPECT_EQ(step.frames, c.frames);
  }
}

}  // namespace

TEST_F(ScriptTest, WaitSceneHoldsTheScriptUntilThatSceneIsActiveOrSaysItNeverCame) {
  engine::SceneManager::AddToBuildList("First", [](engine::Scene&) {});
  engine::SceneManager::AddToBuildList("Later Scene", [](engine::Scene&) {});
  engine::SceneManager::LoadSceneNow("First");
  std::string error;
  auto script = std::make_shared<engine::InputScript>(*engine::InputScript::Parse(
      "wait scene Later Scene\nmark arrived\nwait scene Nowhere\nmark gave up\n", "s", &error));
  ASSERT_EQ(script->steps()[0].text, "Later Scene");
  engine::RunScript(script, false);
  // Five frames pass with the wrong scene active; no message in the log means the first mark is
  // still held back.
  Frames(5);
  EXPECT_EQ(CountLevel(engine::LogLevel::Message), 0);
  engine::SceneManager::LoadScene("Later Scene");
  // A requested scene becomes active only at the end of a frame, so the script needs a second
  // frame to notice it.
  Frames(2);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().text, "Script: mark arrived");
  // One-second steps let the wait for a scene that never loads run out within 122 frames. Giving
  // up logs an error, and the script then goes on to its next step.
  engine::Runtime::Get().SetFixedStep(1.0f);
  Frames(122);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1);
  EXPECT_EQ(log.back().text, "Script: mark gave up");
}

TEST_F(ScriptTest, AScriptWithNoStepsEndsTheRunAtOnce) {
  for (const char* text : {"", "\n\n", "# only a comment\n   # and another\n"}) {
    // PrintToString shows line breaks as escapes, which keeps even the empty text recognisable in
    // a failure message.
    SCOPED_TRACE(testing::PrintToString(text));
    engine::Runtime::Get().ResetForTests();
    std::string error;
    auto script = engine::InputScript::Parse(text, "s", &error);
    // A text without steps is a valid script, not a parse error.
    ASSERT_TRUE(script) << error;
    engine::RunScript(std::make_shared<engine::InputScript>(std::move(*script)), true);
    Frames(1);
    EXPECT_TRUE(engine::Application::quitRequested());
  }
}

TEST_F(ScriptTest, AByteOrderMarkAtTheStartIsNotPartOfTheFirstStep) {
  std::string error;
  // These three bytes are the UTF-8 byte order mark. If they were kept, the first word would no
  // longer read as wait and the step would be unknown.
  auto script = engine::InputScript::Parse("\xEF\xBB\xBFwait 2 frames\nmark done\n", "bom.txt", &error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->steps().size(), 2u);
  EXPECT_EQ(script->steps()[0].kind, engine::ScriptStep::Kind::WaitFrames);
  // Only at the very start: elsewhere it is a stray character.
  EXPECT_FALSE(engine::InputScript::Parse("wait 1\n\xEF\xBB\xBFmark x\n", "bom.txt", &error));
  EXPECT_EQ(error.rfind("bom.txt:2: unknown step", 0), 0u) << error;
}

TEST_F(ScriptTest, NumbersAreDecimal) {
  // The C library's strtof accepts hexadecimal, inf and nan, so a parser resting on it alone would
  // let most of these through. The last one has an exponent without digits.
  const char* refused[] = {"wait 0x10\n",     "wait 0x10 frames\n", "press 0x20 5\n", "drag 1 2 3 4 0x1\n",
                           "wheel 0x2\n",     "wait inf\n",         "wait nan\n",     "move 1 2e\n"};
  for (const char* text : refused) {
    std::string error;
    EXPECT_FALSE(engine::InputScript::Parse(text, "t.txt", &error)) << text;
    EXPECT_EQ(error.rfind("t.txt:1: ", 0), 0u) << error;
  }
  std::string error;
  auto ok = engine::InputScript::Parse("wait 010\nwheel +2\npress -0.5 1.25\nwait 1e-1\n", "t.txt", &error);
  ASSERT_TRUE(ok) << error;
  // A leading zero does not make the number octal: 010 is ten, not eight.
  EXPECT_EQ(ok->steps()[0].seconds, 10.0f);
  EXPECT_EQ(ok->steps()[1].seconds, 2.0f);
  EXPECT_EQ(ok->steps()[2].a, glm::vec2(-0.5f, 1.25f));
  // 0.1 has no exact binary form, so this value gets a tolerance while the others are compared
  // exactly.
  EXPECT_FLOAT_EQ(ok->steps()[3].seconds, 0.1f);
}

TEST_F(ScriptTest, QuotedTypedTextKeepsBlanksHashesAndEscapes) {
  struct Case {
    const char* line;
    const char* typed;  // nullptr: refused
  };
  // Inside quotes a hash and outer blanks belong to the text; after the closing quote only a
  // comment may follow. Unquoted text ends at the hash and loses its trailing blank, so "plain #
  // comment" types "plain". An open quote, an unknown escape, extra words and an empty text are
  // refused.
  const Case cases[] = {
      {"type \" two  spaces \"\n", " two  spaces "},
      {"type \"#1 slime\"   # a comment after it\n", "#1 slime"},
      {"type \"say \\\"hi\\\" \\\\o/\"\n", "say \"hi\" \\o/"},
      {"type \"tab\\x09here\"\n", "tab\there"},
      {"type \"咕噜\"\n", "咕噜"},
      {"type plain # comment\n", "plain"},
      {"type \"no end\n", nullptr},
      {"type \"bad \\q escape\"\n", nullptr},
      {"type \"after\" words\n", nullptr},
      {"type \"\"\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    auto script = engine::InputScript::Parse(c.line, "t.txt", &error);
    if (!c.typed) {
      EXPECT_FALSE(script);
      EXPECT_EQ(error.rfind("t.txt:1: type", 0), 0u) << error;
      // A refused line has no script to look into, so the checks below must be skipped.
      continue;
    }
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps().size(), 1u);
    EXPECT_EQ(script->steps()[0].kind, engine::ScriptStep::Kind::Type);
    EXPECT_EQ(script->steps()[0].text, c.typed);
  }
}

TEST_F(ScriptTest, ARecordedTypeStepReadsBackAsTheTextTyped) {
  const std::vector<std::string> texts = {"Gloopy", "Gloopy 咕噜", " ",          " lead",     "trail ", "a#b",
                                         "\"quoted", "back\\slash", "tab\there", "\x1b[2J", "é"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    // The recorder has to write text that Parse would otherwise trim, cut at a hash or take for a
    // quote in a form that reads back byte for byte. It returns the step without a line break,
    // which is added before parsing.
    const std::string line = engine::InputRecorder::TypeStep(text);
    std::string error;
    auto script = engine::InputScript::Parse(line + "\n", "r.txt", &error);
    ASSERT_TRUE(script) << line << ": " << error;
    ASSERT_EQ(script->steps().size(), 1u) << line;
    EXPECT_EQ(script->steps()[0].text, text) << line;
  }
}

TEST_F(ScriptTest, FurtherFingersAndAReleaseAtAPoint) {
  engine::Screen::SetSize(540, 960);
  std::string error;
  auto parsed = engine::InputScript::Parse(
      "press 10 10\ntouch down 1 100 60\nwait 1 frames\ntouch move 1 110 70\nrelease 40 50\nwait 1 frames\n"
      "touch up 1 120 80\n",
      "s", &error);
  ASSERT_TRUE(parsed) << error;
  engine::RunScript(std::make_shared<engine::InputScript>(std::move(*parsed)), false);
  Frames(1);
  // Both contacts begin in the first frame, since only the wait steps let one pass.
  ASSERT_EQ(engine::Input::touchCount(), 2);  // the pointer is touch 0
  EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(engine::Input::GetTouch(1).position, glm::vec2(100, 900));
  EXPECT_EQ(engine::Input::GetTouch(1).phase, engine::TouchPhase::Began);
  Frames(1);
  EXPECT_EQ(engine::Input::GetTouch(1).position, glm::vec2(110, 890));
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  // A release with a point moves the pointer there as well: 50 from the top is 960 - 50 = 910.
  EXPECT_EQ(engine::Input::mousePosition(), glm::vec2(40, 910));
  Frames(1);
  // The pointer was released in the frame before and is no longer listed, so finger 1 has moved
  // from index 1 to index 0. Look a finger up by fingerId rather than by index when following it
  // across frames.
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);

  // These lack a coordinate, name an unknown action, use a negative finger, or give release one
  // number where it takes none or two.
  for (const char* bad : {"touch down 1 5\n", "touch press 1 5 5\n", "touch down -1 5 5\n", "release 5\n"}) {
    EXPECT_FALSE(engine::InputScript::Parse(bad, "t.txt", &error)) << bad;
    EXPECT_EQ(error.rfind("t.txt:1: ", 0), 0u) << error;
  }
}

TEST_F(ScriptTest, ErrorLinesAreCounted) {
  std::string error;
  auto script = std::make_shared<engine::InputScript>(
      *engine::InputScript::Parse("tap Nobody\ntap Nobody Else\nmark between\nwait scene Never\n", "s", &error));
  engine::RunScript(script, false);
  engine::Runtime::Get().SetFixedStep(1.0f);
  Frames(3);
  // Both taps at missing objects count, while the mark after them does not.
  EXPECT_EQ(script->errorCount(), 2);
  // Enough one-second frames for the wait to give up, which adds the third error. The script's own
  // count must then agree with the log.
  Frames(125);
  EXPECT_EQ(script->errorCount(), 3);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 3);
}
