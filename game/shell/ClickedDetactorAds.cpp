/*
 * Polls for a fresh touch each frame and turns a hit on the object's collider into a message to
 * another object, with OnEnable supplying that collider beforehand when there is none.
 */
#include "game/shell/ClickedDetactorAds.h"

#include "engine/core/GameObject.h"
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"
#include "game/shell/Utility.h"

namespace {

// What the player sees is what can be tapped: the drawn sprite's rectangle, or one unit
// square for an object without a sprite.
void FitToSprite(engine::BoxCollider2D& collider, const engine::SpriteRenderer* renderer) {
  if (!renderer || !renderer->sprite) return;
  const engine::Sprite& sprite = *renderer->sprite;
  glm::vec2 pixels{sprite.rect.z, sprite.rect.w};
  // A rectangle without width or height falls back to the whole texture, so the box does not
  // collapse to nothing.
  if ((pixels.x <= 0.0f || pixels.y <= 0.0f) && sprite.texture)
    pixels = {static_cast<float>(sprite.texture->width()), static_cast<float>(sprite.texture->height())};
  const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
  collider.size = pixels / ppu;
  // The offset moves the box from the pivot to the picture's centre: 200 by 100 pixels at 100 per
  // unit give size (2, 1), and a pivot of (0, 0) gives offset (1, 0.5).
  collider.offset = (glm::vec2(0.5f) - sprite.pivot) * collider.size;
}

}  // namespace

void ClickedDetactorAds::OnEnable() {
  // An existing collider keeps its own size, and enabling the object again adds no second one.
  if (gameObject().GetComponent<engine::BoxCollider2D>()) return;
  auto* collider = gameObject().AddComponent<engine::BoxCollider2D>();
  FitToSprite(*collider, gameObject().GetComponent<engine::SpriteRenderer>());
}

void ClickedDetactorAds::Update() {
  if (Utility::getTouched_Phase2D(0) != engine::TouchPhase::Began) return;
  if (!Utility::isClicked_2D(gameObject().GetComponent<engine::BoxCollider2D>())) return;
  if (engine::GameObject* target = TragetObject.Get()) target->SendMessage(SendMessageToTraget);
}
