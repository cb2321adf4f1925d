// SDL's fingers and keys in the engine's terms, as the window hands them to the input snapshot.

#include "backend/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;

// Feeds made-up SDL finger events through the queue and checks the touches and primary pointer
// that the input snapshot then reports. Queued events are read only after a frame has been
// stepped, so each check follows a call to Frames. The last test needs no frame: it calls the key
// and button conversions directly.
class SdlInputTest : public EngineTest {
 protected:
  // A finger event at (x, y) in SDL's terms: 0..1 across and down the drawable.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_TouchFingerEvent f{};
    f.type = type;
    f.fingerId = id;
    f.x = x;
    f.y = y;
    // The drawable is 200 wide and 100 high, so (0.25, 0.25) becomes x = 50 and y = (1 - 0.25) *
    // 100 = 75.
    fingers.Queue(f, type, 200, 100);
  }
  engine::SdlFingers fingers;
};

TEST_F(SdlInputTest, FingersTakeTheSmallestFreeIdAndTheFirstIsAlsoThePointer) {
  Input::SetMouseAsTouch(false);
  Finger(SDL_FINGERDOWN, 900, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50.0f, 75.0f)) << "y counts up from the bottom";
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first finger is the primary pointer";
  EXPECT_EQ(Input::mousePosition(), glm::vec2(50.0f, 75.0f));

  Finger(SDL_FINGERUP, 900, 0.25f, 0.25f);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frames(1);
  Finger(SDL_FINGERDOWN, 5, 1.0f, 0.0f);  // takes the id the first finger left
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  bool sawZero = false;
  // Searched by id, so the test does not depend on where the new finger stands in the list.
  for (const engine::Touch& t : Input::touches())
    if (t.fingerId == 0) {
      sawZero = true;
      EXPECT_EQ(t.position, glm::vec2(200.0f, 100.0f));
    }
  // Without this flag the loop would pass even if no touch had id 0.
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(SdlInputTest, AMoveOrLiftOfAFingerNeverSeenDownIsDropped) {
  Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  // A stray lift must not release the pointer's button either.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, KeysAndButtonsMapToTheGamesNames) {
  EXPECT_EQ(engine::KeyFromSdl(SDLK_AC_BACK), engine::Key::Escape);
  EXPECT_EQ(engine::KeyFromSdl(SDLK_ESCAPE), engine::Key::Escape);
  EXPECT_EQ(engine::KeyFromSdl(SDLK_q), engine::Key::Q);
  EXPECT_EQ(engine::KeyFromSdl(SDLK_7), engine::Key::Num7);
  EXPECT_EQ(engine::KeyFromSdl(SDLK_F11), engine::Key::F11);
  EXPECT_EQ(engine::KeyFromSdl(SDLK_KP_ENTER), engine::Key::Return);
  EXPECT_EQ(engine::KeyFromSdl(SDLK_CAPSLOCK), engine::Key::None);
  EXPECT_EQ(engine::ButtonFromSdl(SDL_BUTTON_LEFT), 0);
  // SDL numbers middle 2 and right 3, so subtracting one would swap these two.
  EXPECT_EQ(engine::ButtonFromSdl(SDL_BUTTON_RIGHT), 1);
  EXPECT_EQ(engine::ButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
  EXPECT_EQ(engine::ButtonFromSdl(SDL_BUTTON_X1), -1);
}

}  // namespace
