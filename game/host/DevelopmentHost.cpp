/*
 * Plays the channel's host on the desktop: facts are answered from the configuration, and the
 * host's screens are drawn by DevelopmentHostOverlay. A video request sends ad events around the
 * overlay's playback, and a video watched to the end also posts RewardSuccess to the receiver
 * object.
 */
#include "game/host/DevelopmentHost.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"
#include "game/host/DevelopmentAdKit.h"
#include "game/host/DevelopmentHostOverlay.h"
#include "game/host/RewardNode.h"
#include "game/interface/LocalizationManager.h"

void DevelopmentHost::AttachNew(const HostFacts& facts) {
  engine::Log::Message(fmt::format("development host: channel {}, age {}, reward {}, adproj {}, status {}",
                                   facts.channel, facts.age, facts.reward, facts.adProj, facts.status));
  HostApplication::Attach(std::make_shared<DevelopmentHost>(facts));
}

void DevelopmentHost::SendRewardSuccess() {
  engine::Runtime::Get().PostToMainThread([] {
    // The receiver is looked up when the message runs, not when it is posted, so an object
    // destroyed in between is reported instead of being used.
    engine::GameObject* receiver = engine::GameObject::Find(kRewardReceiverObject, false);
    if (!receiver) {
      engine::Log::Warning(fmt::format("development host: no object \"{}\" receives RewardSuccess",
                                       kRewardReceiverObject));
      return;
    }
    receiver->SendMessage("RewardSuccess");
  });
}

void DevelopmentHost::exit() { DevelopmentHostOverlay::QuitAfter(LocalizationManager::Text("dev_exit"), 1.5f); }

void DevelopmentHost::moreGame() {
  DevelopmentHostOverlay::ShowPanel(LocalizationManager::Text("btn_moregame"), LocalizationManager::Text("dev_more_games_body"));
}

void DevelopmentHost::clickYS() {
  DevelopmentHostOverlay::ShowPanel(LocalizationManager::Text("btn_privacy"), LocalizationManager::Text("dev_privacy_body"));
}

void DevelopmentHost::openVideo() {
  // The ad kit's own events frame the video, as on a phone: the game mutes while it plays.
  DevelopmentAdKit::SendEvent(kAdEventObject, "VIDEOBEGAN", false);
  // The callback captures nothing of this host, so it can still run if another host has been
  // attached while the video plays. A skipped video passes false: the stop event goes out, but no
  // reward.
  DevelopmentHostOverlay::PlayVideo(LocalizationManager::Text("dev_video_title"), facts_.videoSeconds, [](bool watched) {
    DevelopmentAdKit::SendEvent(kAdEventObject, "VIDEOSTOPPED", false);
    if (watched) SendRewardSuccess();
  });
}

void DevelopmentHost::changeState(int state) {
  // Keeps repeated codes too, so states() shows the whole sequence of reports.
  states_.push_back(state);
  engine::Log::Message(fmt::format("development host: state {}", state));
}

void DevelopmentHost::showTip(const std::string& text) { engine::Toast::Show(text); }
