/*
 * Places interface rectangles on their canvases, lays out scrolling lists and turns the pointer
 * into clicks and scrolling. A rectangle is worked out in canvas units from its parent's, then
 * multiplied by the canvas scale to reach screen pixels. Hit tests search a flat index of the
 * drawn elements, rebuilt when the scene index version changes, from the topmost back.
 * ProcessPointer uses them to carry a press through to a click or a drag, keeping its state
 * between calls.
 */
#include "engine/ui/Ui.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "ui/RectMemo.h"
#include "core/SceneIndex.h"

namespace engine {

float Canvas::ScaleFactor() const {
  const std::uint64_t epoch = internal::RectMemoScope::epoch();
  // Outside a memo scope the epoch is 0, so nothing is reused and the scale is computed anew.
  if (epoch != 0 && memoEpoch_ == epoch) return memoScale_;
  float w = static_cast<float>(Screen::width()) / referenceResolution.x;
  float h = static_cast<float>(Screen::height()) / referenceResolution.y;
  float logW = std::log2(w), logH = std::log2(h);
  // `expand` takes the smaller ratio, so the canvas is at least the reference size both ways.
  // Otherwise the ratios are blended as logarithms: w = 2, h = 1 and a match of 0.5 give 2^0.5,
  // about 1.41.
  const float scale = expand ? std::min(w, h) : std::exp2(logW + (logH - logW) * matchWidthOrHeight);
  memoEpoch_ = epoch;
  memoScale_ = scale;
  return scale;
}

glm::vec2 Canvas::Size() const {
  float s = ScaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

// Remembers the nearest canvas, the object's own first, and the direct parent's rectangle. The
// links are looked up again only when the scene index version has moved on.
void RectTransform::FindLinks() const {
  const std::uint64_t version = internal::SceneIndex::version();
  if (linksVersion_ == version) return;
  GameObject* parent = gameObject().parent();
  ownCanvas_ = gameObject().GetComponent<Canvas>();
  canvas_ = ownCanvas_;
  for (GameObject* o = parent; o && !canvas_; o = o->parent()) canvas_ = o->GetComponent<Canvas>();
  parentRect_ = parent ? parent->GetComponent<RectTransform>() : nullptr;
  linksVersion_ = version;
}

Canvas* RectTransform::canvas() const {
  FindLinks();
  return canvas_;
}

glm::vec4 RectTransform::CanvasRect() const {
  const std::uint64_t epoch = internal::RectMemoScope::epoch();
  if (epoch != 0 && memoEpoch_ == epoch) return memoRect_;
  FindLinks();
  glm::vec4 rect;
  if (ownCanvas_) {
    glm::vec2 size = ownCanvas_->Size();
    rect = {0.0f, 0.0f, size.x, size.y};
  } else {
    glm::vec4 parentRect{0.0f};
    if (parentRect_) {
      parentRect = parentRect_->CanvasRect();
    } else if (gameObject().parent() && canvas_) {
      glm::vec2 size = canvas_->Size();
      parentRect = {0.0f, 0.0f, size.x, size.y};
    }
    glm::vec2 origin{parentRect.x, parentRect.y}, extent{parentRect.z, parentRect.w};
    glm::vec2 lo = origin + extent * anchorMin;
    glm::vec2 hi = origin + extent * anchorMax;
    // The anchors span part of the parent and sizeDelta is added to that span. In a parent of 800
    // by 600, Stretch({10, 20, 30, 40}) gives the size 760 by 540 and the pivot point (390, 290),
    // so the corner is (10, 20) and 30 and 40 remain on the far sides. Scaling comes before the
    // corner is taken, so the rectangle grows around its pivot.
    glm::vec2 size = (hi - lo) + sizeDelta;
    glm::vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    glm::vec2 scale{transform().localScale.x, transform().localScale.y};
    size *= scale;
    glm::vec2 corner = pivotPoint - size * pivot;
    rect = {corner.x, corner.y, size.x, size.y};
  }
  memoEpoch_ = epoch;
  memoRect_ = rect;
  return rect;
}

glm::vec4 RectTransform::ScreenRect() const {
  Canvas* c = canvas();
  float s = c ? c->ScaleFactor() : 1.0f;
  return CanvasRect() * s;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
  glm::vec4 r = ScreenRect();
  // A negative scale gives a negative extent, so the edges are put in order first; points on an
  // edge count as inside.
  float x0 = std::min(r.x, r.x + r.z), x1 = std::max(r.x, r.x + r.z);
  float y0 = std::min(r.y, r.y + r.w), y1 = std::max(r.y, r.y + r.w);
  return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

// The margins are left, bottom, right and top; unequal ones shift the centre by half their
// difference.
void RectTransform::Stretch(glm::vec4 margins) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(margins.x + margins.z), -(margins.y + margins.w)};
  anchoredPosition = {(margins.x - margins.z) * 0.5f, (margins.y - margins.w) * 0.5f};
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void Button::Bind(GameObject* target, std::string operation, OpArg argument) {
  onClick.push_back({Ref<GameObject>(target), std::move(operation), std::move(argument)});
}

void Button::AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
void Button::RemoveAllListeners() {
  listeners_.clear();
  onClick.clear();
}

void Button::Click() {
  auto bindings = onClick;  // a binding may change the list
  for (auto& b : bindings)
    if (GameObject* target = b.target.Get()) target->SendMessage(b.operation, b.argument);
  // Copied after the bindings have run, so a listener that a binding adds is called in this click,
  // while one added by a listener waits for the next.
  auto listeners = listeners_;
  for (auto& l : listeners) l();
}

const std::vector<ScrollList::Row>& ScrollList::Rows() const {
  const std::uint64_t version = internal::SceneIndex::version();
  // The rows are gathered again when the scene index version or the content object changes.
  // Inactive children stay in the list, so callers test activeSelf themselves.
  if (rowsVersion_ != version || rowsContent_ != content) {
    rows_.clear();
    if (content)
      for (const auto& child : content->children()) rows_.push_back({child.get(), child->GetComponent<RectTransform>()});
    rowsVersion_ = version;
    rowsContent_ = content;
  }
  return rows_;
}

// Spacing goes only between active rows: paddings of 10 and 10, three rows of 40 and a spacing of
// 5 give 20 + 120 + 10 = 150.
float ScrollList::ContentHeight() const {
  if (!content) return 0.0f;
  float h = paddingTop + paddingBottom;
  int shown = 0;
  for (const Row& row : Rows()) {
    if (!row.object->activeSelf()) continue;
    h += row.rect ? row.rect->sizeDelta.y * row.object->transform().localScale.y : 0.0f;
    ++shown;
  }
  if (shown > 1) h += spacing * static_cast<float>(shown - 1);
  return h;
}

// Pins the content to the top of the view and stacks the active rows downwards. Position 1 shows
// the top and 0 the end: with 150 of content in a view of 100, position 0 lifts the content by 50.
// With a padding of 10, rows of 40 and a spacing of 5, the rows start at -10, -55 and -100.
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
  contentRect->anchoredPosition = {0.0f, overflow * (1.0f - verticalNormalizedPosition)};
  float y = paddingTop;
  for (const Row& row : Rows()) {
    RectTransform* rt = row.rect;
    if (!row.object->activeSelf() || !rt) continue;
    rt->anchorMin.y = rt->anchorMax.y = 1.0f;
    rt->pivot.y = 1.0f;
    rt->anchoredPosition.y = -y;
    y += rt->sizeDelta.y * row.object->transform().localScale.y + spacing;
  }
  if (Scrollbar* bar = verticalScrollbar.Get()) {
    // The bar shows the visible share, here 100 / 150, and is full when everything fits.
    bar->size = contentH > 0.0f ? std::min(1.0f, viewH / contentH) : 1.0f;
    bar->value = verticalNormalizedPosition;
  }
}

// Takes screen pixels and divides by the scale, since the overflow is in canvas units: 20 pixels
// at scale 2 are 10 units, which in an overflow of 50 moves the position by 0.2. The rows move at
// the next Layout.
void ScrollList::ScrollByPixels(float screenDy) {
  auto* view = gameObject().GetComponent<RectTransform>();
  if (!view) return;
  Canvas* c = view->canvas();
  float scale = c ? c->ScaleFactor() : 1.0f;
  float overflow = ContentHeight() - view->CanvasRect().w;
  if (overflow <= 0.0f) {
    verticalNormalizedPosition = 1.0f;
    return;
  }
  verticalNormalizedPosition = std::clamp(verticalNormalizedPosition - (screenDy / scale) / overflow, 0.0f, 1.0f);
}

void ScrollList::ScrollByWheel(float notches) {
  auto* view = gameObject().GetComponent<RectTransform>();
  // ScrollByPixels divides by this same scale, so wheelStep is a distance in canvas units.
  Canvas* c = view ? view->canvas() : nullptr;
  // Turning away from the player shows what is above, as dragging the content down does.
  ScrollByPixels(-notches * wheelStep * (c ? c->ScaleFactor() : 1.0f));
}

void ScrollList::Update() { Layout(); }

namespace {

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

// What a hit test may find, in the order the elements are drawn (depth first in sibling
// order, so the last one under the point is on top), for each outermost canvas: a canvas's
// own elements are not searched for further canvases, which keeps a long list out of it.
struct HitTarget {
  GameObject* object;
  Graphic* graphic;     // the object's first graphic
  RectTransform* rect;
  // Inside a scrolling list only what shows through its window counts: the window of the
  // nearest list above, null when there is none (or the list has no rectangle).
  RectTransform* window;
};

struct OuterCanvas {
  Canvas* canvas;
  std::size_t firstTarget, endTarget;
};

// hitOrder points into `canvases`, so it is stale after a rebuild until SortShown fills it again;
// both users of the index do that right after FreshIndex.
struct InterfaceIndex {
  std::uint64_t version = 0;
  std::vector<OuterCanvas> canvases;  // scene order
  std::vector<HitTarget> targets;
  std::vector<const OuterCanvas*> hitOrder;  // the shown canvases in drawing order
  std::vector<Canvas*> drawOrder;            // the same, as CanvasesInOrder answers
};

InterfaceIndex& Index() {
  static InterfaceIndex index;
  return index;
}

void CollectTargets(GameObject& o, RectTransform* window, std::vector<HitTarget>& out) {
  // An inactive object hides its whole subtree until the index is rebuilt; whether a graphic is
  // enabled is tested at each hit test instead.
  if (!o.activeSelf()) return;
  if (auto* g = o.GetComponent<Graphic>())
    if (auto* rt = o.GetComponent<RectTransform>()) out.push_back({&o, g, rt, window});
  // Set after the object's own graphic is stored, so a list's window limits its children but not
  // its own background. A list inside another replaces the outer window.
  if (o.GetComponent<ScrollList>()) window = o.GetComponent<RectTransform>();
  for (const auto& child : o.children()) CollectTargets(*child, window, out);
}

void CollectOuterCanvases(GameObject& o, InterfaceIndex& index) {
  if (!o.activeSelf()) return;
  if (auto* c = o.GetComponent<Canvas>()) {
    RectTransform* window = nullptr;
    // The canvas may itself sit inside a list, whose window then limits its elements too.
    for (GameObject* a = o.parent(); a; a = a->parent())
      if (a->GetComponent<ScrollList>()) {
        window = a->GetComponent<RectTransform>();
        break;
      }
    const std::size_t first = index.targets.size();
    CollectTargets(o, window, index.targets);
    index.canvases.push_back({c, first, index.targets.size()});
    return;
  }
  for (const auto& child : o.children()) CollectOuterCanvases(*child, index);
}

InterfaceIndex& FreshIndex() {
  InterfaceIndex& index = Index();
  if (index.version != internal::SceneIndex::version()) {
    index.canvases.clear();
    index.targets.clear();
    for (Scene* scene : SceneManager::loadedScenes())
      for (const auto& root : scene->roots()) CollectOuterCanvases(*root, index);
    index.version = internal::SceneIndex::version();
  }
  return index;
}

// The shown canvases by sorting order, scene order among equals. A stable insertion sort:
// a handful of canvases, and no buffer to allocate.
void SortShown(const std::vector<OuterCanvas>& canvases, std::vector<const OuterCanvas*>& out) {
  out.clear();
  for (const OuterCanvas& outer : canvases)
    if (outer.canvas->isActiveAndEnabled()) out.push_back(&outer);
  // The strict comparison keeps equals in place: the orders 0, 5, 0 become 0, 0, 5 with the first
  // canvas still first.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j - 1]->canvas->sortingOrder > out[j]->canvas->sortingOrder; --j)
      std::swap(out[j - 1], out[j]);
}

}  // namespace

// The returned list is shared and refilled by the next call. HitTest leaves it alone, so it may
// run while a caller walks the list.
const std::vector<Canvas*>& UiSystem::CanvasesInOrder() {
  InterfaceIndex& index = FreshIndex();
  SortShown(index.canvases, index.hitOrder);
  index.drawOrder.clear();
  for (const OuterCanvas* outer : index.hitOrder) index.drawOrder.push_back(outer->canvas);
  return index.drawOrder;
}

GameObject* UiSystem::HitTest(glm::vec2 p) {
  InterfaceIndex& index = FreshIndex();
  SortShown(index.canvases, index.hitOrder);
  internal::RectMemoScope memo;
  // Both loops run backwards, from what is drawn last; a range of 3 to 5 visits 4, then 3, and an
  // empty one nothing. The first match is therefore the topmost.
  for (auto it = index.hitOrder.rbegin(); it != index.hitOrder.rend(); ++it)
    for (std::size_t i = (*it)->endTarget; i-- > (*it)->firstTarget;) {
      const HitTarget& t = index.targets[i];
      if (!t.graphic->isActiveAndEnabled() || !t.graphic->raycastTarget) continue;
      if (t.window && !t.window->ContainsScreenPoint(p)) continue;
      if (t.rect->ContainsScreenPoint(p)) return t.object;
    }
  return nullptr;
}

void UiSystem::ProcessPointer() {
  UiState& u = U();
  glm::vec2 p = Input::mousePosition();
  // The wheel acts on the list under the pointer now, not on the one a drag began in.
  if (const float notches = Input::mouseScrollDelta(); notches != 0.0f)
    if (ScrollList* list = InSelfOrAncestors<ScrollList>(HitTest(p))) list->ScrollByWheel(notches);
  if (Input::GetMouseButtonDown(0)) {
    GameObject* hit = HitTest(p);
    u.overUi = hit != nullptr;
    u.scrolling = false;
    u.pressPoint = u.lastPoint = p;
    Button* button = InSelfOrAncestors<Button>(hit);
    if (button && (!button->interactable || !button->isActiveAndEnabled())) button = nullptr;
    u.pressedButton = button;
    if (button) button->SetPressed(true);
    u.scroll = InSelfOrAncestors<ScrollList>(hit);
  } else if (Input::GetMouseButton(0)) {
    ScrollList* scroll = u.scroll.Get();
    // A press becomes a drag beyond 12 pixels and then no longer clicks. lastPoint follows every
    // held frame, so moves of 8 and then 7 pixels straight up scroll by 7, without a jump of 15.
    if (scroll && !u.scrolling && glm::length(p - u.pressPoint) > 12.0f) {
      u.scrolling = true;
      if (Button* b = u.pressedButton.Get()) b->SetPressed(false);
      u.pressedButton = nullptr;
    }
    if (scroll && u.scrolling) scroll->ScrollByPixels(p.y - u.lastPoint.y);
    u.lastPoint = p;
  } else if (Input::GetMouseButtonUp(0)) {
    Button* button = u.pressedButton.Get();
    // The references are let go before Click, which may run code that changes the interface.
    u.pressedButton = nullptr;
    u.scroll = nullptr;
    if (button) {
      button->SetPressed(false);
      if (!u.scrolling && button->interactable && button->isActiveAndEnabled() &&
          InSelfOrAncestors<Button>(HitTest(p)) == button)
        Runtime::Guard("Button", [button] { button->Click(); });
    }
    u.scrolling = false;
    // Tested again because the click may have opened or closed something under the pointer.
    u.overUi = HitTest(p) != nullptr;
  } else {
    u.overUi = HitTest(p) != nullptr;
  }
}

bool UiSystem::pointerOverUi() { return U().overUi; }

void UiSystem::Reset() { U() = UiState{}; }

}  // namespace engine
