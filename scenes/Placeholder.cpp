/*
 * Makes a builder that lays out a title, a description and a column of buttons, each loading
 * another scene when clicked.
 */
#include "scenes/Placeholder.h"

#include "engine/render/Renderers.h"
#include "engine/ui/Ui.h"
#include "scenes/SceneKit.h"

namespace scenes {

engine::SceneBuilder PlaceholderScene(std::string title, std::string whatItWillBe, std::vector<SceneLink> links) {
  // Captured by copy, because the builder runs after this function has returned and its parameters
  // are gone.
  return [title, whatItWillBe, links](engine::Scene& scene) {
    AddCamera(scene, {0.0f, 1.0f, -10.0f});
    engine::GameObject* canvas = AddCanvas(scene, "Canvas");
    AddText(*canvas, "Title", title, {0.5f, 0.72f}, {0.0f, 0.0f}, {1000.0f, 160.0f}, 96.0f);
    AddText(*canvas, "About", whatItWillBe, {0.5f, 0.62f}, {0.0f, 0.0f}, {960.0f, 300.0f}, 48.0f);
    float y = 0.0f;
    for (const SceneLink& link : links) {
      engine::Button* button =
          AddButton(*canvas, link.label, link.label, {0.5f, 0.45f}, {0.0f, y}, {640.0f, 150.0f});
      const std::string target = link.scene;
      button->AddListener([target] { engine::SceneManager::LoadScene(target); });
      // Buttons are 150 high, so a step of 190 leaves 40 between them.
      y -= 190.0f;
    }
  };
}

}  // namespace scenes
