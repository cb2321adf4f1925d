/*
 * Logs a fixed line whenever the component is enabled and offers two operations, to show and to
 * hide the banner, whose bodies are empty.
 */
#include "game/host/BannerStatus.h"

#include "engine/core/Log.h"

void BannerStatus::OnEnable() { engine::Log::Message("Called *******************"); }

const engine::OperationTable& BannerStatus::Operations() const {
  static const engine::OperationTable table{
      {"ShowBannerAd", &BannerStatus::ShowBannerAd},
      {"HideBannerAd", &BannerStatus::HideBannerAd},
  };
  return table;
}
