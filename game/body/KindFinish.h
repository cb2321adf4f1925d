#pragma once
// How each kind's body surface takes the light, so that the kinds differ at a glance: glossy
// jellies, matte blistered and organic slimes, a metal that mirrors the room, glitter that
// sparkles. Kinds without a play-scene look keep the prepared body's surface.

#include <optional>

#include "engine/render/Material.h"
#include "game/data/SlimeType.h"

struct KindFinish {
  float glossiness;
  float rimStrength;
  float metallic;
  float sparkle;
};

std::optional<KindFinish> KindFinishOf(SlimeType type);
// Sets the finish of `type` on the body surface; nothing for a kind without one.
void ApplyKindFinish(SlimeType type, engine::Material& body);
