/*
 * Builds the title: the sky and the slime, the sound toggle in the world, and a canvas with the
 * name, the buttons and two hidden dialogs. Two plain objects tie it together: "StaticScript"
 * plays the click sound, and "Title Menu" receives most of the menu's operations. Buttons are
 * bound to these objects by operation name while they are being built, and are gathered in one
 * list on the way. MainMenuButton comes last, when the dialogs, the sound button and the full list
 * exist to be handed to it.
 */
#include "scenes/Palette.h"
#include "scenes/title/TitleScene.h"

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Ui.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/ButtonMgr.h"
#include "game/shell/ClickedDetactorAds.h"
#include "game/shell/LanguageChange.h"
#include "game/shell/MainMenuBtn.h"
#include "game/shell/MainMenuButton.h"
#include "game/shell/PopUpEntrance.h"
#include "game/shell/RowOfVisible.h"
#include "game/shell/ScaleHelperSplash.h"
#include "game/interface/ScreenFit.h"
#include "game/shell/StoreLinks.h"
#include "scenes/SceneKit.h"
#include "scenes/shell/Backdrop.h"
#include "scenes/shell/MenuLook.h"

namespace scenes {

using namespace palette;
namespace {

using engine::GameObject;
using glm::vec2;

// A dialog: a shade over the whole title with a card, a title, a question and two buttons.
struct DialogButton {
  const char* name;
  const char* key;
  glm::vec4 color;
  // Must hold at least one entry, because AddDialog takes the first without a check.
  std::vector<const char*> operations;  // on the title menu, after the click sound
};

// Returns the shade, which is the root of the whole dialog: switching it on or off shows or hides
// the card and its buttons as well.
GameObject* AddDialog(GameObject& canvas, const char* name, const char* titleKey, const char* questionKey,
                      const DialogButton& first, const DialogButton& second, GameObject* reporter,
                      GameObject* menu) {
  GameObject* shade = AddElement(canvas, name, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  shade->GetComponent<engine::RectTransform>()->Stretch();
  shade->AddComponent<engine::Image>()->color = kShade;
  GameObject* card = AddMenuCard(*shade, "Card", {0.0f, 40.0f}, {860.0f, 760.0f});
  card->AddComponent<PopUpEntrance>();
  AddMenuTitle(*card, titleKey, -110.0f);
  AddMenuText(*card, questionKey, {0.0f, 90.0f}, {780.0f, 220.0f}, 46.0f);
  // Button centres at -110 and -285 leave a gap of 35 between them. The lower one ends at -355,
  // just inside the card's bottom edge at -380.
  float y = -110.0f;
  for (const DialogButton* b : {&first, &second}) {
    GameObject* button = AddMenuButton(*card, b->name, b->key, nullptr, {0.0f, y}, {600.0f, 140.0f}, b->color);
    // Only the first operation goes through BindClick, so the click sound is bound once. "Rate
    // Now" thus gets the sound, GoingToStore, OpenStorePage and HideAllPanel, in that order.
    BindClick(*button, reporter, menu, b->operations.front());
    for (std::size_t i = 1; i < b->operations.size(); ++i)
      button->GetComponent<engine::Button>()->Bind(menu, b->operations[i]);
    y -= 175.0f;
  }
  shade->SetActive(false);
  return shade;
}

// A channel button: a small pill whose role decides whether it shows (by the channel).
GameObject* AddChannelButton(GameObject& row, const char* name, BTN role, const char* key, const char* operation,
                             float width, glm::vec4 color) {
  // Made at the row's origin, since placing the buttons side by side is the job of the
  // RowOfVisible on the parent.
  GameObject* button = AddMenuButton(row, name, key, nullptr, {0.0f, 0.0f}, {width, 110.0f}, color);
  // A height of 110 would give a font of 41.8; the pills use a fixed 40.
  if (GameObject* label = button->Find("Label")) label->GetComponent<engine::Text>()->fontSize = 40.0f;
  // `name` holds the button's role here, not a text.
  button->AddComponent<ButtonMgr>()->name = role;
  // Bound to the button itself, which carries the ButtonMgr, and without the click sound. An empty
  // operation, as for the service button, binds nothing.
  if (*operation) button->GetComponent<engine::Button>()->Bind(button, operation);
  return button;
}

}  // namespace

void BuildTitleScene(engine::Scene& scene) {
  engine::Camera* camera = AddBackdrop(scene);
  AddBouncingSlime(scene, "slime/Lava", {0.0f, 1.3f}, 6.0f, 0.0f);

  // Created before the buttons because each BindClick below needs it as the reporter.
  GameObject* reporter = scene.CreateObject("StaticScript");
  {
    auto* click = reporter->AddComponent<engine::AudioSource>();
    click->clip = engine::Resources::LoadClip("click");
    reporter->AddComponent<StaticScript>()->adSrc = click;
  }

  // The object has to exist now as the target of the bindings, though its MainMenuButton is only
  // added at the end.
  GameObject* menuObject = scene.CreateObject("Title Menu");
  menuObject->AddComponent<StoreLinks>();
  std::vector<engine::Ref<GameObject>> buttons;

  // The sound toggle: a sprite on its round plate, top right, tapped through its detector.
  GameObject* soundHolder = scene.CreateObject("Sound Toggle");
  // The place the anchor below works out on the reference screen: 1.15 units in from the right
  // edge at 5.4 and from the top edge at 9.6.
  soundHolder->transform().localPosition = {4.25f, 8.45f, 0.0f};
  AddWorldSprite(*soundHolder, "Plate", "ui/circle", {0.0f, 0.0f, 0.01f}, 1.6f, kViolet, 5);
  GameObject* soundButton = AddWorldSprite(*soundHolder, "Sound Button", "ui/icon_sound_on", {0.0f, 0.0f, 0.0f}, 1.0f,
                                           kWhite, 6);
  // Reports to the title menu, so the same tap serves to turn the sound off and on again. The
  // detector is on the icon sprite, not on the plate behind it.
  auto* soundDetector = soundButton->AddComponent<ClickedDetactorAds>();
  soundDetector->TragetObject = menuObject;
  soundDetector->SendMessageToTraget = "Disable_Sound";
  buttons.emplace_back(soundButton);

  GameObject* canvas = AddCanvas(scene, "Canvas");
  // The toggle keeps its place in the top-right corner on every screen shape (one world unit
  // is 100 canvas units on the reference screen).
  auto* corner = soundHolder->AddComponent<ViewAnchor>();
  corner->camera = camera;
  corner->canvas = canvas->GetComponent<engine::Canvas>();
  corner->anchor = {1.0f, 1.0f};
  corner->offset = {-115.0f, -115.0f};
  // The camera stands at z = -10, so a depth of 10 keeps the toggle on the plane z = 0 where it
  // was made.
  corner->depth = 10.0f;
  corner->height = 100.0f;
  // Called once every field is set, because the placing depends on them all.
  corner->Apply();

  // The name, gently breathing.
  engine::Text* name = AddText(*canvas, "Game Name", "", {0.5f, 1.0f}, {0.0f, -420.0f}, {1000.0f, 240.0f}, 170.0f,
                               kInk);
  name->bold = true;
  LocalizeText(name->gameObject(), "game_name");
  auto* breathe = name->gameObject().AddComponent<ScaleHelperSplash>();
  // Grows by 5% and comes back. The scale is the only thing animated, so the name keeps its
  // anchored place.
  breathe->EndPoint = {1.05f, 1.05f, 0.0f};
  breathe->time = 1.4f;
  breathe->EaseType = engine::EaseType::EaseInOutSine;
  breathe->loopType = engine::LoopType::PingPong;

  // The language button, top left: its caption names the language in use.
  GameObject* language = AddMenuButton(*canvas, "Language Button", nullptr, nullptr, {0.0f, 0.0f},
                                       {250.0f, 110.0f}, kSky);
  // AddMenuButton anchors to the parent's centre, so the button is anchored again to the top-left
  // corner. Its edges end up 40 from the left and 50 from the top.
  language->GetComponent<engine::RectTransform>()->Place({0.0f, 1.0f}, {165.0f, -105.0f}, {250.0f, 110.0f});
  // Found by the name AddMenuButton gives its text. The button was made without a key, so no
  // LocalizationText shares this label with LanguageChange.
  GameObject* languageLabel = language->Find("Label");
  languageLabel->GetComponent<engine::Text>()->fontSize = 44.0f;
  auto* changer = language->AddComponent<LanguageChange>();
  changer->Language = languageLabel->GetComponent<engine::Text>();
  BindClick(*language, reporter, language, "ChangeLanguage");
  buttons.emplace_back(language);

  // The age badge under it (shown by channel).
  GameObject* age = AddElement(*canvas, "Age Badge", {0.0f, 1.0f}, {110.0f, -255.0f}, {150.0f, 150.0f});
  age->AddComponent<ButtonMgr>()->name = BTN::AGE;
  // Decoration only, so it must not catch taps.
  AddImage(*age, "img", {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f}, kWhite)->raycastTarget = false;
  engine::Text* adult = AddText(*age, "Text", "", {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f}, 52.0f, kInk);
  adult->bold = true;
  LocalizeText(adult->gameObject(), "age_adult");

  // Play, then rate and exit.
  GameObject* play = AddMenuButton(*canvas, "Play Button", "title_play", "ui/icon_resume", {0.0f, 0.0f},
                                   {640.0f, 180.0f}, kGreen);
  // Has to come before RiseIn, which takes the position it finds as the final one: the button
  // starts at 540 and rises to 700.
  play->GetComponent<engine::RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 700.0f}, {640.0f, 180.0f});
  play->AddComponent<MainMenuBtn>();
  // Play is handled by the MainMenuBtn on the button itself, not by the title menu.
  BindClick(*play, reporter, play, "StartBtn");
  RiseIn(*play, 0.3f, 160.0f);
  buttons.emplace_back(play);

  GameObject* row = AddElement(*canvas, "Rate And Exit", {0.5f, 0.0f}, {0.0f, 500.0f}, {1000.0f, 140.0f});
  // Two buttons of 300 with 40 between them span 640, the width of the Play button above.
  row->AddComponent<RowOfVisible>()->spacing = 40.0f;
  GameObject* rate = AddMenuButton(*row, "Rate Button", "title_rate", "ui/icon_star", {0.0f, 0.0f}, {300.0f, 130.0f},
                                   kGold);
  BindClick(*rate, reporter, menuObject, "RateUsShow");
  GameObject* exit = AddMenuButton(*row, "Exit Button", "title_exit", "ui/icon_back", {0.0f, 0.0f}, {300.0f, 130.0f},
                                   kPink);
  // The exit role is shown in every channel; its click asks first.
  exit->AddComponent<ButtonMgr>()->name = BTN::EXIT;
  BindClick(*exit, reporter, menuObject, "ExitPanelShow");
  // Called after both buttons are in the row, since only graphics present at the call are faded.
  // The start is 0.15 seconds behind Play's, so the two come up one after the other.
  RiseIn(*row, 0.45f, 160.0f);
  buttons.emplace_back(rate);
  buttons.emplace_back(exit);

  // The channel's own buttons along the bottom; each shows itself only where its channel
  // wants it.
  GameObject* reward = AddElement(*canvas, "Reward Row", {0.5f, 0.0f}, {0.0f, 320.0f}, {1000.0f, 110.0f});
  reward->AddComponent<RowOfVisible>();
  buttons.emplace_back(AddChannelButton(*reward, "Reward Button", BTN::REWARD, "btn_reward", "clickReward", 640.0f,
                                        kOrange));
  GameObject* channel = AddElement(*canvas, "Channel Row", {0.5f, 0.0f}, {0.0f, 170.0f}, {1040.0f, 110.0f});
  // With all four buttons showing, 3 x 240 + 260 + 3 x 20 = 1040 fills the row exactly, so a wider
  // button or a fifth one needs new sizes.
  channel->AddComponent<RowOfVisible>()->spacing = 20.0f;
  buttons.emplace_back(
      AddChannelButton(*channel, "More Games Button", BTN::MOREGAME, "btn_moregame", "more", 240.0f, kSky));
  buttons.emplace_back(
      AddChannelButton(*channel, "Privacy Button", BTN::YINSI, "btn_privacy", "clickYS", 240.0f, kViolet));
  buttons.emplace_back(AddChannelButton(*channel, "Service Button", BTN::KEFU, "btn_service", "", 240.0f, kGrey));
  buttons.emplace_back(
      AddChannelButton(*channel, "Channel Language Button", BTN::LANG, "btn_language", "changeLang", 260.0f, kSky));

  // The back-key dialogs.
  GameObject* rateDialog = AddDialog(*canvas, "Rate Dialog", "title_rate", "rate_question",
                                     {"Rate Now Button", "rate_now", kGreen, {"GoingToStore", "OpenStorePage", "HideAllPanel"}},
                                     {"Later Button", "rate_later", kGrey, {"HideAllPanel"}}, reporter, menuObject);
  // "Yes" only asks to exit and does not close the panel; "No" only closes it.
  GameObject* exitDialog = AddDialog(*canvas, "Exit Dialog", "title_exit", "exit_question",
                                     {"Exit Yes Button", "yes", kPink, {"ExitApplication"}},
                                     {"Exit No Button", "no", kGreen, {"HideAllPanel"}}, reporter, menuObject);

  auto* menu = menuObject->AddComponent<MainMenuButton>();
  menu->ExistPanel = exitDialog;
  menu->RateUs = rateDialog;
  // The menu gets the sprite object together with both icons, so it can show either state on the
  // one button.
  menu->soundBtn = soundButton;
  menu->soundOn = engine::Resources::LoadSprite("ui/icon_sound_on");
  menu->soundOff = engine::Resources::LoadSprite("ui/icon_sound_off");
  // Handed over once complete: the sound toggle, language, play, rate, exit and the five channel
  // buttons. The dialogs' own buttons are not in it. A new title button must be added to the list
  // before this line.
  menu->Buttons = buttons;
}

}  // namespace scenes
