/*
 * Exercises one catalogue bowl in two ways: filling it from a record and two textures, and tapping
 * it. The filling tests call RestoreSlimeObject straight on a bowl of the one-row pool, so the
 * list is never shown and no file is involved. Two of the tapping tests first write a slime file
 * and run the whole build, then compare the file text from before and after OnBtnClick. A tap asks
 * for the play scene but does not enter it at once, so these tests run a frame before they look at
 * the active scene.
 */
#include "game/catalogue/CatalogueFixture.h"

#include <filesystem>

#include "game/data/SlimeFileFormat.h"

#include "engine/audio/Audio.h"
#include "game/diagnostics/StaticScript.h"

namespace {

// Sets just the two fields that filling a bowl reads here; the rest keep their defaults. The
// shared pointer lets a test check that the bowl holds this very record and not an equal one.
std::shared_ptr<UserSlimeData> Slime(const std::string& name, const std::string& color) {
  auto slime = std::make_shared<UserSlimeData>();
  slime->slimeName = name;
  slime->colorCode = color;
  return slime;
}

}  // namespace

// The expected sizes follow from pixels / pixelsPerUnit * 100. The body gives 160 / 200 * 100 = 80
// by 120 / 200 * 100 = 60, the decoration 176 / 220 * 100 = 80 by 44 / 220 * 100 = 20. Both end up
// 80 wide although their textures differ.
TEST_F(CatalogueTest, AFilledBowlShowsBothPicturesWholeAtTheirOwnPixelsPerUnit) {
  Build(1, 1);
  engine::GameObject* row = view->rowSlime[0].Get();
  bowlOfSlime* bowl = row->GetComponent<SlimesRow>()->slimeObj1.Get();
  auto slime = Slime("Plum", "8040C080");
  bowl->RestoreSlimeObject(slime, std::make_shared<engine::Texture2D>(160, 120, "body"),
                           std::make_shared<engine::Texture2D>(176, 44, "decoration"), true);

  EXPECT_EQ(bowl->slimeObj, slime);
  const engine::Image& picture = *bowl->slimeImage.Get();
  EXPECT_EQ(picture.sprite->rect, glm::vec4(0.0f, 0.0f, 160.0f, 120.0f));
  EXPECT_EQ(picture.sprite->pivot, glm::vec2(0.5f));
  EXPECT_FLOAT_EQ(picture.sprite->pixelsPerUnit, 200.0f);
  EXPECT_EQ(picture.gameObject().GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(80.0f, 60.0f));
  // The code reads as RRGGBBAA: 80 is 128 / 255 for red, C0 is 192 / 255 for blue, and the last
  // pair is the alpha.
  EXPECT_NEAR(picture.color.r, 0x80 / 255.0f, 1e-6);
  EXPECT_NEAR(picture.color.b, 0xC0 / 255.0f, 1e-6);
  EXPECT_NEAR(picture.color.a, 0x80 / 255.0f, 1e-6);

  const engine::Image& decoration = *bowl->decorationImage.Get();
  EXPECT_TRUE(decoration.gameObject().activeSelf());
  EXPECT_EQ(decoration.sprite->rect, glm::vec4(0.0f, 0.0f, 176.0f, 44.0f));
  EXPECT_FLOAT_EQ(decoration.sprite->pixelsPerUnit, 220.0f);
  EXPECT_EQ(decoration.gameObject().GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(80.0f, 20.0f));
}

TEST_F(CatalogueTest, ABowlWithoutDecorationHidesItAndABadColourGivesTheDefault) {
  Build(1, 1);
  bowlOfSlime* bowl = view->rowSlime[0].Get()->GetComponent<SlimesRow>()->slimeObj1.Get();
  // A decoration picture is passed on purpose: the false flag decides, so the picture must not
  // reach the image. The bad colour code costs one warning and is not an error of the filling.
  bowl->RestoreSlimeObject(Slime("Grey", "not a colour"), Picture("body"), Picture("ignored"), false);
  EXPECT_FALSE(bowl->decorationImage.Get()->gameObject().activeSelf());
  EXPECT_EQ(PictureOf(bowl->decorationImage.Get()), "(none)");
  const glm::vec4 color = bowl->slimeImage.Get()->color;
  EXPECT_NEAR(color.g, 111.0f / 255.0f, 1e-6);
  EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 1);
  EXPECT_EQ(Reports("RestoreSlimeObject"), 0);
}

TEST_F(CatalogueTest, AFillingErrorIsReportedAndTheBowlKeepsWhatWasFilled) {
  Build(1, 1);
  bowlOfSlime* bowl = view->rowSlime[0].Get()->GetComponent<SlimesRow>()->slimeObj1.Get();
  // The missing body picture stops the filling midway. The record is already stored by then and
  // the decoration is not reached, which is why its image has no picture although one was given.
  bowl->RestoreSlimeObject(Slime("No picture", "FFFFFFFF"), nullptr, Picture("decoration"), true);
  EXPECT_EQ(Reports("RestoreSlimeObject"), 1);
  EXPECT_NE(bowl->slimeObj, nullptr);
  EXPECT_EQ(PictureOf(bowl->decorationImage.Get()), "(none)");
}

TEST_F(CatalogueTest, TappingAReadyMadeBowlSelectsItKeepsThePlayersSlimesAndOpensThePlayScene) {
  Build();
  view->definedSlimes.push_back(Category(SlimeType::LiquidMetal, {{4, 2}}));
  WriteSlimes({Record("mine", 0, 1), Record("also mine", 7, 0)});
  ShowAndBuild();
  const std::string before = SlimeFileText();
  const auto rowsBefore = Shown();

  // The two player slimes share row 0, so the ready-made group begins in row 1.
  bowlOfSlime* bowl = view->rowSlime[1].Get()->GetComponent<SlimesRow>()->slimeObj1.Get();
  bowl->OnBtnClick();
  EXPECT_EQ(Shown(), rowsBefore);
  const UserSlimes old = ReadSlimeFile(before);
  const UserSlimes root = ReadSlimeFile(SlimeFileText());
  ASSERT_TRUE(root.SelectedSlime);
  EXPECT_EQ(root.SelectedSlime->slimeName, "ready 4");
  EXPECT_EQ(root.SelectedSlime->Id, 4);
  EXPECT_EQ(root.SelectedSlime->slimeType, SlimeType::LiquidMetal);
  EXPECT_FALSE(root.SelectedSlime->userCreated);
  // With the selected slime set to null on both sides, the two texts differ only if the player's
  // own list changed. The leading :: is needed because the fixture has a member of the same name
  // that would hide the free function.
  EXPECT_EQ(::WriteSlimeFile(UserSlimes{root.UserCreatedSlimes, nullptr}),
            ::WriteSlimeFile(UserSlimes{old.UserCreatedSlimes, nullptr}));
  Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Scene");
}

// The choice cannot be stored (a folder stands where the new file is written): the failed save
// is reported, and the tap still opens the play scene, as it does whatever the save did.
TEST_F(CatalogueTest, ATapWhoseSaveFailsIsReportedAndStillOpensThePlayScene) {
  Build();
  view->definedSlimes.push_back(Category(SlimeType::Lava, {{2, 0}}));
  WriteSlimes({Record("mine", 0, 1)});
  ShowAndBuild();
  const std::string before = SlimeFileText();
  // The inner folder keeps the outer one from being empty, so a plain remove of the .tmp path
  // fails too and the write cannot get past it.
  std::filesystem::create_directories(folder + "/CharacterData.txt.tmp/in the way");
  bowlOfSlime* bowl = view->rowSlime[1].Get()->GetComponent<SlimesRow>()->slimeObj1.Get();
  bowl->OnBtnClick();
  EXPECT_EQ(Reports("SaveCharacter"), 1);
  EXPECT_EQ(SlimeFileText(), before);
  Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Scene");
}

TEST_F(CatalogueTest, AnEmptyBowlOrAMissingFileLeavesTheSlimeFileAsItWas) {
  Build();
  engine::GameObject* reporter = scene().CreateObject("StaticScript");
  auto* click = reporter->AddComponent<engine::AudioSource>();
  click->clip = std::make_shared<engine::AudioClip>();
  reporter->AddComponent<StaticScript>()->adSrc = click;
  Frames(1);
  // The list has not been shown, so no build has run: the bowl holds no record and the data folder
  // has no slime file.
  bowlOfSlime* bowl = view->rowSlime[0].Get()->GetComponent<SlimesRow>()->slimeObj1.Get();
  // No file yet: the load creates one and gives nothing, so the tap stops there, after its click.
  bowl->slimeObj = Slime("orphan", "FFFFFFFF");
  bowl->OnBtnClick();
  EXPECT_TRUE(click->isPlaying());
  Frames(1);
  EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "Scene");

  // Taken after the first tap, because that tap's load has created the file; the second tap must
  // leave exactly this text.
  const std::string created = SlimeFileText();
  bowl->slimeObj = nullptr;
  bowl->OnBtnClick();
  Frames(1);
  // The count covers both taps, so just one of them may log an error.
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1);
  EXPECT_EQ(SlimeFileText(), created);
  EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "Scene");
}
