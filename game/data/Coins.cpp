#include "game/data/Coins.h"

#include "game/data/PrefKeys.h"

namespace {
std::function<void(int)>& PaymentListener() {
  static std::function<void(int)> listener;
  return listener;
}
}  // namespace

void SetPaymentListener(std::function<void(int amount)> listener) { PaymentListener() = std::move(listener); }

std::int32_t AddCoins(int amount) {
  // The store's own addition: read, add and write in one, which also adds up when the store
  // was locked at start and the stored total is not known yet.
  const std::int32_t total = engine::PlayerPrefs::AddInt(prefs::kCoins.name, amount);
  if (amount > 0 && PaymentListener()) PaymentListener()(amount);
  return total;
}
