#pragma once
// The interface: canvases scaled from a portrait reference size, rectangles placed by
// anchors, images, texts, buttons bound to named operations, a vertical scrolling list, a
// scroll bar and short toasts. Units are canvas reference units unless said otherwise.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 matches the width, 1 the height, between blends them (logarithmically).
  float matchWidthOrHeight = 0.5f;
  // On: the whole reference fits on any screen shape (the smaller of the width's and the
  // height's scale), and matchWidthOrHeight is not used.
  bool expand = false;
  int sortingOrder = 0;

  // Screen pixels per reference unit for the current screen size.
  float ScaleFactor() const;
  // The canvas size in reference units on the current screen.
  glm::vec2 Size() const;

 private:
  // The scale while the engine works a frame's rectangles out (RectMemo.h).
  mutable float memoScale_ = 1.0f;
  mutable std::uint64_t memoEpoch_ = 0;
};

// Placement of an interface element inside its parent's rectangle.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // Rectangle in canvas units, origin at the canvas's bottom-left: x, y, width, height.
  glm::vec4 CanvasRect() const;
  // Rectangle in screen pixels (origin bottom-left).
  glm::vec4 ScreenRect() const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  Canvas* canvas() const;

  // Helpers for builders: fill the parent, or sit at an anchor with a size.
  void Stretch(glm::vec4 margins = glm::vec4(0.0f));  // left, bottom, right, top
  void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

 private:
  // Who this rectangle hangs from, found again after the scenes change (SceneIndex.h).
  void FindLinks() const;
  mutable std::uint64_t linksVersion_ = 0;
  mutable Canvas* canvas_ = nullptr;             // of this object or the nearest parent
  mutable Canvas* ownCanvas_ = nullptr;          // of this very object
  mutable RectTransform* parentRect_ = nullptr;  // of the parent object
  // The rectangle while the engine works a frame's rectangles out (RectMemo.h).
  mutable glm::vec4 memoRect_{0.0f};
  mutable std::uint64_t memoEpoch_ = 0;
};

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  // Takes part in pointer tests (buttons, scrolling, blocking what lies below).
  bool raycastTarget = true;
};

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  // Shown instead of sprite when set.
  std::shared_ptr<Sprite> overrideSprite;
  bool preserveAspect = false;
  const std::shared_ptr<Sprite>& shownSprite() const { return overrideSprite ? overrideSprite : sprite; }
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                       LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;  // UTF-8, Latin and Chinese
  float fontSize = 48.0f;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  glm::vec4 outlineColor{0.0f};  // alpha 0: no outline
};

// A binding of a button: runs `operation` on every component of `target` that has it.
struct OperationBinding {
  Ref<GameObject> target;
  std::string operation;
  OpArg argument;
};

class Button : public Component {
 public:
  bool interactable = true;
  // Tint of the button's own image while pressed and while not interactable.
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  std::vector<OperationBinding> onClick;
  void Bind(GameObject* target, std::string operation, OpArg argument = {});
  // Code listeners run after the bindings.
  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();

  bool isPressed() const { return pressed_; }
  // What a click does: runs every binding and listener.
  void Click();

 private:
  friend class UiSystem;  // presses and releases it
  void SetPressed(bool pressed) { pressed_ = pressed; }
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

class Scrollbar : public Component {
 public:
  float size = 0.2f;   // 0..1: the handle's share of the track
  float value = 1.0f;  // 0..1: 1 is the top
};

// A vertical list: lays out the children of `content` top to bottom in sibling order and
// scrolls them by dragging.
class ScrollList : public Component {
 public:
  GameObject* content = nullptr;
  Ref<Scrollbar> verticalScrollbar;
  float spacing = 20.0f;
  float paddingTop = 20.0f;
  float paddingBottom = 20.0f;
  // 1 shows the top of the content, 0 the bottom.
  float verticalNormalizedPosition = 1.0f;

  float ContentHeight() const;
  // Places the children (and the scroll bar) for the current position; run every frame.
  void Layout();
  void ScrollByPixels(float screenDy);
  // Canvas units one wheel notch scrolls.
  float wheelStep = 160.0f;
  // Scrolls by wheel notches (positive: up, towards the top of the content).
  void ScrollByWheel(float notches);
  void Update() override;

 private:
  struct Row {
    GameObject* object;
    RectTransform* rect;  // null: the row takes no place
  };
  // The content's children in sibling order, found again after the scenes change.
  const std::vector<Row>& Rows() const;
  mutable std::vector<Row> rows_;
  mutable std::uint64_t rowsVersion_ = 0;
  mutable const GameObject* rowsContent_ = nullptr;
};

// Short messages at the bottom of the screen.
class Toast {
 public:
  static void Show(std::string text, float seconds = 2.0f);
  // The message shown now, empty when none (and while left out of a capture).
  static const std::string& Current();
  // While on, Current() is empty, so a frame drawn then has no toast: a screen capture
  // leaves the toast out, as a phone's does. The message keeps its place and its time.
  static void LeaveOutOfCapture(bool leaveOut);
  static void Advance(float unscaledDt);
  static void Reset();
};

// Pointer handling for the interface; runs each frame before the frame steps.
class UiSystem {
 public:
  static void ProcessPointer();
  // True while the primary pointer is over (or was pressed on) an interface element that
  // takes pointer tests.
  static bool pointerOverUi();
  // The topmost element with raycastTarget under the screen point, or nullptr.
  static GameObject* HitTest(glm::vec2 screenPoint);
  // Canvases of the loaded scenes in draw order (sorting order, then scene order); valid
  // until the next call.
  static const std::vector<Canvas*>& CanvasesInOrder();
  static void Reset();
};

}  // namespace engine
