// The lab scene on the null backend: a press on the slime dents it, letting go springs back.
#include "scenes/lab/LabScene.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Ui.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "support/QueueInput.h"

namespace {

class LabSceneTest : public EngineTest {};

// Compares vertices index by index, so `now` must keep the order of `rest` and have at least as
// many. The result is a distance in the mesh's own space, 0 when nothing has moved.
float LargestOffset(const engine::Mesh& now, const engine::Mesh& rest) {
  float worst = 0.0f;
  for (int i = 0; i < rest.vertexCount(); ++i)
    worst = std::max(worst, glm::length(now.vertices()[i] - rest.vertices()[i]));
  return worst;
}

TEST_F(LabSceneTest, APressDentsTheSlimeAndItSpringsBackAfterRelease) {
  engine::SceneManager::AddToBuildList("lab", BuildLabScene);
  engine::SceneManager::LoadSceneNow("lab");
  Frames(2);
  auto* slime = engine::FindObjectOfType<MeshDeformer>();
  ASSERT_NE(slime, nullptr);
  ASSERT_TRUE(slime->isSetUp());
  // The shared mesh serves as the undeformed shape, while slime->mesh() is the one that moves.
  const auto& rest = *slime->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh;
  EXPECT_GE(rest.vertexCount(), 10000);

  // Vertex 0 goes from mesh space to world to screen, and the vec2 drops the depth, so the press
  // lands where the camera shows that vertex.
  const glm::vec3 top = slime->transform().TransformPoint(rest.vertices()[0]);
  const glm::vec2 onTop(engine::Camera::main()->WorldToScreenPoint(top));
  support::QueuePointer(engine::InputEvent::Type::PointerDown, onTop);
  Frames(15);
  EXPECT_TRUE(MeshDeformer::mouseDown);
  const float dent = LargestOffset(*slime->mesh(), rest);
  EXPECT_GT(dent, 0.02f);

  support::QueuePointer(engine::InputEvent::Type::PointerUp, onTop);
  Frames(300);
  EXPECT_FALSE(MeshDeformer::mouseDown);
  // The limit scales with the dent measured under the press: a dent of 0.4 has to shrink below
  // 0.02.
  EXPECT_LT(LargestOffset(*slime->mesh(), rest), dent * 0.05f);
}

TEST_F(LabSceneTest, TheModeButtonFlipsTheInputAndItsLabel) {
  engine::SceneManager::AddToBuildList("lab", BuildLabScene);
  engine::SceneManager::LoadSceneNow("lab");
  Frames(1);
  auto* input = engine::FindObjectOfType<MeshDeformerInput>();
  engine::Button* button = nullptr;
  for (auto* b : engine::FindObjectsOfType<engine::Button>())
    if (b->gameObject().name == "Mode Button") button = b;
  // Checked together before either is used, since the search leaves `button` null when no object
  // has that name.
  ASSERT_TRUE(input && button);
  auto* label = button->gameObject().Find("Label")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "Pointer mode");
  button->Click();
  Frames(1);
  EXPECT_TRUE(input->touchMode());
  EXPECT_EQ(label->text, "Touch mode");
  // A second click has to undo the first, which shows the button toggles rather than only
  // switching touch mode on.
  button->Click();
  Frames(1);
  EXPECT_FALSE(input->touchMode());
}

}  // namespace
