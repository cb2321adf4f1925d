#include "scenes/Palette.h"
#include "scenes/picture/PictureScene.h"

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Ui.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/SlimeLook.h"
#include "game/diagnostics/StaticScript.h"
#include "game/picture/CameraNotice.h"
#include "game/picture/PhotoSlime.h"
#include "game/interface/LocalizationManager.h"
#include "scenes/SceneKit.h"
#include "scenes/picture/PictureArt.h"
#include "scenes/play/BowlOnTable.h"

namespace {

using engine::GameObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;

using namespace scenes::palette;

}  // namespace

void BuildPictureScene(engine::Scene& scene) {
  using namespace engine;
  scenes::RegisterPictureArt();

  // ---- The error reporter and the click sound of this scene's buttons.
  GameObject* reporterObject = scene.CreateObject("StaticScript");
  auto* clickSource = reporterObject->AddComponent<AudioSource>();
  clickSource->clip = Resources::LoadClip("click");
  reporterObject->AddComponent<StaticScript>()->adSrc = clickSource;

  // ---- The slime in its bowl, seen a little more from above than in the play scene, so
  // the picture on its top faces the player.
  Camera* camera = scenes::AddCamera(scene, glm::vec3(0.0f, 7.6f, -7.2f) * scenes::kBowlSetScale,
                                     glm::vec3(0.0f, 0.2f, 0.0f) * scenes::kBowlSetScale);
  scenes::LookIntoTheBowl(*camera, scenes::kSlimeSeat * scenes::kBowlSetScale);
  camera->fieldOfView = 50.0f;
  camera->backgroundBottom = kWarmSkyBottom;
  camera->backgroundTop = kWarmSkyTop;
  Light* light = scenes::AddLight(scene, {-0.45f, -0.80f, 0.55f}, 1.05f);
  light->color = kSunlight;
  scenes::AddBowlOnTable(scene, scenes::kBowlSetScale);

  GameObject* holder = scenes::AddSlimeHolder(scene, "Slime Holder");
  // The jelly body, its picture spread once over the top half, and the picture its one
  // material: the material the photo goes on.
  scenes::SlimeBodyRecipe recipe = scenes::kSlimeBodies[scenes::kJellyBody];
  recipe.name = "Picture Slime Body";
  recipe.shape.uvTiles = 1.0f;
  GameObject* slime = scenes::AddBowlSlimeBody(*holder, recipe, 1.0f);
  auto* renderer = slime->GetComponent<MeshRenderer>();
  auto picture = renderer->sharedMaterials.back()->Clone();
  picture->name = "Picture";
  picture->mainTexture = scenes::WaitingPicture();
  renderer->sharedMaterials = {picture};
  GameObject* inputObject = scene.CreateObject("Slime Input");
  scenes::SquishLike(*slime, *inputObject->AddComponent<MeshDeformerInput>(), *body::PlayLookOf(SlimeType::Classic));

  // ---- The interface. Everything the player presses sits in one panel, hidden while a
  // screenshot is taken: the picture shows the slime and the title only.
  GameObject* canvas = scenes::AddCanvas(scene, "Canvas");
  canvas->GetComponent<RectTransform>()->Stretch();
  GameObject* controllerObject = scene.CreateObject("PhotoSlime");
  auto* photo = controllerObject->AddComponent<PhotoSlime>();
  photo->text = LocalizationManager::Text("share_picture_text");
  photo->subject = photo->text;
  photo->message = photo->text;
  photo->PicSlime = slime;

  Text* title = scenes::AddText(*canvas, "Title", "Picture slime", {0.5f, 1.0f}, {0.0f, -330.0f}, {1000.0f, 120.0f},
                                84.0f, kInk);
  title->bold = true;
  title->outlineColor = WithAlpha(kWhite, 0.6f);
  scenes::Localize(*title, "picture_title");

  GameObject* panel = canvas->CreateChild("Share Image Panel");
  panel->layer = kUiLayer;
  panel->AddComponent<RectTransform>()->Stretch();
  photo->ShareImagePanel = panel;

  // Header: back to the main menu, the coin total, share.
  // The bar spans the screen; its buttons keep the reference width in its middle.
  GameObject* header = scenes::AddElement(*panel, "Header", {0.5f, 1.0f}, {0.0f, -118.0f}, {1080.0f, 236.0f});
  scenes::SpanWidth(*header->GetComponent<RectTransform>());
  auto* headerImage = header->AddComponent<Image>();
  headerImage->sprite = Resources::LoadSprite("ui/panel");
  headerImage->color = kBar;
  GameObject* buttons = scenes::AddElement(*header, "Buttons", {0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 236.0f});
  // Three elements evenly spaced: the same gap between them as at either edge.
  constexpr float kWidths[] = {160.0f, 360.0f, 300.0f};
  const std::vector<float> centres = scenes::EvenlySpacedCentres(kWidths, 1080.0f);
  scenes::AddIconButton(*buttons, "Main Menu Button", {0.0f, 0.5f}, {centres[0], -6.0f}, {kWidths[0], 160.0f}, kPink,
                        "ui/icon_home", controllerObject, "OnMainMenuClick");
  Text* coinsText = scenes::AddCoinPill(*buttons, {centres[1], -6.0f}, kWidths[1], 66.0f, 240.0f, 220.0f);
  photo->coinsText = coinsText;
  scenes::LocalizeLabel(*scenes::AddIconButton(*buttons, "Share Button", {0.0f, 0.5f}, {centres[2], -6.0f},
                                               {kWidths[2], 160.0f}, kOrange, "ui/icon_share", controllerObject,
                                               "OnScreenShotClick", "Share"),
                        "picture_share");

  // The picture buttons at the bottom, on a soft card.
  GameObject* card = scenes::AddElement(*panel, "Picture Buttons", {0.5f, 0.0f}, {0.0f, 215.0f}, {1000.0f, 330.0f});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->sprite = Resources::LoadSprite("ui/panel");
  cardImage->color = WithAlpha(kWhite, 0.82f);
  scenes::LocalizeLabel(*scenes::AddIconButton(*card, "Camera Button", {0.5f, 0.5f}, {-235.0f, 25.0f},
                                               {430.0f, 170.0f}, kSky, "ui/icon_camera", controllerObject,
                                               "OpenCamera", "Camera"),
                        "picture_camera");
  scenes::LocalizeLabel(*scenes::AddIconButton(*card, "Gallery Button", {0.5f, 0.5f}, {235.0f, 25.0f},
                                               {430.0f, 170.0f}, kGreen, "ui/icon_gallery", controllerObject,
                                               "LoadAnImage", "Gallery"),
                        "picture_gallery");
  Text* hint = scenes::AddText(*card, "Hint", "Squish the slime, then share it!", {0.5f, 0.0f}, {0.0f, 52.0f},
                               {940.0f, 60.0f}, 40.0f, kSoftInk);
  scenes::Localize(*hint, "picture_hint");

  // Said only when this computer has no camera.
  GameObject* notice = scenes::AddElement(*panel, "No Camera Notice", {0.5f, 0.0f}, {0.0f, 450.0f}, {1000.0f, 100.0f});
  auto* noticeImage = notice->AddComponent<Image>();
  noticeImage->sprite = Resources::LoadSprite("ui/panel");
  noticeImage->color = WithAlpha(kInk, 0.72f);
  noticeImage->raycastTarget = false;
  scenes::Localize(*scenes::AddText(*notice, "Text", "No camera here: pick a picture from the gallery",
                                    {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 96.0f}, 36.0f, kWhite),
                   "picture_no_camera");
  notice->SetActive(false);
  controllerObject->AddComponent<CameraNotice>()->notice = notice;
}
