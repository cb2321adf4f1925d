#pragma once
// What a run sets up before its first scene: generated art, the preference store, the
// development host, the app-wide host bridge objects and the health notice at run start.

#include <string>

namespace scenes {

struct StartOptions {
  // "--host" text; empty: the settings file decides whether a development host is attached.
  std::string hostFacts;
  // Started in a chosen scene (--scene): skip the health notice that begins a normal run.
  bool developmentStart = false;
  // The desktop's language ("en", "zh"...; empty: none, as for C or POSIX). With no host
  // configured, a language other than Chinese runs the game as a host of the channel
  // "overseas" would: in English, without the health notice.
  std::string systemLanguage{};
};

// False (with the reason in *error) when the host text is bad.
bool StartGameServices(const StartOptions& options, std::string* error);

}  // namespace scenes
