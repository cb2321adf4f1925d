/*
 * Decides at scene start whether a button is shown, from its kind and what the bridge reports, and
 * then serves its clicks. The handlers exit, clickYS and more only pass the click on to the
 * bridge, which is looked up again each time; without one the click goes no further. The language
 * switch needs no bridge and works on the stored setting.
 */
#include "game/host/ButtonMgr.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Ui.h"
#include "game/data/Coins.h"
#include "game/data/PrefKeys.h"
#include "game/host/Constant.h"
#include "game/host/Data.h"
#include "game/interface/LocalizationManager.h"

// The button starts hidden and only a matching case shows it, so a MOREGAME button on "vivo" stays
// hidden.
void ButtonMgr::Start() {
  // The buttons decide once, when their scene starts; without a bridge (a scene set up
  // wrongly) they stay hidden and say why.
  gameObject().SetActive(false);
  Constant* bridge = Constant::Registered("ButtonMgr.Start");
  if (!bridge) return;
  switch (name) {
    case BTN::REWARD:
      if (bridge->getReward()) gameObject().SetActive(true);
      break;
    case BTN::MOREGAME:
      if (bridge->getChannel() == "oppo") gameObject().SetActive(true);
      break;
    case BTN::YINSI: {
      std::string channel = bridge->getChannel();
      // Shown on every channel but these two, so a new channel name shows it without a change
      // here.
      if (channel != "none" && channel != "overseas") gameObject().SetActive(true);
      break;
    }
    case BTN::KEFU: {
      std::string channel = bridge->getChannel();
      if (channel == "oppo" || channel == "vivo" || channel == "hwedu") gameObject().SetActive(true);
      break;
    }
    case BTN::EXIT:
      gameObject().SetActive(true);
      break;
    case BTN::AGE:
      if (bridge->getChannel() == "vivo") ShowAgeBadge();
      break;
    case BTN::LANG:
      if (bridge->getChannel() == "hw") gameObject().SetActive(true);
      break;
    default:
      break;
  }
}

// Start calls this once it has found a bridge. One of the badge's two children is left visible:
// the text, or the picture, whose sprite name is the prefix followed by the age. Either child may
// be absent.
void ButtonMgr::ShowAgeBadge() {
  gameObject().SetActive(true);
  engine::GameObject* img = gameObject().Find("img");
  engine::GameObject* text = gameObject().Find("Text");
  int age = Constant::instance->getAge();
  // An age of 18 keeps the text and hides the picture; 17 hides the text and keeps the picture.
  if (age > 17) {
    if (img) img->SetActive(false);
    return;
  }
  if (text) text->SetActive(false);
  if (!img) return;
  // A rating without a picture leaves the badge without its override sprite.
  if (auto* image = img->GetComponent<engine::Image>())
    image->overrideSprite = engine::Resources::LoadSprite(fmt::format("{}{}", kAgeSpritePrefix, age));
}

void ButtonMgr::exit() {
  if (Constant* bridge = Constant::Registered("ButtonMgr.exit")) bridge->exit();
}

void ButtonMgr::clickYS() {
  if (Constant* bridge = Constant::Registered("ButtonMgr.clickYS")) bridge->clickYS();
}

void ButtonMgr::more() {
  if (Constant* bridge = Constant::Registered("ButtonMgr.more")) bridge->moreGame();
}

void ButtonMgr::changeLang() {
  std::string stored = prefs::Get(prefs::kLang);
  // Anything but Chinese switches to Chinese, so a stored value that is neither language does too.
  std::string next = stored == LocalizationManager::chinese ? LocalizationManager::english : LocalizationManager::chinese;
  prefs::Set(prefs::kLang, next);
  LocalizationManager::GetInstance()->setLang(next);
}

void ButtonMgr::clickReward() {
  Constant* bridge = Constant::Registered("ButtonMgr.clickReward");
  if (!bridge) return;
  // On "hwedu" the click itself pays 300 coins, and the return keeps the other reward path from
  // running as well.
  if (bridge->getChannel() == "hwedu") {
    std::int32_t total = AddCoins(300);
    engine::Log::Message(fmt::format("Total Coins : {}", total));
    return;
  }
  Data::RewardedAdWatched();
}

const engine::OperationTable& ButtonMgr::Operations() const {
  static const engine::OperationTable table{
      {"exit", &ButtonMgr::exit},
      {"clickYS", &ButtonMgr::clickYS},
      {"more", &ButtonMgr::more},
      {"changeLang", &ButtonMgr::changeLang},
      {"clickReward", &ButtonMgr::clickReward},
  };
  return table;
}
