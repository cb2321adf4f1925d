/*
 * Builds a demonstration scene: a jelly ellipsoid in a glazed bowl, lit by one light, with a
 * title, a coin count and two buttons over it. Both mesh builders work alike: they lay out a grid
 * of vertices whose last column repeats the first, then join neighbouring rows with the same
 * six-index pattern. The scene function creates objects, then fills in their components through
 * the returned pointers. The interface helpers know nothing of translation; the caller attaches a
 * key to the label they made.
 */
#include "scenes/art/ShowcaseScene.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Ui.h"
#include "game/interface/LocalizationText.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

// Rows run from the pole at -y to the pole at +y, columns once around the y axis. The radii must
// be non-zero, because the normals divide by them, and `columns` and `rows` must be at least 1.
// The scene's 96 by 64 mesh has 97 * 65 = 6305 vertices.
std::shared_ptr<engine::Mesh> MakeEllipsoidMesh(glm::vec3 radii, int columns, int rows) {
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> triangles;
  for (int r = 0; r <= rows; ++r) {
    const float v = static_cast<float>(r) / rows;
    const float lat = (v - 0.5f) * kPi;
    // The extra column lies where column 0 does but carries u = 1 instead of 0. Without it the
    // last strip would run the texture backwards from near 1 to 0.
    for (int c = 0; c <= columns; ++c) {
      const float u = static_cast<float>(c) / columns;
      const float lon = u * 2.0f * kPi;
      const glm::vec3 unit{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
      vertices.push_back(unit * radii);
      // Dividing by the radii keeps the normal perpendicular to a stretched surface; `unit` itself
      // would fit only a sphere. With radii (0.95, 1.6, 1.6), unit (0.71, 0.71, 0) gives about
      // (0.86, 0.51, 0), leaning toward the flattened axis.
      normals.push_back(glm::normalize(unit / radii));
      uv.emplace_back(u, v);
    }
  }
  const int stride = columns + 1;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // With a stride of 97 the first cell is a = 0, b = 1, d = 97, e = 98, giving triangles (0,
      // 97, 1) and (1, 97, 98). The cross product (d - a) x (b - a) points outward, like the
      // normals, so the index order must not be swapped. In the two pole rows one triangle of each
      // cell shrinks to nothing.
      const std::uint32_t a = r * stride + c, b = a + 1, d = a + stride, e = d + 1;
      triangles.insert(triangles.end(), {a, d, b, b, d, e});
    }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "ellipsoid";
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetUv(uv);
  mesh->SetTriangles(triangles);
  return mesh;
}

// Turns a profile of 37 points around the y axis, with the foot at y = 0. `rimRadius` and `height`
// must be positive and `segments` at least 1. The lip rises half a wall thickness above `height`:
// for 2.05 and 1.25 the wall is 0.164 and the top is at about 1.33.
std::shared_ptr<engine::Mesh> MakeBowlMesh(float rimRadius, float height, int segments) {
  // Profile (radius, height) from the centre of the foot, out and up the outer wall, over the
  // lip, and down the inner wall to the centre of the floor.
  std::vector<glm::vec2> profile;
  const float foot = rimRadius * 0.45f, wall = 0.08f * rimRadius, floorY = 0.12f * height;
  profile.push_back({0.0f, 0.0f});
  profile.push_back({foot, 0.0f});
  const int wallSteps = 14;
  for (int i = 1; i <= wallSteps; ++i) {
    const float t = static_cast<float>(i) / wallSteps;
    // The sine widens the wall quickly near the foot and the height blends a curve with a straight
    // rise, which makes a rounded belly. For the scene's bowl, t = 0.5 gives radius 1.72 and
    // height 0.53; t = 1 lands exactly on (rimRadius, height).
    profile.push_back({foot + (rimRadius - foot) * std::sin(t * kPi * 0.5f), height * (1.0f - std::cos(t * kPi * 0.5f)) * 0.35f + height * 0.65f * t});
  }
  for (int i = 1; i <= 5; ++i) {  // the rounded lip
    // Angles of 30 to 150 degrees only: the ends at 0 and 180 degrees are already the last point
    // of the outer wall and the first of the inner one.
    const float a = kPi * i / 6.0f;
    profile.push_back({rimRadius - wall * 0.5f + wall * 0.5f * std::cos(a), height + wall * 0.5f * std::sin(a)});
  }
  const float innerRim = rimRadius - wall;
  const float innerFoot = foot * 0.9f;
  for (int i = 0; i <= wallSteps; ++i) {
    // Runs from 1 down to 0, so the profile continues from the rim to the floor. Going the other
    // way would break the path and turn the inner normals out of the bowl.
    const float t = 1.0f - static_cast<float>(i) / wallSteps;
    profile.push_back({innerFoot + (innerRim - innerFoot) * std::sin(t * kPi * 0.5f),
                       floorY + (height - floorY) * ((1.0f - std::cos(t * kPi * 0.5f)) * 0.35f + 0.65f * t)});
  }
  profile.push_back({0.0f, floorY});

  // Normals to the right of the profile's direction: outward on the outer wall, into the
  // bowl on the inner one.
  std::vector<glm::vec2> profileNormals(profile.size());
  for (std::size_t i = 0; i < profile.size(); ++i) {
    // The direction comes from both neighbours, which smooths the shading across corners; the two
    // end points use themselves in place of the missing neighbour.
    const glm::vec2 prev = profile[i == 0 ? 0 : i - 1], next = profile[i + 1 < profile.size() ? i + 1 : i];
    const glm::vec2 d = glm::normalize(next - prev);
    profileNormals[i] = glm::vec2(d.y, -d.x);
  }

  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> triangles;
  for (std::size_t i = 0; i < profile.size(); ++i)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * s / segments;
      const glm::vec2 dir{std::cos(a), std::sin(a)};
      vertices.emplace_back(profile[i].x * dir.x, profile[i].y, profile[i].x * dir.y);
      normals.push_back(glm::normalize(glm::vec3(profileNormals[i].x * dir.x, profileNormals[i].y, profileNormals[i].x * dir.y)));
      // u reaches 4, so a repeating texture goes around four times. v follows height rather than
      // distance along the profile, and is held at 1 where the lip rises above `height`.
      uv.emplace_back(static_cast<float>(s) / segments * 4.0f, std::min(1.0f, profile[i].y / height));
    }
  const int stride = segments + 1;
  for (std::size_t i = 0; i + 1 < profile.size(); ++i)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = static_cast<std::uint32_t>(i * stride + s), b = a + 1, d = a + stride, e = d + 1;
      triangles.insert(triangles.end(), {a, d, b, b, d, e});
    }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "bowl";
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetUv(uv);
  mesh->SetTriangles(triangles);
  return mesh;
}

namespace {

engine::GameObject* AddText(engine::GameObject* parent, const char* name, const std::string& text, float size,
                            glm::vec2 anchor, glm::vec2 position, glm::vec2 box, glm::vec4 color, bool bold) {
  engine::GameObject* o = parent->CreateChild(name);
  o->layer = engine::kUiLayer;
  o->AddComponent<engine::RectTransform>()->Place(anchor, position, box);
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  return o;
}

// Returns the button itself, not its label; callers reach the label through the child name "Text",
// so that name must stay.
engine::GameObject* AddButton(engine::GameObject* parent, const char* name, const std::string& label,
                              glm::vec2 position, glm::vec4 color, const char* icon) {
  engine::GameObject* o = parent->CreateChild(name);
  o->layer = engine::kUiLayer;
  o->AddComponent<engine::RectTransform>()->Place({0.5f, 0.0f}, position, {400.0f, 150.0f});
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = engine::Resources::LoadSprite("ui/button");
  image->color = color;
  o->AddComponent<engine::Button>();
  engine::GameObject* iconObject = o->CreateChild("Icon");
  iconObject->AddComponent<engine::RectTransform>()->Place({0.0f, 0.5f}, {85.0f, 4.0f}, {78.0f, 78.0f});
  auto* iconImage = iconObject->AddComponent<engine::Image>();
  iconImage->sprite = engine::Resources::LoadSprite(icon);
  // Keeps the icon from catching the pointer in place of the button beneath it.
  iconImage->raycastTarget = false;
  engine::GameObject* text = AddText(o, "Text", label, 58.0f, {0.5f, 0.5f}, {40.0f, 4.0f}, {280.0f, 120.0f},
                                     {1.0f, 1.0f, 1.0f, 1.0f}, true);
  text->GetComponent<engine::Text>()->outlineColor = {0.2f, 0.1f, 0.25f, 0.6f};
  return o;
}

}  // namespace
}  // namespace art

// Adds to whatever the scene already holds, so it is meant to run once per scene.
void BuildShowcaseScene(engine::Scene& scene) {
  using namespace engine;

  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().localPosition = {0.0f, 3.9f, -6.6f};
  cameraObject->transform().SetLocalEulerAngles({22.0f, 0.0f, 0.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 52.0f;
  camera->backgroundBottom = {0.98f, 0.80f, 0.86f, 1.0f};
  camera->backgroundTop = {0.60f, 0.78f, 0.98f, 1.0f};

  GameObject* lightObject = scene.CreateObject("Directional Light");
  lightObject->transform().SetLocalEulerAngles({48.0f, 25.0f, 0.0f});
  auto* light = lightObject->AddComponent<Light>();
  light->intensity = 1.05f;
  light->color = {1.0f, 0.97f, 0.92f};

  GameObject* bowl = scene.CreateObject("Bowl");
  bowl->AddComponent<MeshFilter>()->sharedMesh = art::MakeBowlMesh(2.05f, 1.25f, 72);
  auto glaze = std::make_shared<Material>();
  glaze->name = "Bowl Glaze";
  glaze->mainTexture = Resources::LoadTexture("bowl/surface");
  glaze->color = {0.92f, 0.96f, 1.0f, 1.0f};
  glaze->glossiness = 0.85f;
  glaze->rimStrength = 0.2f;
  bowl->AddComponent<MeshRenderer>()->sharedMaterials = {glaze};

  GameObject* slime = scene.CreateObject("Slime");
  slime->transform().localPosition = {0.0f, 1.0f, 0.0f};
  // The mesh's poles point sideways, where the camera sees them edge-on.
  slime->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // After the quarter turn the 0.95 radius is vertical and the slime is 3.2 wide. Centred at y =
  // 1, its top reaches 1.95, well above the bowl's lip.
  slime->AddComponent<MeshFilter>()->sharedMesh = art::MakeEllipsoidMesh({0.95f, 1.6f, 1.6f}, 96, 64);
  // Element 0 is the decoration layer, element 1 the body surface under it.
  auto decoration = std::make_shared<Material>();
  decoration->name = "Decoration";
  decoration->mainTexture = Resources::LoadTexture("decoration/1");
  // Twice as many repeats around as from pole to pole, because around is 360 degrees and pole to
  // pole 180: each tile spans 60 degrees both ways. The body's 4 by 2 keeps the same ratio.
  decoration->mainTextureScale = {6.0f, 3.0f};
  decoration->blend = BlendMode::Alpha;
  decoration->glossiness = 0.5f;
  auto body = std::make_shared<Material>();
  body->name = "Body";
  body->mainTexture = Resources::LoadTexture("body/Classic");
  body->mainTextureScale = {4.0f, 2.0f};
  body->color = {1.0f, 111.0f / 255.0f, 111.0f / 255.0f, 1.0f};
  body->glossiness = 0.75f;
  body->rimStrength = 0.45f;
  slime->AddComponent<MeshRenderer>()->sharedMaterials = {decoration, body};

  GameObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->layer = kUiLayer;
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<RectTransform>()->Stretch();

  GameObject* header = canvasObject->CreateChild("Header");
  header->AddComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -190.0f}, {960.0f, 300.0f});
  auto* headerImage = header->AddComponent<Image>();
  headerImage->sprite = Resources::LoadSprite("ui/panel");
  headerImage->color = {1.0f, 1.0f, 1.0f, 0.72f};
  // Every label in the player's language, like the rest of the game.
  auto localize = [](GameObject* label, const char* key) { label->AddComponent<LocalizationText>()->key = key; };
  localize(art::AddText(header, "Title", "Squish the Slime!", 84.0f, {0.5f, 0.5f}, {0.0f, 60.0f}, {900.0f, 120.0f},
                        {0.42f, 0.16f, 0.46f, 1.0f}, true),
           "showcase_title");
  localize(art::AddText(header, "Subtitle", "Soft jelly, bouncy fun!", 72.0f, {0.5f, 0.5f}, {0.0f, -62.0f},
                        {900.0f, 110.0f}, {0.85f, 0.3f, 0.45f, 1.0f}, false),
           "showcase_subtitle");

  GameObject* coins = canvasObject->CreateChild("Coins");
  coins->AddComponent<RectTransform>()->Place({0.0f, 1.0f}, {150.0f, -420.0f}, {90.0f, 90.0f});
  coins->AddComponent<Image>()->sprite = Resources::LoadSprite("ui/coin");
  // A plain number, so it gets no translation key. Left alignment keeps the first digit beside the
  // coin whatever the length.
  art::AddText(coins, "Amount", "1250", 60.0f, {1.0f, 0.5f}, {90.0f, 0.0f}, {180.0f, 90.0f},
               {0.45f, 0.25f, 0.05f, 1.0f}, true)
      ->GetComponent<Text>()
      ->alignment = TextAlign::MiddleLeft;

  localize(art::AddButton(canvasObject, "Play Button", "Play", {-230.0f, 200.0f}, {0.35f, 0.78f, 0.45f, 1.0f},
                          "ui/icon_video")
               ->Find("Text"),
           "title_play");
  localize(art::AddButton(canvasObject, "Share Button", "Share", {230.0f, 200.0f}, {0.98f, 0.55f, 0.3f, 1.0f},
                          "ui/icon_share")
               ->Find("Text"),
           "play_share");
}
