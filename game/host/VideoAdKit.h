#pragma once
// The video-ad kit the game starts with its application key and one placement. On the
// desktop it is a development kit: an advert is ready once the kit was started with a
// non-empty key and the placement, and playing one shows the host overlay's stand-in.

#include <string>
#include <string_view>
#include <vector>

class VideoAdKit {
 public:
  static void Initialize(const std::string& key, std::vector<std::string> placements);
  static bool initialized();
  static bool IsAdReady(std::string_view placement);
  // Plays an advert of the placement; nothing when none is ready. Grants nothing.
  static void PlayAd(std::string_view placement);
  // How many adverts were started (development and tests).
  static int playedCount();
  static void Reset();
};
