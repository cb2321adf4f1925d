#pragma once
// Shows or hides an object a component was given in its scene. One never set, or gone with
// its scene, is left alone: a scene may leave out a panel it has no use for.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

inline void ShowIfSet(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
