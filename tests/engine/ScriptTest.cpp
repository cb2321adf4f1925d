// The input script: its format, its errors by line, and what it does to the input.
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/script/Script.h"
#include "engine/ui/Ui.h"

#include "EngineFixture.h"

namespace {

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
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
  std::string error;
  auto ok = engine::InputScript::Parse("press 1 2 # comment\nmove 3 4\nrelease\nwait 2 frames\nmark done here\n",
                                       "t.txt", &error);
  ASSERT_TRUE(ok) << error;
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
  EXPECT_EQ(engine::Input::mousePosition(), glm::vec2(100, 900));
  Frames(1);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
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
  EXPECT_NEAR(engine::Input::mousePosition().x, 20.0f, 1e-3f);
  Frames(4);
  EXPECT_NEAR(engine::Input::mousePosition().x, 100.0f, 1e-2f);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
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
  Frames(5);
  EXPECT_EQ(CountLevel(engine::LogLevel::Message), 0);
  engine::SceneManager::LoadScene("Later Scene");
  Frames(2);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().text, "Script: mark arrived");
  engine::Runtime::Get().SetFixedStep(1.0f);
  Frames(122);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1);
  EXPECT_EQ(log.back().text, "Script: mark gave up");
}
