#pragma once
// The host application on the desktop: answers the bridge with configured channel facts,
// plays an on-screen stand-in for rewarded videos and then sends RewardSuccess to the
// receiver object, and shows its more-games page, privacy notice, tips and exit on screen.

#include <string>
#include <vector>

#include "game/host/HostApplication.h"
#include "game/host/HostSpec.h"

class DevelopmentHost : public HostApplication {
 public:
  explicit DevelopmentHost(HostSpec spec) : spec_(std::move(spec)) {}

  // Makes a development host with these facts the attached host.
  static void AttachNew(const HostSpec& spec);

  const HostSpec& spec() const { return spec_; }
  // Every state code the game reported, in order.
  const std::vector<int>& states() const { return states_; }

  int getStatus() override { return spec_.status; }
  bool getAdProj() override { return spec_.adProj; }
  bool getReward() override { return spec_.reward; }
  std::string getChannel() override { return spec_.channel; }
  int getAge() override { return spec_.age; }
  void exit() override;
  void moreGame() override;
  void clickYS() override;
  void openVideo() override;
  void changeState(int state) override;
  void showTip(const std::string& text) override;

  // What the host does when a video was watched to the end: RewardSuccess to the receiver
  // object by name, delivered on the main thread at the start of the next frame.
  static void SendRewardSuccess();

 private:
  HostSpec spec_;
  std::vector<int> states_;
};
