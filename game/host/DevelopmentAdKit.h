#pragma once
// The ad-event kit on the desktop: delivers its event texts (REWARDAPPROVEDINFO|amount|currency,
// DISPLAYEDINTER, VIDEOBEGAN, HIDDENINTER, VIDEOSTOPPED, ...) to the operation
// onAdMarinaEventReceived of a named scene object, on the main thread, as the kit does on a
// phone. The development host, tests and scripted runs use it.

#include <string>
#include <string_view>

// The scene object that carries the ad event hook.
inline constexpr const char* kAdEventObject = "AdMarina";

class DevelopmentAdKit {
 public:
  // Queued for the start of the next frame (the kit's messages arrive between frames).
  // A missing object is logged as a warning when warnIfMissing.
  static void SendEvent(std::string objectName, std::string eventText, bool warnIfMissing = true);
  // Delivered at once; returns how many components received it.
  static int DeliverNow(std::string_view objectName, const std::string& eventText, bool warnIfMissing = true);

  // Lets scripted runs send events through their log marks: a step
  //   mark adevent <object> <event text>
  // delivers <event text> to <object>. Installed once; returns whether it is installed.
  static bool InstallScriptMarks();
};
