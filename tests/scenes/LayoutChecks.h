#pragma once
// Geometric checks of built interface elements, in canvas units (rectangles x, y, width,
// height from the canvas's bottom-left).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

namespace layout {

// A 9:16 phone, a tall one (9:20) and a short one (3:4), in pixels.
inline constexpr glm::ivec2 kPhoneShapes[] = {{540, 960}, {720, 1600}, {768, 1024}};
// Desktop windows and screens lying on their side: 16:9 small and large, and 21:9.
inline constexpr glm::ivec2 kWindowShapes[] = {{1280, 720}, {1920, 1080}, {2560, 1080}};

inline glm::vec4 RectOf(const engine::GameObject& object) {
  return object.GetComponent<engine::RectTransform>()->CanvasRect();
}

// The rectangles of an element's direct children that have one, left to right, skipping the
// children named in `skip` (a bar's background).
inline std::vector<glm::vec4> ChildRects(const engine::GameObject& parent, const std::vector<std::string>& skip = {}) {
  std::vector<glm::vec4> rects;
  for (const auto& child : parent.children()) {
    if (std::find(skip.begin(), skip.end(), child->name) != skip.end()) continue;
    if (auto* rect = child->GetComponent<engine::RectTransform>()) rects.push_back(rect->CanvasRect());
  }
  std::sort(rects.begin(), rects.end(), [](const glm::vec4& a, const glm::vec4& b) { return a.x < b.x; });
  return rects;
}

// The rectangles lie side by side in `bar` with the same space (more than `least`) at both
// ends and between each two.
inline void ExpectEvenlySpaced(const glm::vec4& bar, const std::vector<glm::vec4>& rects, float least,
                               const std::string& what) {
  ASSERT_FALSE(rects.empty()) << what;
  std::vector<float> spaces{rects.front().x - bar.x};
  for (std::size_t i = 1; i < rects.size(); ++i) spaces.push_back(rects[i].x - (rects[i - 1].x + rects[i - 1].z));
  spaces.push_back(bar.x + bar.z - (rects.back().x + rects.back().z));
  for (std::size_t i = 0; i < spaces.size(); ++i) {
    EXPECT_GT(spaces[i], least) << what << ": space " << i;
    EXPECT_NEAR(spaces[i], spaces.front(), 0.5f) << what << ": space " << i;
  }
}

inline bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// Every shown child of `card` lies inside it, at least `margin` from its edges, and no two
// overlap (a hidden child is the other state of one shown in its place).
inline void ExpectInsideAndApart(const engine::GameObject& card, float margin, const std::string& what) {
  const glm::vec4 outer = RectOf(card);
  std::vector<std::pair<std::string, glm::vec4>> parts;
  for (const auto& child : card.children())
    if (auto* rect = child->GetComponent<engine::RectTransform>(); rect && child->activeSelf())
      parts.emplace_back(child->name, rect->CanvasRect());
  ASSERT_FALSE(parts.empty()) << what;
  for (const auto& [name, r] : parts) {
    EXPECT_GE(r.x, outer.x + margin) << what << ": " << name << " at the left edge";
    EXPECT_LE(r.x + r.z, outer.x + outer.z - margin) << what << ": " << name << " at the right edge";
    EXPECT_GE(r.y, outer.y + margin) << what << ": " << name << " at the bottom edge";
    EXPECT_LE(r.y + r.w, outer.y + outer.w - margin) << what << ": " << name << " at the top edge";
  }
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (std::size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
          << what << ": " << parts[i].first << " overlaps " << parts[j].first;
}

}  // namespace layout
