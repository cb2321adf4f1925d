#include "scenes/Palette.h"
#include "scenes/play/PlayScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Resources.h"
#include "engine/motion/Ripple.h"
#include "engine/ui/Ui.h"
#include "game/body/BlobMesh.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/diagnostics/StaticScript.h"
#include "game/play/CoinGainPopup.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayTimmer.h"
#include "game/play/GenerateCoins.h"
#include "game/play/SlimeMaking.h"
#include "game/interface/LocalizationManager.h"
#include "game/interface/LocalizationText.h"
#include "game/shell/PopUpEntrance.h"
#include "scenes/SceneKit.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/art/GeneratedSounds.h"
#include "scenes/art/ShowcaseScene.h"
#include "scenes/play/BowlOnTable.h"
#include "scenes/play/ReadyMadeSlimes.h"
#include "scenes/shell/PauseMenu.h"

namespace {

using engine::GameObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;

using namespace scenes::palette;
// The play scene's slime is a little larger than the other scenes' (its wider view, which
// keeps the bowl's rim on screen, would show it smaller), on the same scales; the radius is in
// the set's units.
constexpr float kPlaySlimeRadius = 1.73f;
// The ripple works in the jelly and liquid bodies' mesh units.
constexpr float kPlayMeshGrowth = scenes::SlimeMeshGrowth(kPlaySlimeRadius, scenes::kJellyBodyScale);

// Play time of one round, seconds.
constexpr int kPlaySeconds = 60;
// Coin earning: the growth value e^(speed * seconds of moving drag) reaches the threshold
// after ln(totalTime) / speed seconds, so a payment of 5 falls due every ~2.3 s of dragging.
constexpr float kCoinThreshold = 10.0f;
constexpr float kCoinSpeed = 1.0f;


GameObject* AddLabelButton(GameObject& parent, const char* name, const std::string& label, vec2 position, vec2 size,
                           vec4 color, const char* icon, GameObject* target, const char* operation) {
  return scenes::AddIconButton(parent, name, {0.5f, 0.5f}, position, size, color, icon, target, operation, label);
}

using scenes::AddIconButton;
using scenes::Localize;
using scenes::LocalizeLabel;

std::shared_ptr<engine::Texture2D> Texture(const std::string& name) { return engine::Resources::LoadTexture(name); }

}  // namespace

void BuildPlayScene(engine::Scene& scene) {
  using namespace engine;

  // ---- The error reporter and the click sound of this scene's buttons.
  GameObject* reporterObject = scene.CreateObject("StaticScript");
  auto* clickSource = reporterObject->AddComponent<AudioSource>();
  clickSource->clip = Resources::LoadClip("click");
  reporterObject->AddComponent<StaticScript>()->adSrc = clickSource;

  // ---- Cameras. The sphere camera frames the slime and is switched on by the kind look; the
  // room camera shows the bowl when no kind look ran.
  // A little higher than the picture scene's seat: this slime is a little larger, and its
  // bottom stays inside the bowl.
  const vec3 slimeLift(0.0f, 0.16f, 0.0f);
  const vec3 cameraAt = vec3(0.0f, 5.6f, -7.4f) * scenes::kBowlSetScale;
  const vec3 lookAt = vec3(0.0f, 0.55f, 0.0f) * scenes::kBowlSetScale;
  Camera* sphereCamera = scenes::AddCamera(scene, cameraAt, lookAt);
  scenes::LookIntoTheBowl(*sphereCamera, (scenes::kSlimeSeat + slimeLift) * scenes::kBowlSetScale);
  GameObject& sphereCameraObject = sphereCamera->gameObject();
  sphereCameraObject.name = "Sphere Camera";
  // Wide enough that the bowl's rim stays inside a portrait screen.
  sphereCamera->fieldOfView = 53.0f;
  sphereCamera->backgroundBottom = kSkyBottom;
  sphereCamera->backgroundTop = kSkyTop;
  sphereCameraObject.SetActive(false);

  Camera* roomCamera = scenes::AddCamera(scene, cameraAt, lookAt);
  roomCamera->transform().localPosition = sphereCamera->transform().localPosition;
  roomCamera->transform().localRotation = sphereCamera->transform().localRotation;
  roomCamera->gameObject().name = "Room Camera";
  roomCamera->gameObject().tag.clear();
  roomCamera->depth = 10;
  roomCamera->fieldOfView = sphereCamera->fieldOfView;
  roomCamera->backgroundBottom = sphereCamera->backgroundBottom;
  roomCamera->backgroundTop = sphereCamera->backgroundTop;

  Light* light = scenes::AddLight(scene, {-0.45f, -0.80f, 0.55f}, 1.05f);
  light->color = kSunlight;

  // ---- The table mat and the bowl.
  scenes::AddBowlOnTable(scene, scenes::kBowlSetScale);

  // ---- The four prepared slime bodies, all switched off; the holder's ripple works on the
  // one the kind look switches on.
  GameObject* bodies = scenes::AddSlimeHolder(scene, "Slime Bodies", slimeLift);
  // The ripple works in the mesh's units, the jelly's and liquid's: on the blistered and
  // organic bodies, at scales of their own, its waves come out a little larger and smaller.
  auto* ripple = bodies->AddComponent<Ripple>();
  ripple->centre = vec3(0.0f, 0.9f, 0.0f) * kPlayMeshGrowth;
  ripple->amplitude *= kPlayMeshGrowth;
  ripple->wavelength *= kPlayMeshGrowth;
  ripple->speed *= kPlayMeshGrowth;
  ripple->falloff /= kPlayMeshGrowth;
  std::vector<Ref<GameObject>> slimeObjects;
  for (const scenes::SlimeBodyRecipe& recipe : scenes::kSlimeBodies) {
    GameObject* slime = scenes::AddBowlSlimeBody(*bodies, recipe, SlimeMaking::kDecorationTiling, kPlaySlimeRadius);
    slime->SetActive(false);
    slimeObjects.emplace_back(slime);
  }

  GameObject* inputObject = scene.CreateObject("Slime Input");
  auto* input = inputObject->AddComponent<MeshDeformerInput>();

  // ---- The interface.
  GameObject* canvas = scenes::AddCanvas(scene, "Canvas");
  canvas->GetComponent<RectTransform>()->Stretch();

  GameObject* managerObject = scene.CreateObject("GameManager");
  auto* manager = managerObject->AddComponent<GameManager>();
  manager->text = LocalizationManager::Text("share_text");

  GameObject* timerObject = scene.CreateObject("GamePlayTimmer");

  // Header bar: home, the coin total, share and the coin video.
  // The bar spans the screen; its buttons keep the reference width in its middle.
  GameObject* header = scenes::AddElement(*canvas, "Header", {0.5f, 1.0f}, {0.0f, -118.0f}, {1080.0f, 236.0f});
  scenes::SpanWidth(*header->GetComponent<RectTransform>());
  auto* headerImage = header->AddComponent<Image>();
  headerImage->sprite = Resources::LoadSprite("ui/panel");
  headerImage->color = kBar;
  GameObject* buttons = scenes::AddElement(*header, "Buttons", {0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 236.0f});
  // Four elements evenly spaced: the same gap between them as at either edge.
  constexpr std::array<float, 4> kWidths = {160.0f, 320.0f, 160.0f, 270.0f};
  const std::vector<float> centres = scenes::EvenlySpacedCentres(kWidths, 1080.0f);
  AddIconButton(*buttons, "Home Button", {0.0f, 0.5f}, {centres[0], -6.0f}, {kWidths[0], 160.0f}, kPink,
                "ui/icon_home", managerObject, "ClickOnHomeButton");
  Text* coinsText = scenes::AddCoinPill(*buttons, {centres[1], -6.0f}, kWidths[1], 64.0f, 224.0f, 190.0f);
  coinsText->gameObject().parent()->AddComponent<CoinGainPopup>();
  AddIconButton(*buttons, "Share Button", {0.0f, 0.5f}, {centres[2], -6.0f}, {kWidths[2], 160.0f}, kOrange,
                "ui/icon_share", managerObject, "OnScreenShotClick");
  AddIconButton(*buttons, "Video Button", {0.0f, 0.5f}, {centres[3], -6.0f}, {kWidths[3], 160.0f}, kGreen,
                "ui/icon_video", managerObject, "VideoGetCoins", "+100");

  // The countdown, under the header.
  GameObject* clock = scenes::AddElement(*canvas, "Countdown", {0.5f, 1.0f}, {0.0f, -340.0f}, {380.0f, 150.0f});
  auto* clockImage = clock->AddComponent<Image>();
  clockImage->sprite = Resources::LoadSprite("ui/panel");
  clockImage->color = WithAlpha(kWhite, 0.85f);
  clockImage->raycastTarget = false;
  Text* caption = scenes::AddText(*clock, "Caption", "Time", {0.5f, 1.0f}, {0.0f, -28.0f}, {300.0f, 44.0f}, 34.0f,
                                  kCaptionInk);
  caption->bold = true;
  Localize(*caption, "play_time");
  Text* timmer = scenes::AddText(*clock, "Time", "1 : 0", {0.5f, 0.5f}, {0.0f, -16.0f}, {360.0f, 100.0f}, 78.0f, kInk);
  timmer->bold = true;

  Localize(*scenes::AddText(*canvas, "Hint", "Squish the slime to earn coins!", {0.5f, 0.0f}, {0.0f, 150.0f},
                            {1000.0f, 90.0f}, 50.0f, kHintInk),
           "play_hint");

  // The game-over pop-up covers the play area but not the header, whose buttons keep working.
  GameObject* popup = canvas->CreateChild("Game Over");
  popup->layer = kUiLayer;
  popup->AddComponent<RectTransform>()->Stretch({0.0f, 0.0f, 0.0f, 236.0f});
  popup->AddComponent<Image>()->color = kShade;
  // From the top: the title, the coin, the message (three lines in English), the two buttons.
  GameObject* card = scenes::AddElement(*popup, "Card", {0.5f, 0.5f}, {0.0f, -40.0f}, {860.0f, 940.0f});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->sprite = Resources::LoadSprite("ui/panel");
  cardImage->color = kCard;
  card->AddComponent<PopUpEntrance>();
  Text* title = scenes::AddText(*card, "Title", "Time's up!", {0.5f, 1.0f}, {0.0f, -120.0f}, {800.0f, 130.0f},
                                96.0f, kInk);
  title->bold = true;
  Localize(*title, "gameover_title");
  scenes::AddImage(*card, "Coin", {0.5f, 1.0f}, {0.0f, -260.0f}, {140.0f, 140.0f}, kWhite, "ui/coin")->raycastTarget =
      false;
  Localize(*scenes::AddText(*card, "Message", "Your slime needs a little rest. Watch a video to keep the fun going!",
                            {0.5f, 1.0f}, {0.0f, -450.0f}, {780.0f, 180.0f}, 44.0f, kSoftInk),
           "gameover_text");
  LocalizeLabel(*AddLabelButton(*card, "Video Button", "Watch a video", {0.0f, -170.0f}, {620.0f, 150.0f}, kGreen,
                                "ui/icon_video", timerObject, "CallVideoAd"),
                "gameover_video");
  LocalizeLabel(*AddLabelButton(*card, "Home Button", "Back home", {0.0f, -345.0f}, {620.0f, 150.0f}, kPink,
                                "ui/icon_home", managerObject, "ClickOnHomeButton"),
                "gameover_home");
  popup->SetActive(false);

  manager->coinsText = coinsText;
  manager->headerPanel = header;

  // The pause button sits under the home button, level with the countdown.
  scenes::AddPauseMenu(scene, *sphereCamera, *canvas->GetComponent<Canvas>(), {centres[0] - 540.0f, 340.0f});

  // ---- The countdown, the coin earning and its sound share one object: the time-up step
  // switches off the earning and the sound it finds there.
  auto* timer = timerObject->AddComponent<GamePlayTimmer>();
  timer->timmer = timmer;
  timer->timeMaxInSeconds = kPlaySeconds;
  timer->gameOverPopup = popup;
  timer->_slime2 = ripple;
  auto* coins = timerObject->AddComponent<GenerateCoins>();
  coins->totalTime = kCoinThreshold;
  coins->speed = kCoinSpeed;
  auto* earning = timerObject->AddComponent<AudioSource>();
  earning->clip = Resources::LoadClip("squish");
  earning->loop = true;
  coins->fullVolume = 0.8f * art::kSquishVolume;
  coins->audio = earning;

  // ---- The controller that dresses the slime from the selected record.
  GameObject* makingObject = scene.CreateObject("SlimeMaking");
  auto* making = makingObject->AddComponent<SlimeMaking>();
  making->meshDeformerInput = input;
  making->directionLight = light;
  for (std::string_view kind :
       {"Classic", "Blistered", "HighVoltage", "Organic", "LiquidMetal", "Lava", "Slime", "LiquidPlastic"})
    making->UserCreatedSlimeTextures.push_back(Texture("body/" + std::string(kind)));
  making->PreDefineSlimeTextures = scenes::ReadyMadeSlimeTextures();
  for (int k = 1; k <= art::kDecorationCount; ++k)
    making->DecorationItems.push_back(Texture("decoration/" + std::to_string(k)));
  making->slimeObjects = slimeObjects;
  making->sphereCamera = &sphereCameraObject;
}
