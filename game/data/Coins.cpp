#include "game/data/Coins.h"

#include <algorithm>
#include <limits>

#include "game/data/PrefKeys.h"

std::int32_t AddCoins(int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(prefs::Get(prefs::kCoins)) + amount;
  const auto total = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  prefs::Set(prefs::kCoins, total);
  return total;
}
