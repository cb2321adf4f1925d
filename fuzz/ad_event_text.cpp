// Any bytes as an event text of the ad-event kit, and as a --host text: each reader gives a
// value or its own stated error; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/host/AdEventText.h"
#include "game/host/HostFacts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  AdEventKind kind = ClassifyAdEvent(text);
  if (kind == AdEventKind::Reward && text.find(kRewardApprovedEvent) == std::string_view::npos) std::abort();
  try {
    (void)ParseRewardApproved(text);
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
  std::string error;
  auto facts = ParseHostFacts(text, &error);
  if (!facts && error.empty()) std::abort();
  if (facts && (facts->age < 0 || facts->age > 99 || facts->channel.empty())) std::abort();
  return 0;
}
