#pragma once
// The host application on the desktop: answers the bridge with configured channel facts,
// plays an on-screen stand-in for rewarded videos and then sends RewardSuccess to the
// receiver object, and shows its more-games page, privacy notice, tips and exit on screen.

#include <string>
#include <vector>

#include "game/host/HostApplication.h"
#include "game/host/HostFacts.h"

class DevelopmentHost : public HostApplication {
 public:
  explicit DevelopmentHost(HostFacts facts) : facts_(std::move(facts)) {}

  // Makes a development host with these facts the attached host.
  static void AttachNew(const HostFacts& facts);

  const HostFacts& facts() const { return facts_; }
  // Every state code the game reported, in order.
  const std::vector<int>& states() const { return states_; }

  int getStatus() override { return facts_.status; }
  bool getAdProj() override { return facts_.adProj; }
  bool getReward() override { return facts_.reward; }
  std::string getChannel() override { return facts_.channel; }
  int getAge() override { return facts_.age; }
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
  HostFacts facts_;
  std::vector<int> states_;
};
