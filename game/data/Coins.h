#pragma once
// The one way to change the coin total: read "coins" (0 when missing), add, write back at
// once, so two changes in the same frame both count.

#include <cstdint>
#include <functional>

// Adds `amount` (negative to spend) and returns the new total. The total stops at the
// 32-bit limits instead of wrapping round.
std::int32_t AddCoins(int amount);

// Called after every payment (a positive change) with its amount, for the coin sound. One
// listener at a time; an empty function removes it.
void SetPaymentListener(std::function<void(int amount)> listener);
