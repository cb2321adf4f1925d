/*
 * Passes a button press on to Data, which handles the video request; the operation table ties the
 * method to its name.
 */
#include "game/host/WatchVideoCaller.h"

#include "engine/core/Log.h"
#include "game/host/Data.h"

void WatchVideoCaller::RewardedVideoAdCaller() {
  engine::Log::Message("激励3");
  Data::RewardedAdWatched();
}

const engine::OperationTable& WatchVideoCaller::Operations() const {
  static const engine::OperationTable table{
      {"RewardedVideoAdCaller", &WatchVideoCaller::RewardedVideoAdCaller},
  };
  return table;
}
