// The workshop scene's content on the null backend: every button passes an argument its
// lists cover, in the kind order of the base indices, and the pieces the drag timer needs
// are in place in the order its rule relies on.
#include "scenes/creation/WorkshopScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/Application.h"
#include "engine/EngineFixture.h"
#include "engine/ui/InputField.h"
#include "engine/input/TextInput.h"
#include "engine/ui/Ui.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/MouseDrag.h"
#include "game/body/SlimeLook.h"
#include "game/creation/MakeSlimes.h"
#include "game/body/HtmlColor.h"
#include "scenes/art/GeneratedArt.h"
#include "support/TempFolder.h"

namespace {

class WorkshopSceneTest : public EngineTest {
 protected:
  // The data folder and the art are set up before the scene loads, so that whatever the scene
  // reads or looks up while it is built is already there. A failed assertion here keeps the test
  // body from running, so the tests use the wizard without checking it.
  void SetUp() override {
    EngineTest::SetUp();
    folder = temp_.path();
    engine::Application::SetPersistentDataPath(folder);
    RegisterGeneratedArt();
    engine::SceneManager::AddToBuildList("CreateSlime", BuildWorkshopScene);
    engine::SceneManager::LoadSceneNow("CreateSlime");
    Frames(1);
    wizard = engine::FindObjectOfType<MakeSlimes>();
    ASSERT_NE(wizard, nullptr);
  }
  static std::vector<engine::Button*> Buttons(engine::GameObject& panel) {
    std::vector<engine::Button*> buttons;
    // The true argument takes in inactive objects. All panels but the first start hidden, so
    // without it their button lists would come back empty.
    panel.GetComponentsInChildren<engine::Button>(buttons, true);
    return buttons;
  }
  // The bindings of every button under `panel` that call `operation`.
  std::vector<engine::OpArg> Arguments(engine::GameObject& panel, const char* operation) {
    // A binding counts only if both its operation and its target match, so a button calling a
    // method of the same name on another object is left out. The arguments keep the order of the
    // panel's buttons.
    std::vector<engine::OpArg> found;
    for (auto* button : Buttons(panel))
      for (const auto& binding : button->onClick)
        if (binding.operation == operation && binding.target.Get() == &wizard->gameObject())
          found.push_back(binding.argument);
    return found;
  }
  void TearDown() override {
    EngineTest::TearDown();
  }
  // Removed with everything in it when the test ends, also when it fails.
  TempFolder temp_{"gloopery-workshop-scene-"};
  std::string folder;
  MakeSlimes* wizard = nullptr;
};

TEST_F(WorkshopSceneTest, EveryButtonsArgumentIsCoveredByTheWizardsLists) {
  // Bases 0..7, each button showing the picture of the kind its index makes.
  std::set<int> bases;
  for (auto* button : Buttons(*wizard->slimePanel)) {
    for (const auto& binding : button->onClick) {
      if (binding.operation != "ClickOnSlime") continue;
      // The variant must hold an int here; any other type makes std::get throw and fails the test.
      const int index = std::get<int>(binding.argument);
      bases.insert(index);
      const auto kind = body::KindOfBaseIndex(index);
      ASSERT_TRUE(kind);
      // One index has to lead to the same kind by three routes: the base index table, the button's
      // name and the wizard's texture list. Reordering just one of them breaks the match, and at()
      // throws if the texture list is too short.
      const std::string kindName(art::kKindNames[static_cast<int>(*kind)]);
      EXPECT_EQ(button->gameObject().name, "Base " + kindName);
      EXPECT_EQ(wizard->slimeTextures.at(index)->name, "body/" + kindName);
    }
  }
  EXPECT_EQ(bases, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(wizard->slimeMaterials.size(), 4u);

  // The buttons carry their codes without the leading #, as in "5E9BFFFF", so it is added before
  // parsing.
  const auto codes = Arguments(*wizard->colorPanel, "ClickOnColor");
  EXPECT_GE(codes.size(), 8u);
  for (const auto& code : codes)
    EXPECT_TRUE(ParseHtmlColor("#" + std::get<std::string>(code))) << std::get<std::string>(code);

  std::set<int> decorations;
  for (const auto& k : Arguments(*wizard->decorationPanel, "ClickOnDecoration")) decorations.insert(std::get<int>(k));
  EXPECT_EQ(decorations, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  // Seven arguments meet six textures, so the arguments cannot all be plain indices into this
  // list: 6 would lie past its end.
  EXPECT_EQ(wizard->decorationTextures.size(), 6u);

  // Exactly one binding is expected for each of these operations, so neither a missing button nor
  // a doubled one passes.
  EXPECT_EQ(Arguments(*wizard->namePanel, "ClickOnEnterName").size(), 1u);
  EXPECT_EQ(Arguments(*wizard->namePanel, "ClickOnSkipButton").size(), 1u);
  EXPECT_GE(wizard->slimeNames.size(), 2u);
  EXPECT_EQ(Arguments(*wizard->playWithSlimePanel, "ClickOnPlayButton").size(), 1u);
  EXPECT_EQ(Arguments(*wizard->playWithSlimePanel, "ClickOnHomeButton").size(), 1u);
  EXPECT_EQ(Arguments(*wizard->ClosePanel, "ClickOnCloseYes").size(), 1u);
  EXPECT_EQ(Arguments(*wizard->ClosePanel, "ClickOnCloseNo").size(), 1u);
}

TEST_F(WorkshopSceneTest, OnlyTheBasesShowAtTheStartAndTheTimerHasWhatItNeeds) {
  EXPECT_TRUE(wizard->slimePanel->activeSelf());
  // Get() turns the scene references into plain pointers, which gives the braced list a single
  // element type.
  for (auto* panel : {wizard->colorPanel.Get(), wizard->decorationPanel.Get(), wizard->namePanel.Get(),
                      wizard->playWithSlimePanel.Get(), wizard->timerPanel.Get(), wizard->ClosePanel.Get(),
                      wizard->slimeObject.Get()})
    EXPECT_FALSE(panel->activeSelf()) << panel->name;
  EXPECT_EQ(wizard->timeScrollBar->size, 0.0f) << "the empty bar";
  EXPECT_EQ(wizard->timerSpeed, 3.0f);
  EXPECT_NE(wizard->meshDeformer.Get(), nullptr);
  EXPECT_NE(wizard->slimeObject->GetComponent<MouseDrag>(), nullptr);
  const auto& materials = wizard->slimeObject->GetComponent<engine::MeshRenderer>()->sharedMaterials;
  EXPECT_EQ(materials.size(), 2u);
  EXPECT_EQ(wizard->slimeNames.empty(), false);
  auto* field = wizard->namePanel->GetComponentInChildren<engine::InputField>(true);
  ASSERT_NE(field, nullptr);
  EXPECT_GT(field->characterLimit, 0);

  // The touch input's frame step runs before the wizard's (it clears the moving flag on release).
  const auto& roots = engine::SceneManager::GetActiveScene().roots();
  // Only root objects are searched, and their order in the scene stands for the order of their
  // frame steps. Starting at -1 makes a missing component fail too: without the input the first
  // check fails, without the wizard the second does.
  int inputAt = -1, wizardAt = -1;
  for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
    if (roots[i]->GetComponent<MeshDeformerInput>()) inputAt = i;
    if (roots[i]->GetComponent<MakeSlimes>()) wizardAt = i;
  }
  EXPECT_GE(inputAt, 0);
  EXPECT_LT(inputAt, wizardAt);
}

TEST_F(WorkshopSceneTest, TypingIntoTheFieldAndOkNameTheSlime) {
  // Jumps straight to the naming step instead of clicking through the earlier ones. The panel has
  // to be shown and a frame run before the search below, which is not told to include inactive
  // objects.
  wizard->curStep = 3;
  wizard->namePanel->SetActive(true);
  Frames(1);
  auto* field = engine::FindObjectOfType<engine::InputField>();
  // The outer spaces must be trimmed and the inner one kept, as the final check shows.
  field->SetText("  Sir Wobble  ");
  std::vector<engine::OpArg> ok = Arguments(*wizard->namePanel, "ClickOnEnterName");
  ASSERT_EQ(ok.size(), 1u);
  // The field is given the keys first, otherwise the check that the leave question takes them away
  // would prove nothing.
  field->ActivateInputField();
  wizard->ClickOnCloseButton();
  EXPECT_FALSE(engine::TextInput::active()) << "the leave question takes the keys from the field";
  wizard->ClickOnCloseNo();
  // Passes the object bound to the OK button, just as a real click would. The typed text must have
  // survived opening and dismissing the leave question.
  wizard->ClickOnEnterName(std::get<engine::GameObject*>(ok[0]));
  EXPECT_EQ(wizard->slime->slimeName, "Sir Wobble");
}

// The name is drawn in the game's one font: an accent typed as a combining mark is joined to
// its letter, and what cannot be drawn (emoji, a mark with no letter of its own) is left out
// with a notice beside the field instead of vanishing without a word.
TEST_F(WorkshopSceneTest, TheNameFieldJoinsAccentsToTheirLettersAndSaysWhatItLeavesOut) {
  wizard->curStep = 3;
  wizard->namePanel->SetActive(true);
  Frames(1);
  auto* field = engine::FindObjectOfType<engine::InputField>();
  engine::GameObject* notice = wizard->namePanel->FindDeep("Name Notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->activeSelf());
  field->ActivateInputField();
  struct Step {
    const char* typed;
    const char* text;  // the field's text after it
    bool notice;
  };
  const Step steps[] = {
      {"Jose\xCC\x81", "José", false},                  // e + combining acute
      {" \xD0\xB8\xCC\x86", "José й", false},          // и + combining breve
      {"\xE3\x81\x8B\xE3\x82\x99", "José йが", false},  // か + combining voiced mark
      {"\xF0\x9F\x98\x80", "José йが", true},           // an emoji: nothing the font draws
      {"x", "José йがx", false},                         // the next letter taken clears the notice
      {"q\xCC\x8B", "José йがxq", true},                 // q has no double acute of its own
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    engine::TextInput::QueueText(step.typed);
    Frames(1);
    EXPECT_EQ(field->text(), step.text);
    EXPECT_EQ(notice->activeSelf(), step.notice);
  }
  EXPECT_FALSE(notice->GetComponent<engine::Text>()->text.empty());
}

}  // namespace
