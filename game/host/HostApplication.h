#pragma once
// The host application of the distribution channel, as the bridge sees it: the instance
// methods of its current activity. On a phone these are reached through JNI with the
// descriptors below; on the desktop a development host answers instead.

#include <array>
#include <memory>
#include <string>
#include <string_view>

// One method of the host's activity: its name and its JNI descriptor.
struct HostMethod {
  std::string_view name;
  std::string_view descriptor;
};

inline constexpr std::array<HostMethod, 11> kHostMethods{{
    {"getStatus", "()I"},
    {"getAdProj", "()Z"},
    {"getReward", "()Z"},
    {"getChannel", "()Ljava/lang/String;"},
    {"getAge", "()I"},
    {"exit", "()V"},
    {"moreGame", "()V"},
    {"clickYS", "()V"},
    {"openVideo", "()V"},
    {"changeState", "(I)V"},
    {"showTip", "(Ljava/lang/String;)V"},
}};

// The JNI descriptor of a host method, empty when the host has no method of that name.
std::string_view HostMethodDescriptor(std::string_view name);

class HostApplication {
 public:
  virtual ~HostApplication() = default;

  virtual int getStatus() = 0;
  virtual bool getAdProj() = 0;
  virtual bool getReward() = 0;
  virtual std::string getChannel() = 0;
  virtual int getAge() = 0;
  virtual void exit() = 0;
  virtual void moreGame() = 0;
  virtual void clickYS() = 0;
  // Plays a rewarded video; the host later sends RewardSuccess to the receiver object if
  // the video was watched to the end, and nothing otherwise.
  virtual void openVideo() = 0;
  virtual void changeState(int state) = 0;
  virtual void showTip(const std::string& text) = 0;

  // Attaches a host (the phone's activity, the development host or a test double) and
  // reports it to the engine as attached; nullptr detaches.
  static void Attach(std::shared_ptr<HostApplication> host);
  // The host's current activity, looked up afresh by every call of the bridge; nullptr when
  // none is attached.
  static std::shared_ptr<HostApplication> currentActivity();
};
