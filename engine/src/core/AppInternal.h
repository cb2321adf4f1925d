#pragma once
// The platform's side of the app facts. Core stands below the platform module, so it holds
// slots only: whenever a set of platform services is installed (platform/PlatformSet.cpp),
// the platform fills them, and the app facts ask through them without naming a platform.

#include <functional>
#include <string>

namespace engine::internal {

// The device facts of an error report, read afresh for every report.
struct DeviceFacts {
  std::string model;
  std::string name;
  std::string type;  // Unknown, Handheld, Console or Desktop
  std::string uniqueIdentifier;
  std::string operatingSystem;
  std::string processorType;
  int processorCount = 0;
  int systemMemoryMiB = 0;
  // The language of the player's messages ("en", "zh"...; empty for none).
  std::string language;
};

struct AppSlots {
  // Hands a checked web address to the platform; false when it could not be handed over.
  std::function<bool(const std::string& address)> openUrl;
  // The player's data folder and the folder shared pictures go to, by the platform's rule.
  std::function<std::string()> dataFolder;
  std::function<std::string()> picturesFolder;
  std::function<DeviceFacts()> deviceFacts;
};

// Replaces every slot at once (an empty one answers as a platform that has nothing).
void FillAppSlots(AppSlots slots);

// Storage was written (the slime file, a picture, a preference commit): where the platform
// must sync its storage after a write, the frame's end does it once. Safe from any thread.
void NoteStorageWritten();
// True once after each run of writes; clears the mark.
bool TakeStorageWritten();

}  // namespace engine::internal
