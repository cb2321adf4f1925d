#include "scenes/GameStart.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "engine/audio/Audio.h"
#include "engine/assets/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/platform/DialogLook.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/DevelopmentHost.h"
#include "game/host/Health.h"
#include "game/host/HostFacts.h"
#include "scenes/BuiltInAssets.h"
#include "scenes/Palette.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/host/HostBridgeObject.h"
#include "scenes/shell/GameSoundsObject.h"

namespace scenes {
namespace {

// The error reporter with the click-sound source every sounding button plays. It lives with
// its scene, and each scene carries one: a scene built without it gets one here, so errors
// are reported wherever the player is.
void EnsureReporter(engine::Scene& scene) {
  for (const auto& root : scene.roots())
    if (root->GetComponentInChildren<StaticScript>(true)) return;
  engine::GameObject* object = scene.CreateObject("StaticScript");
  auto* click = object->AddComponent<engine::AudioSource>();
  click->clip = engine::Resources::LoadClip("click");
  auto* reporter = object->AddComponent<StaticScript>();
  reporter->adSrc = click;
}

// The platform's dialogs in the game's colours.
engine::DialogLook GameDialogLook() {
  using namespace palette;
  engine::DialogLook look;
  look.shade = kDialogShade;
  look.card = kCard;
  look.ink = kDialogInk;
  look.textInk = kDialogTextInk;
  look.softInk = kDialogSoftInk;
  look.buttonText = kWhite;
  look.openButton = kDialogOpen;
  look.sendButton = kDialogSend;
  look.cancelButton = kDialogCancel;
  look.tile = kDialogTile;
  look.tileBlank = kDialogTileBlank;
  look.titleSize = 70.0f;
  look.textSize = 44.0f;
  look.captionSize = 34.0f;
  look.nameSize = 26.0f;
  look.buttonTextSize = 54.0f;
  return look;
}

}  // namespace

bool StartGameServices(const StartOptions& options, std::string* error) {
  std::optional<HostFacts> host;
  if (!options.hostFacts.empty()) {
    host = ParseHostFacts(options.hostFacts, error);
    if (!host) return false;
  } else {
    host = HostFactsFromSettings();
  }
  // A desktop in another language than Chinese gets the game an overseas channel gives its
  // players. A host chosen on the command line or in the settings, or one switched off there
  // on purpose, is left as it is.
  const bool hostSwitchInSettings = engine::Settings::GetBool("host.enabled", false) == engine::Settings::GetBool("host.enabled", true);
  const bool hostChosen = !options.hostFacts.empty() || host || hostSwitchInSettings;
  if (!hostChosen && !options.systemLanguage.empty() && options.systemLanguage != "zh") {
    host = HostFacts{};
    host->channel = "overseas";
    engine::Log::Message("The desktop's language is \"" + options.systemLanguage +
                         "\": the game runs as a host of the channel \"overseas\" would (--host or the settings' "
                         "[host] choose otherwise)");
  }

  // Errors in the first scene's Awakes are reported too, before its reporter starts.
  StaticScript::ListenBeforeAnyReporter();
  RegisterGeneratedArt();
  RegisterBuiltInAssets();
  engine::Dialogs::SetLook(GameDialogLook());
  engine::PlayerPrefs::Open(engine::Application::persistentDataPath());
  engine::PlayerPrefs::InstallFrameCommit();
  if (host) DevelopmentHost::AttachNew(*host);

  // The app-wide objects join whichever scene the run starts with.
  static bool bridgeMade = false;
  bridgeMade = false;
  engine::SceneManager::OnSceneLoaded([](engine::Scene& scene) {
    EnsureReporter(scene);
    if (bridgeMade) return;
    bridgeMade = true;
    EnsureHostBridge(scene);
    EnsureGameSounds(scene);
  });
  if (!options.developmentStart) Health::InstallRunStart();
  return true;
}

}  // namespace scenes
