#include "game/data/Coins.h"

#include <algorithm>
#include <limits>

#include "game/data/PrefKeys.h"

namespace {
std::function<void(int)>& PaymentListener() {
  static std::function<void(int)> listener;
  return listener;
}
}  // namespace

void SetPaymentListener(std::function<void(int amount)> listener) { PaymentListener() = std::move(listener); }

std::int32_t AddCoins(int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(prefs::Get(prefs::kCoins)) + amount;
  const auto total = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  prefs::Set(prefs::kCoins, total);
  if (amount > 0 && PaymentListener()) PaymentListener()(amount);
  return total;
}
