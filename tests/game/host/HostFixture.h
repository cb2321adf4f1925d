#pragma once
// A fresh engine with an empty preference store, no host attached and a registered bridge,
// plus a host double that records what the bridge asks of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/audio/Audio.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/assets/Resources.h"
#include "engine/store/Settings.h"
#include "engine/ui/Ui.h"
#include "engine/EngineFixture.h"
#include "game/host/Constant.h"
#include "game/host/HostApplication.h"
#include "game/host/RewardNode.h"
#include "game/host/VideoAdKit.h"
#include "game/host/Data.h"
#include "game/interface/LocalizationManager.h"

class RecordingHost : public HostApplication {
 public:
  std::string channel = "vivo";
  int age = 12;
  bool reward = true;
  bool adProj = false;
  int status = 7;
  bool failCalls = false;
  std::vector<std::string> calls;
  std::vector<int> states;

  int getStatus() override { return Call("getStatus"), status; }
  bool getAdProj() override { return Call("getAdProj"), adProj; }
  bool getReward() override { return Call("getReward"), reward; }
  std::string getChannel() override { return Call("getChannel"), channel; }
  int getAge() override { return Call("getAge"), age; }
  void exit() override { Call("exit"); }
  void moreGame() override { Call("moreGame"); }
  void clickYS() override { Call("clickYS"); }
  void openVideo() override { Call("openVideo"); }
  void changeState(int state) override { Call("changeState"), states.push_back(state); }
  void showTip(const std::string& text) override { Call("showTip:" + text); }

 private:
  void Call(const std::string& name) {
    calls.push_back(name);
    if (failCalls) throw std::runtime_error("the host activity has no method " + name);
  }
};

class HostTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Fresh();
  }
  // Back to the start of a test: used between the rows of a table test, too.
  void Fresh() {
    engine::Runtime::Get().ResetForTests();
    engine::Runtime::Get().SetFixedStep(0.02f);
    log.clear();
    engine::Application::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::Settings::Clear();
    engine::AudioListener::Reset();
    HostApplication::Attach(nullptr);
    VideoAdKit::Reset();
    LocalizationManager::ResetForTests();
    Data::isTimeOut = false;
    bridgeObject = scene().CreateObject(kRewardReceiverObject);
    bridge = bridgeObject->AddComponent<Constant>();
    receiver = bridgeObject->AddComponent<RewardNode>();
  }
  void TearDown() override {
    HostApplication::Attach(nullptr);
    engine::Resources::UnregisterText("lang");
    LocalizationManager::ResetForTests();
    engine::PlayerPrefs::DeleteAll();
    EngineTest::TearDown();
  }

  // Switches test mode off and attaches a recording host (nullptr: no host, off-host answers).
  RecordingHost* UseHost(bool attach = true) {
    bridge->isTest = false;
    if (!attach) return nullptr;
    auto host = std::make_shared<RecordingHost>();
    HostApplication::Attach(host);
    return host.get();
  }
  // The host's message, as the platform delivers it: by operation name to the receiver.
  void SendRewardSuccess() { bridgeObject->SendMessage("RewardSuccess"); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& e : log)
      if (e.level == engine::LogLevel::Message) out.push_back(e.text);
    return out;
  }
  bool Logged(const std::string& text) const {
    auto m = Messages();
    return std::find(m.begin(), m.end(), text) != m.end();
  }
  int Coins() const { return engine::PlayerPrefs::GetInt("coins", 0); }

  engine::GameObject* bridgeObject = nullptr;
  Constant* bridge = nullptr;
  RewardNode* receiver = nullptr;
};
