#include "scenes/Palette.h"
#include "scenes/splash/SplashScene.h"

#include "engine/ui/Ui.h"
#include "game/shell/MusicManager.h"
#include "game/shell/SceneSwitch.h"
#include "scenes/SceneKit.h"
#include "scenes/shell/Backdrop.h"
#include "scenes/shell/MenuLook.h"

namespace scenes {

using namespace palette;

void BuildSplashScene(engine::Scene& scene) {
  AddBackdrop(scene);
  // A pink glitter slime, in the colours of the sky behind it.
  AddBouncingSlime(scene, "splash/slime", {0.0f, 1.6f}, 6.2f, 0.0f);

  engine::GameObject* canvas = AddCanvas(scene, "Canvas");
  engine::Text* name = AddText(*canvas, "Game Name", "", {0.5f, 0.3f}, {0.0f, 0.0f}, {1000.0f, 240.0f}, 180.0f, kInk);
  name->bold = true;
  LocalizeText(name->gameObject(), "game_name");
  engine::Text* tagline =
      AddText(*canvas, "Tagline", "", {0.5f, 0.3f}, {0.0f, -190.0f}, {1000.0f, 90.0f}, 56.0f, kSoftInk);
  LocalizeText(tagline->gameObject(), "splash_tagline");

  // The name rises into place after the slime has landed; the tagline follows.
  RiseIn(name->gameObject(), 0.45f);
  RiseIn(tagline->gameObject(), 0.85f);

  engine::GameObject* controller = scene.CreateObject("Splash");
  controller->AddComponent<SceneSwitch>()->time = kSplashSeconds;
  // The music switch lives here: the splash turns the sound on anyway, so it never undoes
  // the player's sound-off.
  controller->AddComponent<MusicManager>();
}

}  // namespace scenes
