#include "game/play/ShareScreenshot.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeShare.h"
#include "game/data/Coins.h"
#include "game/diagnostics/StaticScript.h"
#include "game/interface/LocalizationManager.h"

void ShareScreenshot(engine::Component& owner, const std::string& subject, const std::string& text,
                     engine::GameObject* showAgain) {
  engine::Ref<engine::GameObject> hidden(showAgain);
  try {
    engine::ShareRequest request;
    request.subject = subject;
    request.text = text;
    request.showAfterCapture = hidden;
    // The chooser's title is the same in every language; the rest is in the player's, and a
    // text the table lacks keeps the chooser's own.
    request.chooserTitle = "Share via...";
    auto localize = [](std::string& label, const char* key) {
      if (std::string value = LocalizationManager::Text(key); !value.empty()) label = std::move(value);
    };
    localize(request.texts.openPicture, "share_open");
    localize(request.texts.sendByMail, "share_mail");
    localize(request.texts.cancel, "share_cancel");
    localize(request.texts.savedTo, "share_saved");
    localize(request.texts.inPicturesFolder, "share_in_folder");
    request.onFinished = [](bool chooserOpened) {
      // A chooser that could not open was logged as a warning by the share itself.
      if (!chooserOpened) return;
      const std::int32_t total = AddCoins(kShareReward);
      engine::Log::Message(fmt::format("Share: {} coins for sharing. Total Coins : {}", kShareReward, total));
    };
    engine::NativeShare::ShareScreenshot(owner, std::move(request));
  } catch (const std::exception& error) {
    if (engine::GameObject* object = hidden.Get()) object->SetActive(true);
    StaticScript::ReportCaught(error.what(), "ShareScreenshot");
  }
}
