/*
 * Puts together the pause button, the muted badge and the hidden pop-up under one holder placed at
 * the camera. The first two are world sprites tied to canvas points, while the pop-up is a canvas
 * of its own. A tap on the button sends a message to the pop-up object, and the pop-up's buttons
 * call operations on that same object by name. Paused_Menu is added early and gets its references
 * as the parts are made. The holder's children must be created in the order button, badge, pop-up.
 */
#include "scenes/Palette.h"
#include "scenes/shell/PauseMenu.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Ui.h"
#include "game/shell/ClickedDetactorAds.h"
#include "game/interface/LocalizationText.h"
#include "game/shell/MuteBadge.h"
#include "game/shell/PauseOnBackKey.h"
#include "game/shell/Paused_Menu.h"
#include "game/shell/PopUpEntrance.h"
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
using glm::vec3;

// How far in front of the camera the pause button's sprite stands: nearer than anything of
// the scene, so nothing covers it.
constexpr float kButtonDepth = 3.0f;

// Keeps `sprite` (made one world unit high) at a point of the canvas, `size` canvas units high.
void AnchorToCanvas(engine::GameObject& sprite, engine::Camera& camera, engine::Canvas& canvas, vec2 fromTop,
                    float size) {
  // The offset is measured from the middle of the canvas's top edge with y up, while callers give
  // y downwards, hence the changed sign.
  auto* anchor = sprite.AddComponent<ViewAnchor>();
  anchor->camera = &camera;
  anchor->canvas = &canvas;
  anchor->anchor = {0.5f, 1.0f};
  anchor->offset = {fromTop.x, -fromTop.y};
  anchor->depth = kButtonDepth;
  anchor->height = size;
  // Taken from the sprite as AddWorldSprite left it, so the sprite must have been made exactly one
  // unit high and not rescaled since.
  anchor->scalePerUnit = sprite.transform().localScale;
  anchor->Apply();
}

}  // namespace

GameObject* AddPauseMenu(engine::Scene& scene, engine::Camera& camera, engine::Canvas& canvas, vec2 buttonAt,
                         float buttonSize) {
  // Found by name, so the scene should have made its "StaticScript" root before this call.
  // BindClick takes a null reporter and then binds no sound.
  GameObject* reporter = scene.FindRoot("StaticScript");

  GameObject* holder = scene.CreateObject("RewardedVideoCaller");
  holder->transform().localPosition = camera.transform().position();
  holder->transform().localRotation = camera.transform().rotation();

  // 0: the pause button, where the canvas point lies on screen.
  GameObject* pauseButton = AddWorldSprite(*holder, "Pause Button", "ui/circle", vec3(0.0f), 1.0f, kViolet, 50);
  // A child of the button, so its height is multiplied by the button's scale and it grows with it.
  // The higher sorting order and the small step in z keep it in front of the circle.
  AddWorldSprite(*pauseButton, "Icon", "ui/icon_pause", vec3(0.0f, 0.0f, -0.001f), 0.62f * 0.64f, kWhite, 51);
  AnchorToCanvas(*pauseButton, camera, canvas, buttonAt, buttonSize);
  // 1: the muted badge beside it.
  GameObject* badge = AddWorldSprite(*holder, "Muted Badge", "ui/icon_sound_off", vec3(0.0f), 1.0f,
                                     kHintInk, 50);
  // For a button of 150 the badge is 67.5 high and sits 123 to the right and 27 down, which leaves
  // about 14 units between the two.
  AnchorToCanvas(*badge, camera, canvas, buttonAt + vec2(0.82f, 0.18f) * buttonSize, buttonSize * 0.45f);
  badge->AddComponent<MuteBadge>();

  // 2: the pop-up, a canvas over everything.
  GameObject* popup = holder->CreateChild("Pause PopUp");
  popup->layer = engine::kUiLayer;
  popup->AddComponent<engine::Canvas>()->sortingOrder = 20;
  popup->AddComponent<engine::RectTransform>();
  popup->AddComponent<CanvasFit>();
  // Both components sit on the pop-up object itself, because every click below is bound to that
  // object.
  auto* menu = popup->AddComponent<Paused_Menu>();
  menu->pauseBtn = pauseButton;
  popup->AddComponent<StoreLinks>();

  GameObject* shade = AddElement(*popup, "Shade", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  // Created with zero size and then stretched, so the shade takes its size from the canvas.
  shade->GetComponent<engine::RectTransform>()->Stretch();
  shade->AddComponent<engine::Image>()->color = kShade;

  GameObject* card = AddMenuCard(*shade, "Card", {0.0f, 0.0f}, {840.0f, 1260.0f});
  card->AddComponent<PopUpEntrance>();
  AddMenuTitle(*card, "pause_title", -120.0f);

  struct Row {
    const char* name;
    const char* key;
    const char* icon;
    glm::vec4 color;
    const char* operation;
  };
  const Row rows[] = {{"Resume Button", "pause_resume", "ui/icon_resume", kGreen, "PanelOff"},
                      {"Restart Button", "pause_restart", "ui/icon_restart", kSky, "Restart_Fun"},
                      {"Back Button", "pause_back", "ui/icon_back", kOrange, "Back_Fun"},
                      {"Home Button", "pause_home", "ui/icon_home", kPink, "Home_Fun"}};
  // Rows 140 high, 172 apart, leave gaps of 32: centres at 330, 158, -14 and -186. The last one
  // ends at -256, above the round buttons, whose tops are at -325. Another row would need a taller
  // card or smaller steps.
  float y = 330.0f;
  for (const Row& row : rows) {
    GameObject* button = AddMenuButton(*card, row.name, row.key, row.icon, {0.0f, y}, {640.0f, 140.0f}, row.color);
    BindClick(*button, reporter, popup, row.operation);
    menu->Buttons.emplace_back(button);
    y -= 172.0f;
  }

  // The round buttons: sound (one of two objects, by the sound now), rate, more games.
  const float roundY = -410.0f;
  // Named after what a click does, but it shows the present state: the "sound on" icon and
  // caption, with a click that runs Disable_sounds. Its counterpart below is the reverse and
  // stands in the same place.
  GameObject* soundOff = AddRoundButton(*card, "Sound Off Button", "sound_on", "ui/icon_sound_on", {-230.0f, roundY},
                                        kViolet);
  BindClick(*soundOff, reporter, popup, "Disable_sounds");
  GameObject* soundOn = AddRoundButton(*card, "Sound On Button", "sound_off", "ui/icon_sound_off", {-230.0f, roundY},
                                       kGrey);
  BindClick(*soundOn, reporter, popup, "enable_sounds");
  // Authored to match the sound of the moment; opening the pop-up does not change them.
  const bool soundIsOn = engine::AudioListener::volume() > 0.0f;
  // Exactly one of the two is active, since they overlap completely.
  soundOff->SetActive(soundIsOn);
  soundOn->SetActive(!soundIsOn);
  menu->soundOn = soundOn;
  menu->soundOff = soundOff;

  GameObject* rate = AddRoundButton(*card, "Rate Button", "pause_rate", "ui/icon_star", {0.0f, roundY}, kGold);
  BindClick(*rate, reporter, popup, "GoingToStore");
  // Bound after BindClick, so this click has three steps: the sound, GoingToStore, then
  // OpenStorePage. The More button is set up the same way.
  rate->GetComponent<engine::Button>()->Bind(popup, "OpenStorePage");
  GameObject* more = AddRoundButton(*card, "More Button", "pause_more_games", "ui/icon_more", {230.0f, roundY}, kSky);
  BindClick(*more, reporter, popup, "More_Page");
  more->GetComponent<engine::Button>()->Bind(popup, "OpenDeveloperPage");
  for (GameObject* button : {soundOff, soundOn, rate, more}) menu->Buttons.emplace_back(button);

  // Hidden from the start. The tap detector and the back key's component sit on objects outside
  // the pop-up, so hiding it does not switch them off.
  popup->SetActive(false);

  auto* detector = pauseButton->AddComponent<ClickedDetactorAds>();
  // The message goes to the pop-up by name, so "Paused_Fun" must match the operation's name there.
  detector->TragetObject = popup;
  detector->SendMessageToTraget = "Paused_Fun";

  // The back key opens and closes the pop-up too.
  auto* backKey = holder->AddComponent<PauseOnBackKey>();
  backKey->menu = menu;
  backKey->pauseBtn = pauseButton;
  return popup;
}

}  // namespace scenes
