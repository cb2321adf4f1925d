// Reading the ad-event kit's texts.

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/host/AdEventText.h"

TEST(AdEventText, RewardCountsAnywhereOtherNamesOnlyAsTheWholeText) {
  EXPECT_EQ(ClassifyAdEvent("REWARDAPPROVEDINFO|10|coins"), AdEventKind::Reward);
  EXPECT_EQ(ClassifyAdEvent("kit:REWARDAPPROVEDINFO|10|coins|extra"), AdEventKind::Reward);
  EXPECT_EQ(ClassifyAdEvent("VIDEOBEGAN"), AdEventKind::Began);
  EXPECT_EQ(ClassifyAdEvent("DISPLAYEDINTER"), AdEventKind::Began);
  EXPECT_EQ(ClassifyAdEvent("HIDDENINTER"), AdEventKind::Stopped);
  EXPECT_EQ(ClassifyAdEvent("VIDEOSTOPPED"), AdEventKind::Stopped);
  EXPECT_EQ(ClassifyAdEvent("VIDEOBEGAN "), AdEventKind::Other);
  EXPECT_EQ(ClassifyAdEvent("videobegan"), AdEventKind::Other);
  EXPECT_EQ(ClassifyAdEvent("LOADEDINTER"), AdEventKind::Other);
  EXPECT_EQ(ClassifyAdEvent(""), AdEventKind::Other);
}

TEST(AdEventText, RewardTextNeedsANumberAndACurrency) {
  RewardApproved r = ParseRewardApproved("xREWARDAPPROVEDINFO| 25 |gems|more");
  EXPECT_EQ(r.amount, 25);
  EXPECT_EQ(r.currency, "gems");
  EXPECT_EQ(ParseRewardApproved("REWARDAPPROVEDINFO|-4|").amount, -4);

  EXPECT_THROW(ParseRewardApproved("REWARDAPPROVEDINFO"), std::out_of_range);
  EXPECT_THROW(ParseRewardApproved("REWARDAPPROVEDINFO|25"), std::out_of_range);
  EXPECT_THROW(ParseRewardApproved("REWARDAPPROVEDINFO||gems"), std::invalid_argument);
  EXPECT_THROW(ParseRewardApproved("REWARDAPPROVEDINFO|ten|gems"), std::invalid_argument);
  EXPECT_THROW(ParseRewardApproved("REWARDAPPROVEDINFO|1.5|gems"), std::invalid_argument);
  EXPECT_THROW(ParseRewardApproved("REWARDAPPROVEDINFO|--5|gems"), std::invalid_argument);
  EXPECT_THROW(ParseRewardApproved("REWARDAPPROVEDINFO|99999999999|gems"), std::invalid_argument);
}
