#pragma once
// The banner's place in a scene: no banner kit is wired, so showing and hiding do nothing.

#include "engine/core/Component.h"

class BannerStatus : public engine::Component {
 public:
  void ShowBannerAd() {}
  void HideBannerAd() {}

  void OnEnable() override;
  const engine::OperationTable& Operations() const override;
};
