// Reading the ad-event kit's texts.

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/host/AdEventText.h"

// The reward name is searched for within the text, because its amount and currency follow it and a
// prefix may come before it. The other names must match in full and in case, so one trailing blank
// is enough to make VIDEOBEGAN count as Other.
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

TEST(AdEventText, ARewardTextGivesItsAmountAndCurrency) {
  // The bars separate the fields: what precedes the first bar is skipped, " 25 " loses its blanks,
  // the currency follows and the rest is ignored.
  RewardApproved r = ParseRewardApproved("xREWARDAPPROVEDINFO| 25 |gems|more");
  EXPECT_EQ(r.amount, 25);
  EXPECT_EQ(r.currency, "gems");
}

TEST(AdEventText, TheRewardAmountKeepsItsSign) {
  struct Case {
    const char* text;
    int amount;
  };
  // The first text ends right after its second bar: an empty currency is accepted.
  for (const Case& c : {Case{"REWARDAPPROVEDINFO|-4|", -4}, Case{"REWARDAPPROVEDINFO|+7|gems", 7},
                        Case{"REWARDAPPROVEDINFO| -12 |gems", -12}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRewardApproved(c.text).amount, c.amount);
  }
}

TEST(AdEventText, ARewardTextWithoutAnAmountAndACurrencyIsRefused) {
  EXPECT_THROW(ParseRewardApproved("REWARDAPPROVEDINFO"), std::out_of_range);
  // One bar gives an amount but no currency field. Missing fields and unreadable amounts throw
  // different types.
  EXPECT_THROW(ParseRewardApproved("REWARDAPPROVEDINFO|25"), std::out_of_range);
}

TEST(AdEventText, ARewardAmountThatIsNoWholeNumberInRangeIsRefused) {
  // A partly readable amount must fail too: 1.5 may not pass as 1. The last number is a whole one
  // but too large for a 32-bit int.
  for (const char* text : {"REWARDAPPROVEDINFO||gems", "REWARDAPPROVEDINFO|ten|gems", "REWARDAPPROVEDINFO|1.5|gems",
                           "REWARDAPPROVEDINFO|--5|gems", "REWARDAPPROVEDINFO|99999999999|gems"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseRewardApproved(text), std::invalid_argument);
  }
}
