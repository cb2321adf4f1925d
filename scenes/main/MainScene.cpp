/*
 * Builds the main scene in code: a home view with a slime in its bowl and, over it, a canvas with
 * the catalogue, the more-fun page, two bars, four dialogs and a loading cover. The parts hold
 * pointers to one another, which fixes the order: the menu and the dresser are made first, the
 * home view fills them in, the dresser then gets the catalogue, and the menu gets its panels once
 * they exist. Buttons reach the game through operation names on the menu object, while listeners
 * do the plain showing and hiding of panels.
 */
#include "scenes/Palette.h"
#include "scenes/main/MainScene.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Resources.h"
#include "engine/store/SafeFile.h"
#include "engine/ui/Ui.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/MouseDrag.h"
#include "game/catalogue/CatalogueTitle.h"
#include "game/catalogue/HomeSlime.h"
#include "game/catalogue/HomeView.h"
#include "game/catalogue/SelectionScrollView.h"
#include "game/catalogue/SlimesRow.h"
#include "game/catalogue/TitleRow.h"
#include "game/catalogue/bowlOfSlime.h"
#include "game/data/SaveData.h"
#include "game/data/SlimeFileFormat.h"
#include "game/diagnostics/StaticScript.h"
#include "game/shell/LoadingScreen.h"
#include "game/interface/LocalizationText.h"
#include "game/shell/PopUpEntrance.h"
#include "game/shell/RateUs.h"
#include "game/shell/mainMenuScript.h"
#include "scenes/SceneKit.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/art/GeneratedSounds.h"
#include "scenes/main/CatalogueArt.h"
#include "scenes/play/BowlOnTable.h"
#include "scenes/play/ReadyMadeSlimes.h"

namespace scenes {
namespace {

using engine::GameObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;

using namespace scenes::palette;

// The two bar heights are also the insets of the catalogue and the more-fun page, so both pages
// end where the bars begin.
constexpr float kTopBar = 220.0f;
constexpr float kBottomBar = 250.0f;
// Leaves 20 units over the 450 of a bowl's button.
constexpr float kRowHeight = 470.0f;
constexpr float kHeaderHeight = 110.0f;
// Four tabs have five gaps: on a bar 1080 wide that is 100 units of gaps and 245 for a tab.
constexpr float kTabGap = 20.0f;
// The bowl pictures are drawn this many times their size at the bowl's pixels per unit.
constexpr float kBowlPictureScale = 3.3f;

// The kind order of the player-made pictures, shared with the play scene.
constexpr std::string_view kUserKinds[] = {"Classic", "Blistered", "HighVoltage", "Organic",
                                           "LiquidMetal", "Lava", "Slime", "LiquidPlastic"};

// The label keeps the key in a component beside its text. Labels that need no translation, such as
// the closing cross, are made with a null key and get no such component.
void Localize(engine::Text& label, const char* key) { label.gameObject().AddComponent<LocalizationText>()->key = key; }

engine::Image* Panel(GameObject& parent, const char* name, vec2 anchor, vec2 position, vec2 size, vec4 color) {
  engine::Image* image = AddImage(parent, name, anchor, position, size, color, "ui/panel");
  return image;
}

// A rounded button with a localized label; bound to `operation` on `target` when given.
engine::Button* LabelButton(GameObject& parent, const char* name, const char* key, const std::string& english,
                            vec2 anchor, vec2 position, vec2 size, vec4 color, GameObject* target = nullptr,
                            const char* operation = nullptr, float fontSize = 0.0f) {
  // A std::string must not be made from a null pointer, so a missing operation becomes an empty
  // name.
  engine::Button* button = AddButton(parent, name, english, anchor, position, size, target, operation ? operation : "");
  button->gameObject().GetComponent<engine::Image>()->color = color;
  // The label is looked up by its child's name; without one the button is only coloured.
  if (GameObject* label = button->gameObject().Find("Label")) {
    auto* text = label->GetComponent<engine::Text>();
    // A size of 0 means the caller gave none, and the size the button was made with stays.
    if (fontSize > 0.0f) text->fontSize = fontSize;
    text->outlineColor = kLabelOutline;
    if (key) Localize(*text, key);
  }
  return button;
}

engine::Text* Label(GameObject& parent, const char* name, const char* key, const std::string& english, vec2 anchor,
                    vec2 position, vec2 size, float fontSize, vec4 color = kInk) {
  engine::Text* text = AddText(parent, name, english, anchor, position, size, fontSize, color);
  if (key) Localize(*text, key);
  return text;
}

// A modal panel: a dim backdrop that takes every tap, and a card in the middle that slides
// and fades in each time the panel is shown.
GameObject* Dialog(GameObject& canvas, const char* name, vec2 cardSize, GameObject** card) {
  // Gives back the backdrop, which is what gets shown and hidden, and hands the card out through
  // `card` for the caller to fill. Callers switch the backdrop off themselves once the content is
  // in.
  GameObject* backdrop = canvas.CreateChild(name);
  backdrop->layer = engine::kUiLayer;
  backdrop->AddComponent<engine::RectTransform>()->Stretch();
  backdrop->AddComponent<engine::Image>()->color = kShade;
  *card = &Panel(*backdrop, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize, kCard)->gameObject();
  (*card)->AddComponent<PopUpEntrance>();
  return backdrop;
}

// The listener keeps a Ref and asks it for the panel at the click, so a panel that is gone by then
// is passed over instead of being reached through a stale pointer.
void HideOnClick(engine::Button& button, GameObject& panel) {
  engine::Ref<GameObject> target(&panel);
  button.AddListener([target] {
    if (GameObject* p = target.Get()) p->SetActive(false);
  });
}

// Works beside the operation a button may carry: the information button both calls the menu and
// opens its panel through this listener.
void ShowOnClick(engine::Button& button, GameObject& panel) {
  engine::Ref<GameObject> target(&panel);
  button.AddListener([target] {
    if (GameObject* p = target.Get()) p->SetActive(true);
  });
}

// One bowl of a row: the glass bowl, the slime picture and its decoration, the slime's name.
bowlOfSlime* AddBowl(GameObject& row, const char* name, float x) {
  // Made without a target, because the component that answers the click sits on the button's own
  // object and can only be added afterwards.
  engine::Button* button = AddButton(row, name, "", {0.5f, 0.5f}, {x, 0.0f}, {480.0f, 450.0f}, nullptr, {}, "ui/panel");
  GameObject& object = button->gameObject();
  object.GetComponent<engine::Image>()->color = WithAlpha(kWhite, 0.55f);
  // The pictures inside the bowl don't take taps, so a touch anywhere on them goes to the button
  // behind.
  AddImage(object, "Bowl", {0.5f, 0.5f}, {0.0f, -10.0f}, {400.0f, 330.0f}, kWhite, "ui/bowl")->raycastTarget = false;
  auto* bowl = object.AddComponent<bowlOfSlime>();
  button->Bind(&object, "OnBtnClick");
  engine::Image* slime = AddImage(object, "Slime", {0.5f, 0.5f}, {0.0f, 40.0f}, {80.0f, 80.0f});
  slime->raycastTarget = false;
  // The 80 units of the picture come out as 264 on screen, inside the bowl's 400 by 330.
  slime->transform().localScale = vec3(kBowlPictureScale, kBowlPictureScale, 1.0f);
  engine::Image* decoration = AddImage(object, "Decoration", {0.5f, 0.5f}, {0.0f, 40.0f}, {80.0f, 80.0f});
  decoration->raycastTarget = false;
  // Same place, size and scale as the slime: the decoration picture is cut to the slime's outline
  // and must lie exactly over it.
  decoration->transform().localScale = slime->transform().localScale;
  engine::Text* caption =
      AddText(object, "Name", "", {0.5f, 0.0f}, {0.0f, 48.0f}, {440.0f, 70.0f}, 40.0f, kInk);
  caption->bold = true;
  // The slime, decoration and name start out empty; the component gets hold of them here so it can
  // fill them in for whichever slime the bowl is to show.
  bowl->slimeImage = slime;
  bowl->decorationImage = decoration;
  bowl->nameText = caption;
  return bowl;
}

// Fills in the menu and the dresser it is given, so both must exist already, and leaves the
// slime's holder in menu.slimeObj for the scene's builder to pass on.
void BuildHomeView(engine::Scene& scene, mainMenuScript& menu, HomeSlime& dresser) {
  using namespace engine;
  // Framed as in the play scene, so the slime looks the same size in both.
  const vec3 slimeLift(0.0f, 0.16f, 0.0f);
  // The camera's place, its target and the bowl all take the same scale, so changing the scale
  // leaves the picture as it was.
  Camera* camera = AddCamera(scene, vec3(0.0f, 5.6f, -7.4f) * kBowlSetScale, vec3(0.0f, 0.55f, 0.0f) * kBowlSetScale);
  LookIntoTheBowl(*camera, (kSlimeSeat + slimeLift) * kBowlSetScale);
  camera->fieldOfView = 53.0f;
  camera->backgroundBottom = kSkyBottom;
  camera->backgroundTop = kSkyTop;
  Light* light = AddLight(scene, {-0.45f, -0.80f, 0.55f}, 1.05f);
  light->color = kSunlight;

  AddBowlOnTable(scene, kBowlSetScale);
  // The play scene's four bodies; the dresser shows the selected slime's.
  GameObject* home = AddSlimeHolder(scene, "Home Slime", slimeLift);
  // One looping sound on the holder serves the four bodies and the menu alike, so changing the
  // body does not bring in a second source.
  auto* squish = home->AddComponent<AudioSource>();
  squish->clip = Resources::LoadClip("squish");
  squish->loop = true;
  squish->volume = art::kSquishVolume;
  for (const SlimeBodyRecipe& recipe : kSlimeBodies) {
    GameObject* slime = AddBowlSlimeBody(*home, recipe, HomeSlime::kDecorationTiling);
    slime->AddComponent<MouseDrag>()->audio = squish;
    // The address tells which entry of the table this is, so the loop has to go by reference; a
    // copy would match none of them and leave all the bodies hidden.
    slime->SetActive(&recipe == &kSlimeBodies[kJellyBody]);
    // The dresser's bodies keep the table's order, which lets kJellyBody index both.
    dresser.bodies.emplace_back(slime);
  }

  GameObject* inputObject = scene.CreateObject("Slime Input");
  // A single touch input for all the bodies; it is handed to the dresser below, since its settings
  // have to suit the slime being shown.
  auto* input = inputObject->AddComponent<MeshDeformerInput>();
  // Until the dresser knows the selected slime (once the catalogue has read the player's
  // slimes), the jelly body squishes as the fresh slime it then dresses.
  SquishLike(*dresser.bodies[kJellyBody].Get(), *input, *body::PlayLookOf(SlimeType::Classic));

  // The menu gets the holder and not a body, so its pointer stays good whichever body is switched
  // on.
  menu.slimeObj = home;
  menu.slimeAudio = squish;
  dresser.input = input;
  // The textures follow the order of kUserKinds, as the catalogue's pictures do further down; the
  // two lists must stay in step for a kind to look the same in both.
  for (std::string_view kind : kUserKinds)
    dresser.userCreatedSlimeTextures.push_back(Resources::LoadTexture("body/" + std::string(kind)));
  dresser.preDefineSlimeTextures = ReadyMadeSlimeTextures();
  // Decoration k ends up at index k - 1, the same numbering as the catalogue's decoration
  // pictures.
  for (int k = 1; k <= art::kDecorationCount; ++k)
    dresser.decorationItems.push_back(Resources::LoadTexture("decoration/" + std::to_string(k)));
}

// The catalogue panel: a scrolling list whose content holds the pools of headers and rows.
GameObject* BuildCatalogue(GameObject& canvas, int rowPool, SelectionScrollView** viewOut) {
  using namespace engine;
  // The catalogue fills the canvas between the two bars. Its view goes back through `viewOut`,
  // because the dresser needs it as well.
  GameObject* panel = canvas.CreateChild("SlimeListPanel");
  panel->layer = kUiLayer;
  panel->AddComponent<RectTransform>()->Stretch({0.0f, kBottomBar, 0.0f, kTopBar});
  panel->AddComponent<Image>()->color = kPage;

  GameObject* list = panel->CreateChild("Slime List");
  list->layer = kUiLayer;
  // The wider inset of 50 on the right makes room for the scrollbar, which is 22 wide and centred
  // 26 from the panel's edge.
  list->AddComponent<RectTransform>()->Stretch({10.0f, 10.0f, 50.0f, 10.0f});
  // The list's own picture makes the gaps between rows take drags too.
  list->AddComponent<Image>()->color = WithAlpha(kWhite, 0.0f);
  auto* scroll = list->AddComponent<ScrollList>();
  scroll->spacing = 16.0f;
  GameObject* content = list->CreateChild("Content");
  content->layer = kUiLayer;
  content->AddComponent<RectTransform>();
  // The headers and rows below are children of this object, so it is what the list has to scroll.
  scroll->content = content;

  GameObject* bar = AddElement(*panel, "Scrollbar", {1.0f, 0.5f}, {-26.0f, 0.0f}, {22.0f, 100.0f});
  // Pulling the anchors apart ties the bar to the panel's full height. The height in sizeDelta
  // then counts against that height, and -40 makes the bar 40 shorter than the panel.
  bar->GetComponent<RectTransform>()->anchorMin = {1.0f, 0.0f};
  bar->GetComponent<RectTransform>()->anchorMax = {1.0f, 1.0f};
  bar->GetComponent<RectTransform>()->sizeDelta = {22.0f, -40.0f};
  scroll->verticalScrollbar = bar->AddComponent<Scrollbar>();

  auto* view = list->AddComponent<SelectionScrollView>();
  // Headers are made in advance and start hidden at the same place; the view gets them as a pool
  // to draw on, so no header is tied to a category here.
  for (int i = 0; i < kCatalogueHeaderPool; ++i) {
    GameObject* header = AddElement(*content, "Header " + std::to_string(i), {0.5f, 1.0f}, {0.0f, 0.0f},
                                    {1000.0f, kHeaderHeight});
    auto* ribbon = header->AddComponent<Image>();
    ribbon->sprite = Resources::LoadSprite("ui/panel");
    ribbon->color = kBar;
    Text* title = AddText(*header, "Title", "", {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, kHeaderHeight}, 56.0f, kWhite);
    title->bold = true;
    // This goes on the text's own object, while TitleRow below sits on the header and points to
    // the text.
    title->gameObject().AddComponent<CatalogueTitle>();
    header->AddComponent<TitleRow>()->headerTitle = title;
    header->SetActive(false);
    view->rowHeader.emplace_back(header);
  }
  // The caller chooses the size of this pool, since it depends on how many slimes there are to
  // show, two to a row.
  for (int i = 0; i < rowPool; ++i) {
    GameObject* row = AddElement(*content, "Row " + std::to_string(i), {0.5f, 1.0f}, {0.0f, 0.0f},
                                 {1000.0f, kRowHeight});
    auto* slimes = row->AddComponent<SlimesRow>();
    // Two buttons 480 wide at -250 and 250 reach from -490 to 490, with 20 between them, inside
    // the row's 1000.
    slimes->slimeObj1 = AddBowl(*row, "Left Bowl", -250.0f);
    slimes->slimeObj2 = AddBowl(*row, "Right Bowl", 250.0f);
    row->SetActive(false);
    view->rowSlime.emplace_back(row);
  }

  // The same categories BuildMainScene counts when it works out the pool, so the rows fit the
  // list.
  view->definedSlimes = ReadyMadeCategories();
  view->preDefineSlimeTextures = ReadyMadeSlimePictures();
  for (std::string_view kind : kUserKinds)
    view->userCreatedSlimeTextures.push_back(Resources::LoadTexture("slime/" + std::string(kind)));
  view->decorationTextures = CatalogueDecorationPictures();
  *viewOut = view;
  // Built while active and hidden last; the scene opens on the home view.
  panel->SetActive(false);
  return panel;
}

// How many slimes of the player's the list shows, so it has a row for each pair: those of
// the slime file, at most the most the list shows; an unreadable or too large file counts
// none (the catalogue's own read reports it).
int PlayerSlimesInFile() {
  try {
    // The size limit goes into the read itself, so a huge file is refused and not parsed only to
    // be counted.
    const std::string text = engine::ReadRegularFile(SaveData::DefaultPath(), SaveData::kMaxFileBytes, "the slime file");
    const UserSlimes root = ReadSlimeFile(text);
    // The list in the file is optional; a file without one counts as no slimes.
    const std::size_t count = root.UserCreatedSlimes ? root.UserCreatedSlimes->size() : 0;
    // The limit is applied before the conversion to int, so a very long list cannot overflow it.
    return static_cast<int>(std::min(count, SelectionScrollView::kMostPlayerSlimesShown));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// Works out how many rows the catalogue needs and leaves the building to the other overload, which
// takes the number as given.
void BuildMainScene(engine::Scene& scene) {
  int readyMadeRows = 0;
  // Halves are rounded up for each category on its own, because a category doesn't share its last
  // row with the next: two categories of 5 take 3 + 3 = 6 rows, not 5. One without a list takes
  // none.
  for (const SlimeCategory& category : ReadyMadeCategories())
    readyMadeRows += category.slimes ? (static_cast<int>(category.slimes->size()) + 1) / 2 : 0;
  // The player's slimes are rounded up the same way: 7 of them need 4 rows. The fixed pool is the
  // least that is built, even for an empty file.
  BuildMainScene(scene, std::max(kCatalogueRowPool, (PlayerSlimesInFile() + 1) / 2 + readyMadeRows));
}

void BuildMainScene(engine::Scene& scene, int rowPool) {
  using namespace engine;

  GameObject* reporterObject = scene.CreateObject("StaticScript");
  // The click sound's source sits on the same object as the StaticScript that gets it.
  auto* clickSource = reporterObject->AddComponent<AudioSource>();
  clickSource->clip = Resources::LoadClip("click");
  reporterObject->AddComponent<StaticScript>()->adSrc = clickSource;

  GameObject* menuObject = scene.CreateObject("mainMenuScript");
  auto* menu = menuObject->AddComponent<mainMenuScript>();
  // The dresser shares the menu's object, as the rate and home-view components added later do, so
  // operations bound to this object find them all in one place.
  auto* dresser = menuObject->AddComponent<HomeSlime>();
  BuildHomeView(scene, *menu, *dresser);

  GameObject* canvas = AddCanvas(scene, "Canvas");
  canvas->GetComponent<RectTransform>()->Stretch();

  SelectionScrollView* view = nullptr;
  GameObject* listPanel = BuildCatalogue(*canvas, rowPool, &view);
  // Set only now because the home view is built before the catalogue. The dresser needs it to
  // learn which slime is selected.
  dresser->catalogue = view;

  // ---- More fun: the picture slime with the camera, the store links, sharing, privacy.
  GameObject* moreFun = canvas->CreateChild("MoreFunPanel");
  // Takes the same insets as the catalogue, so the two pages cover the same part of the home view.
  moreFun->layer = kUiLayer;
  moreFun->AddComponent<RectTransform>()->Stretch({0.0f, kBottomBar, 0.0f, kTopBar});
  moreFun->AddComponent<Image>()->color = kPage;
  Label(*moreFun, "Title", "main_more_fun", "More fun", {0.5f, 1.0f}, {0.0f, -110.0f}, {900.0f, 120.0f}, 80.0f)->bold =
      true;
  struct Entry {
    const char* name;
    const char* key;
    const char* english;
    vec4 color;
    const char* operation;
    OpArg argument;
  };
  // The photo entry passes true along with its operation, while the picture tab in the bottom bar
  // names the operation without an argument. The other entries leave the argument empty.
  const Entry entries[] = {
      {"Photo Slime Button", "main_photo_slime", "Photo slime", kSky, "OnPictureSlime(cameraStatus)", true},
      {"Rate Button", "title_rate", "Rate us", kOrange, "OnRateUsLink", {}},
      {"More Games Button", "title_more_games", "More games", kGreen, "OnMoreGamesLink", {}},
      {"Share Game Button", "main_share_game", "Share the game", kPink, "OnShareGame", {}},
  };
  // Buttons 150 tall at steps of 190 leave 40 between them. After the four entries y stands at
  // -1060, where the privacy button goes, so a new entry moves it down by itself.
  float y = -300.0f;
  for (const Entry& e : entries) {
    // Made unbound, since the argument can only be given through Bind on the next line.
    Button* button = LabelButton(*moreFun, e.name, e.key, e.english, {0.5f, 1.0f}, {0.0f, y}, {720.0f, 150.0f}, e.color,
                                 nullptr, nullptr, 56.0f);
    button->Bind(menuObject, e.operation, e.argument);
    y -= 190.0f;
  }
  // Has no operation; it is tied to the privacy panel further down, once that panel exists.
  Button* privacyButton = LabelButton(*moreFun, "Privacy Button", "title_privacy", "Privacy policy", {0.5f, 1.0f},
                                      {0.0f, y}, {720.0f, 150.0f}, kBar, nullptr, nullptr, 56.0f);
  // The two bytes are the multiplication sign in UTF-8, used as a cross that needs no translation.
  Button* closeFun = LabelButton(*moreFun, "Close Button", nullptr, "\xC3\x97", {1.0f, 1.0f}, {-90.0f, -90.0f},
                                 {120.0f, 120.0f}, kPink, nullptr, nullptr, 80.0f);
  HideOnClick(*closeFun, *moreFun);
  moreFun->SetActive(false);

  // ---- The bars over the home view.
  GameObject* top = AddElement(*canvas, "Top Bar", {0.5f, 1.0f}, {0.0f, -kTopBar * 0.5f}, {1080.0f, kTopBar});
  // The bar is made 1080 wide and then spread over the canvas, so it also fits a screen of another
  // shape; its background is spread in the same way.
  SpanWidth(*top->GetComponent<RectTransform>());
  SpanWidth(*Panel(*top, "Background", {0.5f, 0.5f}, {0.0f, 0.0f}, {1100.0f, kTopBar}, kBar)
                 ->gameObject()
                 .GetComponent<RectTransform>());
  AddIconButton(*top, "Back Button", {0.0f, 0.5f}, {100.0f, 0.0f}, {140.0f, 140.0f}, kPink, "ui/icon_back", menuObject,
                "clickBack");
  // Kept for the menu, which gets the text at the end to show the coins in.
  Text* coinsText = AddCoinPill(*top, {400.0f, 0.0f}, 360.0f, 66.0f, 240.0f, 220.0f);
  Button* infoButton = LabelButton(*top, "Information Button", nullptr, "i", {1.0f, 0.5f}, {-100.0f, 0.0f},
                                   {140.0f, 140.0f}, kSky, menuObject, "OnInformationButtonClick", 70.0f);

  GameObject* bottom = AddElement(*canvas, "Bottom Bar", {0.5f, 0.0f}, {0.0f, kBottomBar * 0.5f}, {1080.0f, kBottomBar});
  SpanWidth(*bottom->GetComponent<RectTransform>());
  SpanWidth(*Panel(*bottom, "Background", {0.5f, 0.5f}, {0.0f, 0.0f}, {1100.0f, kBottomBar}, kBar)
                 ->gameObject()
                 .GetComponent<RectTransform>());
  struct Tab {
    const char* name;
    const char* key;
    const char* english;
    vec4 color;
    const char* operation;
  };
  // The order here is the order from left to right, as the index picks the slot.
  const Tab tabs[] = {
      {"Home Button", "main_home", "Home", kPink, "ClickOnHomeButton"},
      {"Add Slime Button", "main_add_slime", "Make a slime", kGreen, "ClickOnAddSlimeButton"},
      {"More Fun Button", "main_more_fun", "More fun", kOrange, "ClickOnMoreFunButton"},
      {"Picture Slime Button", "main_picture_slime", "Picture slime", kSky, "OnPictureSlime"},
  };
  // Four equal tabs across the bar's width, the same gap between them as at the edges; a
  // label keeps clear of its tab's sides and takes a second line when it is long
  // ("Picture slime").
  for (int i = 0; i < 4; ++i) {
    // The position and width given here are only a start; the slot sets them next.
    Button* tab = LabelButton(*bottom, tabs[i].name, tabs[i].key, tabs[i].english, {0.5f, 0.5f}, {0.0f, 0.0f},
                              {250.0f, 170.0f}, tabs[i].color, menuObject, tabs[i].operation, 40.0f);
    PlaceInSlot(*tab->gameObject().GetComponent<RectTransform>(), i, 4, kTabGap);
    if (GameObject* label = tab->gameObject().Find("Label"))
      label->GetComponent<RectTransform>()->Stretch({18.0f, 8.0f, 18.0f, 8.0f});
  }

  // ---- Dialogs: information, privacy, rate, exit.
  GameObject* card = nullptr;
  // `card` is overwritten by the next Dialog call, so a panel's labels and buttons have to be
  // added before the following panel is made.
  GameObject* information = Dialog(*canvas, "InformationPanel", {900.0f, 700.0f}, &card);
  Label(*card, "Title", "main_information", "About", {0.5f, 1.0f}, {0.0f, -110.0f}, {820.0f, 120.0f}, 80.0f)->bold = true;
  Label(*card, "Text", "main_information_text",
        "Squish and stretch your slimes, earn coins and make slimes of your own.", {0.5f, 1.0f}, {0.0f, -290.0f},
        {780.0f, 200.0f}, 48.0f, kSoftInk);
  // The operation tells the menu, and the listener below does the hiding.
  Button* infoClose = LabelButton(*card, "Close Button", "close", "Close", {0.5f, 0.0f}, {0.0f, 120.0f},
                                  {560.0f, 150.0f}, kPink, menuObject, "OnInformationCloseButtonClick", 56.0f);
  HideOnClick(*infoClose, *information);
  ShowOnClick(*infoButton, *information);
  information->SetActive(false);

  GameObject* privacy = Dialog(*canvas, "PrivacyPanel", {900.0f, 1080.0f}, &card);
  Label(*card, "Title", "privacy_title", "Privacy policy", {0.5f, 1.0f}, {0.0f, -110.0f}, {820.0f, 120.0f}, 76.0f)
      ->bold = true;
  Label(*card, "Text", "privacy_text", "The game keeps your slimes, coins and settings on this device only.",
        {0.5f, 1.0f}, {0.0f, -340.0f}, {780.0f, 300.0f}, 48.0f, kSoftInk);
  // Reading the policy leaves the panel open, so the player can still answer; Accept and Later
  // close it.
  LabelButton(*card, "Read Button", "privacy_read", "Read the policy", {0.5f, 0.0f}, {0.0f, 460.0f}, {620.0f, 140.0f},
              kSky, menuObject, "VisitSiteBtnClick", 52.0f);
  // The three buttons are 140 tall and 170 apart, which leaves 30 between them.
  Button* accept = LabelButton(*card, "Accept Button", "privacy_accept", "Accept", {0.5f, 0.0f}, {0.0f, 290.0f},
                               {620.0f, 140.0f}, kGreen, menuObject, "AcceptBtnClick", 52.0f);
  HideOnClick(*accept, *privacy);
  Button* later = LabelButton(*card, "Later Button", "rate_later", "Later", {0.5f, 0.0f}, {0.0f, 120.0f},
                              {620.0f, 140.0f}, kPink, menuObject, "RemindMeLater", 52.0f);
  HideOnClick(*later, *privacy);
  // The privacy button on the more-fun page gets its action here, now that there is a panel to
  // open.
  ShowOnClick(*privacyButton, *privacy);
  privacy->SetActive(false);

  // The rate and exit questions look as on the title: a title, the question, the answers.
  GameObject* rate = Dialog(*canvas, "RatePanel", {900.0f, 760.0f}, &card);
  auto* rateUs = menuObject->AddComponent<RateUs>();
  // The component is given the whole dialog, backdrop included, and not just the card.
  rateUs->oth = rate;
  Label(*card, "Title", "title_rate", "Rate us", {0.5f, 1.0f}, {0.0f, -110.0f}, {820.0f, 120.0f}, 80.0f)->bold = true;
  Label(*card, "Text", "rate_question", "Enjoying the game? Please rate us!", {0.5f, 1.0f}, {0.0f, -260.0f},
        {800.0f, 150.0f}, 48.0f, kSoftInk);
  Button* rateNow = LabelButton(*card, "Rate Button", "rate_now", "Rate now", {0.5f, 0.0f}, {0.0f, 290.0f},
                                {600.0f, 140.0f}, kGreen, menuObject, "OnRateUsLink", 52.0f);
  // An operation name in addition to the one given when the button was made; both go to the menu's
  // object, where RateUs lives too.
  rateNow->Bind(menuObject, "GoingToStore");
  HideOnClick(*rateNow, *rate);
  // No hiding listener here, unlike the button above: closing is left to the operation.
  LabelButton(*card, "Later Button", "rate_later", "Later", {0.5f, 0.0f}, {0.0f, 120.0f}, {600.0f, 140.0f}, kPink,
              menuObject, "HideAllPanel", 52.0f);
  rate->SetActive(false);

  GameObject* exitPanel = Dialog(*canvas, "ExitPanel", {900.0f, 620.0f}, &card);
  Label(*card, "Title", "title_exit", "Exit", {0.5f, 1.0f}, {0.0f, -110.0f}, {820.0f, 120.0f}, 80.0f)->bold = true;
  Label(*card, "Text", "exit_question", "Do you want to leave the game?", {0.5f, 1.0f}, {0.0f, -260.0f},
        {800.0f, 150.0f}, 48.0f, kSoftInk);
  // Both answers go to the menu without a listener. At 330 wide and 190 off the middle, the two
  // buttons leave 50 between them.
  LabelButton(*card, "Yes Button", "yes", "Yes", {0.5f, 0.0f}, {-190.0f, 130.0f}, {330.0f, 140.0f}, kPink, menuObject,
              "ExitYes", 56.0f);
  LabelButton(*card, "No Button", "no", "No", {0.5f, 0.0f}, {190.0f, 130.0f}, {330.0f, 140.0f}, kGreen, menuObject,
              "ExitNo", 56.0f);
  exitPanel->SetActive(false);

  // ---- The loading screen covers everything, and takes every tap, until the list is built.
  GameObject* loading = canvas->CreateChild("LoadingScreen");
  // Made as the canvas's last child, after the bars and dialogs it has to cover.
  loading->layer = kUiLayer;
  loading->AddComponent<RectTransform>()->Stretch();
  loading->AddComponent<Image>()->color = kLoading;
  Label(*loading, "Title", "game_name", "Gloopery", {0.5f, 0.62f}, {0.0f, 0.0f}, {1000.0f, 200.0f}, 140.0f, kWhite)
      ->bold = true;
  Image* spinner = AddImage(*loading, "Spinner", {0.5f, 0.45f}, {0.0f, 0.0f}, {220.0f, 220.0f}, kWhite);
  // Taps on the spinner fall to the cover's own picture behind it, which stops them.
  spinner->raycastTarget = false;
  Label(*loading, "Text", "loading", "Loading...", {0.5f, 0.35f}, {0.0f, 0.0f}, {900.0f, 100.0f}, 60.0f, kWhite);
  auto* animation = loading->AddComponent<LoadingScreen>();
  animation->speed = 1.0f;
  animation->spriteChanrgeTime = 0.09f;
  animation->loadingSprites = LoadingFrames();
  animation->loadingImage = spinner;
  // Puts up the first frame so the picture is not blank before the animation moves. LoadingFrames
  // gives kLoadingFrames entries, so there is a first one.
  spinner->sprite = animation->loadingSprites.front();
  loading->SetActive(false);

  // The menu gets its panels only now, when the last of them has been built.
  menu->SlimeListPanel = listPanel;
  menu->MoreFunPanel = moreFun;
  menu->LoadingScreen = loading;
  menu->exitPanel = exitPanel;
  menu->coinsText = coinsText;
  menu->imagesShare = Resources::LoadTexture("slime/Classic");
  // Slot 1 becomes the exit panel when the scene starts.
  menu->tempPanels = {listPanel, nullptr, moreFun, information, privacy, rate};

  auto* homeView = menuObject->AddComponent<HomeView>();
  // Read from the menu, where BuildHomeView left the slime's holder, so this has to come after
  // that call.
  homeView->slimeObj = menu->slimeObj;
  // The two pages that lie over the slime between the bars; the dialogs are not among them.
  homeView->panels = {listPanel, moreFun};
}

}  // namespace scenes
