#pragma once
// Opens the web addresses of the installation's settings: the game's store page, the
// publisher's page and the privacy policy. A button binds one beside its own operation, so
// "Rate us" and "More games" lead somewhere.

#include "engine/core/Component.h"

class StoreLinks : public engine::Component {
 public:
  void OpenStorePage();
  void OpenDeveloperPage();
  void OpenPrivacyPage();

  const engine::OperationTable& Operations() const override;
};
