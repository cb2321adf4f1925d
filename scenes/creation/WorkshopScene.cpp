#include "scenes/Palette.h"
#include "scenes/creation/WorkshopScene.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Ui.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/MouseDrag.h"
#include "game/body/SlimeLook.h"
#include "game/creation/MakeSlimes.h"
#include "game/creation/SlimeName.h"
#include "game/diagnostics/StaticScript.h"
#include "game/body/HtmlColor.h"
#include "game/interface/LocalizationManager.h"
#include "game/interface/LocalizationText.h"
#include "game/shell/PopUpEntrance.h"
#include "scenes/SceneKit.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/art/GeneratedSounds.h"
#include "scenes/creation/WorkshopHeader.h"
#include "scenes/play/BowlOnTable.h"

namespace {

using engine::GameObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;

using namespace scenes::palette;
// Timer units a second of moving drag: a phase (from 1 to past 10) takes 3 s of rubbing.
constexpr float kTimerSpeed = 3.0f;
// The slime grows from a scale of 1.5 to about 2.43 in the workshop (the wizard sets its
// scale), and the grown slime sits in the bowl with room around it (1.45 units across the
// middle at the play scene's size). The deformer measures a push's reach in units of that
// scale, the push point stands a fixed 0.1 world units off the surface, and the springs pull
// back in mesh units: so the seat's scale alone decides how far the workshop's strong pushes
// draw the surface. Under a seat that scales the body down to a thirtieth or so (on a mesh
// grown to match) no vertex is drawn into the push point, where a seat at 0.3 folded the
// surface over. A small seat also keeps the pull small in the world; the whole set (camera,
// bowl, slime) is built at a fifth of the play scene's size, the picture unchanged, so the
// same pull is five times as large on the slime.
constexpr float kStartScale = 1.5f;
constexpr float kSetScale = 0.2f;
constexpr float kSeatScale = 0.08f;
constexpr float kGrownRadius = 1.45f * kSetScale;
constexpr float kMeshGrowth = kGrownRadius / (2.43f * kSeatScale);


// The colour buttons, left to right and top to bottom; each stores its code as it stands.
constexpr const char* kColorCodes[] = {"FF6F6FFF", "FF9F43FF", "FFD84AFF", "7ED957FF", "4ADEDEFF",
                                       "5E9BFFFF", "A97CFFFF", "FF7EC8FF", "FFFFFFFF", "6B5B7BFF"};

void Localize(engine::Text& label, const char* key) { label.gameObject().AddComponent<LocalizationText>()->key = key; }

engine::Text* Label(GameObject& parent, const char* name, const char* key, const std::string& shown, vec2 anchor,
                    vec2 at, vec2 size, float fontSize, vec4 color = kInk, bool bold = true) {
  engine::Text* text = scenes::AddText(parent, name, shown, anchor, at, size, fontSize, color);
  text->bold = bold;
  if (key) Localize(*text, key);
  return text;
}

// A rounded card at the bottom of the screen that holds one step's choices.
GameObject* Card(GameObject& canvas, const char* name, float height) {
  GameObject* card = scenes::AddElement(canvas, name, {0.5f, 0.0f}, {0.0f, 40.0f + height * 0.5f}, {1010.0f, height});
  auto* image = card->AddComponent<engine::Image>();
  image->sprite = engine::Resources::LoadSprite("ui/panel");
  image->color = kSheerCard;
  auto* entrance = card->AddComponent<PopUpEntrance>();
  entrance->slide = {0.0f, -120.0f};
  entrance->seconds = 0.3f;
  entrance->easeType = engine::EaseType::EaseOutCubic;
  return card;
}

engine::Button* LabelButton(GameObject& parent, const char* name, const char* key, const std::string& shown, vec2 at,
                            vec2 size, vec4 color, GameObject* target, const char* operation,
                            engine::OpArg argument = {}) {
  engine::Button* button = scenes::AddButton(parent, name, shown, {0.5f, 0.5f}, at, size);
  button->gameObject().GetComponent<engine::Image>()->color = color;
  button->Bind(target, operation, std::move(argument));
  if (GameObject* label = button->gameObject().Find("Label")) {
    auto* text = label->GetComponent<engine::Text>();
    text->fontSize = std::min(size.y * 0.40f, 60.0f);
    text->outlineColor = WithAlpha(kLabelOutline, 0.35f);
    if (key) Localize(*text, key);
  }
  return button;
}

// A round picture button: a white disc with the picture on it.
engine::Button* PictureButton(GameObject& parent, const std::string& name, vec2 at, float size, vec4 discColor,
                              const std::string& sprite, float pictureShare, GameObject* target, const char* operation,
                              engine::OpArg argument) {
  engine::Button* button =
      scenes::AddButton(parent, name, "", {0.5f, 0.5f}, at, {size, size}, nullptr, {}, "ui/circle");
  button->gameObject().GetComponent<engine::Image>()->color = discColor;
  button->Bind(target, operation, std::move(argument));
  if (!sprite.empty()) {
    engine::Image* picture = scenes::AddImage(button->gameObject(), "Picture", {0.5f, 0.5f}, {0.0f, 0.0f},
                                              {size * pictureShare, size * pictureShare}, kWhite, sprite);
    picture->raycastTarget = false;
    picture->preserveAspect = true;
  }
  return button;
}

// The names offered to tap, from the string table in the current language.
std::vector<std::string> OfferedNames() {
  std::vector<std::string> names;
  const auto list = LocalizationManager::GetInstance()->GetValue("create_names");
  std::istringstream in(list.value_or(""));
  for (std::string name; std::getline(in, name, ',');)
    if (!name.empty()) names.push_back(name);
  return names;
}

GameObject* BuildSlime(engine::Scene& scene, std::vector<std::shared_ptr<engine::Material>>& kindMaterials) {
  using namespace engine;
  GameObject* seat = scene.CreateObject("Slime Seat");
  seat->transform().localPosition = scenes::kSlimeSeat * kSetScale;
  seat->transform().localScale = vec3(kSeatScale);
  const scenes::SlimeBodyRecipe& jelly = scenes::kSlimeBodies[scenes::kJellyBody];
  GameObject* slime = scenes::AddSlimeBody(*seat, jelly, 2.0f, kMeshGrowth, kStartScale);
  slime->name = "Slime";
  auto* squish = slime->AddComponent<AudioSource>();
  squish->clip = Resources::LoadClip("squish");
  squish->loop = true;
  squish->volume = 0.7f * art::kSquishVolume;
  slime->AddComponent<MouseDrag>()->audio = squish;
  slime->SetActive(false);

  // The kind look's four body surfaces: jelly, lava, liquid and organic.
  const struct {
    const char* name;
    float glossiness;
    float rimStrength;
  } surfaces[] = {{"Jelly", 0.75f, 0.45f}, {"Lava", 0.55f, 0.55f}, {"Liquid", 0.95f, 0.60f}, {"Organic", 0.50f, 0.35f}};
  for (const auto& s : surfaces) {
    auto material = std::make_shared<Material>();
    material->name = s.name;
    material->glossiness = s.glossiness;
    material->rimStrength = s.rimStrength;
    kindMaterials.push_back(material);
  }
  return slime;
}

}  // namespace

void BuildWorkshopScene(engine::Scene& scene) {
  using namespace engine;

  // ---- The error reporter and the click sound of this scene's buttons.
  GameObject* reporterObject = scene.CreateObject("StaticScript");
  auto* clickSource = reporterObject->AddComponent<AudioSource>();
  clickSource->clip = Resources::LoadClip("click");
  reporterObject->AddComponent<StaticScript>()->adSrc = clickSource;

  // ---- The bowl on its table, seen from above and in front; the bowl sits in the upper half
  // of the screen, over the cards.
  Camera* camera = scenes::AddCamera(scene, vec3(0.0f, 6.4f, -8.2f) * kSetScale, vec3(0.0f, -1.55f, 0.0f) * kSetScale);
  scenes::LookIntoTheBowl(*camera, scenes::kSlimeSeat * kSetScale);
  camera->fieldOfView = 50.0f;
  camera->backgroundBottom = kSkyBottom;
  camera->backgroundTop = kSkyTop;
  Light* light = scenes::AddLight(scene, {-0.45f, -0.80f, 0.55f}, 1.05f);
  light->color = kSunlight;
  scenes::AddBowlOnTable(scene, kSetScale);

  std::vector<std::shared_ptr<Material>> kindMaterials;
  GameObject* slime = BuildSlime(scene, kindMaterials);

  // The touch input comes before the wizard: its release step clears the moving flag before
  // the drag timer reads it, so a release frame never fills the timer.
  auto* input = scene.CreateObject("Slime Input")->AddComponent<MeshDeformerInput>();

  GameObject* wizardObject = scene.CreateObject("MakeSlimes");
  auto* wizard = wizardObject->AddComponent<MakeSlimes>();

  // ---- The interface.
  GameObject* canvas = scenes::AddCanvas(scene, "Canvas");
  canvas->GetComponent<RectTransform>()->Stretch();

  // Header: leave, and the four steps.
  GameObject* header = scenes::AddElement(*canvas, "Header", {0.5f, 1.0f}, {0.0f, -110.0f}, {1080.0f, 220.0f});
  engine::Button* close = PictureButton(*header, "Close Button", {-430.0f, 0.0f}, 130.0f, kPink, "", 0.0f,
                                        wizardObject, "ClickOnCloseButton", {});
  engine::Text* cross = scenes::AddText(close->gameObject(), "Cross", "\xC3\x97", {0.5f, 0.5f}, {0.0f, 6.0f},
                                        {130.0f, 130.0f}, 96.0f, kWhite);
  cross->bold = true;
  auto* headerSteps = header->AddComponent<WorkshopHeader>();
  headerSteps->wizard = wizard;
  headerSteps->closeButton = &close->gameObject();
  headerSteps->doneColor = kPink;
  headerSteps->currentColor = kWhite;
  headerSteps->aheadColor = WithAlpha(kWhite, 0.45f);
  for (int i = 0; i < 4; ++i) {
    Image* dot = scenes::AddImage(*header, "Step " + std::to_string(i + 1), {0.5f, 0.5f},
                                  {(static_cast<float>(i) - 1.5f) * 92.0f, 0.0f}, {44.0f, 44.0f}, kWhite, "ui/circle");
    dot->raycastTarget = false;
    headerSteps->stepDots[i] = dot;
  }

  // Step 0: the eight bases, in the kind order of their index.
  GameObject* slimePanel = Card(*canvas, "Slime Panel", 760.0f);
  Label(*slimePanel, "Title", "create_choose_base", "Choose a slime", {0.5f, 1.0f}, {0.0f, -80.0f}, {900.0f, 100.0f},
        64.0f);
  for (int index = 0; index < 8; ++index) {
    const SlimeType kind = *body::KindOfBaseIndex(index);
    const std::string kindName(art::kKindNames[static_cast<int>(kind)]);
    const vec2 at{(static_cast<float>(index % 4) - 1.5f) * 232.0f, index < 4 ? 95.0f : -195.0f};
    PictureButton(*slimePanel, "Base " + kindName, at, 196.0f, kPaleLilac, "slime/" + kindName, 0.86f, wizardObject,
                  "ClickOnSlime", index);
    const std::string key = "create_kind_" + kindName;
    Label(*slimePanel, ("Name " + kindName).c_str(), key.c_str(), kindName, {0.5f, 0.5f}, at + vec2(0.0f, -128.0f),
          {232.0f, 56.0f}, 36.0f, kSoftInk);
  }

  // Step 1: the colours.
  GameObject* colorPanel = Card(*canvas, "Color Panel", 620.0f);
  Label(*colorPanel, "Title", "create_choose_color", "Pick a colour", {0.5f, 1.0f}, {0.0f, -80.0f}, {900.0f, 100.0f},
        64.0f);
  int swatch = 0;
  for (const char* code : kColorCodes) {
    const vec2 at{(static_cast<float>(swatch % 5) - 2.0f) * 184.0f, swatch < 5 ? 40.0f : -170.0f};
    scenes::AddImage(*colorPanel, std::string("Ring ") + code, {0.5f, 0.5f}, at, {176.0f, 176.0f}, kLilac, "ui/circle")
        ->raycastTarget = false;
    PictureButton(*colorPanel, std::string("Color ") + code, at, 150.0f, SlimeColorOfCode(code, code), "", 0.0f,
                  wizardObject, "ClickOnColor", std::string(code));
    ++swatch;
  }
  colorPanel->SetActive(false);

  // Step 2: the decorations, and none.
  GameObject* decorationPanel = Card(*canvas, "Decoration Panel", 760.0f);
  Label(*decorationPanel, "Title", "create_choose_decoration", "Pick a decoration", {0.5f, 1.0f}, {0.0f, -80.0f},
        {900.0f, 100.0f}, 64.0f);
  for (int k = 1; k <= art::kDecorationCount; ++k) {
    const vec2 at{(static_cast<float>((k - 1) % 3) - 1.0f) * 270.0f, k <= 3 ? 120.0f : -105.0f};
    PictureButton(*decorationPanel, "Decoration " + std::to_string(k), at, 200.0f, kLilac,
                  "decoration/" + std::to_string(k), 0.80f, wizardObject, "ClickOnDecoration", k);
  }
  LabelButton(*decorationPanel, "No Decoration", "create_no_decoration", "No decoration", {0.0f, -290.0f},
              {560.0f, 120.0f}, kSoftInk, wizardObject, "ClickOnDecoration", 0);
  decorationPanel->SetActive(false);

  // The timed phase: a hint and the drag bar, whose handle is the fill.
  GameObject* timerPanel = Card(*canvas, "Timer Panel", 330.0f);
  Label(*timerPanel, "Hint", "create_drag_hint", "Drag the slime to work it!", {0.5f, 1.0f}, {0.0f, -90.0f},
        {920.0f, 100.0f}, 58.0f);
  GameObject* track = scenes::AddElement(*timerPanel, "Time Bar", {0.5f, 0.5f}, {0.0f, -55.0f}, {860.0f, 96.0f});
  auto* trackImage = track->AddComponent<Image>();
  trackImage->sprite = Resources::LoadSprite("ui/panel");
  trackImage->color = kTrack;
  trackImage->raycastTarget = false;
  auto* timeBar = track->AddComponent<Scrollbar>();
  timeBar->size = 0.0f;
  timeBar->value = 0.0f;
  timerPanel->SetActive(false);

  // Step 3: type a name, or tap an offered one into the field; OK saves with it, Skip draws one.
  GameObject* namePanel = Card(*canvas, "Name Panel", 860.0f);
  Label(*namePanel, "Title", "create_name_title", "Name your slime", {0.5f, 1.0f}, {0.0f, -80.0f}, {900.0f, 100.0f},
        64.0f);
  GameObject* fieldObject = scenes::AddElement(*namePanel, "Name Field", {0.5f, 0.5f}, {0.0f, 220.0f}, {820.0f, 140.0f});
  auto* fieldImage = fieldObject->AddComponent<Image>();
  fieldImage->sprite = Resources::LoadSprite("ui/panel");
  fieldImage->color = kWhite;
  auto* field = fieldObject->AddComponent<InputField>();
  Text* typed = scenes::AddText(*fieldObject, "Text", "", {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 120.0f}, 60.0f, kInk);
  typed->alignment = TextAlign::MiddleLeft;
  Text* placeholder = Label(*fieldObject, "Placeholder", "create_name_placeholder", "Type a name...", {0.5f, 0.5f},
                            {0.0f, 0.0f}, {760.0f, 120.0f}, 56.0f, kPlaceholderInk, false);
  placeholder->alignment = TextAlign::MiddleLeft;
  field->textComponent = typed;
  field->placeholder = placeholder;
  field->characterLimit = kSlimeNameLimit;
  field->characterValidation = AllowedInSlimeName;
  field->characterComposition = JoinedInSlimeName;
  // What the font cannot draw is left out, and the line under the field says so until the
  // next character is taken.
  Text* notice = Label(*namePanel, "Name Notice", "create_name_refused", "Some characters can't go in a name",
                       {0.5f, 0.5f}, {0.0f, 117.0f}, {860.0f, 50.0f}, 34.0f, kSoftInk, false);
  notice->gameObject().SetActive(false);
  field->onRefused = [notice] { notice->gameObject().SetActive(true); };
  // The confirm button hands the wizard an element named after the typed name.
  GameObject* typedName = fieldObject->CreateChild("");
  field->onValueChanged = [typedName, notice](const std::string& text) {
    typedName->name = SlimeNameFromTyped(text);
    notice->gameObject().SetActive(false);
  };
  field->onSubmit = [wizard, typedName](const std::string&) { wizard->ClickOnEnterName(typedName); };

  Label(*namePanel, "Offer", "create_name_offer", "Or pick one:", {0.5f, 0.5f}, {0.0f, 45.0f}, {860.0f, 70.0f}, 42.0f,
        kSoftInk, false);
  const std::vector<std::string> names = OfferedNames();
  for (std::size_t i = 0; i < names.size() && i < 6; ++i) {
    const vec2 at{(static_cast<float>(i % 3) - 1.0f) * 300.0f, i < 3 ? -50.0f : -170.0f};
    engine::Button* chip = scenes::AddButton(*namePanel, "Offer " + names[i], names[i], {0.5f, 0.5f}, at,
                                             {280.0f, 100.0f});
    chip->gameObject().GetComponent<Image>()->color = kLilac;
    chip->gameObject().Find("Label")->GetComponent<Text>()->fontSize = 44.0f;
    const std::string name = names[i];
    chip->AddListener([field, name] { field->SetText(name); });
  }
  LabelButton(*namePanel, "OK Button", "create_name_ok", "OK", {-215.0f, -330.0f}, {400.0f, 130.0f}, kGreen,
              wizardObject, "ClickOnEnterName", typedName);
  LabelButton(*namePanel, "Skip Button", "create_skip", "Skip", {215.0f, -330.0f}, {400.0f, 130.0f}, kPink,
              wizardObject, "ClickOnSkipButton");
  namePanel->SetActive(false);

  // The end: play with the new slime, or go home.
  GameObject* playPanel = Card(*canvas, "Play Panel", 560.0f);
  Label(*playPanel, "Title", "create_done", "Your slime is ready!", {0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 110.0f},
        70.0f);
  LabelButton(*playPanel, "Play Button", "create_play", "Play with it", {0.0f, 10.0f}, {720.0f, 160.0f}, kGreen,
              wizardObject, "ClickOnPlayButton");
  LabelButton(*playPanel, "Home Button", "create_home", "Home", {0.0f, -170.0f}, {720.0f, 130.0f}, kPink,
              wizardObject, "ClickOnHomeButton");
  playPanel->SetActive(false);

  // The leave question covers everything, so nothing behind it takes a press.
  GameObject* closePanel = canvas->CreateChild("Close Panel");
  closePanel->layer = kUiLayer;
  closePanel->AddComponent<RectTransform>()->Stretch();
  closePanel->AddComponent<Image>()->color = kShade;
  GameObject* question = scenes::AddElement(*closePanel, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 640.0f});
  auto* questionImage = question->AddComponent<Image>();
  questionImage->sprite = Resources::LoadSprite("ui/panel");
  questionImage->color = kCard;
  question->AddComponent<PopUpEntrance>();
  // As the other questions look: a title, what it means, the answers.
  Label(*question, "Title", "create_close_title", "Leave the workshop?", {0.5f, 1.0f}, {0.0f, -110.0f},
        {800.0f, 120.0f}, 76.0f);
  Label(*question, "Question", "create_close_question", "This slime will not be kept.", {0.5f, 1.0f},
        {0.0f, -260.0f}, {760.0f, 150.0f}, 48.0f, kSoftInk, false);
  LabelButton(*question, "Yes Button", "yes", "Yes", {-200.0f, -200.0f}, {340.0f, 140.0f}, kPink, wizardObject,
              "ClickOnCloseYes");
  LabelButton(*question, "No Button", "no", "No", {200.0f, -200.0f}, {340.0f, 140.0f}, kGreen, wizardObject,
              "ClickOnCloseNo");
  closePanel->SetActive(false);

  // ---- The wizard's scene content.
  wizard->timerPanel = timerPanel;
  wizard->slimePanel = slimePanel;
  wizard->colorPanel = colorPanel;
  wizard->decorationPanel = decorationPanel;
  wizard->namePanel = namePanel;
  wizard->playWithSlimePanel = playPanel;
  wizard->slimeObject = slime;
  for (int index = 0; index < 8; ++index)
    wizard->slimeTextures.push_back(Resources::LoadTexture(
        "body/" + std::string(art::kKindNames[static_cast<int>(*body::KindOfBaseIndex(index))])));
  wizard->slimeMaterials = kindMaterials;
  for (int k = 1; k <= art::kDecorationCount; ++k)
    wizard->decorationTextures.push_back(Resources::LoadTexture("decoration/" + std::to_string(k)));
  wizard->meshDeformerInput = input;
  wizard->timeScrollBar = timeBar;
  wizard->ClosePanel = closePanel;
  wizard->timerSpeed = kTimerSpeed;
  wizard->slimeNames = names;
}
