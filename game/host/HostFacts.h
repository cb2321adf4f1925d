#pragma once
// The facts a development host answers with, from the settings file ("host.*" keys) or
// from a command-line text such as "channel=vivo,age=17,reward=true,adproj=true,status=0".

#include <optional>
#include <string>
#include <string_view>

struct HostFacts {
  std::string channel = "xiaomi";
  int age = 8;
  bool reward = true;
  bool adProj = true;
  int status = 0;
  // Seconds the stand-in for a rewarded video plays before it counts as watched.
  float videoSeconds = 3.0f;
};

// Parses "key=value" pairs separated by commas; keys: channel, age, reward, adproj, status,
// video (seconds of the stand-in video). Keys not given keep the defaults of HostFacts. On bad input returns none
// and sets *error to a message that names the pair and what is wrong with it.
std::optional<HostFacts> ParseHostFacts(std::string_view text, std::string* error);

// The development host of the settings file: none unless "host.enabled" is true. Values
// that are out of range are logged and replaced by the defaults.
std::optional<HostFacts> HostFactsFromSettings();
