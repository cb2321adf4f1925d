/*
 * Builds a demonstration scene in one pass: camera and light first, then a banner, three coins and
 * a button, each driven by its own motion component. The banner's mesh is generated here because
 * the bends need many columns of vertices to curl smoothly. A tween writes one number into the
 * scroll, and the scroll places the two bends from it. The coins and the button run from the
 * settings given to their helpers, which are assigned after AddComponent returns and so are not
 * yet in place while a helper is being attached.
 */
#include "scenes/motion/MotionScene.h"

#include <memory>
#include <vector>

#include "engine/motion/Bend.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Resources.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Ui.h"
#include "game/shell/MoveHelperSplash.h"
#include "game/shell/RotateHelperSplash.h"
#include "game/shell/ScaleHelperSplash.h"
#include "game/shell/Scroll.h"
#include "game/shell/Toggle_Sprite.h"
#include "scenes/SceneKit.h"

namespace {

// A flat strip facing the camera, `columns` quads long, for the bends to roll up.
std::shared_ptr<engine::Mesh> BannerMesh(float halfWidth, float halfHeight, int columns) {
  // Vertices go in column by column, bottom then top, so column c owns indices 2c and 2c + 1. 160
  // columns give 322 vertices and 320 triangles. There must be at least one column, since u
  // divides by the count.
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> triangles;
  for (int c = 0; c <= columns; ++c) {
    const float u = static_cast<float>(c) / columns;
    for (int r = 0; r <= 1; ++r) {
      vertices.push_back({-halfWidth + 2.0f * halfWidth * u, r ? halfHeight : -halfHeight, 0.0f});
      uv.emplace_back(u, static_cast<float>(r));
    }
  }
  for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c) {
    const std::uint32_t a = 2 * c, b = a + 1, d = a + 2, e = a + 3;
    // Both triangles wind so that their normals point to negative z, the side the camera stands
    // on. For the first quad they are 0, 1, 2 and 1, 3, 2.
    triangles.insert(triangles.end(), {a, b, d, b, e, d});
  }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "banner";
  mesh->SetVertices(vertices);
  mesh->SetUv(uv);
  mesh->SetTriangles(triangles);
  mesh->RecalculateNormals();
  return mesh;
}

engine::GameObject* CoinSprite(engine::Scene& scene, const char* name, glm::vec3 position) {
  engine::GameObject* coin = scene.CreateObject(name);
  coin->transform().localPosition = position;
  coin->transform().localScale = glm::vec3(1.3f);
  coin->AddComponent<engine::SpriteRenderer>()->sprite = engine::Resources::LoadSprite("ui/coin");
  return coin;
}

}  // namespace

void BuildMotionScene(engine::Scene& scene) {
  using namespace engine;
  Camera* camera = scenes::AddCamera(scene, {0.0f, 0.0f, -9.0f});
  camera->backgroundBottom = {0.98f, 0.80f, 0.86f, 1.0f};
  camera->backgroundTop = {0.60f, 0.78f, 0.98f, 1.0f};
  scenes::AddLight(scene, {0.3f, -0.5f, 1.0f}, 1.05f);

  // The banner unrolls between two rolls that the scroll keeps `gap` either side of `pos`;
  // a ping-pong tween swings `pos` back and forth.
  GameObject* banner = scene.CreateObject("Banner");
  banner->AddComponent<MeshFilter>()->sharedMesh = BannerMesh(2.3f, 0.7f, 160);
  auto paper = std::make_shared<Material>();
  paper->name = "Banner";
  paper->mainTexture = Resources::LoadTexture("body/Classic");
  // The mesh's u runs once from 0 to 1, so this repeats the texture four times along the strip.
  paper->mainTextureScale = {4.0f, 1.0f};
  paper->color = {1.0f, 0.62f, 0.74f, 1.0f};
  // The mesh has a single layer of faces, and rolling it up turns their backs into view.
  paper->doubleSided = true;
  paper->glossiness = 0.15f;
  banner->AddComponent<MeshRenderer>()->sharedMaterials = {paper};
  for (float side : {1.0f, -1.0f}) {
    auto* bend = banner->AddComponent<Bend>();
    bend->along = BendAxis::X;
    bend->towards = BendAxis::Z;
    // Longer than what lies beyond either roll: the whole rest winds round it.
    bend->angle = 1100.0f;
    // With pos at -0.35 and a gap of 0.95 the right roll sits at 0.6, leaving 1.7 of the strip up
    // to its edge at 2.3. A wider swing, a smaller gap or a longer banner eats into the margin.
    bend->length = 2.5f;
    bend->side = side;
  }
  auto* scroll = banner->AddComponent<Scroll>();
  scroll->gap = 0.95f;
  scroll->wpos = {0.0f, 2.6f, 0.0f};
  banner->transform().localPosition = {0.0f, 2.6f, 0.0f};
  TweenArgs sway;
  sway.time = 2.4f;
  sway.easeType = EaseType::EaseInOutSine;
  sway.loopType = LoopType::PingPong;
  // The callback keeps a Ref and looks it up on every step, so a step that finds no Scroll does
  // nothing.
  Ref<Scroll> driven = scroll;
  Tween::Value(*banner, -0.35f, 0.35f, [driven](float v) {
    if (Scroll* s = driven.Get()) s->pos = v;
  }, sway);

  // A coin that keeps turning, one that pops in, and one that blinks.
  auto* turn = CoinSprite(scene, "Turning Coin", {-2.2f, -0.2f, 0.0f})->AddComponent<RotateHelperSplash>();
  turn->EndingRotation = {0.0f, 180.0f, 0.0f};
  turn->time = 1.5f;
  turn->EaseType = EaseType::EaseInOutCubic;
  turn->loopType = LoopType::PingPong;
  auto* pop = CoinSprite(scene, "Popping Coin", {0.0f, -0.2f, 0.0f})->AddComponent<ScaleHelperSplash>();
  // With ScaleFrom the EndPoint is where the motion begins, and the coin grows to the 1.3 scale
  // CoinSprite gave it.
  pop->toTransform = ScaleHelperSplash::ToTransform::ScaleFrom;
  pop->EndPoint = {0.2f, 0.2f, 0.0f};
  pop->time = 0.8f;
  pop->EaseType = EaseType::EaseOutElastic;
  GameObject* blinking = CoinSprite(scene, "Blinking Coin", {2.2f, -0.2f, 0.0f});
  auto* blink = blinking->AddComponent<Toggle_Sprite>();
  blink->spritesToToggle = {Resources::LoadSprite("ui/coin"), Resources::LoadSprite("ui/circle")};
  blink->onOffAfterTime = 0.5f;

  // A button that slides up into place.
  GameObject* canvas = scenes::AddCanvas(scene, "Canvas");
  Button* play = scenes::AddButton(*canvas, "Play Button", "Play", {0.5f, 0.0f}, {0.0f, 360.0f}, {520.0f, 170.0f});
  auto* slide = play->gameObject().AddComponent<MoveHelperSplash>();
  // Here too EndPoint is the start: the button comes to rest where AddButton placed it.
  slide->toTransform = MoveHelperSplash::ToTransform::MoveFrom;
  slide->EndPoint = {0.0f, -200.0f, 0.0f};
  slide->time = 0.9f;
  slide->delay = 0.3f;
  slide->EaseType = EaseType::EaseOutBack;
}
