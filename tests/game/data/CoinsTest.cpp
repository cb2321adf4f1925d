// The coin change every payer goes through.
#include <gtest/gtest.h>

#include <limits>

#include "engine/store/PlayerPrefs.h"
#include "game/data/Coins.h"
#include "game/data/PrefKeys.h"

namespace {

class CoinsTest : public ::testing::Test {
 protected:
  // PlayerPrefs is one store shared by the whole process, so it is cleared on both sides of a test
  // to keep totals from leaking between them.
  void SetUp() override { engine::PlayerPrefs::DeleteAll(); }
  void TearDown() override { engine::PlayerPrefs::DeleteAll(); }
};

// The changes add up through the stored value: 5 + 300 + 100 = 405.
TEST_F(CoinsTest, AMissingTotalCountsAsZeroAndEveryChangeInAFrameCounts) {
  EXPECT_EQ(AddCoins(5), 5);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins"), 5);
  AddCoins(300);
  AddCoins(100);
  EXPECT_EQ(prefs::Get(prefs::kCoins), 405);
}

TEST_F(CoinsTest, TheTotalStopsAtTheLimitInsteadOfWrappingRound) {
  // Two below the maximum plus 5 would overflow by 3, so the sum must clamp. The negative case
  // mirrors it, one above the minimum.
  prefs::Set(prefs::kCoins, std::numeric_limits<std::int32_t>::max() - 2);
  EXPECT_EQ(AddCoins(5), std::numeric_limits<std::int32_t>::max());
  prefs::Set(prefs::kCoins, std::numeric_limits<std::int32_t>::min() + 1);
  EXPECT_EQ(AddCoins(-5), std::numeric_limits<std::int32_t>::min());
}

TEST_F(CoinsTest, ACoinTotalStoredAsTextCountsAsZero) {
  engine::PlayerPrefs::SetString("coins", "lots");
  EXPECT_EQ(AddCoins(5), 5);
}

}  // namespace
