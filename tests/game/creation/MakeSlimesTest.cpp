// The workshop wizard: the four steps, the drag timer and its step effects, saving once, the
// state codes, the leave question and the back key.
#include "game/creation/MakeSlimes.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "game/creation/WorkshopFixture.h"
#include "game/data/SaveData.h"
#include "support/QueueInput.h"

namespace {

using engine::Key;
using engine::LogLevel;

// The exact text the save writes for the first run below, so field order and missing spaces count.
// Base 4 is stored twice over, as picture 4 and as kind 8. The list and the selected slime hold
// the same record. Another test uses this text as an existing file to append to.
constexpr const char* kMercuryFile =
    R"({"UserCreatedSlimes":[{"Id":0,"slimeName":"Mercury","colorCode":"5E9BFFFF","slimeType":8,"slimeTexture":4,)"
    R"("decorationItem":2,"userCreated":true,"price":1000,"isLocked":false}],"SelectedSlime":{"Id":0,)"
    R"("slimeName":"Mercury","colorCode":"5E9BFFFF","slimeType":8,"slimeTexture":4,"decorationItem":2,)"
    R"("userCreated":true,"price":1000,"isLocked":false}})";

// Queues the press and does not handle it; the wizard sees it when the next frames run.
void KeyDown(Key key) {
  support::QueueKeyPress(key);
}

TEST_F(WorkshopTest, AWholeRunWithThePointerMakesSavesAndSelectsTheSlime) {
  EXPECT_FALSE(MakeSlimes::mouseMoving) << "the scene start clears the moving flag";
  EXPECT_EQ(wizard->meshDeformer.Get(), body->GetComponent<MeshDeformer>());
  EXPECT_EQ(SaveData::dataPath, (std::filesystem::path(folder) / "CharacterData.txt").string());

  // Step 0: LiquidMetal. Half a phase, a rest with the pointer held, a release, then the rest.
  wizard->ClickOnSlime(4);
  EXPECT_TRUE(body->activeSelf());
  EXPECT_FALSE(slimePanel->activeSelf());
  EXPECT_TRUE(timerPanel->activeSelf());
  EXPECT_EQ(input->force, 15.0f);
  Press();
  MovingFrames(20);
  const float halfWay = wizard->dragingTime;
  EXPECT_FLOAT_EQ(halfWay, 1.0f + 20 * 0.25f);
  Frames(10);  // held still: the drag hook sees no movement
  EXPECT_FLOAT_EQ(wizard->dragingTime, halfWay);
  EXPECT_FALSE(dragSound->isPlaying());
  Release();
  EXPECT_FLOAT_EQ(wizard->dragingTime, halfWay) << "the release frame never counts";
  Frames(5);
  // Twenty frames have counted already, so this drag brings the total to 37. The bar is then past
  // full, but the step changes on the next moving frame.
  Drag(kPhaseFrames - 20 - 1);
  EXPECT_EQ(wizard->curStep, 0) << "one moving frame short of the end";
  Drag(1);
  EXPECT_EQ(wizard->curStep, 1);
  EXPECT_TRUE(colorPanel->activeSelf());
  EXPECT_FALSE(timerPanel->activeSelf());

  // Step 1 and step 2, each a whole phase in one drag.
  wizard->ClickOnColor("5E9BFFFF");
  Drag(kPhaseFrames);
  EXPECT_TRUE(decorationPanel->activeSelf());
  wizard->ClickOnDecoration(2);
  EXPECT_EQ(Layer(0).mainTexture->name, "decoration 2");
  Drag(kPhaseFrames);
  EXPECT_EQ(wizard->curStep, 3);
  EXPECT_TRUE(namePanel->activeSelf());

  // Step 3: the name is the element's object name, not what it shows.
  engine::GameObject* name = scene().CreateObject("Mercury");
  // The text is made different from the object's name so that a save using the wrong one would
  // show up in the file comparison.
  name->AddComponent<engine::Text>()->text = "something else";
  wizard->ClickOnEnterName(name);
  EXPECT_FALSE(namePanel->activeSelf());
  EXPECT_TRUE(playPanel->activeSelf());
  EXPECT_EQ(SlimeFile(), kMercuryFile);
  EXPECT_EQ(Count("Slime 1"), 1);
  // Each of the three timed phases logs its end once and its filling once per counted frame; the
  // name step has no timer and adds neither.
  EXPECT_EQ(Count("Drag Time else "), 3);
  EXPECT_EQ(Count("Drag Time if"), 3 * kFillingFrames);

  engine::SceneManager::AddToBuildList("Scene", [](engine::Scene& s) { s.CreateObject("Play Marker"); });
  // The order of the load request and the report cannot be told afterwards, so the listener looks
  // for the pending load at the very moment the report is logged.
  bool loadPendingAtReport = false;
  const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
    if (e.text == "changeState2") loadPendingAtReport = engine::SceneManager::HasPendingLoad();
  });
  wizard->ClickOnPlayButton();
  // The listener refers to a local variable, so it has to go before that variable does.
  engine::Log::Unsubscribe(id);
  EXPECT_TRUE(loadPendingAtReport) << "the play scene is asked for before state 2 is reported";
  // The 5 belongs to the save: a test that only confirms a name gets it too, right after the first
  // 2. The last 2 comes from the play button.
  EXPECT_EQ(StateCodes(), (std::vector<std::string>{"2", "4", "5", "2"}));
  Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Scene");
}

TEST_F(WorkshopTest, NoDecorationGoesStraightToTheNameWithTheLayerStillHidden) {
  wizard->ClickOnSlime(0);
  Drag(kPhaseFrames);
  wizard->ClickOnColor("FFD84AFF");
  Drag(kPhaseFrames);
  // Two phases have logged their frames by now, so the later check compares with this number and
  // not with zero.
  const int ifLines = Count("Drag Time if");
  wizard->ClickOnDecoration(0);
  EXPECT_EQ(wizard->curStep, 3);
  EXPECT_FALSE(wizard->timechecking);
  EXPECT_FALSE(timerPanel->activeSelf());
  EXPECT_TRUE(namePanel->activeSelf());
  EXPECT_EQ(StateCodes(), (std::vector<std::string>{"2", "4"}));
  Drag(10);
  EXPECT_EQ(Count("Drag Time if"), ifLines) << "no timed phase for no decoration";
  // Picking the base set this alpha to 0, and without a decoration phase nothing raises it again.
  EXPECT_EQ(Layer(0).color.a, 0.0f);
  EXPECT_EQ(wizard->slime->decorationItem, 0);
}

TEST_F(WorkshopTest, ADecorationTheListLacksFailsAfterTheTilingAndStartsNoPhase) {
  wizard->ClickOnSlime(0);
  Drag(kPhaseFrames);
  wizard->ClickOnColor("FFD84AFF");
  Drag(kPhaseFrames);
  const auto picture = Layer(0).mainTexture;
  // The checks below pin down how far the call gets: the record takes the number, the panel closes
  // and the tiling is set, then the lookup throws. Number 7 therefore stays in the record while
  // the old picture stays on the layer and no timer starts.
  EXPECT_THROW(wizard->ClickOnDecoration(7), std::out_of_range);
  EXPECT_EQ(Layer(0).mainTextureScale, glm::vec2(2.0f, 2.0f));  // set before the picture is looked up
  EXPECT_EQ(Layer(0).mainTexture, picture);
  EXPECT_FALSE(decorationPanel->activeSelf());
  EXPECT_FALSE(timerPanel->activeSelf());
  EXPECT_FALSE(wizard->timechecking);
  EXPECT_EQ(wizard->slime->decorationItem, 7);
}

struct SkipCase {
  const char* what;
  std::vector<std::string> names;
};

TEST_F(WorkshopTest, SkipDrawsEveryOfferedNameAndNamesTheSlimeUserSlimeWithoutNames) {
  const SkipCase cases[] = {{"several", {"Bubbles", "Wobble", "Gloop"}}, {"one", {"Mochi"}}, {"none", {}}};
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> drawn;
    // Fixed seeds from 0 to 39 make the draws repeatable. Every offered name has to turn up at
    // least once, and nothing else may.
    for (int run = 0; run < 40; ++run) {
      wizard->slimeNames = c.names;
      wizard->SeedNameDraw(static_cast<std::uint32_t>(run));
      // A save happens once per slime, so each run needs a new one. The seed is given before
      // Start, so Start must not seed the draw again.
      wizard->Start();  // a fresh slime
      // Jumps to the name step directly, which spares three timed phases in each of the 120 runs.
      wizard->curStep = 3;
      wizard->ClickOnSkipButton();
      drawn.insert(wizard->slime->slimeName);
    }
    const std::set<std::string> expected =
        c.names.empty() ? std::set<std::string>{"User Slime"} : std::set<std::string>(c.names.begin(), c.names.end());
    EXPECT_EQ(drawn, expected);
  }
}

TEST_F(WorkshopTest, AnEmptyNameGivesUserSlime) {
  // An object without a name gets the same fallback as a skip with no names to draw from.
  engine::GameObject* unnamed = scene().CreateObject("");
  wizard->ClickOnEnterName(unnamed);
  EXPECT_EQ(wizard->slime->slimeName, "User Slime");
}

TEST_F(WorkshopTest, TheTimerStartsAtOneOfTenFillsOnlyWhileMovingAndEndsOnTheFirstMovingFrameAfterTen) {
  // A leftover size makes it visible that starting a phase sets the timer but leaves the bar alone
  // until a moving frame fills it.
  bar->size = 0.7f;  // what an earlier phase left
  wizard->ClickOnSlime(1);
  EXPECT_EQ(wizard->timeToDrag, 10.0f);
  EXPECT_EQ(wizard->dragingTime, 1.0f);
  EXPECT_TRUE(wizard->timechecking);
  Frames(3);
  EXPECT_EQ(bar->size, 0.7f) << "the bar keeps its old size until the first moving frame";

  MakeSlimes::mouseMoving = true;
  Frames(1);
  // The first moving frame takes the timer from 1 to 1.25, and the bar shows 1.25 / 10.
  EXPECT_FLOAT_EQ(bar->size, 0.125f);
  MakeSlimes::mouseMoving = false;
  Frames(4);
  EXPECT_FLOAT_EQ(wizard->dragingTime, 1.25f) << "a resting pointer pauses the timer";

  MakeSlimes::mouseMoving = true;
  // One frame has counted already, so this makes 36 in all: 1 + 36 * 0.25 = 10. The end test is
  // "greater than 10", so the phase goes on for another filling frame, up to 10.25.
  Frames(kFillingFrames - 2);
  EXPECT_FLOAT_EQ(wizard->dragingTime, 10.0f);
  EXPECT_EQ(wizard->curStep, 0) << "exactly 10 still fills once more";
  Frames(1);
  EXPECT_FLOAT_EQ(wizard->dragingTime, 10.25f);
  EXPECT_FLOAT_EQ(bar->size, 1.025f);
  // This frame ends the phase instead of filling: the step moves on, and both timer and bar return
  // to zero.
  Frames(1);
  EXPECT_EQ(wizard->curStep, 1);
  EXPECT_FALSE(wizard->timechecking);
  EXPECT_EQ(wizard->dragingTime, 0.0f);
  EXPECT_EQ(bar->size, 0.0f);
  // The pointer still counts as moving, yet with the phase over these frames must log nothing
  // more.
  Frames(5);
  EXPECT_EQ(Count("Drag Time else "), 1);
  EXPECT_EQ(Count("Drag Time if"), kFillingFrames);
}

TEST_F(WorkshopTest, DraggingBehindTheLeaveQuestionFillsNothing) {
  wizard->ClickOnSlime(2);
  wizard->ClickOnCloseButton();
  MakeSlimes::mouseMoving = true;
  Frames(10);
  // Movement behind the question is dropped and not saved up: after the answer the timer goes on
  // from 1 and gains a single frame's worth.
  EXPECT_EQ(wizard->dragingTime, 1.0f);
  wizard->ClickOnCloseNo();
  Frames(1);
  EXPECT_FLOAT_EQ(wizard->dragingTime, 1.25f);
}

TEST_F(WorkshopTest, TheStepEffectsFollowTheFillWithTheLastFramesOvershoot) {
  // Growth: each frame feeds the previous scale back in.
  wizard->ClickOnSlime(0);
  MakeSlimes::mouseMoving = true;
  Frames(1);
  // The new scale is the old one / 2.6 * fill + 1.5. From 1.5 with a fill of 0.125 that is about
  // 1.572.
  EXPECT_FLOAT_EQ(body->transform().localScale.x, 1.5f / 2.6f * 0.125f + 1.5f);
  Frames(kFillingFrames - 1);
  // Since every frame builds on the one before, the scale depends on the number of frames and not
  // on the last fill alone; hence the wide tolerance.
  EXPECT_NEAR(body->transform().localScale.x, 2.43f, 0.03f);
  EXPECT_EQ(body->transform().localScale.y, body->transform().localScale.x);
  Frames(1);

  // Colour: from opaque white towards the code's colour, the mix clamped at the end.
  const glm::vec4 target{0x5E / 255.0f, 0x9B / 255.0f, 1.0f, 1.0f};
  // Six digits without an alpha pair give an opaque colour, so alpha stays 1 throughout the mix.
  wizard->ClickOnColor("5E9BFF");
  Frames(17);  // fill 1 + 17 / 4 = 5.25
  const glm::vec4 halfway = Layer(1).color;
  // Red goes from 1 towards 94 / 255, about 0.369, and at 0.525 of the way is about 0.669. Blue
  // starts at its target, so it must not move at all.
  EXPECT_NEAR(halfway.r, 1.0f + (target.r - 1.0f) * 0.525f, 1e-6f);
  EXPECT_NEAR(halfway.g, 1.0f + (target.g - 1.0f) * 0.525f, 1e-6f);
  EXPECT_EQ(halfway.b, 1.0f);
  Frames(kFillingFrames - 17);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(Layer(1).color[c], target[c], 1e-6f) << "a fill of 1.025 mixes as 1";
  Frames(1);

  // Decoration: the layer keeps its colour and fades in, its alpha the fill itself.
  wizard->ClickOnDecoration(3);
  EXPECT_EQ(Layer(0).mainTextureScale, glm::vec2(2.0f, 2.0f));
  Frames(1);
  // The red, green and blue are those the layer had from the start; the fade changes the alpha
  // alone.
  EXPECT_EQ(Layer(0).color, glm::vec4(0.2f, 0.4f, 0.6f, 0.125f));
  Frames(kFillingFrames - 1);
  EXPECT_FLOAT_EQ(Layer(0).color.a, 1.025f) << "alpha is not clamped";
  Frames(1);
  EXPECT_EQ(wizard->curStep, 3);
}

TEST_F(WorkshopTest, APickedBaseHidesTheDecorationLayerAndGetsItsPictureAndKindLook) {
  wizard->ClickOnSlime(1);
  EXPECT_EQ(wizard->slime->slimeTexture, 1);
  EXPECT_EQ(wizard->slime->slimeType, SlimeType::Blistered);
  EXPECT_EQ(Layer(1).name, "material 0");
  EXPECT_EQ(Layer(1).mainTexture->name, "base 1");
  EXPECT_EQ(Layer(1).mainTextureScale, glm::vec2(3.0f, 3.0f));
  // The alpha goes to 0 but the layer's colour is kept, because the later fade-in shows it again.
  EXPECT_EQ(Layer(0).color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
  EXPECT_EQ(body->GetComponent<MeshDeformer>()->springForce, 75.2f);
}

TEST_F(WorkshopTest, AColourCodeThatIsNotAColourGivesThePlaySceneFallback) {
  wizard->ClickOnColor("not a colour");
  // The record keeps the code exactly as given; the fallback goes into the target colour and not
  // into what is saved.
  EXPECT_EQ(wizard->slime->colorCode, "not a colour");
  EXPECT_EQ(wizard->targetColor, glm::vec4(1.0f, 111.0f / 255.0f, 111.0f / 255.0f, 1.0f));
  EXPECT_EQ(CountLevel(LogLevel::Warning), 1);
}

TEST_F(WorkshopTest, ADoubleConfirmSavesOnce) {
  engine::GameObject* name = scene().CreateObject("Gloop");
  wizard->ClickOnEnterName(name);
  wizard->ClickOnEnterName(name);
  // Skip ends in the same save as a confirmed name, so it must be held back as well. A second save
  // would add another record, change the selected name and report a second 5.
  wizard->ClickOnSkipButton();
  auto root = SaveData::LoadSlimes();
  ASSERT_TRUE(root && root->UserCreatedSlimes);
  ASSERT_EQ(root->UserCreatedSlimes->size(), 1u);
  EXPECT_EQ(root->SelectedSlime->slimeName, "Gloop");
  EXPECT_EQ(StateCodes(), (std::vector<std::string>{"2", "5"}));
}

TEST_F(WorkshopTest, SavingAppendsToTheFileAndAnUnreadableFileIsKeptAsideFirst) {
  std::ofstream(folder + "/CharacterData.txt") << kMercuryFile;
  wizard->ClickOnSkipButton();
  auto root = SaveData::LoadSlimes();
  ASSERT_TRUE(root && root->UserCreatedSlimes);
  ASSERT_EQ(root->UserCreatedSlimes->size(), 2u);
  EXPECT_EQ((*root->UserCreatedSlimes)[0]->slimeName, "Mercury");
  EXPECT_EQ(root->SelectedSlime->slimeName, "User Slime");
  // The number in this line is the length of the list after the save, here Mercury and the new
  // slime.
  EXPECT_EQ(Count("Slime 2"), 1);

  Frames(1);
  std::ofstream(folder + "/CharacterData.txt", std::ios::trunc) << "{ not the slime file";
  // Starts a new slime, since the one saved above would not be saved again.
  wizard->Start();
  wizard->ClickOnSkipButton();
  root = SaveData::LoadSlimes();
  ASSERT_TRUE(root && root->UserCreatedSlimes);
  EXPECT_EQ(root->UserCreatedSlimes->size(), 1u) << "a new root holds only the new slime";
  int keptAside = 0;
  // The end of the kept file's name is not fixed, so the folder is searched by the start of the
  // name. The broken text must survive unchanged in exactly one such file.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("CharacterData.txt.unreadable-", 0) != 0) continue;
    ++keptAside;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{ not the slime file");
  }
  EXPECT_EQ(keptAside, 1);
}

TEST_F(WorkshopTest, TheLeaveQuestionAndTheBackKey) {
  engine::SceneManager::AddToBuildList("mainScene", [](engine::Scene& s) { s.CreateObject("Main Marker"); });
  KeyDown(Key::Escape);
  // One frame sees the key go down and the next sees it go up, so the second press below is a new
  // one and not the same key still held.
  Frames(2);  // down, then up
  EXPECT_TRUE(closePanel->activeSelf());
  EXPECT_EQ(StateCodes(), (std::vector<std::string>{"2", "4"}));
  KeyDown(Key::Escape);
  Frames(1);
  EXPECT_FALSE(closePanel->activeSelf()) << "the back key answers no to an open question";
  // Opens the question again after a no, which shows that the back key really closed it and did
  // not leave it half open.
  wizard->ClickOnCloseButton();
  wizard->ClickOnCloseYes();
  EXPECT_TRUE(engine::SceneManager::HasPendingLoad());
  Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "mainScene");
  EXPECT_FALSE(std::filesystem::exists(folder + "/CharacterData.txt.tmp"));
  auto root = SaveData::LoadSlimes();
  // Loading may itself create an empty file, so a missing root, a missing list and an empty list
  // all count as nothing saved.
  EXPECT_TRUE(!root || !root->UserCreatedSlimes || root->UserCreatedSlimes->empty()) << "nothing was saved";
}

TEST_F(WorkshopTest, EveryButtonPlaysTheClickSound) {
  // Three of the buttons ask for a scene, so both scenes have to be in the build list. No frame
  // runs between the presses, so the loads stay pending and the wizard lives to the end of the
  // list.
  engine::SceneManager::AddToBuildList("mainScene", [](engine::Scene&) {});
  engine::SceneManager::AddToBuildList("Scene", [](engine::Scene&) {});
  engine::GameObject* name = scene().CreateObject("Gloop");
  const std::vector<std::pair<const char*, engine::OpArg>> presses = {
      {"ClickOnSlime", 3},          {"ClickOnColor", std::string("FF6F6FFF")},
      {"ClickOnDecoration", 1},     {"ClickOnCloseButton", {}},
      {"ClickOnCloseNo", {}},       {"ClickOnEnterName", name},
      {"ClickOnSkipButton", {}},    {"ClickOnHomeButton", {}},
      {"ClickOnPlayButton", {}},    {"ClickOnCloseYes", {}}};
  for (const auto& [operation, argument] : presses) {
    SCOPED_TRACE(operation);
    // Silences the sound of the press before, which would otherwise let a mute button pass.
    click->Stop();
    // Calls the method by its name, as a button in the scene does; a name the wizard does not know
    // ends the test here.
    ASSERT_TRUE(wizard->CallOperation(operation, argument));
    EXPECT_TRUE(click->isPlaying());
  }
}

}  // namespace
