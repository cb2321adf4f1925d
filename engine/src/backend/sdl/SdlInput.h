#pragma once
// SDL's input in the engine's terms: key codes, mouse buttons and fingers.

#include <SDL.h>

#include <map>

#include "engine/input/Input.h"

namespace engine {

// The engine's key for an SDL key code (the phone's back key is Escape); Key::None otherwise.
Key KeyFromSdl(SDL_Keycode k);
// The game's mouse button (0 left, 1 right, 2 middle) for SDL's; -1 for any other.
int ButtonFromSdl(Uint8 b);

// Fingers as touches: each gets a small id (0, 1, 2...) in the order it touched, kept until it
// lifts; the first is also the primary pointer.
class SdlFingers {
 public:
  // Queues the touch (and for finger 0 the pointer) of an SDL finger event of `type`
  // (SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP) on a drawable of that size in pixels.
  void Queue(const SDL_TouchFingerEvent& f, Uint32 type, int drawableW, int drawableH);

 private:
  std::map<SDL_FingerID, int> ids_;
};

}  // namespace engine
