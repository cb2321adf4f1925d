/*
 * Draws the host's screens on one overlay object that is made on first use and kept across scene
 * loads. PlayVideo, ShowPanel and QuitAfter each obtain it, end a running video as unwatched, and
 * then let Present switch the shared widgets to the new mode. Update counts down the video and
 * quit modes, while the buttons reach Skip and Close through the operation table. The mode string
 * decides which of these paths may act.
 */
#include "game/host/DevelopmentHostOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"
#include "game/interface/LocalizationManager.h"
#include "game/interface/LocalizationText.h"
#include "game/interface/ScreenFit.h"

namespace {

// Current finds the overlay by this name, so the object must be created under the same one or each
// request would build another.
constexpr const char* kOverlayObject = "DevelopmentHostOverlay";

engine::GameObject* AddElement(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size) {
  engine::GameObject* child = parent.CreateChild(name);
  child->layer = engine::kUiLayer;
  child->AddComponent<engine::RectTransform>()->Place(anchor, position, size);
  return child;
}

engine::Text* AddText(engine::GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size, float fontSize) {
  engine::GameObject* object = AddElement(parent, name, {0.5f, 0.5f}, position, size);
  auto* text = object->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->color = {1.0f, 1.0f, 1.0f, 1.0f};
  return text;
}

// The operation is bound by name, so it has to match an entry in the overlay's Operations table.
engine::GameObject* AddButton(engine::GameObject& parent, DevelopmentHostOverlay& owner, const char* name,
                              const char* captionKey, glm::vec2 position, const char* operation) {
  engine::GameObject* object = AddElement(parent, name, {0.5f, 0.5f}, position, {420.0f, 140.0f});
  object->AddComponent<engine::Image>()->color = {0.96f, 0.55f, 0.74f, 1.0f};
  object->AddComponent<engine::Button>()->Bind(&owner.gameObject(), operation);
  engine::Text* label = AddText(*object, "Text", {0.0f, 0.0f}, {420.0f, 140.0f}, 56.0f);
  label->bold = true;
  // The caption follows the player's language like the game's own buttons.
  label->gameObject().AddComponent<LocalizationText>()->key = captionKey;
  return object;
}

}  // namespace

// Goes through all loaded scenes because the overlay, once kept across loads, need not sit in the
// active one.
DevelopmentHostOverlay* DevelopmentHostOverlay::Current() {
  for (engine::Scene* scene : engine::SceneManager::loadedScenes())
    if (engine::GameObject* root = scene->FindRoot(kOverlayObject))
      if (auto* overlay = root->GetComponent<DevelopmentHostOverlay>()) return overlay;
  return nullptr;
}

DevelopmentHostOverlay& DevelopmentHostOverlay::Obtain() {
  if (DevelopmentHostOverlay* overlay = Current()) return *overlay;
  engine::GameObject* root = engine::SceneManager::GetActiveScene().CreateObject(kOverlayObject);
  root->layer = engine::kUiLayer;
  root->DontDestroyOnLoad();
  auto* canvas = root->AddComponent<engine::Canvas>();
  // Above every scene canvas: the host's screens cover the game.
  canvas->sortingOrder = 1000;
  root->AddComponent<engine::RectTransform>();
  // Laid out as the scenes' canvases are, so on any phone shape it covers what they show.
  root->AddComponent<CanvasFit>();
  auto* overlay = root->AddComponent<DevelopmentHostOverlay>();
  // The widgets must exist before a caller presents anything; Build leaves the panel inactive, so
  // a new overlay shows nothing yet.
  overlay->Build();
  return *overlay;
}

void DevelopmentHostOverlay::Build() {
  engine::GameObject* panel = gameObject().CreateChild("Panel");
  panel->layer = engine::kUiLayer;
  panel->AddComponent<engine::RectTransform>()->Stretch();
  // Takes every pointer test, so the game behind cannot be pressed while the host is showing.
  panel->AddComponent<engine::Image>()->color = {0.05f, 0.04f, 0.10f, 0.92f};
  panel_ = panel;
  title_ = AddText(*panel, "Title", {0.0f, 420.0f}, {1000.0f, 160.0f}, 64.0f);
  title_->bold = true;
  body_ = AddText(*panel, "Body", {0.0f, 120.0f}, {960.0f, 420.0f}, 46.0f);
  countdown_ = AddText(*panel, "Countdown", {0.0f, -200.0f}, {600.0f, 200.0f}, 140.0f);
  // Skip and Close share one position, which works because Present shows at most one of them.
  skipButton_ = AddButton(*panel, *this, "Skip", "dev_skip", {0.0f, -560.0f}, "Skip");
  closeButton_ = AddButton(*panel, *this, "Close", "close", {0.0f, -560.0f}, "Close");
  panel->SetActive(false);
}

void DevelopmentHostOverlay::Present(std::string mode, const std::string& title, const std::string& body,
                                     bool skippable) {
  // Set first because the close button's visibility below is read from it. In "quit" mode neither
  // button shows, so the player cannot dismiss the message.
  mode_ = std::move(mode);
  if (title_) title_->text = title;
  if (body_) body_->text = body;
  if (countdown_) countdown_->text.clear();
  if (skipButton_) skipButton_->SetActive(skippable);
  if (closeButton_) closeButton_->SetActive(mode_ == "panel");
  if (panel_) panel_->SetActive(true);
}

void DevelopmentHostOverlay::PlayVideo(std::string title, float seconds, std::function<void(bool)> onEnd) {
  DevelopmentHostOverlay& overlay = Obtain();
  // A second request while one plays replaces it: the host plays one video at a time.
  overlay.EndVideo(false);
  // Stored only after the earlier video has ended, since EndVideo empties this field and would
  // otherwise consume the new callback.
  overlay.onEnd_ = std::move(onEnd);
  overlay.secondsLeft_ = seconds;
  overlay.Present("video", title, LocalizationManager::Text("dev_video_body"), true);
  // Comes after Present, which clears the countdown. Rounding up makes 4.2 seconds read 5, so 0
  // appears only when no time is left.
  if (overlay.countdown_) overlay.countdown_->text = fmt::format("{}", static_cast<int>(std::ceil(seconds)));
}

void DevelopmentHostOverlay::ShowPanel(std::string title, std::string body) {
  DevelopmentHostOverlay& overlay = Obtain();
  // A notice takes over the same panel, so a playing video ends here and its requester hears
  // false.
  overlay.EndVideo(false);
  overlay.Present("panel", title, body, false);
}

void DevelopmentHostOverlay::QuitAfter(std::string message, float seconds) {
  DevelopmentHostOverlay& overlay = Obtain();
  overlay.EndVideo(false);
  overlay.secondsLeft_ = seconds;
  overlay.Present("quit", message, "", false);
}

void DevelopmentHostOverlay::Skip() {
  if (mode_ != "video") return;
  engine::Log::Message("development host: the rewarded video was skipped; no reward");
  // Hides the panel before the callback runs, so a screen that the callback opens is not closed
  // again.
  Close();
  EndVideo(false);
}

void DevelopmentHostOverlay::EndVideo(bool watched) {
  // The callback is taken out of the field before it runs, so it fires at most once even if it
  // starts another video and re-enters here. The explicit reset is needed because a moved-from
  // std::function may still hold something.
  std::function<void(bool)> onEnd = std::move(onEnd_);
  onEnd_ = nullptr;
  if (onEnd) onEnd(watched);
}

void DevelopmentHostOverlay::Close() {
  mode_.clear();
  if (panel_) panel_->SetActive(false);
}

void DevelopmentHostOverlay::Update() {
  if (mode_ != "video" && mode_ != "quit") return;
  // Unscaled time keeps the countdown running when the game has set its time scale to zero.
  secondsLeft_ -= engine::Time::unscaledDeltaTime();
  if (mode_ == "video" && countdown_)
    countdown_->text = fmt::format("{}", static_cast<int>(std::ceil(std::max(secondsLeft_, 0.0f))));
  if (secondsLeft_ > 0.0f) return;
  if (mode_ == "quit") {
    engine::Application::Quit();
    return;
  }
  // Same order as in Skip: hide first, then report, here with true because the time ran out.
  Close();
  EndVideo(true);
}

const engine::OperationTable& DevelopmentHostOverlay::Operations() const {
  static const engine::OperationTable table{
      {"Skip", &DevelopmentHostOverlay::Skip},
      {"Close", &DevelopmentHostOverlay::Close},
  };
  return table;
}
