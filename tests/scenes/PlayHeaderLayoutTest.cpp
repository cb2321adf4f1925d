// The play scene's header: its four elements evenly spaced, the same gap at both edges and
// between them, none touching another.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/play/PlayScene.h"

namespace {

TEST(PlayHeaderLayout, ElementsAreEvenlySpacedWithEqualMargins) {
  engine::Runtime::Get().ResetForTests();
  engine::Screen::SetSize(540, 960);
  RegisterGeneratedArt();
  engine::SceneManager::AddToBuildList("Scene", BuildPlayScene);
  engine::SceneManager::LoadSceneNow("Scene");
  engine::GameObject* header = engine::GameObject::Find("Header", false);
  ASSERT_NE(header, nullptr);
  const glm::vec4 bar = header->GetComponent<engine::RectTransform>()->CanvasRect();
  std::vector<glm::vec4> rects;
  for (const auto& child : header->children())
    if (auto* rect = child->GetComponent<engine::RectTransform>()) rects.push_back(rect->CanvasRect());
  ASSERT_EQ(rects.size(), 4u);
  std::sort(rects.begin(), rects.end(), [](const glm::vec4& a, const glm::vec4& b) { return a.x < b.x; });
  std::vector<float> spaces{rects.front().x - bar.x};
  for (std::size_t i = 1; i < rects.size(); ++i) spaces.push_back(rects[i].x - (rects[i - 1].x + rects[i - 1].z));
  spaces.push_back(bar.x + bar.z - (rects.back().x + rects.back().z));
  for (float space : spaces) {
    EXPECT_GT(space, 20.0f);
    EXPECT_NEAR(space, spaces.front(), 0.5f);
  }
  engine::Runtime::Get().ResetForTests();
}

}  // namespace
