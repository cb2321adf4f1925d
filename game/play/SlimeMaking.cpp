/*
 * Turns the saved selection into what the play scene shows. Start loads the slime file and leaves
 * either the selected record or a default one in selectedSlime, then calls MakeSlime. MakeSlime
 * runs the kind look first, because that step picks the body and fills materials; the finish, the
 * player's picture, the colour and the decoration are then written onto those same materials. An
 * error in the kind look is reported inside it, so MakeSlime goes on with whatever materials were
 * taken by then.
 */
#include "game/play/SlimeMaking.h"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/EscapeControlBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/SlimeLook.h"
#include "game/data/CheckedElement.h"
#include "game/data/SaveData.h"
#include "game/diagnostics/StaticScript.h"
#include "game/body/DecorationLayer.h"
#include "game/play/GamePlayTimmer.h"
#include "game/body/HtmlColor.h"
#include "game/body/KindFinish.h"

void SlimeMaking::Start() {
  SaveData::dataPath = SaveData::DefaultPath();
  userSlimes = SaveData::LoadSlimes();
  if (userSlimes && userSlimes->SelectedSlime) {
    // The record is shared with userSlimes, not copied, so a change made through either one is
    // seen by both.
    selectedSlime = userSlimes->SelectedSlime;
    engine::Log::Message("Select Slime is " + engine::EscapeControlBytes(selectedSlime->slimeName));
  } else {
    engine::Log::Message("Select Slime is Null");
    // A default record keeps selectedSlime non-null for the steps below.
    selectedSlime = std::make_shared<UserSlimeData>();
  }
  MakeSlime();
}

void SlimeMaking::MakeSlime() {
  // MakeSlime is also an operation of its own, so it may be called before Start has chosen a
  // record.
  if (!selectedSlime) selectedSlime = std::make_shared<UserSlimeData>();
  const UserSlimeData& slime = *selectedSlime;
  ApplySlimesTypeFactors(slime.slimeType);
  // Without a look for the kind the scene's slime stays as the scene set it.
  if (materials.size() < 2 || !materials[0] || !materials[1]) return;
  engine::Material& decoration = *materials[0];
  engine::Material& body = *materials[1];
  // Done ahead of the userCreated check, so ready-made and player-made slimes both get their
  // kind's finish.
  ApplyKindFinish(slime.slimeType, body);

  if (!slime.userCreated) {
    // A ready-made slime shows the picture its Id chose, never a decoration or colour code.
    decoration.color.a = 0.0f;
    return;
  }

  ApplyUserCreatedSlimeTextures(slime.slimeType);
  // Set after the finish on the same material, so the player's colour replaces whatever colour was
  // there.
  body.color = SlimeColorOfCode(slime.colorCode, slime.slimeName);

  DressDecorationLayer(decoration, slime, DecorationItems, "DecorationItems", kDecorationTiling);
}

void SlimeMaking::ApplyUserCreatedSlimeTextures(SlimeType type) {
  const auto index = body::UserCreatedTextureIndex(type);
  // The test is for a missing index, so index 0 still counts. Without an index the body keeps the
  // picture the kind look chose by Id.
  if (!index) return;
  CheckedElement(materials, 1, "The slime's materials")->mainTexture =
      CheckedElement(UserCreatedSlimeTextures, *index, "UserCreatedSlimeTextures");
}

void SlimeMaking::ApplySlimesTypeFactors(SlimeType type) {
  try {
    // The record's Id is logged and picks the picture: without a record there is nothing to show.
    if (!selectedSlime) throw std::runtime_error("no selected slime to show");
    engine::Log::Message(fmt::format("Selected Slime {}", selectedSlime->Id));
    // A kind without a look goes straight to the timer hand-over below, and materials keeps what
    // it held before the call.
    if (const auto look = body::PlayLookOf(type)) {
      engine::GameObject* camera = sphereCamera.Get();
      if (!camera) throw std::runtime_error("sphereCamera is not set");
      camera->SetActive(true);
      // The intensity is optional: a look without one leaves the light alone and does not need
      // directionLight to be set.
      if (look->lightIntensity) {
        engine::Light* light = directionLight.Get();
        if (!light) throw std::runtime_error("directionLight is not set");
        light->intensity = *look->lightIntensity;
      }

      engine::GameObject* slimeBody = CheckedElement(slimeObjects, look->body, "slimeObjects").Get();
      if (!slimeBody) throw std::runtime_error(fmt::format("slimeObjects element {} is not set", look->body));
      slimeBody->SetActive(true);
      objSlime = slimeBody;
      // The body, its deformer and its materials are taken together; a missing deformer only
      // stops the block at the springs, so the materials are still there for the dressing.
      MeshDeformer* deformer = slimeBody->GetComponent<MeshDeformer>();
      meshDeformer = deformer;
      auto* renderer = slimeBody->GetComponent<engine::MeshRenderer>();
      if (!renderer) throw std::runtime_error(fmt::format("the slime body '{}' has no MeshRenderer", slimeBody->name));
      materials = renderer->materials();

      if (!deformer) throw std::runtime_error(fmt::format("the slime body '{}' has no MeshDeformer", slimeBody->name));
      deformer->springForce = look->springForce;
      deformer->dampingDown = look->dampingDown;
      deformer->dampingUp = look->dampingUp;
      MeshDeformerInput* input = meshDeformerInput.Get();
      if (!input) throw std::runtime_error("meshDeformerInput is not set");
      input->force = look->force;

      const std::int32_t id = selectedSlime->Id;
      auto& surface = CheckedElement(materials, 1, "The slime body's materials");
      if (!surface) throw std::runtime_error("the slime body's material 1 is missing");
      // The Id is used directly as an element index, so Id 3 takes element 3. For a player-made
      // slime this picture is provisional: ApplyUserCreatedSlimeTextures replaces it when the kind
      // has its own.
      surface->mainTexture = CheckedElement(PreDefineSlimeTextures, id, "PreDefineSlimeTextures");
      surface->mainTextureScale = look->textureScale;
    }

    engine::Log::Message("Setting Time Properties");
    GamePlayTimmer* timer = GamePlayTimmer::_instance.Get();
    if (!timer) throw std::runtime_error("no play timer (GamePlayTimmer) is registered");
    // Reached also by kinds without a look, but not after an error above; the timer then keeps the
    // input it had.
    timer->_slime1 = meshDeformerInput;
  } catch (const std::exception& error) {
    StaticScript::ReportCaught(error.what(), "ApplySlimesTypeFactors");
  }
}

const engine::OperationTable& SlimeMaking::Operations() const {
  // The two kind operations take a plain int and go through the Op wrappers, which cast it to
  // SlimeType without a range check.
  static const engine::OperationTable table{
      {"MakeSlime", &SlimeMaking::MakeSlime},
      {"ApplyUserCreatedSlimeTextures", &SlimeMaking::ApplyUserCreatedSlimeTexturesOp},
      {"ApplySlimesTypeFactors", &SlimeMaking::ApplySlimesTypeFactorsOp},
  };
  return table;
}
