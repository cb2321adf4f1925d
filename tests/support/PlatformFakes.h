#pragma once
// Fakes for the platform seam: a set is the desktop's (or the null one) with one service
// swapped for a fake that records what the engine hands it.

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformSet.h"

// An opener that keeps every target and answers `answer`.
struct RecordingOpener final : engine::platform::OpenerService {
  explicit RecordingOpener(bool answerWith = true) : answer(answerWith) {}
  bool Open(const std::string& target) override {
    opened.push_back(target);
    return answer;
  }
  bool answer;
  std::vector<std::string> opened;
};

// The desktop's services, but for the opener; returns the opener.
inline std::shared_ptr<RecordingOpener> InstallDesktopWithRecordingOpener(bool answer = true) {
  auto opener = std::make_shared<RecordingOpener>(answer);
  engine::platform::PlatformSet set = engine::platform::DesktopSet();
  set.opener = opener;
  engine::platform::Install(std::move(set));
  return opener;
}
