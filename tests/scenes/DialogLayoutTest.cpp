// The cards of every dialog and pop-up, on a 9:16, a tall and a short phone and on landscape
// windows: on the screen, what they hold inside them with a margin, and nothing overlapping (a
// coin drawn over a message, a button on the card's edge).
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/NativeGallery.h"
#include "engine/platform/NativeShare.h"
#include "engine/platform/Platform.h"
#include "engine/store/Settings.h"
#include "engine/ui/Ui.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/creation/WorkshopScene.h"
#include "scenes/main/MainScene.h"
#include "scenes/play/PlayScene.h"
#include "scenes/title/TitleScene.h"
#include "support/TempFolder.h"
#include "tests/scenes/LayoutChecks.h"

namespace {

// Builds dialogs at several screen sizes and measures the rectangles they are laid out in. One
// test loads the scenes that hold the cards, activates a card with all its parents, steps the
// runtime and passes the card to the checks in the layout namespace. The other opens the share
// chooser and the gallery picker through their own calls and measures only the panel and its
// cancel button. Screen size, paths, build list and platform are shared static state, so both
// tests reset the runtime before each combination and once more at the end.
struct Card {
  const char* scene;
  engine::SceneBuilder build;
  const char* root;  // a root object of the scene
  const char* path;  // the card, from the root
};

TEST(DialogLayout, CardsHoldTheirContentApart) {
  const Card cards[] = {
      {"Scene", BuildPlayScene, "Canvas", "Game Over/Card"},
      {"Scene", BuildPlayScene, "RewardedVideoCaller", "Pause PopUp/Shade/Card"},
      {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }, "Canvas", "InformationPanel/Card"},
      {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }, "Canvas", "PrivacyPanel/Card"},
      {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }, "Canvas", "RatePanel/Card"},
      {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }, "Canvas", "ExitPanel/Card"},
      {"MainMenu", scenes::BuildTitleScene, "Canvas", "Rate Dialog/Card"},
      {"MainMenu", scenes::BuildTitleScene, "Canvas", "Exit Dialog/Card"},
      {"CreateSlime", BuildWorkshopScene, "Canvas", "Close Panel/Card"},
  };
  // The three phone and three window shapes go into one list, so each of the nine cards is built
  // six times: 54 loads.
  std::vector<glm::ivec2> shapes(std::begin(layout::kPhoneShapes), std::end(layout::kPhoneShapes));
  shapes.insert(shapes.end(), std::begin(layout::kWindowShapes), std::end(layout::kWindowShapes));
  for (const glm::ivec2 screen : shapes)
  for (const Card& card : cards) {
    const std::string what =
        std::string(card.scene) + " " + card.path + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y);
    engine::Runtime::Get().ResetForTests();
    // Declared inside the loop, so nothing saved during one combination can change what the next
    // one builds.
    TempFolder folder;
    engine::Application::SetPersistentDataPath(folder.path());
    // The size has to be set before the load, so that the scene is built and laid out for this
    // shape from the start.
    engine::Screen::SetSize(screen.x, screen.y);
    RegisterGeneratedArt();
    engine::SceneManager::AddToBuildList(card.scene, card.build);
    engine::SceneManager::LoadSceneNow(card.scene);
    engine::GameObject* root = engine::SceneManager::GetActiveScene().FindRoot(card.root);
    // An ASSERT, because the next line dereferences the pointer; a failure here ends the whole
    // test, not just this combination.
    ASSERT_NE(root, nullptr) << card.scene << ": " << card.root;
    engine::GameObject* found = root->Find(card.path);
    ASSERT_NE(found, nullptr) << card.scene << ": " << card.path;
    // Shown, as the player sees it: a pop-up with a canvas of its own fits it to the screen
    // once it is open.
    for (engine::GameObject* o = found; o; o = o->parent()) o->SetActive(true);
    // Without this step the rectangles would be read before the objects just switched on had a
    // frame in which to adjust them.
    engine::Runtime::Get().Step();
    // Only the card's active direct children are compared. With a margin of 20 canvas units, a
    // card reaching from x 100 to 700 must keep them between 120 and 680.
    layout::ExpectInsideAndApart(*found, 20.0f, what);
    // The card itself is on the screen.
    const glm::vec4 r = layout::RectOf(*found);
    // The rectangle is in canvas units, so it is held against the canvas's own size and not the
    // pixel size of the screen.
    const glm::vec2 size = found->GetComponent<engine::RectTransform>()->canvas()->Size();
    EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.z <= size.x && r.y + r.w <= size.y) << what;
  }
  // The loop resets only at the start of a pass, so the last scene is still loaded here and would
  // carry over into the next test.
  engine::Runtime::Get().ResetForTests();
}

// ShareScreenshot takes a component as its first argument; this one has no behaviour that could
// affect the layout.
class Sharer : public engine::Component {};

TEST(DialogLayout, TheShareChooserAndTheGalleryPickerAreWholeOnEveryShape) {
  std::vector<glm::ivec2> shapes(std::begin(layout::kPhoneShapes), std::end(layout::kPhoneShapes));
  shapes.insert(shapes.end(), std::begin(layout::kWindowShapes), std::end(layout::kWindowShapes));
  TempFolder pictures;
  for (const glm::ivec2 screen : shapes)
    for (const char* dialog : {engine::NativeShare::kChooserObject, engine::NativeGallery::kPickerObject}) {
      const std::string what = std::string(dialog) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y);
      engine::Runtime::Get().ResetForTests();
      engine::InstallDesktopPlatform();  // the in-game chooser and picker
      engine::Screen::SetSize(screen.x, screen.y);
      RegisterGeneratedArt();
      engine::Application::SetPicturesPath(pictures.path());
      engine::Settings::Set("gallery.folder", pictures.path());
      // Comparing through std::string compares the text; two plain const char pointers would
      // compare addresses.
      if (dialog == std::string(engine::NativeShare::kChooserObject)) {
        // Replaces the capture with one that delivers a blank 16x9 texture and reports success, so
        // the share does not depend on a rendered frame.
        engine::NativeShare::SetCaptureForTests([](engine::Texture2D& out) {
          out.Resize(16, 9);
          return true;
        });
        auto* sharer = engine::SceneManager::GetActiveScene().CreateObject("Sharer")->AddComponent<Sharer>();
        engine::NativeShare::ShareScreenshot(*sharer, {});
      } else {
        engine::NativeGallery::GetImageFromGallery([](const engine::PickedImage&) {}, [](const std::string&) {}, 512);
      }
      // Gives the dialog a few frames to appear and settle before it is looked up by name.
      for (int i = 0; i < 3; ++i) engine::Runtime::Get().Step();
      engine::GameObject* root = engine::SceneManager::GetActiveScene().FindRoot(dialog);
      ASSERT_NE(root, nullptr) << what;
      engine::GameObject* panel = root->Find("Panel");
      engine::GameObject* cancel = panel ? panel->FindDeep("Cancel") : nullptr;
      ASSERT_TRUE(panel && cancel) << what;
      const glm::vec2 size = panel->GetComponent<engine::RectTransform>()->canvas()->Size();
      for (engine::GameObject* part : {panel, cancel}) {
        const glm::vec4 r = layout::RectOf(*part);
        EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.z <= size.x && r.y + r.w <= size.y) << what << ": " << part->name;
      }
      // Undone at the end of each pass, so the replaced capture, the gallery folder and the
      // pictures path do not reach the next combination.
      engine::NativeShare::Reset();
      engine::NativeGallery::Reset();
      engine::Settings::Clear();
      engine::Application::SetPicturesPath({});
    }
  engine::Runtime::Get().ResetForTests();
}

}  // namespace
