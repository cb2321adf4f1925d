#include "game/creation/MakeSlimes.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/SlimeLook.h"

bool MakeSlimes::mouseMoving = false;

void MakeSlimes::ApplySlimesTypeFactors(SlimeType type) {
  const auto look = body::WorkshopLookOf(type);
  if (!look) return;
  MeshDeformer* deformer = meshDeformer.Get();
  if (!deformer) throw std::runtime_error("MakeSlimes: meshDeformer is not set");
  MeshDeformerInput* input = meshDeformerInput.Get();
  if (!input) throw std::runtime_error("MakeSlimes: meshDeformerInput is not set");
  engine::GameObject* body = slimeObject.Get();
  if (!body) throw std::runtime_error("MakeSlimes: slimeObject is not set");
  auto* renderer = body->GetComponent<engine::MeshRenderer>();
  if (!renderer) throw std::runtime_error(fmt::format("MakeSlimes: the slime '{}' has no MeshRenderer", body->name));
  if (look->material >= static_cast<int>(slimeMaterials.size()) || !slimeMaterials[look->material])
    throw std::out_of_range(fmt::format("MakeSlimes: slimeMaterials has no material {}", look->material));

  deformer->springForce = look->springForce;
  deformer->dampingDown = look->dampingDown;
  deformer->dampingUp = look->dampingUp;
  input->force = look->force;

  auto& materials = renderer->materials();
  if (materials.size() < 2)
    throw std::out_of_range(fmt::format("MakeSlimes: the slime '{}' has {} material(s), needs 2", body->name,
                                        materials.size()));
  // A copy goes in, so tiling the body never changes the scene's material list.
  materials[1] = slimeMaterials[look->material]->Clone();
  materials[1]->mainTextureScale = look->textureScale;
}

void MakeSlimes::AssignSlimeType(int type) {
  const auto kind = body::KindOfBaseIndex(type);
  if (!kind) return;
  if (!slime) throw std::runtime_error("MakeSlimes: no slime record is being made");
  slime->slimeType = *kind;
}

const engine::OperationTable& MakeSlimes::Operations() const {
  static const engine::OperationTable table = [] {
    engine::OperationTable t;
    t.Add("ApplySlimesTypeFactors", &MakeSlimes::ApplySlimesTypeFactorsOp);
    t.Add("AssignSlimeType", &MakeSlimes::AssignSlimeType);
    return t;
  }();
  return table;
}
