/*
 * Reads the listener's volume afresh each frame, so it follows a mute from whichever component set
 * it.
 */
#include "game/shell/MuteBadge.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"

void MuteBadge::Update() {
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
    sprite->SetEnabled(engine::AudioListener::volume() <= 0.0f);
}
