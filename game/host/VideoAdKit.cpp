/*
 * Simulates the video-ad kit on one process-wide state. Initialize fills the state, IsAdReady
 * judges it, and PlayAd repeats that check before it counts the advert and hands over to the
 * overlay.
 */
#include "game/host/VideoAdKit.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/host/DevelopmentHostOverlay.h"

namespace {
struct KitState {
  bool initialized = false;
  bool hasKey = false;
  std::vector<std::string> placements;
  int played = 0;
};
// The static is built on first use, so it is ready however early a caller arrives.
KitState& State() {
  static KitState state;
  return state;
}
}  // namespace

void VideoAdKit::Initialize(const std::string& key, std::vector<std::string> placements) {
  KitState& state = State();
  state.initialized = true;
  // The key identifies the developer's account: it is kept out of every log line.
  state.hasKey = !key.empty();
  // A second start replaces the earlier placements but leaves the played count alone.
  state.placements = std::move(placements);
  engine::Log::Message(fmt::format("video-ad kit started with {} placement(s){}", state.placements.size(),
                                   state.hasKey ? "" : ", but without an application key: no adverts"));
}

bool VideoAdKit::initialized() { return State().initialized; }

bool VideoAdKit::IsAdReady(std::string_view placement) {
  const KitState& state = State();
  // ReelioScript passes its placement on unchecked, so the list may hold an empty name; the empty
  // test keeps that from counting as ready.
  return state.initialized && state.hasKey && !placement.empty() &&
         std::find(state.placements.begin(), state.placements.end(), placement) != state.placements.end();
}

void VideoAdKit::PlayAd(std::string_view placement) {
  if (!IsAdReady(placement)) return;
  ++State().played;
  DevelopmentHostOverlay::PlayVideo("Advert", 3.0f, nullptr);
}

int VideoAdKit::playedCount() { return State().played; }

void VideoAdKit::Reset() { State() = KitState{}; }
