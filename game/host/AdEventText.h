#pragma once
// Reading the event texts of the ad-event kit: a reward text is REWARDAPPROVEDINFO, '|',
// the amount, '|', the currency (REWARDAPPROVEDINFO may stand anywhere in a longer text);
// the other events are whole-text names.

#include <string>
#include <string_view>

inline constexpr std::string_view kRewardApprovedEvent = "REWARDAPPROVEDINFO";

struct RewardApproved {
  int amount = 0;
  std::string currency;
};

enum class AdEventKind { Reward, Began, Stopped, Other };

// Reward when the text contains REWARDAPPROVEDINFO anywhere; Began for exactly
// DISPLAYEDINTER or VIDEOBEGAN; Stopped for exactly HIDDENINTER or VIDEOSTOPPED.
AdEventKind ClassifyAdEvent(std::string_view text);

// Splits at every '|' and reads part 1 as a decimal number and part 2 as the currency.
// Throws std::invalid_argument when part 1 is not a 32-bit decimal number and
// std::out_of_range when there are fewer than three parts.
RewardApproved ParseRewardApproved(std::string_view text);
