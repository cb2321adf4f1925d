/*
 * Builds the health notice panel and a scene around it. AddHealthNotice returns the panel still
 * active, so a caller that wants it hidden at the start must switch it off, as BuildHealthScene
 * does before giving it to Health. The texts are created empty and receive only a string-table
 * key.
 */
#include "scenes/Palette.h"
#include "scenes/host/HealthScene.h"

#include <fmt/format.h>

#include "game/host/Health.h"
#include "game/interface/LocalizationText.h"
#include "scenes/SceneKit.h"
#include "scenes/host/HostBridgeObject.h"

namespace scenes {

using namespace palette;

namespace {
void Localize(engine::Text* label, const char* key) {
  label->gameObject().AddComponent<LocalizationText>()->key = key;
}
}  // namespace

engine::GameObject* AddHealthNotice(engine::GameObject& canvas, glm::vec2 anchor, glm::vec2 position) {
  engine::Image* panel = AddImage(canvas, "HealthNotice", anchor, position, {940.0f, 620.0f},
                                  kPill, "ui/panel");
  engine::GameObject& notice = panel->gameObject();
  Localize(AddText(notice, "Title", "", {0.5f, 1.0f}, {0.0f, -90.0f}, {860.0f, 110.0f}, 64.0f,
                   kWarningInk),
           "health_title");
  for (int line = 1; line <= 4; ++line) {
    engine::Text* text = AddText(notice, fmt::format("Line{}", line), "", {0.5f, 1.0f},
                                 {0.0f, -140.0f - 95.0f * static_cast<float>(line)}, {880.0f, 90.0f}, 40.0f);
    Localize(text, fmt::format("health_line{}", line).c_str());
  }
  return &notice;
}

void BuildHealthScene(engine::Scene& scene) {
  EnsureHostBridge(scene);
  AddCamera(scene, {0.0f, 1.0f, -10.0f});
  engine::GameObject* canvas = AddCanvas(scene, "Canvas");
  engine::GameObject* notice = AddHealthNotice(*canvas, {0.5f, 0.5f}, {0.0f, 0.0f});
  notice->SetActive(false);
  engine::GameObject* holder = scene.CreateObject("Health");
  holder->AddComponent<Health>()->health = notice;
}

}  // namespace scenes
