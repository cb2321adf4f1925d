/*
 * Computes UI rectangles in canvas units, lays out scrolling lists, queues toasts and turns the
 * mouse into clicks and scrolling. Rectangles are worked out on demand by recursing through the
 * parents, then multiplied by the canvas scale for hit tests. UiSystem::ProcessPointer finds the
 * topmost graphic under the pointer and walks up from it to the nearest Button or ScrollList. What
 * was pressed is kept in one static state between calls, so press, hold and release must arrive in
 * order. Scrolling changes only a normalized position; the next Layout moves the content.
 */
#include "engine/Ui.h"

#include <cmath>
#include <deque>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

// Blends the two ratios as logarithms, so opposite deviations cancel: ratios 2 and 0.5 with a
// match of 0.5 give logs 1 and -1, mean 0, scale 1. A plain average would give 1.25. Both
// reference sizes must be above zero.
float Canvas::ScaleFactor() const {
  float w = static_cast<float>(Screen::width()) / referenceResolution.x;
  float h = static_cast<float>(Screen::height()) / referenceResolution.y;
  float logW = std::log2(w), logH = std::log2(h);
  return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

glm::vec2 Canvas::Size() const {
  float s = ScaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Canvas* RectTransform::canvas() const {
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

// Returns corner x, y and size. A child inherits its parent's scale only through the anchored part
// of its size; its own sizeDelta is not multiplied by it.
glm::vec4 RectTransform::CanvasRect() const {
  if (auto* own = gameObject().GetComponent<Canvas>()) {
    glm::vec2 size = own->Size();
    return {0.0f, 0.0f, size.x, size.y};
  }
  glm::vec4 parentRect{0.0f};
  GameObject* parent = gameObject().parent();
  if (parent) {
    if (auto* rt = parent->GetComponent<RectTransform>()) {
      parentRect = rt->CanvasRect();
    } else if (auto* c = canvas()) {
      // A parent without a RectTransform counts as the whole canvas. With no canvas either, the
      // parent rectangle stays zero and only sizeDelta and anchoredPosition place the element.
      glm::vec2 size = c->Size();
      parentRect = {0.0f, 0.0f, size.x, size.y};
    }
  }
  glm::vec2 origin{parentRect.x, parentRect.y}, extent{parentRect.z, parentRect.w};
  glm::vec2 lo = origin + extent * anchorMin;
  glm::vec2 hi = origin + extent * anchorMax;
  // In a parent 800 wide at x 0, anchors 0 to 1, sizeDelta -100 and a centred pivot give a size of
  // 700, a pivot point at 400 and a corner at 50.
  glm::vec2 size = (hi - lo) + sizeDelta;
  glm::vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
  glm::vec2 scale{transform().localScale.x, transform().localScale.y};
  // Scaling after the pivot point is fixed makes the element grow around its pivot.
  size *= scale;
  glm::vec2 corner = pivotPoint - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

glm::vec4 RectTransform::ScreenRect() const {
  Canvas* c = canvas();
  float s = c ? c->ScaleFactor() : 1.0f;
  return CanvasRect() * s;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
  glm::vec4 r = ScreenRect();
  // A negative scale gives a negative size, so the edges are sorted first and mirrored elements
  // can still be hit. Edges count as inside.
  float x0 = std::min(r.x, r.x + r.z), x1 = std::max(r.x, r.x + r.z);
  float y0 = std::min(r.y, r.y + r.w), y1 = std::max(r.y, r.y + r.w);
  return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

void RectTransform::Stretch(glm::vec4 margins) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  // Margins are left, bottom, right, top. In a parent 100 wide, left 20 and right 10 give
  // sizeDelta -30 and a shift of +5: the element is 70 wide and runs from 20 to 90.
  sizeDelta = {-(margins.x + margins.z), -(margins.y + margins.w)};
  anchoredPosition = {(margins.x - margins.z) * 0.5f, (margins.y - margins.w) * 0.5f};
}

// With both anchors on one point the anchored extent is zero, so sizeDelta is the full size before
// scaling. The pivot is left as it was.
void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void Button::Bind(GameObject* target, std::string operation, OpArg argument) {
  onClick.push_back({Ref<GameObject>(target), std::move(operation), std::move(argument)});
}

void Button::AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
// Clears the bindings made with Bind as well as the added functions.
void Button::RemoveAllListeners() {
  listeners_.clear();
  onClick.clear();
}

void Button::Click() {
  auto bindings = onClick;  // a binding may change the list
  for (auto& b : bindings)
    if (GameObject* target = b.target.Get()) target->SendMessage(b.operation, b.argument);
  // Copied only after the bindings have run, so a binding can still add or remove listeners for
  // this click. Changes made by a listener take effect at the next click.
  auto listeners = listeners_;
  for (auto& l : listeners) l();
}

float ScrollList::ContentHeight() const {
  if (!content) return 0.0f;
  float h = paddingTop + paddingBottom;
  int shown = 0;
  for (const auto& child : content->children()) {
    if (!child->activeSelf()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    h += rt ? rt->sizeDelta.y * child->transform().localScale.y : 0.0f;
    ++shown;
  }
  // Spacing goes between shown children only: paddings of 10 and 10, three children of 50 and
  // spacing 5 give 20 + 150 + 10 = 180.
  if (shown > 1) h += spacing * static_cast<float>(shown - 1);
  return h;
}

void ScrollList::Layout() {
  auto* view = gameObject().GetComponent<RectTransform>();
  if (!content || !view) return;
  auto* contentRect = content->GetComponent<RectTransform>();
  if (!contentRect) contentRect = content->AddComponent<RectTransform>();
  float contentH = ContentHeight();
  float viewH = view->CanvasRect().w;
  float overflow = std::max(0.0f, contentH - viewH);
  verticalNormalizedPosition = std::clamp(verticalNormalizedPosition, 0.0f, 1.0f);
  contentRect->anchorMin = {0.0f, 1.0f};
  contentRect->anchorMax = {1.0f, 1.0f};
  contentRect->pivot = {0.5f, 1.0f};
  contentRect->sizeDelta = {0.0f, contentH};
  // Position 1 shows the top and 0 the bottom. Content of 500 in a view of 300 overflows by 200,
  // so position 0.25 raises it by 150.
  contentRect->anchoredPosition = {0.0f, overflow * (1.0f - verticalNormalizedPosition)};
  float y = paddingTop;
  for (const auto& child : content->children()) {
    if (!child->activeSelf()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    // Only the vertical anchors and pivot are forced; each child keeps its own horizontal
    // placement.
    rt->anchorMin.y = rt->anchorMax.y = 1.0f;
    rt->pivot.y = 1.0f;
    rt->anchoredPosition.y = -y;
    y += rt->sizeDelta.y * child->transform().localScale.y + spacing;
  }
  if (Scrollbar* bar = verticalScrollbar.Get()) {
    // The size is the visible fraction, 300 / 500 = 0.6, and stays 1 when everything fits or the
    // list is empty.
    bar->size = contentH > 0.0f ? std::min(1.0f, viewH / contentH) : 1.0f;
    bar->value = verticalNormalizedPosition;
  }
}

// Dividing by the overflow makes the content follow the pointer: 50 pixels up at scale 2 are 25
// units, which lowers the position by 0.25 when the overflow is 100.
void ScrollList::ScrollByPixels(float screenDy) {
  auto* view = gameObject().GetComponent<RectTransform>();
  if (!view) return;
  Canvas* c = view->canvas();
  float scale = c ? c->ScaleFactor() : 1.0f;
  float overflow = ContentHeight() - view->CanvasRect().w;
  // Content that fits has nothing to scroll and would make the division below meaningless, so the
  // list returns to its top.
  if (overflow <= 0.0f) {
    verticalNormalizedPosition = 1.0f;
    return;
  }
  verticalNormalizedPosition = std::clamp(verticalNormalizedPosition - (screenDy / scale) / overflow, 0.0f, 1.0f);
}

// wheelStep is in canvas units. It is multiplied by the scale here because ScrollByPixels divides
// by it again, so a notch moves the same canvas distance at any resolution.
void ScrollList::ScrollByWheel(float notches) {
  auto* view = gameObject().GetComponent<RectTransform>();
  Canvas* c = view ? view->canvas() : nullptr;
  // Turning away from the player shows what is above, as dragging the content down does.
  ScrollByPixels(-notches * wheelStep * (c ? c->ScaleFactor() : 1.0f));
}

// Running the layout on every update picks up scrolling and children that were added, resized or
// hidden.
void ScrollList::Update() { Layout(); }

namespace {

struct ToastState {
  std::deque<std::pair<std::string, float>> queue;
  std::string current;
  float left = 0.0f;
  bool leftOutOfCapture = false;
};
ToastState& Tst() {
  static ToastState state;
  return state;
}

struct UiState {
  Ref<Button> pressedButton;
  Ref<ScrollList> scroll;
  glm::vec2 pressPoint{0.0f};
  glm::vec2 lastPoint{0.0f};
  bool scrolling = false;
  bool overUi = false;
};
UiState& U() {
  static UiState state;
  return state;
}

template <class T>
T* InSelfOrAncestors(GameObject* o) {
  for (; o; o = o->parent())
    if (auto* c = o->GetComponent<T>()) return c;
  return nullptr;
}

// Depth first in sibling order: the order elements are drawn, so the last match is on top.
void HitWalk(GameObject& o, glm::vec2 p, GameObject*& top) {
  // An inactive object hides its whole subtree, while one that merely misses the point still has
  // its children tested, as they may lie outside it.
  if (!o.activeSelf()) return;
  if (auto* g = o.GetComponent<Graphic>(); g && g->isActiveAndEnabled() && g->raycastTarget) {
    if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->ContainsScreenPoint(p)) {
      // Inside a scrolling list only what shows through its window counts.
      bool visible = true;
      // Starts at the parent, so a list's own graphic is not clipped by itself, and stops at the
      // nearest list.
      for (GameObject* a = o.parent(); a; a = a->parent())
        if (a->GetComponent<ScrollList>()) {
          auto* view = a->GetComponent<RectTransform>();
          visible = !view || view->ContainsScreenPoint(p);
          break;
        }
      if (visible) top = &o;
    }
  }
  for (std::size_t i = 0; i < o.children().size(); ++i) HitWalk(*o.children()[i], p, top);
}

}  // namespace

void Toast::Show(std::string text, float seconds) { Tst().queue.emplace_back(std::move(text), seconds); }
const std::string& Toast::Current() {
  static const std::string none;
  return Tst().leftOutOfCapture ? none : Tst().current;
}
void Toast::LeaveOutOfCapture(bool leaveOut) { Tst().leftOutOfCapture = leaveOut; }
// Starts at most one toast per call. A toast gets its full time even if the previous one ran out
// partway through dt, as the remainder is not carried over.
void Toast::Advance(float dt) {
  ToastState& t = Tst();
  if (!t.current.empty()) {
    t.left -= dt;
    if (t.left <= 0.0f) t.current.clear();
  }
  if (t.current.empty() && !t.queue.empty()) {
    t.current = t.queue.front().first;
    t.left = t.queue.front().second;
    t.queue.pop_front();
  }
}
void Toast::Reset() { Tst() = ToastState{}; }

namespace {

// The outermost canvases under `o`: a canvas's own elements are not searched, which keeps a
// long list out of this walk.
void CollectOuterCanvases(GameObject& o, std::vector<Canvas*>& out) {
  if (!o.activeSelf()) return;
  if (auto* c = o.GetComponent<Canvas>()) {
    if (c->isActiveAndEnabled()) out.push_back(c);
    // Stops at a disabled canvas too, so canvases nested under it are not collected either.
    return;
  }
  for (const auto& child : o.children()) CollectOuterCanvases(*child, out);
}

}  // namespace

std::vector<Canvas*> UiSystem::CanvasesInOrder() {
  std::vector<Canvas*> canvases;
  for (Scene* scene : SceneManager::loadedScenes())
    for (const auto& root : scene->roots()) CollectOuterCanvases(*root, canvases);
  // The stable sort keeps scene and root order among equal sortingOrder values, so the later of
  // two equals is on top in HitTest.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

GameObject* UiSystem::HitTest(glm::vec2 p) {
  auto canvases = CanvasesInOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    GameObject* top = nullptr;
    HitWalk((*it)->gameObject(), p, top);
    if (top) return top;
  }
  return nullptr;
}

void UiSystem::ProcessPointer() {
  UiState& u = U();
  glm::vec2 p = Input::mousePosition();
  if (const float notches = Input::mouseScrollDelta(); notches != 0.0f)
    if (ScrollList* list = InSelfOrAncestors<ScrollList>(HitTest(p))) list->ScrollByWheel(notches);
  if (Input::GetMouseButtonDown(0)) {
    GameObject* hit = HitTest(p);
    u.overUi = hit != nullptr;
    u.scrolling = false;
    u.pressPoint = u.lastPoint = p;
    Button* button = InSelfOrAncestors<Button>(hit);
    // A disabled button still ends the search: the press does not pass on to a button further up.
    if (button && (!button->interactable || !button->isActiveAndEnabled())) button = nullptr;
    u.pressedButton = button;
    if (button) button->SetPressed(true);
    u.scroll = InSelfOrAncestors<ScrollList>(hit);
  } else if (Input::GetMouseButton(0)) {
    ScrollList* scroll = u.scroll.Get();
    // Up to 12 pixels of movement still count as a click. Beyond that the press becomes a scroll
    // and the button is let go, so releasing will not click it.
    if (scroll && !u.scrolling && glm::length(p - u.pressPoint) > 12.0f) {
      u.scrolling = true;
      if (Button* b = u.pressedButton.Get()) b->SetPressed(false);
      u.pressedButton = nullptr;
    }
    if (scroll && u.scrolling) scroll->ScrollByPixels(p.y - u.lastPoint.y);
    // Updated before scrolling starts as well, so the first scroll step covers one frame's
    // movement and the list does not jump by the threshold.
    u.lastPoint = p;
  } else if (Input::GetMouseButtonUp(0)) {
    Button* button = u.pressedButton.Get();
    // Cleared before the click runs, so the handler finds no press pending.
    u.pressedButton = nullptr;
    u.scroll = nullptr;
    if (button) {
      button->SetPressed(false);
      // The release must land on the button that was pressed, and it must still be usable, since
      // it may have been disabled while held.
      if (!u.scrolling && button->interactable && button->isActiveAndEnabled() &&
          InSelfOrAncestors<Button>(HitTest(p)) == button)
        Runtime::Guard("Button", [button] { button->Click(); });
    }
    u.scrolling = false;
    // Tested after the click, because the handler may have opened or closed what lies under the
    // pointer.
    u.overUi = HitTest(p) != nullptr;
  } else {
    u.overUi = HitTest(p) != nullptr;
  }
}

bool UiSystem::pointerOverUi() { return U().overUi; }

void UiSystem::Reset() { U() = UiState{}; }

}  // namespace engine
