/*
 * Polls the global listener volume every frame, so code that mutes need not notify the badge.
 */
#include "game/shell/MuteBadge.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"

void MuteBadge::Update() {
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
    sprite->SetEnabled(engine::AudioListener::volume() <= 0.0f);
}
