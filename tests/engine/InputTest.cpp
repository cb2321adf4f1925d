// The per-frame input snapshot: buttons, touches, the multi-touch switch, axes and keys.
#include "engine/input/Input.h"

#include "EngineFixture.h"
#include "support/QueueInput.h"

namespace {

using engine::Input;
using engine::InputEvent;

void Pointer(InputEvent::Type type, float x, float y) {
  support::QueuePointer(type, {x, y});
}

void Finger(InputEvent::Type type, int id, float x, float y) {
  support::QueueFinger(type, id, {x, y});
}

class InputTest : public EngineTest {};

TEST_F(InputTest, PressAndReleaseQueuedTogetherAreSeenInTwoFrames) {
  Pointer(InputEvent::Type::PointerDown, 10, 20);
  Pointer(InputEvent::Type::PointerUp, 10, 20);
  // The frame takes the press and leaves the release for the next one. Taken together, a quick tap
  // would be over before a script could see the button held.
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frames(1);
  // The release, like the press, is reported for a single frame.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, MouseIsReportedAsTouchZeroWithItsPhases) {
  Pointer(InputEvent::Type::PointerDown, 100, 100);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
  // No event is queued for this frame, yet the finger is still down: it stays in the list as
  // stationary.
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
  // Ten pixels to the right. The touch reports all ten, while the "Mouse X" axis reports a tenth
  // of that, 1.0.
  Pointer(InputEvent::Type::PointerMove, 110, 100);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 10.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  Pointer(InputEvent::Type::PointerUp, 110, 100);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);  // a lifted finger is reported once more, as ended
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  // The axis holds the movement of the current frame, so it is back at zero once the pointer
  // rests.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, MultiTouchSwitchOffReportsOnlyTheFirstTouch) {
  Finger(InputEvent::Type::TouchDown, 3, 10, 10);
  Finger(InputEvent::Type::TouchDown, 4, 50, 50);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 2);
  // Both fingers stay down and nothing new is queued. The switch shows in the next frame's
  // snapshot, and the touch that remains is the one that went down first, id 3.
  Input::SetMultiTouchEnabled(false);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
}

TEST_F(InputTest, KeysGoDownAndUpInTheirFrames) {
  support::QueueKeyPress(engine::Key::Escape);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(engine::Key::Escape));
  EXPECT_TRUE(Input::GetKey(engine::Key::Escape));
  // Queued together with the press, the release still waits for this second frame, as with the
  // pointer.
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(engine::Key::Escape));
  EXPECT_FALSE(Input::GetKey(engine::Key::Escape));
  EXPECT_EQ(engine::KeyFromName("Delete"), engine::Key::Delete);
  // An unknown name gives None, so a caller can tell it from a real key.
  EXPECT_EQ(engine::KeyFromName("Nope"), engine::Key::None);
}

}  // namespace
