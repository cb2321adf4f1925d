#pragma once
// The main scene's menu: the loading screen while the catalogue is built, the home view with
// the selected slime, the catalogue, the more-fun panel, the workshop and picture scenes,
// the store and privacy links, sharing the game and leaving. The back key closes the open
// listed panel with the highest slot, or asks whether to leave.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "game/catalogue/CatalogueLoaded.h"

class mainMenuScript : public engine::Component {
 public:
  static constexpr int kPanelSlots = 6;
  static constexpr int kExitPanelSlot = 1;
  // Seconds after the scene starts before the catalogue panel is shown (which builds it).
  static constexpr float kListPanelDelay = 0.2f;

  // Settings keys of the web addresses the menu opens.
  static constexpr const char* kStoreLink = "links.store";
  static constexpr const char* kDeveloperLink = "links.developer";
  static constexpr const char* kPrivacyLink = "links.privacy";

  engine::Ref<engine::GameObject> SlimeListPanel;
  engine::Ref<engine::GameObject> MoreFunPanel;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::GameObject> exitPanel;
  engine::Ref<engine::Text> coinsText;
  // The home view's slime and its sound.
  engine::Ref<engine::GameObject> slimeObj;
  engine::Ref<engine::AudioSource> slimeAudio;
  // The picture the share-game action sends.
  std::shared_ptr<engine::Texture2D> imagesShare;
  // Panels the back key closes; slot 1 becomes exitPanel when the scene starts.
  std::vector<engine::Ref<engine::GameObject>> tempPanels = std::vector<engine::Ref<engine::GameObject>>(kPanelSlots);
  // The last back-key scan: whether a listed panel was open, and the slot of the last found.
  bool isActive = false;
  int _index = 0;

  // Raised by the catalogue when its list is built; cleared by the menu.
  static inline bool& dataLoaded = CatalogueLoaded::dataLoaded;
  // Set by the picture-slime button that carries a camera flag.
  static bool isCamera;

  void clickBack();
  void ClickOnHomeButton();
  void ClickOnAddSlimeButton();
  void ClickOnMoreFunButton();
  void OnPictureSlime();
  void OnPictureSlime(bool cameraStatus);
  void OnInformationButtonClick();
  void OnInformationCloseButtonClick();
  void OnShareGame();
  void OnMoreGamesLink();
  void OnRateUsLink();
  void VisitSiteBtnClick();
  void AcceptBtnClick();
  void RemindMeLater();
  void ExitYes();
  void ExitNo();

  void Start() override;
  void Update() override;
  const engine::OperationTable& Operations() const override;

 private:
  engine::Task ShowListPanel();
  void BackKey();
  void OnPictureSlimeNoFlag() { OnPictureSlime(); }
  void OnPictureSlimeWithFlag(bool cameraStatus) { OnPictureSlime(cameraStatus); }

  std::int32_t shownCoins_ = 0;
  bool coinsShown_ = false;
};
