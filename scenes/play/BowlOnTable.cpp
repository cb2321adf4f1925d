#include "scenes/play/BowlOnTable.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Resources.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/interface/ScreenFit.h"
#include "scenes/art/ShowcaseScene.h"

namespace scenes {

const std::array<SlimeBodyRecipe, 4> kSlimeBodies = {{
    // The blistered kind's springs are stiff and its push weak: a larger scale draws it out
    // as far as the jellies.
    {"Blistered Slime", {4, 1.0f, 0.84f, 0.62f, 1.0f}, 0.35f, 0.30f, 0.55f},
    {"Jelly Slime", {4, 1.0f, 0.80f, 0.62f, 1.0f}, 0.75f, 0.45f, kJellyBodyScale},
    {"Liquid Slime", {4, 1.04f, 0.64f, 0.56f, 1.0f}, 0.95f, 0.60f, kJellyBodyScale},
    // The organic kind's springs are soft: at a smaller scale it comes back in time and does
    // not trail the whole body after a drag.
    {"Organic Slime", {4, 0.97f, 0.94f, 0.64f, 1.0f}, 0.50f, 0.35f, 0.30f},
}};

namespace {

// Dots across the mat's width.
constexpr float kMatTiling = 8.0f;

// A soft tablecloth under the bowl: white with pale pink dots, tileable.
std::shared_ptr<engine::Texture2D> TableclothTexture() {
  // Two 32-pixel cells each way, so the pattern meets itself at the edges when the mat repeats it.
  constexpr int kSize = 64;
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "play/tablecloth");
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // A cell's centre lies between pixels 15 and 16, hence 15.5.
      const float dx = static_cast<float>(x % 32) - 15.5f, dy = static_cast<float>(y % 32) - 15.5f;
      // Full pink up to 6 pixels from the centre, fading to none at 7: a distance of 6.4 gives
      // 0.6, which softens the dot's edge.
      const float dot = glm::clamp(7.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      const glm::vec3 color = glm::mix(glm::vec3(1.0f, 0.97f, 0.98f), glm::vec3(0.98f, 0.78f, 0.86f), dot);
      texture->SetPixel(x, y, glm::u8vec4(glm::vec4(color, 1.0f) * 255.0f));
    }
  return texture;
}

// The mat: a flat ellipsoid whose picture lies on it from above (u across, v along), so that a
// mat widened for a wide window, tiled as much more across, keeps round dots.
std::shared_ptr<engine::Mesh> MakeMatMesh(float radius, float thickness) {
  auto mesh = art::MakeEllipsoidMesh({radius, thickness, radius}, 64, 12);
  std::vector<glm::vec2> uv;
  uv.reserve(mesh->vertices().size());
  for (const glm::vec3& v : mesh->vertices()) uv.emplace_back(0.5f + 0.5f * v.x / radius, 0.5f + 0.5f * v.z / radius);
  mesh->SetUv(uv);
  return mesh;
}

}  // namespace

void AddBowlOnTable(engine::Scene& scene, float scale) {
  using namespace engine;
  GameObject* mat = scene.CreateObject("Table Mat");
  mat->transform().localPosition = glm::vec3(0.0f, -0.06f, 0.0f) * scale;
  mat->transform().localScale = glm::vec3(scale);
  mat->AddComponent<MeshFilter>()->sharedMesh = MakeMatMesh(3.3f, 0.05f);
  auto matSurface = std::make_shared<Material>();
  matSurface->name = "Mat";
  matSurface->mainTexture = TableclothTexture();
  matSurface->mainTextureScale = {kMatTiling, kMatTiling};
  matSurface->glossiness = 0.2f;
  matSurface->rimStrength = 0.1f;
  mat->AddComponent<MeshRenderer>()->sharedMaterials = {matSurface};
  // On a landscape window the mat reaches past the sides as on a phone.
  mat->AddComponent<WidenWithScreen>();

  GameObject* bowl = scene.CreateObject("Bowl");
  bowl->transform().localScale = glm::vec3(scale);
  bowl->AddComponent<MeshFilter>()->sharedMesh = art::MakeBowlMesh(2.3f, 1.15f, 72);
  auto glaze = std::make_shared<Material>();
  glaze->name = "Bowl Glaze";
  glaze->mainTexture = Resources::LoadTexture("bowl/surface");
  glaze->color = {0.90f, 0.95f, 1.0f, 1.0f};
  glaze->glossiness = 0.85f;
  glaze->rimStrength = 0.2f;
  bowl->AddComponent<MeshRenderer>()->sharedMaterials = {glaze};
}

void LookIntoTheBowl(engine::Camera& camera, glm::vec3 centre, float elevation) {
  engine::Transform& t = camera.transform();
  const glm::vec3 from = t.localPosition - centre;
  // The turn is about the axis across the view, level with the table.
  glm::vec3 across = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), from);
  const float level = glm::length(glm::vec2(from.x, from.z));
  if (glm::length(across) < 1e-6f || level < 1e-6f) return;
  across = glm::normalize(across);
  const float now = std::atan2(from.y, level);
  const glm::quat turn = glm::angleAxis(now - glm::radians(elevation), across);
  t.localPosition = centre + turn * from;
  t.localRotation = glm::normalize(turn * t.localRotation);
}

engine::GameObject* AddSlimeHolder(engine::Scene& scene, const char* name, glm::vec3 lift) {
  engine::GameObject* holder = scene.CreateObject(name);
  // The seat is in the set's units, so it takes the set's scale and not the holder's: height 0.52
  // becomes 0.104 in the world, and a lift of 0.16 makes it 0.136.
  holder->transform().localPosition = (kSlimeSeat + lift) * kBowlSetScale;
  holder->transform().localScale = glm::vec3(kSlimeHolderScale);
  return holder;
}

engine::GameObject* AddSlimeBody(engine::GameObject& parent, const SlimeBodyRecipe& recipe, float decorationTiling,
                                 float meshGrowth, float scale) {
  using namespace engine;
  GameObject* slime = parent.CreateChild(recipe.name);
  slime->transform().localScale = glm::vec3(scale);
  slime->transform().SetLocalEulerAngles({0.0f, 24.0f, 0.0f});
  body::BlobShape shape = recipe.shape;
  // Works on a copy, as the recipes are shared. By default a radius of 1 grows to about 2.31 mesh
  // units; the body's 0.2 and the holder's 0.7 bring that to 0.324 in the world, which is 1.62 set
  // units.
  shape.radius *= meshGrowth;
  slime->AddComponent<MeshFilter>()->sharedMesh = body::MakeBlobMesh(shape);
  // Element 0 is the decoration layer, element 1 the body surface under it.
  auto decoration = std::make_shared<Material>();
  decoration->name = "Decoration";
  decoration->mainTexture = Resources::LoadTexture("decoration/1");
  decoration->mainTextureScale = {decorationTiling, decorationTiling};
  decoration->blend = BlendMode::Alpha;
  // Alpha 0 under alpha blending keeps the layer invisible until its colour is changed.
  decoration->color = {1.0f, 1.0f, 1.0f, 0.0f};
  decoration->glossiness = 0.5f;
  auto surface = std::make_shared<Material>();
  surface->name = "Body";
  surface->mainTexture = Resources::LoadTexture("body/Classic");
  surface->glossiness = recipe.glossiness;
  surface->rimStrength = recipe.rimStrength;
  // The order matters to callers: the picture scene takes the last material as the body surface to
  // clone.
  slime->AddComponent<MeshRenderer>()->sharedMaterials = {decoration, surface};
  // The pointer's rays hit the surface as it is drawn, so a held push point rises with the
  // bulge it draws out and stays 0.1 off it: on the resting surface a long hold pulls the
  // vertices under the finger into the point, and they fold over it.
  slime->AddComponent<MeshCollider>()->sharedMesh = slime->GetComponent<MeshFilter>()->mesh();
  slime->AddComponent<MeshDeformer>()->shadingSmoothing = kSlimeShadingSmoothing;
  return slime;
}

engine::GameObject* AddBowlSlimeBody(engine::GameObject& holder, const SlimeBodyRecipe& recipe, float decorationTiling,
                                     float radius) {
  return AddSlimeBody(holder, recipe, decorationTiling, SlimeMeshGrowth(radius, recipe.scale), recipe.scale);
}

void SquishLike(engine::GameObject& body, MeshDeformerInput& input, const body::PlayLook& look) {
  // A body without a deformer keeps no springs, but the push strength below is still set.
  if (auto* deformer = body.GetComponent<MeshDeformer>()) {
    deformer->springForce = look.springForce;
    deformer->dampingDown = look.dampingDown;
    deformer->dampingUp = look.dampingUp;
  }
  input.force = look.force;
}

}  // namespace scenes
