// Dressing the play scene's slime: the kind look per kind, its guarded block, and the
// colour, picture and decoration of player-made against ready-made slimes.
#include <optional>

#include "game/body/SlimeLook.h"

#include "game/play/PlayFixture.h"

namespace {

using engine::LogLevel;

// One row of expected results for a kind. The number is cast to SlimeType, and the body is an
// index into the scene's prepared bodies. When the body is empty, the spring, force and scale
// values are only fillers and are not compared, while the light is compared in each row.
struct KindRow {
  int kind;
  std::optional<int> body;  // none: the kind has no look
  float springForce, dampingDown, dampingUp, force;
  glm::vec2 scale;
  float light;
};

// Runs the kind look once per row on a fresh scene, so a row can't pass on values left by the row
// before. Kind -1 is in the table to show that a number outside the known kinds behaves like a
// kind without a look: no body, no camera and no error logged.
TEST_F(PlayTest, KindLookOfEveryKindPicksItsBodyAndSetsItsValues) {
  const KindRow rows[] = {
      {0, 1, 15.28f, 4.31f, 10.2f, 2.0f, {8, 5}, 1.0f},   {1, 1, 15.28f, 4.31f, 10.2f, 2.0f, {8, 5}, 1.0f},
      {2, 0, 16.8f, 5.5f, 3.0f, 1.8f, {15, 15}, 0.1f},    {3, std::nullopt, 0, 0, 0, 0, {}, 1.0f},
      {4, 1, 15.28f, 4.31f, 10.2f, 2.0f, {8, 5}, 1.0f},   {5, 2, 20.0f, 7.0f, 10.48f, 4.1f, {8, 5}, 1.0f},
      {6, std::nullopt, 0, 0, 0, 0, {}, 1.0f},            {7, 3, 4.2f, 3.0f, 7.5f, 1.0f, {18, 12}, 1.0f},
      {8, 2, 40.0f, 4.0f, 9.0f, 7.0f, {18, 12}, 1.0f},    {9, 2, 33.0f, 7.0f, 3.83f, 7.0f, {18, 10}, 1.0f},
      {10, 1, 15.28f, 4.31f, 10.2f, 2.0f, {8, 5}, 1.0f},  {11, 1, 15.28f, 4.31f, 10.2f, 2.0f, {8, 5}, 1.0f},
      {12, std::nullopt, 0, 0, 0, 0, {}, 1.0f},           {-1, std::nullopt, 0, 0, 0, 0, {}, 1.0f},
  };
  for (const KindRow& row : rows) {
    SCOPED_TRACE("kind " + std::to_string(row.kind));
    Fresh();
    // The Id shows up twice below: in the "Selected Slime 5" message and in the picture name
    // "ready 5", since the kind look by itself puts the ready-made picture on the body.
    making->selectedSlime->Id = 5;
    making->ApplySlimesTypeFactors(static_cast<SlimeType>(row.kind));

    EXPECT_TRUE(Logged(LogLevel::Message, "Selected Slime 5"));
    EXPECT_TRUE(Logged(LogLevel::Message, "Setting Time Properties"));
    // The touch input goes to the play timer with or without a look.
    EXPECT_EQ(timer->_slime1.Get(), input);
    EXPECT_EQ(CountLevel(LogLevel::Error), 0);
    // Checked before the split on the body, because kinds without a look need the full light too.
    // Only kind 2 dims it, to 0.1.
    EXPECT_EQ(light->intensity, row.light);
    if (!row.body) {
      EXPECT_EQ(ActiveBody(), -1);
      EXPECT_FALSE(sphereCamera->activeSelf());
      EXPECT_TRUE(making->materials.empty());
      EXPECT_FALSE(making->objSlime);
      EXPECT_EQ(input->force, 10.0f);  // as the scene set it
      continue;
    }
    const int k = *row.body;
    EXPECT_EQ(ActiveBody(), k);
    EXPECT_TRUE(sphereCamera->activeSelf());
    EXPECT_EQ(making->objSlime.Get(), bodies[k]);
    EXPECT_EQ(making->meshDeformer.Get(), &DeformerOf(k));
    EXPECT_EQ(DeformerOf(k).springForce, row.springForce);
    EXPECT_EQ(DeformerOf(k).dampingDown, row.dampingDown);
    EXPECT_EQ(DeformerOf(k).dampingUp, row.dampingUp);
    EXPECT_EQ(input->force, row.force);
    // Fatal on failure, because the next check indexes entry 1. Layer 1 carries the slime's
    // picture and colour, layer 0 the decoration.
    ASSERT_EQ(making->materials.size(), 2u);
    // The body's own instances: changing them changes this body only.
    EXPECT_EQ(making->materials[1].get(), &Layer(k, 1));
    EXPECT_EQ(NameOf(Layer(k, 1).mainTexture), "ready 5");
    EXPECT_EQ(Layer(k, 1).mainTextureScale, row.scale);
  }
}

// Deliberately has no Fresh between the two calls. The expected numbers are those of row 7 in the
// table above, so a second call that added to or scaled the values of the first would fail here.
TEST_F(PlayTest, KindLookTwiceGivesTheSameResultAsOnce) {
  making->ApplySlimesTypeFactors(SlimeType::Organic);
  making->ApplySlimesTypeFactors(SlimeType::Organic);
  EXPECT_EQ(ActiveBody(), 3);
  EXPECT_EQ(DeformerOf(3).springForce, 4.2f);
  EXPECT_EQ(Layer(3, 1).mainTextureScale, glm::vec2(18.0f, 12.0f));
}

// Each case breaks the scene at a different step and so pins the order of the kind look: camera
// on, body and materials, springs and touch force, picture and tiling, log message, hand-over to
// the play timer. Changing that order changes what a half-finished look leaves behind, and the
// flags have to change with it.
TEST_F(PlayTest, AnErrorInTheKindLookKeepsWhatWasSetSkipsTheRestAndIsReported) {
  // The flags build on each other: springsSet implies materialsSet, and textureSet implies both.
  struct Case {
    const char* what;
    void (*breakScene)(PlayTest&);
    SlimeType kind;
    bool materialsSet;  // the body was chosen and its materials taken before the error
    bool springsSet;    // the body's springs and the touch force were set before the error
    bool textureSet;    // the picture and tiling were set
  };
  // The indices decide where a case stops. Cutting the body list to 3 leaves bodies 0 to 2, and
  // Organic needs body 3, so it fails before a body is chosen.
  const Case cases[] = {
      {"an Id outside the ready-made pictures", [](PlayTest& t) { t.making->selectedSlime->Id = 24; },
       SlimeType::LiquidMetal, true, true, false},
      {"a body list shorter than the table needs", [](PlayTest& t) { t.making->slimeObjects.resize(3); },
       SlimeType::Organic, false, false, false},
      {"a body with a single material",
       [](PlayTest& t) { t.bodies[1]->GetComponent<engine::MeshRenderer>()->sharedMaterials.resize(1); },
       SlimeType::Classic, true, true, false},
      // The body is chosen with its materials; the springs are where it stops.
      {"a body without a deformer", [](PlayTest& t) { engine::Destroy(t.bodies[1]->GetComponent<MeshDeformer>()); },
       SlimeType::Classic, true, false, false},
      {"no play timer", [](PlayTest& t) { engine::Destroy(t.timer); }, SlimeType::Classic, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    making->SetEnabled(false);  // no scene start: the case calls the kind look itself
    c.breakScene(*this);
    Frames(1);  // destruction happens at the end of a frame
    // Drops whatever the set-up and the frame logged, so the count of exactly one error below
    // belongs to the call under test.
    log.clear();
    making->ApplySlimesTypeFactors(c.kind);

    // The expected numbers come from the game's own look table; the literal values are pinned by
    // the first test. All kinds used in the cases have a look, and the assertion guards the
    // dereferences that follow.
    const auto look = body::PlayLookOf(c.kind);
    ASSERT_TRUE(look);
    // On in all cases, even with the short body list: the camera is switched on before the first
    // step that can fail here.
    EXPECT_TRUE(sphereCamera->activeSelf());
    EXPECT_EQ(input->force, c.springsSet ? look->force : 10.0f);
    EXPECT_EQ(!making->materials.empty(), c.materialsSet);
    EXPECT_EQ(making->objSlime.Get(), c.materialsSet ? bodies[look->body] : nullptr);
    if (c.springsSet) {
      EXPECT_EQ(DeformerOf(look->body).springForce, look->springForce);
    }
    if (c.textureSet) {
      EXPECT_EQ(Layer(look->body, 1).mainTextureScale, look->textureScale);
    } else if (c.springsSet && making->materials.size() > 1) {
      EXPECT_EQ(Layer(look->body, 1).mainTextureScale, glm::vec2(1.0f));
    }
    // The hand-over comes last, so it is skipped.
    GamePlayTimmer* registered = GamePlayTimmer::_instance.Get();
    EXPECT_FALSE(registered && registered->_slime1.Get() == input);
    // The message follows the picture and precedes the hand-over, so the case without a timer
    // still logs it.
    EXPECT_EQ(Logged(LogLevel::Message, "Setting Time Properties"), c.textureSet);
    EXPECT_EQ(CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(LoggedStart(LogLevel::Error, "ApplySlimesTypeFactors: "));
  }
}

// Unlike the cases above, even the camera stays off: the missing slime stops the look before it
// changes the scene.
TEST_F(PlayTest, KindLookWithoutASelectedSlimeIsReportedAndSetsNothing) {
  making->SetEnabled(false);
  making->selectedSlime = nullptr;
  making->ApplySlimesTypeFactors(SlimeType::Classic);
  EXPECT_EQ(ActiveBody(), -1);
  EXPECT_FALSE(sphereCamera->activeSelf());
  EXPECT_TRUE(making->materials.empty());
  EXPECT_FALSE(timer->_slime1);
  EXPECT_FALSE(Logged(LogLevel::Message, "Setting Time Properties"));
  EXPECT_EQ(CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(LoggedStart(LogLevel::Error, "ApplySlimesTypeFactors: "));
}

TEST_F(PlayTest, PlayerMadeSlimeGetsItsKindsPictureColourAndDecoration) {
  auto& slime = *making->selectedSlime;
  slime.slimeType = SlimeType::LiquidMetal;
  // Read as red, green, blue, alpha in hex pairs: 6F is 111, so red is 111/255, about 0.435, and
  // 80 is 128, so alpha is about 0.502.
  slime.colorCode = "6FA8FF80";
  slime.decorationItem = 2;
  making->MakeSlime();

  EXPECT_EQ(ActiveBody(), 2);
  engine::Material& body = Layer(2, 1);
  engine::Material& decoration = Layer(2, 0);
  EXPECT_EQ(NameOf(body.mainTexture), "user 4");  // LiquidMetal's picture replaces ready-made 0
  EXPECT_EQ(body.mainTextureScale, glm::vec2(18.0f, 12.0f));
  EXPECT_FLOAT_EQ(body.color.r, 0x6F / 255.0f);
  EXPECT_FLOAT_EQ(body.color.g, 0xA8 / 255.0f);
  EXPECT_FLOAT_EQ(body.color.b, 1.0f);
  EXPECT_FLOAT_EQ(body.color.a, 0x80 / 255.0f);
  EXPECT_EQ(NameOf(decoration.mainTexture), "decoration 2");
  // The decoration has its own tiling, independent of the 18 x 12 of the body under it.
  EXPECT_EQ(decoration.mainTextureScale, glm::vec2(10.0f, 10.0f));
  EXPECT_EQ(decoration.color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));  // its own tint, fully opaque
}

// Compares against thresholds, not exact values, so a finish can be tuned without touching the
// test as long as it keeps its character. The scene is not rebuilt between cases, which lets a
// leftover finish show up.
TEST_F(PlayTest, EachKindsBodyTakesTheLightInItsOwnWay) {
  struct Case {
    SlimeType kind;
    const char* character;
    bool (*has)(const engine::Material&);
  };
  const Case cases[] = {
      {SlimeType::LiquidMetal, "metallic", [](const engine::Material& m) { return m.metallic > 0.5f && m.sparkle == 0.0f; }},
      {SlimeType::Glitter, "glittering", [](const engine::Material& m) { return m.sparkle > 0.5f && m.metallic == 0.0f; }},
      {SlimeType::Blistered, "matte", [](const engine::Material& m) { return m.glossiness < 0.4f && m.metallic == 0.0f; }},
      {SlimeType::Organic, "matte", [](const engine::Material& m) { return m.glossiness < 0.4f && m.sparkle == 0.0f; }},
      {SlimeType::Classic, "glossy", [](const engine::Material& m) { return m.glossiness > 0.6f && m.metallic == 0.0f; }},
      {SlimeType::Slime, "glossy", [](const engine::Material& m) { return m.glossiness > 0.6f && m.metallic == 0.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    making->selectedSlime->slimeType = c.kind;
    // Kinds that share a prepared body must not keep each other's finish.
    making->selectedSlime->slimeType = SlimeType::LiquidMetal;
    making->MakeSlime();
    making->selectedSlime->slimeType = c.kind;
    making->MakeSlime();
    ASSERT_GE(making->materials.size(), 2u);
    // The kind number is printed because "matte" and "glossy" each stand for two kinds in the
    // trace.
    EXPECT_TRUE(c.has(*making->materials[1])) << static_cast<int>(c.kind);
  }
}

// The slime carries a green colour code and decoration 2 on purpose: with userCreated false both
// must be ignored. The body stays white, and the decoration layer keeps its tint but gets alpha 0
// and no picture.
TEST_F(PlayTest, ReadyMadeSlimeShowsItsIdsPictureAndNeverADecorationOrColour) {
  auto& slime = *making->selectedSlime;
  slime.userCreated = false;
  slime.Id = 7;
  slime.slimeType = SlimeType::Lava;
  slime.colorCode = "00FF00FF";
  slime.decorationItem = 2;
  making->MakeSlime();

  EXPECT_EQ(ActiveBody(), 1);
  EXPECT_EQ(NameOf(Layer(1, 1).mainTexture), "ready 7");
  EXPECT_EQ(Layer(1, 1).color, glm::vec4(1.0f));
  EXPECT_EQ(Layer(1, 0).color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
  EXPECT_EQ(Layer(1, 0).mainTexture, nullptr);
}

TEST_F(PlayTest, DecorationZeroIsHiddenAndDecorationKShowsPictureKMinusOne) {
  struct Row {
    int decoration;
    float alpha;
    const char* picture;
    glm::vec2 scale;
  };
  // Decoration 0 leaves the tiling at 1 x 1 as well, since no picture is put on the layer. 1 and 6
  // show the picture whose name has the same number.
  const Row rows[] = {{0, 0.0f, "(none)", {1, 1}}, {1, 1.0f, "decoration 1", {10, 10}}, {6, 1.0f, "decoration 6", {10, 10}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.decoration);
    Fresh();
    making->selectedSlime->decorationItem = row.decoration;
    making->MakeSlime();
    engine::Material& decoration = Layer(1, 0);
    EXPECT_EQ(decoration.color, glm::vec4(0.2f, 0.4f, 0.6f, row.alpha));
    EXPECT_EQ(NameOf(decoration.mainTexture), row.picture);
    EXPECT_EQ(decoration.mainTextureScale, row.scale);
  }
}

// The bad code doesn't stop the dressing: the body still gets a colour, red 255 with green and
// blue 111, and a single warning is logged.
TEST_F(PlayTest, ColourCodeThatIsNotAColourShowsTheDefaultColourWithAWarning) {
  making->selectedSlime->colorCode = "not a colour";
  making->MakeSlime();
  EXPECT_EQ(Layer(1, 1).color, glm::vec4(1.0f, 111.0f / 255.0f, 111.0f / 255.0f, 1.0f));
  EXPECT_EQ(CountLevel(LogLevel::Warning), 1);
}

TEST_F(PlayTest, MagicalReadyMadeSlimeLeavesTheSceneAsItWasSet) {
  making->selectedSlime->userCreated = false;
  making->selectedSlime->slimeType = SlimeType::Magical;
  making->MakeSlime();
  EXPECT_EQ(ActiveBody(), -1);
  EXPECT_FALSE(sphereCamera->activeSelf());
  // Alpha 0.5 is what the scene started with. Hiding a decoration would make it 0 and showing one
  // would make it 1, so this proves that no body's decoration layer was touched.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Layer(i, 0).color.a, 0.5f);
  EXPECT_EQ(timer->_slime1.Get(), input);
}

// Covers three starts: no file, a file without a selection and a file with one. The file has to be
// written after Fresh and before the first frame, in which the scene start reads it.
TEST_F(PlayTest, SceneStartShowsTheSelectedSlimeOrTheDefaultOne) {
  // No slime file: the default, a player-made Classic in light red with decoration 1.
  Frames(1);
  EXPECT_TRUE(Logged(LogLevel::Message, "Select Slime is Null"));
  EXPECT_EQ(ActiveBody(), 1);
  EXPECT_EQ(NameOf(Layer(1, 1).mainTexture), "user 0");
  EXPECT_EQ(Layer(1, 1).color, glm::vec4(1.0f, 111.0f / 255.0f, 111.0f / 255.0f, 1.0f));
  EXPECT_EQ(NameOf(Layer(1, 0).mainTexture), "decoration 1");

  // A file without a selected slime: the same default.
  Fresh();
  WriteSlimeFile(R"({"UserCreatedSlimes":[]})");
  Frames(1);
  EXPECT_TRUE(Logged(LogLevel::Message, "Select Slime is Null"));
  EXPECT_EQ(ActiveBody(), 1);

  Fresh();
  // slimeType 7 leads to body 3, as in the table at the top, and decorationItem 0 to a decoration
  // layer with alpha 0.
  WriteSlimeFile(R"({"UserCreatedSlimes":[],"SelectedSlime":{"Id":0,"slimeName":"Moss","colorCode":"55CC66FF",)"
                 R"("slimeType":7,"slimeTexture":3,"decorationItem":0,"userCreated":true,"price":1000,"isLocked":false}})");
  Frames(1);
  EXPECT_TRUE(Logged(LogLevel::Message, "Select Slime is Moss"));
  EXPECT_EQ(ActiveBody(), 3);
  EXPECT_EQ(NameOf(Layer(3, 1).mainTexture), "user 3");
  EXPECT_EQ(Layer(3, 0).color.a, 0.0f);
  ASSERT_TRUE(making->userSlimes);
  // Both must point to the same slime, so the scene works on the entry of the loaded data and not
  // on a copy.
  EXPECT_EQ(making->selectedSlime, making->userSlimes->SelectedSlime);
}

}  // namespace
