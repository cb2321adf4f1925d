#include "game/host/BannerStatus.h"

#include "engine/Log.h"

void BannerStatus::OnEnable() { engine::Log::Message("Called *******************"); }

const engine::OperationTable& BannerStatus::Operations() const {
  static const engine::OperationTable table = [] {
    engine::OperationTable t;
    t.Add("ShowBannerAd", &BannerStatus::ShowBannerAd);
    t.Add("HideBannerAd", &BannerStatus::HideBannerAd);
    return t;
  }();
  return table;
}
