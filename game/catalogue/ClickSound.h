#pragma once
// The app-wide click sound that sounding buttons play: the click source of the current
// reporter. None registered (a scene built without one) plays nothing.

#include "engine/Audio.h"
#include "game/diagnostics/StaticScript.h"

inline void PlayClickSound() {
  if (StaticScript* script = StaticScript::_instance.Get())
    if (engine::AudioSource* click = script->adSrc.Get()) click->Play();
}
