// The standard squish (press, hold, drag, release) never folds the surface of the slime a scene
// shows: no body triangle turns against its rest facing in any frame, for every kind that the
// play scene and the workshop (fresh and full-grown) show, each with its own look.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "game/body/SlimeLook.h"
#include "scenes/BuildList.h"
#include "scenes/GameStart.h"
#include "scenes/lab/SquishCheck.h"
#include "support/TempFolder.h"

namespace {

enum class Where { Play, WorkshopFresh, WorkshopGrown };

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
  static std::optional<scenes::SquishFigures> Squish(Where where, SlimeType kind) {
    switch (where) {
      case Where::Play: return scenes::SquishInPlay(kind);
      case Where::WorkshopFresh: return scenes::SquishInWorkshop(kind, scenes::WorkshopStage::Fresh);
      case Where::WorkshopGrown: return scenes::SquishInWorkshop(kind, scenes::WorkshopStage::Grown);
    }
    return std::nullopt;
  }
  TempFolder data_{"gloopery-squish-folds-"};
};

TEST_F(SquishFoldsTest, NoKindFoldsAFacetInThePlaySceneOrTheWorkshop) {
  const struct {
    Where where;
    const char* name;
  } places[] = {{Where::Play, "play"}, {Where::WorkshopFresh, "workshop"}, {Where::WorkshopGrown, "workshop grown"}};
  int shown = 0;
  for (const auto& place : places) {
    for (int k = 0; k < 12; ++k) {
      const auto kind = static_cast<SlimeType>(k);
      const bool hasLook = place.where == Where::Play ? body::PlayLookOf(kind).has_value()
                                                      : body::WorkshopLookOf(kind).has_value();
      if (!hasLook) continue;
      const auto figures = Squish(place.where, kind);
      ASSERT_TRUE(figures) << place.name << ", kind " << k << ": no slime came up";
      ++shown;
      EXPECT_EQ(figures->press.foldedFacets, 0) << place.name << ", kind " << k << ": press and hold";
      EXPECT_EQ(figures->drag.foldedFacets, 0) << place.name << ", kind " << k << ": drag";
      EXPECT_EQ(figures->release.foldedFacets, 0) << place.name << ", kind " << k << ": release";
    }
  }
  EXPECT_EQ(shown, 10 + 8 + 8);
}

}  // namespace
