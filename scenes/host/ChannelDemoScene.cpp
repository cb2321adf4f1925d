/*
 * Builds a grid of buttons from a role table, then an age badge and a hidden health notice. Every
 * button and the badge carry a ButtonMgr that is told its role, and a click is bound by method
 * name to the button's own object. Captions are not written here: a LocalizationText on each label
 * holds a string-table key.
 */
#include "scenes/host/ChannelDemoScene.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "game/host/ButtonMgr.h"
#include "game/host/Constant.h"
#include "game/host/Health.h"
#include "game/host/HostApplication.h"
#include "game/interface/LocalizationText.h"
#include "scenes/SceneKit.h"
#include "scenes/host/HealthScene.h"
#include "scenes/host/HostBridgeObject.h"

namespace scenes {

namespace {

// The loop reads the first character of operation, so an entry without a click needs an empty
// string, not a null pointer.
struct RoleButton {
  BTN role;
  const char* object;
  const char* textKey;
  const char* operation;  // empty: the scene binds no click (customer service)
};

// Table order is screen order, left to right and two to a row.
constexpr RoleButton kRoleButtons[] = {
    {BTN::REWARD, "RewardButton", "btn_reward", "clickReward"},
    {BTN::MOREGAME, "MoreGameButton", "btn_moregame", "more"},
    {BTN::YINSI, "PrivacyButton", "btn_privacy", "clickYS"},
    {BTN::KEFU, "ServiceButton", "btn_service", ""},
    {BTN::EXIT, "ExitButton", "btn_exit", "exit"},
    {BTN::LANG, "LanguageButton", "btn_language", "changeLang"},
};

void Localize(engine::GameObject& labelOwner, const char* key) {
  labelOwner.AddComponent<LocalizationText>()->key = key;
}

// What this run's bridge answers, for the developer looking at the scene.
std::string DescribeHost() {
  if (!engine::Application::hostAttached()) return "No host attached: the bridge answers in test mode";
  return "A development host is attached: the buttons follow its channel";
}

}  // namespace

void BuildChannelDemoScene(engine::Scene& scene) {
  EnsureHostBridge(scene);
  AddCamera(scene, {0.0f, 1.0f, -10.0f});
  engine::GameObject* canvas = AddCanvas(scene, "Canvas");
  AddText(*canvas, "Title", "Channel buttons", {0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 120.0f}, 80.0f)->bold = true;
  AddText(*canvas, "HostFacts", DescribeHost(), {0.5f, 1.0f}, {0.0f, -200.0f}, {1000.0f, 70.0f}, 36.0f);

  engine::GameObject* notice = AddHealthNotice(*canvas, {0.5f, 1.0f}, {0.0f, -580.0f});
  // This function never shows the notice itself; it only hands the hidden panel to Health.
  notice->SetActive(false);
  auto* health = scene.CreateObject("Health")->AddComponent<Health>();
  health->health = notice;
  health->leaveAfterNotice = false;

  // Two columns of buttons below the notice, in role order; the badge closes the grid.
  const glm::vec2 size{470.0f, 150.0f};
  int index = 0;
  for (const RoleButton& entry : kRoleButtons) {
    float x = (index % 2 == 0) ? -250.0f : 250.0f;
    // Integer division gives the row: index 3 is in row 1, so it lands at x 250 and y -1200.
    float y = -1010.0f - 190.0f * static_cast<float>(index / 2);
    engine::Button* button = AddButton(*canvas, entry.object, " ", {0.5f, 1.0f}, {x, y}, size);
    // The light button picture under a pink tint keeps the white captions readable.
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) image->color = {0.93f, 0.45f, 0.66f, 1.0f};
    auto* manager = button->gameObject().AddComponent<ButtonMgr>();
    manager->name = entry.role;
    // For an empty string the first character is the terminating zero, so that button stays
    // unbound.
    if (*entry.operation) button->Bind(&button->gameObject(), entry.operation);
    if (engine::GameObject* label = button->gameObject().Find("Label")) {
      Localize(*label, entry.textKey);
      if (auto* text = label->GetComponent<engine::Text>()) text->fontSize = 40.0f;
    }
    ++index;
  }

  // The age badge: a picture of the rating under 18, the text "18+" from 18 on.
  float badgeY = -1010.0f - 190.0f * static_cast<float>((index + 1) / 2);
  // Alpha 0 keeps this image itself unseen; it is the holder for the picture and the text added as
  // its children.
  engine::Image* badge = AddImage(*canvas, "AgeBadge", {0.5f, 1.0f}, {0.0f, badgeY - 30.0f}, {220.0f, 220.0f},
                                  {1.0f, 1.0f, 1.0f, 0.0f});
  badge->raycastTarget = false;
  badge->gameObject().AddComponent<ButtonMgr>()->name = BTN::AGE;
  AddImage(badge->gameObject(), "img", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f})->raycastTarget = false;
  engine::Text* adult = AddText(badge->gameObject(), "Text", "", {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 120.0f}, 72.0f,
                                {0.80f, 0.10f, 0.20f, 1.0f});
  adult->bold = true;
  Localize(adult->gameObject(), "age_adult");
}

}  // namespace scenes
