// A squish (press, hold, drag, release) never folds the surface of the slime a scene shows: no
// body triangle turns against its rest facing in any frame, for every kind that the play scene,
// the home view and the workshop (fresh and full-grown) show, each with its own look, and for
// the picture scene's slime: the standard gesture, and a long still hold with a slow drag
// (where a pull has time to reach its full height). Under the standard gesture the pull is
// local (the far side moves at most a third of the finger's pull) and stays off the push point,
// and where the catalogue's kinds show it moves the surface near the finger visibly on screen.
// And the squish shows: the play scene's jellies are drawn out well towards the finger and
// spring back once it lets go.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "game/body/SlimeLook.h"
#include "scenes/BuildList.h"
#include "scenes/GameStart.h"
#include "scenes/lab/SquishCheck.h"
#include "support/TempFolder.h"

namespace {

enum class Where { Play, Home, Picture, WorkshopFresh, WorkshopGrown };

class SquishFoldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().ResetForTests();
    engine::Runtime::Get().SetFixedStep(1.0f / 60.0f);
    engine::Application::SetPersistentDataPath(data_.path());
    scenes::RegisterBuildList();
    std::string error;
    ASSERT_TRUE(scenes::StartGameServices({.hostFacts = "", .developmentStart = true}, &error)) << error;
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    engine::Runtime::Get().ResetForTests();
  }
  static std::optional<scenes::SquishFigures> Squish(Where where, SlimeType kind, const scenes::SquishGesture& gesture) {
    switch (where) {
      case Where::Play: return scenes::SquishInPlay(kind, gesture);
      case Where::Home: return scenes::SquishInHomeView(kind, gesture);
      case Where::Picture: return scenes::SquishInPicture(gesture);
      case Where::WorkshopFresh: return scenes::SquishInWorkshop(kind, scenes::WorkshopStage::Fresh, gesture);
      case Where::WorkshopGrown: return scenes::SquishInWorkshop(kind, scenes::WorkshopStage::Grown, gesture);
    }
    return std::nullopt;
  }
  TempFolder data_{"gloopery-squish-folds-"};
};

TEST_F(SquishFoldsTest, EveryKindSquishesLocallyVisiblyAndFoldsNothingInEverySceneThatShowsASlime) {
  const struct {
    Where where;
    const char* name;
  } places[] = {{Where::Play, "play"},
                {Where::Home, "home view"},
                {Where::Picture, "picture"},
                {Where::WorkshopFresh, "workshop"},
                {Where::WorkshopGrown, "workshop grown"}};
  const struct {
    scenes::SquishGesture gesture;
    const char* name;
  } gestures[] = {{{}, "standard gesture"}, {{.holdFrames = 120, .dragFrames = 120, .dragPixels = 20.0f}, "long hold"}};
  int shown = 0;
  for (const auto& [gesture, gestureName] : gestures) {
    for (const auto& place : places) {
      for (int k = 0; k < 12; ++k) {
        const auto kind = static_cast<SlimeType>(k);
        // The picture scene has one look of its own: it is squished once.
        const bool hasLook = place.where == Where::Picture ? k == 0
                             : place.where == Where::Play || place.where == Where::Home
                                 ? body::PlayLookOf(kind).has_value()
                                 : body::WorkshopLookOf(kind).has_value();
        if (!hasLook) continue;
        const auto figures = Squish(place.where, kind, gesture);
        ASSERT_TRUE(figures) << place.name << ", kind " << k << ": no slime came up";
        ++shown;
        const std::string where = std::string(place.name) + ", kind " + std::to_string(k) + ", " + gestureName;
        EXPECT_EQ(figures->press.foldedFacets, 0) << where << ": press and hold";
        EXPECT_EQ(figures->drag.foldedFacets, 0) << where << ": drag";
        EXPECT_EQ(figures->release.foldedFacets, 0) << where << ": release";
        // The standard gesture's pull is local and shows, as the check holds it.
        if (gestureName == std::string("standard gesture")) {
          const bool workshop = place.where == Where::WorkshopFresh || place.where == Where::WorkshopGrown;
          for (const std::string& missed :
               scenes::MissedGoals(*figures, workshop ? scenes::kWorkshopGoals : scenes::SquishGoals{}))
            ADD_FAILURE() << where << ": " << missed;
        }
      }
    }
  }
  EXPECT_EQ(shown, 2 * (10 + 10 + 1 + 8 + 8));
}

// The standard gesture on the play scene draws the jelly out towards the finger by a good part
// of its radius (the stiff kinds less), and the pull is gone again a second and a half after
// the release.
TEST_F(SquishFoldsTest, ThePlaySceneDrawsTheJellyTowardsTheFingerAndItSpringsBack) {
  const struct {
    SlimeType kind;
    float leastPull;  // per cent of the radius, the drag's largest
  } kinds[] = {{SlimeType::Classic, 10.0f},
               {SlimeType::Blistered, 7.0f},
               {SlimeType::LiquidPlastic, 12.0f},
               {SlimeType::Organic, 12.0f},
               {SlimeType::LiquidMetal, 12.0f},
               {SlimeType::Slime, 12.0f}};
  for (const auto& [kind, leastPull] : kinds) {
    const auto figures = scenes::SquishInPlay(kind, {});
    ASSERT_TRUE(figures) << "kind " << static_cast<int>(kind);
    const std::string where = "kind " + std::to_string(static_cast<int>(kind));
    EXPECT_GE(figures->press.largestPull, 0.6f * leastPull) << where << ": press and hold";
    EXPECT_GE(figures->drag.largestPull, leastPull) << where << ": drag";
    EXPECT_LE(figures->drag.largestPull, 30.0f) << where << ": drag";
    EXPECT_LT(figures->settled.largestPull, 2.0f) << where << ": after the release";
  }
}

}  // namespace
