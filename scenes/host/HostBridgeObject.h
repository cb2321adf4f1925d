#pragma once
// The app-wide objects of the host bridge and the ad hooks, for the first scene of a run
// (and for any scene started on its own from the command line).

#include "engine/core/Scene.h"

namespace scenes {

// Unless a bridge is registered already: a root "HostBridge" with the bridge (Constant),
// the host's message receiver (RewardNode) and the rewarded-video dispatcher (Data), and a
// root "AdMarina" with the ad event hook (Marina) and the video-ad kit's start
// (ReelioScript). All of them survive scene loads. The bridge's test mode is the setting
// "host.test_mode", on by default unless a host application is attached. Scripted runs can
// then send ad events with the step "mark adevent <object> <event text>".
void EnsureHostBridge(engine::Scene& scene);

}  // namespace scenes
