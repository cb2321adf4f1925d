#include "backend/sdl/SdlInput.h"

namespace engine {

Key KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // the phone's back key arrives as AC_BACK
    case SDLK_DELETE: return Key::Delete;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
  }
}

// SDL numbers mouse buttons 1 (left), 2 (middle), 3 (right); the game 0, 2, 1.
int ButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

void SdlFingers::Queue(const SDL_TouchFingerEvent& f, Uint32 type, int drawableW, int drawableH) {
  // Fingers get small ids 0, 1, 2... in the order they touch; the first one is also the
  // primary pointer.
  int id;
  auto it = ids_.find(f.fingerId);
  if (it != ids_.end()) {
    id = it->second;
  } else {
    if (type != SDL_FINGERDOWN) return;
    id = 0;
    auto taken = [this](int candidate) {
      for (const auto& entry : ids_)
        if (entry.second == candidate) return true;
      return false;
    };
    while (taken(id)) ++id;
    ids_[f.fingerId] = id;
  }
  const glm::vec2 p{f.x * drawableW, (1.0f - f.y) * drawableH};
  InputEvent ev;
  ev.position = p;
  ev.fingerId = id;
  if (id == 0) {
    InputEvent pointer = ev;
    pointer.button = 0;
    pointer.type = type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                   : type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                          : InputEvent::Type::PointerMove;
    Input::Queue(pointer);
  }
  // With the pointer reported as touch 0 the first finger is already a touch.
  if (!(id == 0 && Input::mouseAsTouch())) {
    ev.type = type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
              : type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                     : InputEvent::Type::TouchMove;
    Input::Queue(ev);
  }
  if (type == SDL_FINGERUP) ids_.erase(f.fingerId);
}

}  // namespace engine
