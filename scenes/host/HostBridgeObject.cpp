/*
 * Sets up the bridge and ad objects behind a single guard, Constant::instance, so a scene builder
 * can call it first whether or not another did so before.
 */
#include "scenes/host/HostBridgeObject.h"

#include "engine/core/Application.h"
#include "engine/store/Settings.h"
#include "game/host/Constant.h"
#include "game/host/DevelopmentAdKit.h"
#include "game/host/Marina.h"
#include "game/host/ReelioScript.h"
#include "game/host/RewardNode.h"
#include "game/host/Data.h"

namespace scenes {

void EnsureHostBridge(engine::Scene& scene) {
  // Returning here also skips the ad objects and the script marks, so all of them depend on the
  // bridge alone.
  if (Constant::instance) return;
  engine::GameObject* bridgeObject = scene.CreateObject(kRewardReceiverObject);
  auto* bridge = bridgeObject->AddComponent<Constant>();
  bridge->isTest = engine::Settings::GetBool("host.test_mode", !engine::Application::hostAttached());
  bridgeObject->AddComponent<RewardNode>();
  bridgeObject->AddComponent<Data>();

  engine::GameObject* ads = scene.CreateObject(kAdEventObject);
  ads->AddComponent<Marina>();
  ads->AddComponent<ReelioScript>();
  // Scripted runs reach the ad hooks with "mark adevent <object> <text>".
  DevelopmentAdKit::InstallScriptMarks();
}

}  // namespace scenes
