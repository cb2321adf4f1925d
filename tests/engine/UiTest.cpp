// Canvas scaling, rectangles, buttons bound to operations, the scrolling list, toasts.
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

#include "EngineFixture.h"
#include "support/QueueInput.h"

namespace {

// Stands in for game code that a button calls by name. It counts the calls and keeps the last
// argument, so a test can tell a missed click, a doubled one and a wrong argument apart.
class Target : public engine::Component {
 public:
  int clicks = 0;
  int lastArg = 0;
  void Clicked(int n) {
    ++clicks;
    lastArg = n;
  }
  // The table ties the name given to Bind to the member function. It is a function-local static,
  // built on the first call and shared by every Target, so the returned reference stays valid.
  const engine::OperationTable& Operations() const override {
    static const engine::OperationTable table{
        {"Clicked", &Target::Clicked},
    };
    return table;
  }
};

class UiTest : public EngineTest {
 protected:
  // Each call makes a separate canvas, and all of them are called "canvas": a test with two must
  // rename them if it tells them apart by name.
  engine::GameObject* Canvas() {
    engine::GameObject* c = scene().CreateObject("canvas");
    c->AddComponent<engine::Canvas>();
    c->AddComponent<engine::RectTransform>();
    return c;
  }
  // Size is in canvas units and the element is centred on its anchor. On a 540 x 960 screen the
  // scale is 0.5, so {400, 200} at {0.5, 0.5} covers x 170 to 370 and y 430 to 530 in pixels. The
  // Image is what makes the element answer to the pointer.
  engine::GameObject* Element(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size) {
    engine::GameObject* e = parent.CreateChild(name);
    e->AddComponent<engine::RectTransform>()->Place(anchor, {0, 0}, size);
    e->AddComponent<engine::Image>();
    return e;
  }
  // One event and one frame, so a test can look at the state between a press and its release.
  void Pointer(engine::InputEvent::Type type, glm::vec2 p) {
    support::QueuePointer(type, p);
    Frames(1);
  }
  // Both events are queued before any frame runs, so nothing can be checked while the pointer is
  // down; Pointer is for that.
  void Tap(glm::vec2 p) {
    for (auto t : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
      support::QueuePointer(t, p);
    }
    Frames(2);
  }
};

TEST_F(UiTest, CanvasScalesFromItsReferenceSize) {
  engine::Screen::SetSize(540, 960);  // half of 1080 x 1920
  engine::GameObject* c = Canvas();
  EXPECT_FLOAT_EQ(c->GetComponent<engine::Canvas>()->ScaleFactor(), 0.5f);
  engine::GameObject* e = Element(*c, "corner", {1, 1}, {200, 100});
  // 200 x 100 units become 100 x 50 pixels, centred on the screen's top right corner (540, 960).
  // The lower left corner is therefore half of that back, at (490, 935).
  glm::vec4 r = e->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(r.x, 540 - 50);
  EXPECT_FLOAT_EQ(r.y, 960 - 25);
  EXPECT_FLOAT_EQ(r.z, 100);
  auto* stretched = Element(*c, "full", {0, 0}, {0, 0})->GetComponent<engine::RectTransform>();
  // The insets go left, bottom, right, top: the width loses 10 + 30 and the height 20 + 40.
  // CanvasRect answers in canvas units, so the 0.5 scale plays no part in these numbers.
  stretched->Stretch({10, 20, 30, 40});
  glm::vec4 s = stretched->CanvasRect();
  EXPECT_FLOAT_EQ(s.x, 10);
  EXPECT_FLOAT_EQ(s.y, 20);
  EXPECT_FLOAT_EQ(s.z, 1080 - 40);
  EXPECT_FLOAT_EQ(s.w, 1920 - 60);
}

TEST_F(UiTest, TappedButtonRunsItsBoundOperationAndTheTopElementWins) {
  engine::Screen::SetSize(540, 960);
  engine::GameObject* c = Canvas();
  auto* target = scene().CreateObject("target")->AddComponent<Target>();
  engine::GameObject* b = Element(*c, "button", {0.5f, 0.5f}, {400, 200});
  auto* button = b->AddComponent<engine::Button>();
  button->Bind(&target->gameObject(), "Clicked", 4);
  int listened = 0;
  // A listener runs beside the bound operation, not instead of it: one tap must count once in
  // both.
  button->AddListener([&] { ++listened; });
  Tap({270, 480});
  EXPECT_EQ(target->clicks, 1);
  EXPECT_EQ(target->lastArg, 4);
  EXPECT_EQ(listened, 1);
  Tap({10, 10});  // outside
  EXPECT_EQ(target->clicks, 1);
  button->interactable = false;
  Tap({270, 480});
  EXPECT_EQ(target->clicks, 1);
  // Switched on again so that only the cover can explain why the next tap does nothing.
  button->interactable = true;
  // A panel drawn over the button takes the tap.
  Element(*c, "cover", {0.5f, 0.5f}, {1080, 1920});
  Tap({270, 480});
  EXPECT_EQ(target->clicks, 1);
}

TEST_F(UiTest, ButtonShowsItsPressedStateWhileHeld) {
  engine::Screen::SetSize(540, 960);
  auto* button = Element(*Canvas(), "button", {0.5f, 0.5f}, {400, 200})->AddComponent<engine::Button>();
  Pointer(engine::InputEvent::Type::PointerDown, {270, 480});
  EXPECT_TRUE(button->isPressed());
  // Ten pixels each way stays inside the button's 170 to 370 by 430 to 530, so the press holds
  // through the move.
  Pointer(engine::InputEvent::Type::PointerMove, {280, 470});
  EXPECT_TRUE(button->isPressed());
  Pointer(engine::InputEvent::Type::PointerUp, {280, 470});
  EXPECT_FALSE(button->isPressed());
}

TEST_F(UiTest, AReleaseOffTheButtonIsNoClick) {
  engine::Screen::SetSize(540, 960);
  auto* target = scene().CreateObject("target")->AddComponent<Target>();
  auto* button = Element(*Canvas(), "button", {0.5f, 0.5f}, {400, 200})->AddComponent<engine::Button>();
  button->Bind(&target->gameObject(), "Clicked");
  Pointer(engine::InputEvent::Type::PointerDown, {270, 480});
  Pointer(engine::InputEvent::Type::PointerUp, {5, 5});
  EXPECT_EQ(target->clicks, 0);
  EXPECT_FALSE(button->isPressed()) << "the press ends wherever the pointer is let go";
}

TEST_F(UiTest, ScrollListLaysOutChildrenInSiblingOrderAndScrollsByDragging) {
  engine::Screen::SetSize(540, 960);
  engine::GameObject* c = Canvas();
  engine::GameObject* view = Element(*c, "view", {0.5f, 0.5f}, {1000, 1000});
  auto* list = view->AddComponent<engine::ScrollList>();
  auto* bar = view->CreateChild("bar")->AddComponent<engine::Scrollbar>();
  // The list drives the bar here: the test never sets the bar's size and only reads it back.
  list->verticalScrollbar = bar;
  list->content = view->CreateChild("content");
  list->spacing = 0;
  // Without spacing or padding the content is exactly 4 x 500 = 2000 units in a window of 1000.
  // That gives the bar size of 0.5 and the 1000 units of overflow the drag is measured against.
  list->paddingTop = list->paddingBottom = 0;
  for (const char* n : {"row0", "row1", "row2", "row3"}) Element(*list->content, n, {0.5f, 1.0f}, {1000, 500});
  list->content->Find("row3")->SetSiblingIndex(0);
  // The rows are placed during a frame, so one must run before their rectangles are read.
  Frames(1);
  auto top = [&](const char* n) { return list->content->Find(n)->GetComponent<engine::RectTransform>()->CanvasRect(); };
  EXPECT_GT(top("row3").y, top("row0").y);  // row3 moved first, so it is on top
  EXPECT_FLOAT_EQ(bar->size, 0.5f);
  // The position counts from 1 at the top to 0 at the bottom.
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition, 1.0f);
  // Drag up by 250 screen pixels = 500 canvas units: halfway down the 1000 of overflow.
  support::QueuePointer(engine::InputEvent::Type::PointerDown, {270, 400});
  Frames(1);
  support::QueuePointer(engine::InputEvent::Type::PointerMove, {270, 650});
  Frames(1);
  // Read while the pointer is still down: the list follows the drag itself and does not wait for
  // the release.
  EXPECT_NEAR(list->verticalNormalizedPosition, 0.5f, 1e-4f);
}

// The rows' order from the top, after each change, between frames in which nothing else
// changed.
TEST_F(UiTest, TheListLaysOutItsRowsAsTheyAreNow) {
  engine::Screen::SetSize(540, 960);
  engine::GameObject* view = Element(*Canvas(), "view", {0.5f, 0.5f}, {1000, 1000});
  auto* list = view->AddComponent<engine::ScrollList>();
  list->content = view->CreateChild("content");
  list->spacing = list->paddingTop = list->paddingBottom = 0;
  for (const char* n : {"a", "b", "c"}) Element(*list->content, n, {0.5f, 1.0f}, {1000, 100});
  // Built before the first check but outside the content, so its row must stay out of every result
  // until the list is pointed at it.
  engine::GameObject* other = view->CreateChild("other");
  other->AddComponent<engine::RectTransform>();
  Element(*other, "e", {0.5f, 1.0f}, {1000, 70});
  // Writes the layout as one string: each active row with its distance below the top, then the
  // content height. Rows go down from the top with a negative y, hence the minus sign. A row left
  // at an old place shows up as a different string.
  auto order = [&] {
    Frames(2);
    std::string out;
    for (const auto& row : list->content->children()) {
      if (!row->activeSelf()) continue;
      auto* rect = row->GetComponent<engine::RectTransform>();
      out += row->name + "@" + std::to_string(static_cast<int>(-rect->anchoredPosition.y)) + " ";
    }
    return out + "height " + std::to_string(static_cast<int>(list->ContentHeight()));
  };
  EXPECT_EQ(order(), "a@0 b@100 c@200 height 300");
  list->content->Find("c")->SetAsFirstSibling();
  EXPECT_EQ(order(), "c@0 a@100 b@200 height 300");
  // A hidden row gives up its place: b moves from 200 up to 100.
  list->content->Find("a")->SetActive(false);
  EXPECT_EQ(order(), "c@0 b@100 height 200");
  Element(*list->content, "d", {0.5f, 1.0f}, {1000, 50});
  EXPECT_EQ(order(), "c@0 b@100 d@200 height 250");
  // The two frames inside order() let the destroyed row leave the children before they are walked.
  engine::Destroy(list->content->Find("c"));
  EXPECT_EQ(order(), "b@0 d@100 height 150");
  list->content = other;  // another content object altogether
  EXPECT_EQ(order(), "e@0 height 70");
}

TEST_F(UiTest, TheWheelScrollsTheListUnderThePointerOnly) {
  engine::Screen::SetSize(540, 960);
  engine::GameObject* c = Canvas();
  engine::GameObject* view = Element(*c, "view", {0.5f, 0.5f}, {1000, 1000});
  auto* list = view->AddComponent<engine::ScrollList>();
  list->content = view->CreateChild("content");
  list->spacing = list->paddingTop = list->paddingBottom = 0;
  // Canvas units for one notch of the wheel.
  list->wheelStep = 100;
  for (const char* n : {"row0", "row1", "row2", "row3"}) Element(*list->content, n, {0.5f, 1.0f}, {1000, 500});
  Frames(1);
  // The move is queued ahead of the wheel in the same frame, so the turn counts for the element at
  // the new place.
  auto turn = [&](glm::vec2 at, float notches) {
    support::QueuePointer(engine::InputEvent::Type::PointerMove, at);
    support::QueueWheel(notches);
    Frames(1);
  };
  // Five notches down is 500 of the 1000 canvas units of overflow; up again goes back.
  turn({270, 480}, -5.0f);
  EXPECT_NEAR(list->verticalNormalizedPosition, 0.5f, 1e-4f);
  EXPECT_EQ(engine::Input::mouseScrollDelta(), -5.0f);
  // The wheel's delta lasts one frame: with no new event it is back to zero.
  Frames(1);
  EXPECT_EQ(engine::Input::mouseScrollDelta(), 0.0f);
  // 200 of the 1000 units, back towards the top: 0.5 + 0.2.
  turn({270, 480}, 2.0f);
  EXPECT_NEAR(list->verticalNormalizedPosition, 0.7f, 1e-4f);
  // The window covers x 20 to 520 and y 230 to 730 on screen.
  turn({10, 10}, -5.0f);  // outside the list's window
  EXPECT_NEAR(list->verticalNormalizedPosition, 0.7f, 1e-4f);
  // 5000 units is far more than is left to scroll, so the position stops at 1.
  turn({270, 480}, 50.0f);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition, 1.0f);
}

// The element the pointer is over after each change, between frames in which nothing else
// changed: every kind of change the interface keeps track of, and the flags it reads live.
TEST_F(UiTest, TheElementUnderThePointerFollowsEveryChange) {
  engine::Screen::SetSize(540, 960);
  engine::GameObject* low = Canvas();
  low->name = "low";
  engine::GameObject* high = Canvas();
  high->name = "high";
  high->GetComponent<engine::Canvas>()->sortingOrder = 1;
  engine::GameObject* under = Element(*low, "under", {0.5f, 0.5f}, {400, 400});
  engine::GameObject* over = Element(*high, "over", {0.5f, 0.5f}, {400, 400});
  // A list's window along the top; what it lays out reaches down past the centre.
  engine::GameObject* view = Element(*low, "view", {0.5f, 1.0f}, {1080, 200});
  // The window hangs from the top edge: 200 units are 100 pixels, y 860 to 960, well clear of the
  // centre at 480.
  view->GetComponent<engine::RectTransform>()->pivot = {0.5f, 1.0f};
  view->GetComponent<engine::Image>()->raycastTarget = false;
  view->AddComponent<engine::ScrollList>()->content = view->CreateChild("content");
  const glm::vec2 centre{270, 480};
  // A miss becomes the word "nothing", so it can be compared like a name.
  auto at = [&] {
    Frames(2);
    engine::GameObject* hit = engine::UiSystem::HitTest(centre);
    return hit ? hit->name : std::string("nothing");
  };
  auto* overImage = over->GetComponent<engine::Image>();
  auto* overRect = over->GetComponent<engine::RectTransform>();
  auto* highCanvas = high->GetComponent<engine::Canvas>();
  // Each step starts from what the steps before it left behind, so their order matters and a new
  // one has to fit the state at its place.
  struct Step {
    const char* change;
    std::function<void()> apply;
    const char* expected;
  };
  const Step steps[] = {
      {"as built", [] {}, "over"},
      {"the top element hidden", [&] { over->SetActive(false); }, "under"},
      {"shown again", [&] { over->SetActive(true); }, "over"},
      {"it takes no pointer", [&] { overImage->raycastTarget = false; }, "under"},
      {"it takes the pointer again", [&] { overImage->raycastTarget = true; }, "over"},
      {"its image switched off", [&] { overImage->SetEnabled(false); }, "under"},
      {"switched on", [&] { overImage->SetEnabled(true); }, "over"},
      {"its canvas drawn first", [&] { highCanvas->sortingOrder = -1; }, "under"},
      {"drawn last again", [&] { highCanvas->sortingOrder = 1; }, "over"},
      {"its canvas switched off", [&] { highCanvas->SetEnabled(false); }, "under"},
      {"switched on", [&] { highCanvas->SetEnabled(true); }, "over"},
      {"moved into the list, outside its window",
       [&] {
         // 1200 units are 600 pixels, enough to reach from the top past the centre. Only the
         // clipping to the list's window keeps it from being hit.
         overRect->sizeDelta = {400, 1200};
         over->SetParent(view->Find("content"));
       },
       "under"},
      {"moved to the other canvas, after the element there",
       [&] {
         over->SetParent(low);
         // Sets the placement afresh, since the list has moved the element and the step before
         // made it taller.
         overRect->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
       },
       "over"},
      {"moved before it", [&] { over->SetAsFirstSibling(); }, "under"},
      {"the element there destroyed", [&] { engine::Destroy(under); }, "over"},
      {"the top element moved away", [&] { overRect->anchoredPosition = {600, 0}; }, "nothing"},
      {"an element added", [&] { Element(*high, "added", {0.5f, 0.5f}, {10, 10}); }, "added"},
  };
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(at(), step.expected) << step.change;
  }
}

TEST_F(UiTest, AnElementMeasuresFromTheCanvasAndParentItHasNow) {
  engine::Screen::SetSize(540, 960);
  engine::GameObject* full = Canvas();
  engine::GameObject* half = Canvas();
  // The reference equals the screen, so 200 units are 200 pixels here and 100 on the other canvas.
  // No frame runs between the move and the reading.
  half->GetComponent<engine::Canvas>()->referenceResolution = {540, 960};  // scale 1
  engine::GameObject* box = Element(*full, "box", {0.0f, 0.0f}, {200, 200});
  auto* rect = box->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->canvas(), full->GetComponent<engine::Canvas>());
  EXPECT_FLOAT_EQ(rect->ScreenRect().z, 100.0f);
  box->SetParent(half);
  EXPECT_EQ(rect->canvas(), half->GetComponent<engine::Canvas>());
  EXPECT_FLOAT_EQ(rect->ScreenRect().z, 200.0f);
  // A parent's placement counts from the moment it changes.
  engine::GameObject* frame = Element(*half, "frame", {0.0f, 0.0f}, {300, 300});
  // Puts the frame's lower left corner on the canvas's corner, at x 0. The box is centred there
  // and 200 wide, so it starts at -100.
  frame->GetComponent<engine::RectTransform>()->pivot = {0.0f, 0.0f};
  box->SetParent(frame);
  EXPECT_FLOAT_EQ(rect->CanvasRect().x, -100.0f) << "the box centred on the frame's corner";
  frame->GetComponent<engine::RectTransform>()->anchoredPosition = {50, 0};
  EXPECT_FLOAT_EQ(rect->CanvasRect().x, -50.0f);
  // A canvas added to the parent becomes the box's canvas; the box fills the frame's place.
  auto* own = frame->AddComponent<engine::Canvas>();
  // The nearest canvas above the box counts, not the outermost.
  EXPECT_EQ(rect->canvas(), own);
  engine::Destroy(own);
  // The destroyed canvas is gone after a frame; the box then falls back to the next one up.
  Frames(1);
  EXPECT_EQ(rect->canvas(), half->GetComponent<engine::Canvas>());
}

TEST_F(UiTest, ToastsShowOneAfterAnother) {
  engine::Toast::Show("first", 0.05f);
  // Queued behind the first, and its time starts only when it is shown. Were both timed from Show,
  // they would run out together and the second would never be seen.
  engine::Toast::Show("second", 0.05f);
  Frames(1);
  EXPECT_EQ(engine::Toast::Current(), "first");
  Frames(3);
  EXPECT_EQ(engine::Toast::Current(), "second");
  Frames(3);
  EXPECT_EQ(engine::Toast::Current(), "");
}

}  // namespace
