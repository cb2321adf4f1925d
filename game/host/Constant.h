#pragma once
// The host bridge: the one place through which the game talks to the channel's host
// application. Off the host (no host attached) and in test mode no host call is made and the
// operations answer with fixed or cached values; a requested video then counts as watched
// at once.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/host/RewardEvent.h"

class HostApplication;

class Constant : public engine::Component {
 public:
  // The app-wide bridge; reads as none once its object is destroyed.
  static engine::Ref<Constant> instance;
  // The registered bridge. Every scene has one, so with none (a scene set up wrongly) this
  // logs the error "<caller>: no host bridge (Constant) is registered" and gives nullptr.
  static Constant* Registered(std::string_view caller);
  // changeState(state) on the registered bridge; with none, the error line of Registered.
  static void ReportState(int state, std::string_view caller);

  bool isTest = true;
  int nStatus = 0;
  bool bAdProj = true;
  bool bReward = true;
  std::string sChannel = "xiaomi";
  int nAge = 8;
  // The pending rewarded-video callback; made at wake-up unless the scene supplies one.
  std::shared_ptr<RewardEvent> rewardEvent;
  // "zh" or "en"; written by the health notice and the language switch, never by the bridge.
  std::string Language;

  int getStatus();
  bool getAdProj();
  bool getReward();
  std::string getChannel();
  int getAge();
  void exit();
  void moreGame();
  void clickYS();
  // Leaves `callback` as the one pending video callback (replacing any earlier one) and
  // asks for a video; off the host or in test mode the callback runs before this returns.
  void openVideo(std::function<void()> callback);
  void changeState(int state);
  void showTip(const std::string& text);

  void Awake() override;
  const engine::OperationTable& Operations() const override;

 private:
  // True when a call goes to the host: test mode off and a host application attached.
  bool CallsHost() const;
  // The host's current activity, looked up afresh for every call; throws when the platform
  // says a host is attached but none answers.
  static std::shared_ptr<HostApplication> Activity();
};
