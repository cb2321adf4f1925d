// What the renderer draws and in which order, without a GL context: opaque surfaces nearest
// first, blended layers and sprites by sorting order, and a body's decoration shaded in the
// body's own pass only when nothing blended can come between them.
#include "render/DrawList.h"

#include <functional>
#include <map>
#include <string>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"

namespace {

using engine::BlendMode;
using engine::Material;

// Surfaces by a one-letter look: S solid, A alpha-blended, D a decoration (opaque mode, but its
// picture has see-through pixels), F a faded tint, I alpha-blended at alpha 0, U an unlit
// solid, W a two-sided alpha layer, H a picture half see-through all over (alpha 200), N one
// all but opaque (alpha 252, as a picture's edges may come out of a file).
std::shared_ptr<Material> Look(char look) {
  auto m = std::make_shared<Material>();
  switch (look) {
    // The untouched default material is the solid look, so the other looks change only what sets
    // them apart.
    case 'S': break;
    case 'A': m->blend = BlendMode::Alpha; break;
    // The pixels on the diagonal are opaque and the other two have alpha 0. The blend mode stays
    // at its default, so only the picture can make this look count as blended.
    case 'D': {
      auto picture = std::make_shared<engine::Texture2D>(2, 2);
      for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) picture->SetPixel(x, y, {255, 255, 255, x == y ? 255 : 0});
      m->mainTexture = picture;
      break;
    }
    // The two differ only in alpha, 200 against 252, which fall on opposite sides of the limit for
    // see-through.
    case 'H':
    case 'N': {
      auto picture = std::make_shared<engine::Texture2D>(2, 2);
      for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) picture->SetPixel(x, y, {90, 200, 120, look == 'H' ? 200 : 252});
      m->mainTexture = picture;
      break;
    }
    // Only the tint's alpha changes, not the blend mode.
    case 'F': m->color.a = 0.5f; break;
    case 'I': m->blend = BlendMode::Alpha; m->color.a = 0.0f; break;
    case 'U': m->lit = false; break;
    case 'W': m->blend = BlendMode::Alpha; m->doubleSided = true; break;
    // A mistyped letter fails the test instead of passing as a solid surface.
    default: ADD_FAILURE() << "no look " << look;
  }
  return m;
}

// Turns draw lists into short strings so that a whole order can be checked in one comparison. A
// test fills the scene through Body and WorldSprite, then Drawn builds the list for the camera and
// writes it out. The meshes and sprites are empty because only order, grouping and pairing matter.
// The camera lives in the scene, so a test that resets the scenes must make a new one before it
// calls Drawn.
class DrawListTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    camera_ = scene().CreateObject("Camera")->AddComponent<engine::Camera>();
  }
  // A body `looks` (one letter per material, in list order) at `depth` in front of the camera.
  engine::GameObject* Body(const std::string& name, float depth, const std::string& looks, int sortingOrder = 0) {
    engine::GameObject* object = scene().CreateObject(name);
    object->transform().localPosition = {0.0f, 0.0f, depth};
    object->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>();
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    // The position of a letter becomes the material's index, the number Drawn prints after the
    // name: in "DS" the decoration is 0 and the solid surface 1.
    for (char look : looks) renderer->sharedMaterials.push_back(Look(look));
    renderer->sortingOrder = sortingOrder;
    return object;
  }
  engine::GameObject* WorldSprite(const std::string& name, int sortingOrder) {
    engine::GameObject* object = scene().CreateObject(name);
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = std::make_shared<engine::Sprite>();
    sprite->sortingOrder = sortingOrder;
    return object;
  }
  // "near:0+1 far:0 | glass:0 sprite": opaque items (with their paired layer), then blended.
  std::string Drawn() {
    // Builds anew on each call, so a test can change the scene and call again to see the effect.
    list_.Build(*camera_);
    std::string out;
    const auto& items = list_.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Marks where the blended items begin. When everything is blended the count is 0 and the bar
      // comes first of all.
      if (i == list_.opaqueCount()) out += "| ";
      const engine::DrawItem& item = items[i];
      // The list must be split cleanly: items before opaqueCount are not blended, and those from
      // it on are.
      EXPECT_EQ(item.blended, i >= list_.opaqueCount());
      if (item.sprite) {
        out += item.sprite->gameObject().name;
      } else {
        out += item.renderer->gameObject().name + ":" + std::to_string(item.material);
        // A negative layer means that nothing is paired with this surface.
        if (item.layer >= 0) out += "+" + std::to_string(item.layer);
      }
      out += " ";
    }
    // Without blended items the loop never reaches the index that writes the bar, so it is added
    // here. Every result thus has exactly one bar, and an empty list gives "|".
    if (list_.opaqueCount() == items.size()) out += "| ";
    // Cuts the trailing space. The bar and its space are in the string by now, so it is never too
    // short for this.
    return out.substr(0, out.size() - 1);
  }

  engine::Camera* camera_ = nullptr;
  engine::DrawList list_;
};

TEST_F(DrawListTest, OrderBlendingAndLayerPairing) {
  struct Case {
    const char* what;
    std::function<void(DrawListTest&)> build;
    const char* drawn;
  };
  // In the expected strings "slime:1+0 |" means that material 1 is drawn as an opaque surface with
  // material 0 shaded in the same pass, leaving nothing blended. "slime:1 | slime:0" is the same
  // body unpaired, its layer drawn later by itself.
  const Case cases[] = {
      {"opaque surfaces nearest first, whatever the scene order",
       [](DrawListTest& t) {
         t.Body("far", 9, "S");
         t.Body("near", 2, "S");
         t.Body("middle", 5, "S");
       },
       "near:0 middle:0 far:0 |"},
      {"opaque surfaces at one depth in scene order",
       [](DrawListTest& t) {
         // All three are at depth 4. The child c is made last but comes before a, because the
         // scene order visits a parent's children before the next root.
         engine::GameObject* b = t.Body("b", 4, "S");
         t.Body("a", 4, "S");
         t.Body("c", 0, "S")->SetParent(b);  // at its parent's depth
       },
       "b:0 c:0 a:0 |"},
      {"blended renderers by sorting order, the scene order among equals",
       [](DrawListTest& t) {
         // Depth has no say here: "first" at 9 is farther away than "bottom" at 5, but sorting
         // order -3 still puts "bottom" ahead.
         t.Body("top", 1, "A", 2);
         t.Body("first", 9, "A", 1);
         t.Body("second", 2, "A", 1);
         t.Body("bottom", 5, "A", -3);
       },
       "| bottom:0 first:0 second:0 top:0"},
      {"a renderer's own materials keep their list order",
       [](DrawListTest& t) { t.Body("glass", 1, "AFA"); },
       "| glass:0 glass:1 glass:2"},
      {"sprites take their place by sorting order among blended layers",
       [](DrawListTest& t) {
         t.WorldSprite("over", 4);
         t.Body("glass", 1, "A", 2);
         t.WorldSprite("under", 1);
       },
       "| under glass:0 over"},
      {"a see-through layer at alpha 0 is left out",
       [](DrawListTest& t) { t.Body("ghost", 1, "SI"); },
       "ghost:0 |"},
      {"a decoration is shaded in its body's pass (a picture with see-through pixels counts as blended)",
       [](DrawListTest& t) { t.Body("slime", 1, "DS"); },
       "slime:1+0 |"},
      {"each body pairs its own decoration",
       [](DrawListTest& t) {
         // The layer may stand before or after the solid surface in the material list: "DS" pairs
         // as 1+0 and "SA" as 0+1.
         t.Body("a", 5, "DS");
         t.Body("b", 2, "SA");
       },
       "b:0+1 a:1+0 |"},
      {"a picture half see-through all over is blended, one all but opaque is not",
       [](DrawListTest& t) {
         // The glass is nearer than the photo, yet it is drawn after it because it is blended.
         t.Body("glass", 1, "H");
         t.Body("photo", 2, "N");
       },
       "photo:0 | glass:0"},
      {"a faded tint is blended too",
       [](DrawListTest& t) { t.Body("slime", 1, "FS"); },
       "slime:1+0 |"},
      {"something blended that comes first keeps the layer in its own pass",
       [](DrawListTest& t) {
         // The spark sorts before the decoration, so it belongs underneath. Pairing would draw the
         // decoration together with the body, ahead of the spark, and turn that order round.
         t.WorldSprite("spark", -1);
         t.Body("slime", 1, "DS");
       },
       "slime:1 | spark slime:0"},
      {"a blended layer of another renderer that comes first stops the pairing for all after it",
       [](DrawListTest& t) {
         // The same rule across renderers: the glass at -1 must be drawn before the slime's
         // decoration at 0.
         t.Body("glass", 1, "A", -1);
         t.Body("slime", 2, "DS");
       },
       "slime:1 | glass:0 slime:0"},
      {"only the first layer of a body is paired",
       [](DrawListTest& t) { t.Body("slime", 1, "DAS"); },
       "slime:2+0 | slime:1"},
      {"no pairing over two opaque surfaces of one renderer",
       [](DrawListTest& t) { t.Body("slime", 1, "SDS"); },
       "slime:0 slime:2 | slime:1"},
      {"no pairing under an unlit surface",
       [](DrawListTest& t) { t.Body("slime", 1, "AU"); },
       "slime:1 | slime:0"},
      {"no pairing when one side is two-sided and the other is not",
       [](DrawListTest& t) { t.Body("slime", 1, "WS"); },
       "slime:1 | slime:0"},
      {"hidden, switched-off and destroyed things are not drawn",
       [](DrawListTest& t) {
         t.Body("hidden", 1, "S")->SetActive(false);
         t.Body("off", 1, "S")->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
         // No frame runs between this and the build, so a destroyed object has to be left out at
         // once.
         engine::Destroy(t.WorldSprite("gone", 0));
         engine::GameObject* parent = t.Body("parent", 3, "S");
         // The child itself stays switched on; it is left out because its parent is hidden.
         t.Body("child", 2, "A")->SetParent(parent);
         parent->SetActive(false);
         t.Body("shown", 1, "S");
       },
       "shown:0 |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty scene. The reset also takes the earlier camera away, so
    // camera_ has to be set again before Drawn uses it.
    engine::SceneManager::Reset();
    camera_ = scene().CreateObject("Camera")->AddComponent<engine::Camera>();
    c.build(*this);
    EXPECT_EQ(Drawn(), c.drawn);
  }
}

TEST_F(DrawListTest, APictureCountsAsSeeThroughUntilItChanges) {
  engine::GameObject* slime = Body("slime", 1, "DS");
  EXPECT_EQ(Drawn(), "slime:1+0 |");
  // Painting the decoration's holes over makes it a plain opaque surface from its next version on.
  auto picture = slime->GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->mainTexture;
  // Fills the two holes, so that all four pixels have alpha 255.
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) picture->SetPixel(x, y, {255, 255, 255, 255});
  EXPECT_EQ(Drawn(), "slime:1+0 |") << "an unmarked change is not looked at";
  // What was found out about the picture is kept until its version changes. After this call it is
  // looked at again, both materials count as opaque, and they are drawn in list order with no
  // pairing.
  picture->MarkChanged();
  EXPECT_EQ(Drawn(), "slime:0 slime:1 |");
}

TEST_F(DrawListTest, TheFirstSwitchedOnLightLightsTheFrame) {
  Body("slime", 1, "S");
  list_.Build(*camera_);
  EXPECT_EQ(list_.light().color, glm::vec3(0.0f)) << "no light: only the ambient light";

  // Made first on purpose: a light that is switched off must be passed over, not end the search.
  auto* off = scene().CreateObject("off")->AddComponent<engine::Light>();
  off->SetEnabled(false);
  auto* sun = scene().CreateObject("sun")->AddComponent<engine::Light>();
  sun->color = {1.0f, 0.5f, 0.25f};
  sun->intensity = 0.1f;
  sun->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  // Far brighter than the sun but later in the scene, so it must neither replace the sun nor add
  // to it.
  scene().CreateObject("second")->AddComponent<engine::Light>()->intensity = 5.0f;
  list_.Build(*camera_);
  const engine::DrawLight& light = list_.light();
  // A tenth of the light in display values: 0.1 ^ (1 / 2.2).
  EXPECT_NEAR(light.color.r, 0.3511f, 1e-4f);
  // The factor scales the colour and the colour itself is not raised to the power: blue is 0.25 *
  // 0.3511, about 0.0878.
  EXPECT_NEAR(light.color.b, 0.25f * 0.3511f, 1e-4f);
  EXPECT_NEAR(glm::length(light.direction), 1.0f, 1e-5f);
  EXPECT_NEAR(light.direction.y, -1.0f, 1e-5f) << "pitched down 90 degrees it shines straight down";

  // 1 to any power is 1, so the colour can be compared exactly.
  sun->intensity = 1.0f;
  list_.Build(*camera_);
  EXPECT_EQ(list_.light().color, sun->color) << "a full light is as the scene gives it";
  // A negative base raised to 1 / 2.2 is not a number, so a plain zero here means the intensity
  // does not go into the power as it is.
  sun->intensity = -2.0f;
  list_.Build(*camera_);
  EXPECT_EQ(list_.light().color, glm::vec3(0.0f)) << "a negative intensity gives no light, never a dark one";
}

// Between builds in which nothing else changed, each change of the scenes shows in the next.
TEST_F(DrawListTest, WhatIsDrawnFollowsObjectsShownHiddenMovedAndDestroyed) {
  engine::GameObject* near = Body("near", 1, "S");
  engine::GameObject* far = Body("far", 5, "S");
  // Has no renderer, so it never shows up in the list itself; it serves only as a parent that can
  // be hidden and shown.
  engine::GameObject* hidden = scene().CreateObject("hidden");
  hidden->SetActive(false);
  struct Step {
    const char* change;
    std::function<void()> apply;
    const char* expected;
  };
  // The steps build on one another: "far" stays under "hidden" from the fourth step on, and the
  // sprite remains once added. The step that destroys "near" has to come last, since no later step
  // may use that pointer.
  const Step steps[] = {
      {"as built", [] {}, "near:0 far:0 |"},
      {"one hidden", [&] { near->SetActive(false); }, "far:0 |"},
      {"shown again", [&] { near->SetActive(true); }, "near:0 far:0 |"},
      {"moved under a hidden object", [&] { far->SetParent(hidden); }, "near:0 |"},
      {"the hidden object shown", [&] { hidden->SetActive(true); }, "near:0 far:0 |"},
      {"its renderer switched off", [&] { far->GetComponent<engine::MeshRenderer>()->SetEnabled(false); }, "near:0 |"},
      {"switched on", [&] { far->GetComponent<engine::MeshRenderer>()->SetEnabled(true); }, "near:0 far:0 |"},
      {"a sprite added to a plain object", [&] { WorldSprite("sprite", 0); }, "near:0 far:0 | sprite"},
      {"a body destroyed: gone the moment it is", [&] { engine::Destroy(near); }, "far:0 | sprite"},
  };
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(Drawn(), step.expected) << step.change;
    // A second build with no change in between must give the same list, so that a result does not
    // hold only for the build right after a change.
    EXPECT_EQ(Drawn(), step.expected) << step.change << ", built again";
  }
}

}  // namespace
