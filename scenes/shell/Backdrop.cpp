/*
 * Builds the moving sky behind the splash and the title, and the entrance effects used over it.
 * AddWorldSprite is the base: it scales a new child sprite to a height in world units, and the
 * bubbles, the slime and its shadow are all made through it. Movement in the world is left to
 * helper components, whose fields are filled as soon as they are added. RiseIn works on canvas
 * elements instead and runs its own tween, so an element must be placed and filled before the
 * call.
 */
#include "scenes/Palette.h"
#include "scenes/shell/Backdrop.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Ui.h"
#include "game/shell/MoveHelperSplash.h"
#include "game/shell/ScaleHelperSplash.h"
#include "scenes/SceneKit.h"

namespace scenes {

using namespace palette;
namespace {

struct Bubble {
  // World units. Every y is low enough that the whole bubble starts below the view's bottom edge
  // at -9.6.
  glm::vec2 start;
  float size;
  // Time for one rise of 26 units: 6.5 seconds makes an average of 4 units a second.
  float seconds;
  float delay;
};
// Spread across the width, each at its own pace, so they never rise in step. The view is 10.8
// wide on a phone; the bubbles further out rise where a wider window sees them (a 21:9 one
// sees 40 across).
constexpr Bubble kBubbles[] = {{{-4.1f, -11.0f}, 0.9f, 9.0f, 0.0f},   {{-2.2f, -13.0f}, 0.5f, 7.0f, 1.1f},
                               {{-0.4f, -11.5f}, 1.3f, 11.0f, 2.3f},  {{1.6f, -12.5f}, 0.6f, 8.0f, 0.6f},
                               {{3.4f, -11.0f}, 1.0f, 10.0f, 1.7f},   {{4.6f, -13.5f}, 0.45f, 6.5f, 3.0f},
                               {{-3.3f, -14.0f}, 0.7f, 8.5f, 4.2f},   {{2.5f, -14.5f}, 0.8f, 9.5f, 3.6f},
                               {{-6.6f, -12.0f}, 0.8f, 9.5f, 2.8f},   {{6.9f, -11.5f}, 1.1f, 10.5f, 0.4f},
                               {{-8.8f, -13.5f}, 0.55f, 7.5f, 0.9f},  {{9.4f, -14.0f}, 0.7f, 8.0f, 3.3f},
                               {{-11.2f, -11.0f}, 1.2f, 11.5f, 1.9f}, {{11.6f, -12.5f}, 0.5f, 7.0f, 2.2f},
                               {{-13.7f, -14.5f}, 0.9f, 9.0f, 3.9f},  {{14.1f, -11.0f}, 0.6f, 8.5f, 1.4f},
                               {{-16.3f, -12.5f}, 0.7f, 10.0f, 0.2f}, {{16.6f, -13.5f}, 1.0f, 9.5f, 2.6f},
                               {{-18.9f, -11.5f}, 0.6f, 8.0f, 3.1f},  {{19.2f, -14.0f}, 0.8f, 10.5f, 1.0f}};

}  // namespace

engine::GameObject* AddWorldSprite(engine::GameObject& parent, const char* name, const char* sprite, glm::vec3 at,
                                   float height, glm::vec4 color, int sortingOrder) {
  engine::GameObject* object = parent.CreateChild(name);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = engine::Resources::LoadSprite(sprite);
  renderer->color = color;
  renderer->sortingOrder = sortingOrder;
  object->transform().localPosition = at;
  // 100 pixels count as one unit. A picture 200 pixels high asked to be 1.3 high gets scale 1.3 /
  // 2 = 0.65. Without a picture the fallback of 100 makes the scale equal to the height.
  const float pixels =
      renderer->sprite && renderer->sprite->texture ? static_cast<float>(renderer->sprite->texture->height()) : 100.0f;
  object->transform().localScale = glm::vec3(height / (pixels / 100.0f));
  return object;
}

engine::Camera* AddBackdrop(engine::Scene& scene) {
  engine::Camera* camera = AddCamera(scene, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
  camera->orthographic = true;
  camera->orthographicSize = kBackdropHalfHeight;
  camera->backgroundBottom = kSkyBottom;
  camera->backgroundTop = kSkyTop;

  engine::GameObject* bubbles = scene.CreateObject("Bubbles");
  int index = 0;
  for (const Bubble& b : kBubbles) {
    engine::GameObject* bubble = AddWorldSprite(*bubbles, ("Bubble " + std::to_string(index++)).c_str(), "ui/circle",
                                                {b.start, 2.0f}, b.size, WithAlpha(kWhite, 0.38f), -10);
    auto* rise = bubble->AddComponent<MoveHelperSplash>();
    // 26 units up clears the top edge at 9.6 even from the lowest start (-14.5 ends at 11.5), so
    // the jump back to the start of the loop happens out of sight.
    rise->EndPoint = {b.start.x + 0.6f, b.start.y + 26.0f, 0.0f};
    rise->time = b.seconds;
    rise->delay = b.delay;
    rise->loopType = engine::LoopType::Loop;
  }
  return camera;
}

// Two scale animations run on two objects so that they don't overwrite each other: the holder pops
// in, carrying the shadow along, while only the picture squashes.
engine::GameObject* AddBouncingSlime(engine::Scene& scene, const char* picture, glm::vec2 at, float width,
                                     float delay) {
  engine::GameObject* holder = scene.CreateObject("Slime");
  holder->transform().localPosition = {at, 0.0f};
  AddWorldSprite(*holder, "Shadow", "ui/circle", {0.0f, -width * 0.36f, 0.5f}, 1.0f, {0.35f, 0.15f, 0.40f, 0.16f})
      ->transform()
      .localScale = {width * 1.18f, width * 0.22f, 1.0f};
  engine::GameObject* slime = AddWorldSprite(*holder, "Picture", picture, {0.0f, 0.0f, 0.0f}, width, glm::vec4(1.0f));
  // Read after AddWorldSprite has set it: the squash must end at multiples of this scale, not of
  // 1, or the picture would change size.
  const glm::vec3 rest = slime->transform().localScale;

  auto* pop = holder->AddComponent<ScaleHelperSplash>();
  pop->toTransform = ScaleHelperSplash::ToTransform::ScaleFrom;
  pop->EndPoint = {0.15f, 0.15f, 0.0f};
  pop->time = 1.1f;
  pop->delay = delay;
  pop->EaseType = engine::EaseType::EaseOutElastic;

  // The jelly breathing: wider and lower, then back, for ever.
  auto* squash = slime->AddComponent<ScaleHelperSplash>();
  squash->EndPoint = {rest.x * 1.07f, rest.y * 0.91f, 0.0f};
  squash->time = 0.6f;
  // Starts 0.2 seconds before the 1.1 second pop ends, so the slime never stands still between the
  // two.
  squash->delay = delay + 0.9f;
  squash->EaseType = engine::EaseType::EaseInOutSine;
  squash->loopType = engine::LoopType::PingPong;
  return holder;
}

void RiseIn(engine::GameObject& element, float delay, float rise, float seconds) {
  auto* rect = element.GetComponent<engine::RectTransform>();
  if (!rect) return;
  std::vector<engine::Graphic*> graphics;
  element.GetComponentsInChildren<engine::Graphic>(graphics, true);
  struct Faded {
    engine::Ref<engine::Graphic> graphic;
    float alpha;
  };
  // Each graphic's own alpha is kept, so a half-transparent one fades back to its own value and
  // not to 1. Graphics added after the call are not in the list.
  std::vector<Faded> faded;
  for (engine::Graphic* g : graphics) {
    faded.push_back({g, g->color.a});
    g->color.a = 0.0f;
  }
  const glm::vec2 home = rect->anchoredPosition;
  // Hidden and lowered at once, since the tween first waits out its delay.
  rect->anchoredPosition.y = home.y - rise;
  engine::Ref<engine::RectTransform> placed = rect;
  engine::TweenArgs args;
  args.time = seconds;
  args.delay = delay;
  args.easeType = engine::EaseType::EaseOutBack;
  // EaseOutBack runs past 1 before it settles. With a rise of 120, v = 1.1 puts the element 12
  // units above its place, which gives the small bounce, while alpha is clamped. The Refs are
  // checked on every step because the element or a child may be gone by then.
  engine::Tween::Value(element, 0.0f, 1.0f, [placed, home, rise, faded](float v) {
    if (engine::RectTransform* r = placed.Get()) r->anchoredPosition.y = home.y - rise * (1.0f - v);
    for (const Faded& f : faded)
      if (engine::Graphic* g = f.graphic.Get()) g->color.a = f.alpha * glm::clamp(v, 0.0f, 1.0f);
  }, args);
}

}  // namespace scenes
