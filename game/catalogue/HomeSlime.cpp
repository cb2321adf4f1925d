/*
 * Waits each frame for the catalogue's load of the slime file, then dresses one prepared body,
 * once. The kind's look picks the body and sets its springs, push and tiling, and the record
 * supplies the picture, colour and decoration. Every lookup of the body and its materials comes
 * before the switching, so a failed one leaves the bodies as they were.
 */
#include "game/catalogue/HomeSlime.h"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderers.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/SlimeLook.h"
#include "game/catalogue/SelectionScrollView.h"
#include "game/data/CheckedElement.h"
#include "game/diagnostics/StaticScript.h"
#include "game/body/DecorationLayer.h"
#include "game/body/HtmlColor.h"

void HomeSlime::Update() {
  if (dressed_) return;
  SelectionScrollView* view = catalogue.Get();
  if (!view || !view->userSlimesLoaded) return;
  // Set before dressing, so a failure is reported once and not repeated every frame.
  dressed_ = true;
  Dress(view->userSlimes ? view->userSlimes->SelectedSlime.get() : nullptr);
}

void HomeSlime::Dress(const UserSlimeData* selected) {
  const UserSlimeData fresh;
  const UserSlimeData& slime = selected ? *selected : fresh;
  try {
    // Kinds without a look of their own squish like the classic kind.
    const body::PlayLook look = body::PlayLookOf(slime.slimeType).value_or(*body::PlayLookOf(SlimeType::Classic));
    // A Magical slime, which has no look, takes Classic's and so body 1, while Blistered takes
    // body 0.
    engine::GameObject* object = CheckedElement(bodies, look.body, "The home slime's bodies").Get();
    if (!object) throw std::runtime_error(fmt::format("the home slime's body {} is not set", look.body));
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    if (!renderer) throw std::runtime_error("the home slime's body has no MeshRenderer");
    auto materials = renderer->materials();
    engine::Material& decoration = *CheckedElement(materials, 0, "The home slime's materials");
    engine::Material& surface = *CheckedElement(materials, 1, "The home slime's materials");
    for (const auto& other : bodies)
      if (engine::GameObject* o = other.Get(); o && o != object) o->SetActive(false);
    object->SetActive(true);
    shown_ = object;

    if (auto* deformer = object->GetComponent<MeshDeformer>()) {
      deformer->springForce = look.springForce;
      deformer->dampingDown = look.dampingDown;
      deformer->dampingUp = look.dampingUp;
    }
    if (MeshDeformerInput* push = input.Get()) push->force = look.force;
    surface.mainTextureScale = look.textureScale;

    // A ready-made slime is finished here: its picture is found by Id, the decoration layer turns
    // fully transparent, and the surface keeps the colour its material has.
    if (!slime.userCreated) {
      surface.mainTexture = CheckedElement(preDefineSlimeTextures, slime.Id, "preDefineSlimeTextures");
      decoration.color.a = 0.0f;
      return;
    }
    // LiquidPlastic, for example, takes picture 7. A kind without an index keeps the picture
    // already on the material.
    if (const auto index = body::UserCreatedTextureIndex(slime.slimeType))
      surface.mainTexture = CheckedElement(userCreatedSlimeTextures, *index, "userCreatedSlimeTextures");
    surface.color = SlimeColorOfCode(slime.colorCode, slime.slimeName);
    DressDecorationLayer(decoration, slime, decorationItems, "decorationItems", kDecorationTiling);
  } catch (const std::exception& error) {
    StaticScript::ReportCaught(error.what(), "HomeSlime");
  }
}
