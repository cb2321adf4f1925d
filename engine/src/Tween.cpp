/*
 * Animates positions, rotations, scales, colours, alphas and plain numbers over time. Each Tween
 * call fills a Running record and passes it to Start, which finds or adds the TweenDriver on the
 * target object, gives the record an id and notes in the registry which driver holds it. The
 * driver's Update then counts the delay, calls Begin once to fix the end points, and applies eased
 * values until the tween finishes. Tweens with a given start skip Begin, since Add fixes their end
 * points at once.
 */
#include "engine/Tween.h"

#include <cmath>
#include <stdexcept>
#include <unordered_map>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include "TweenDriver.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "engine/Ui.h"

namespace engine {

namespace {

// Finds the driver for an id, so Stop and IsRunning need no object. An entry can outlive its
// tween, because Add drops the tweens it replaces without touching this map; a hit here therefore
// doesn't prove that the tween still runs.
std::unordered_map<TweenId, Ref<TweenDriver>>& Registry() {
  static std::unordered_map<TweenId, Ref<TweenDriver>> registry;
  return registry;
}
TweenId nextId = 1;

// Euler angles in degrees in the engine's order (z, then x, then y: rotation = Ry Rx Rz).
glm::vec3 EulerDegrees(const glm::quat& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  return glm::degrees(glm::vec3(x, y, z));
}
glm::quat FromEulerDegrees(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}
// The same angle as `to`, at most half a turn away from `from`: rotations take the short way.
float NearestAngle(float from, float to) {
  // From 350 to 10 the difference is -340, which becomes 20, so the result is 370 and the turn
  // covers 20 degrees instead of 340. The result may lie outside 0 to 360.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return from + d;
}

float Number(const std::string& key, const TweenValue& value) {
  if (auto* f = std::get_if<float>(&value)) return *f;
  if (auto* d = std::get_if<double>(&value)) return static_cast<float>(*d);
  if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
  throw std::invalid_argument("Tween key \"" + key + "\" takes a number");
}

// Names match exactly, capitals included; an unknown one throws rather than falling back to no
// loop.
LoopType LoopFromName(const std::string& key, const std::string& name) {
  if (name == "none") return LoopType::None;
  if (name == "loop") return LoopType::Loop;
  if (name == "pingPong") return LoopType::PingPong;
  if (name == "toAndFro") return LoopType::ToAndFro;
  throw std::invalid_argument("Tween key \"" + key + "\" has no loop kind \"" + name + "\"");
}

TweenDriver& DriverOf(GameObject& target) {
  if (auto* driver = target.GetComponent<TweenDriver>()) return *driver;
  return *target.AddComponent<TweenDriver>();
}

TweenId Start(GameObject& owner, TweenDriver::Running tween) {
  TweenDriver& driver = DriverOf(owner);
  // Ids count up from 1, and the entry is made before Add, which hands the same id back to the
  // caller.
  tween.id = nextId++;
  Registry()[tween.id] = &driver;
  return driver.Add(std::move(tween));
}

TweenId StartTransform(GameObject& target, TweenDriver::Property property, const TweenArgs& args, bool fromGiven) {
  TweenDriver::Running t;
  if (property == TweenDriver::Property::Position) {
    // An object with a RectTransform is moved by its anchoredPosition instead, where only x and y
    // have an effect.
    t.rect = target.GetComponent<RectTransform>();
    if (t.rect) property = TweenDriver::Property::AnchoredPosition;
  }
  t.property = property;
  t.args = args;
  t.fromGiven = fromGiven;
  return Start(target, std::move(t));
}

TweenId StartFade(GameObject& target, float alpha, const TweenArgs& args, bool fromGiven) {
  TweenDriver::Running t;
  t.property = TweenDriver::Property::Fade;
  t.args = args;
  // The alpha travels in the x slot, where Add and Begin look for it. It is a factor on each
  // element's own alpha, not an absolute value: 0.5 on an element with alpha 0.8 gives 0.4.
  t.args.x = alpha;
  t.fromGiven = fromGiven;
  std::vector<Graphic*> graphics;
  target.GetComponentsInChildren<Graphic>(graphics, true);
  for (Graphic* g : graphics) t.fadeBases.emplace_back(g, g->color.a);
  return Start(target, std::move(t));
}

TweenId StartColor(Graphic& target, glm::vec4 color, const TweenArgs& args, bool fromGiven) {
  TweenDriver::Running t;
  t.property = TweenDriver::Property::Color;
  t.args = args;
  t.args.x.reset();
  t.args.y.reset();
  t.args.z.reset();
  t.graphic = &target;
  t.fromGiven = fromGiven;
  // The given colour may be the start or the target. Add takes it from `from` as the start of a
  // "from" tween; Begin makes it the target otherwise.
  t.from = t.to = color;
  return Start(target.gameObject(), std::move(t));
}

}  // namespace

// Keys that are absent leave the defaults of TweenArgs. An unknown key or a value of the wrong
// type throws, so a misspelt setting is not silently ignored.
TweenArgs TweenArgsFromKeys(const TweenKeys& keys) {
  TweenArgs args;
  for (const auto& [key, value] : keys) {
    if (key == "x") {
      args.x = Number(key, value);
    } else if (key == "y") {
      args.y = Number(key, value);
    } else if (key == "z") {
      args.z = Number(key, value);
    } else if (key == "time") {
      args.time = Number(key, value);
    } else if (key == "delay") {
      args.delay = Number(key, value);
    } else if (key == "easetype") {
      if (auto* e = std::get_if<EaseType>(&value)) {
        args.easeType = *e;
      } else if (auto* name = std::get_if<std::string>(&value)) {
        auto e2 = EaseFromName(*name);
        if (!e2) throw std::invalid_argument("Tween key \"easetype\" has no ease kind \"" + *name + "\"");
        args.easeType = *e2;
      } else {
        throw std::invalid_argument("Tween key \"easetype\" takes an ease kind");
      }
    } else if (key == "looptype") {
      if (auto* l = std::get_if<LoopType>(&value)) {
        args.loopType = *l;
      } else if (auto* name = std::get_if<std::string>(&value)) {
        args.loopType = LoopFromName(key, *name);
      } else {
        throw std::invalid_argument("Tween key \"looptype\" takes a loop kind");
      }
    } else {
      throw std::invalid_argument("Tween key \"" + key + "\" is not a tween setting");
    }
  }
  return args;
}

TweenId Tween::MoveTo(GameObject& t, const TweenArgs& a) { return StartTransform(t, TweenDriver::Property::Position, a, false); }
TweenId Tween::MoveFrom(GameObject& t, const TweenArgs& a) { return StartTransform(t, TweenDriver::Property::Position, a, true); }
TweenId Tween::RotateTo(GameObject& t, const TweenArgs& a) { return StartTransform(t, TweenDriver::Property::Rotation, a, false); }
TweenId Tween::RotateFrom(GameObject& t, const TweenArgs& a) { return StartTransform(t, TweenDriver::Property::Rotation, a, true); }
TweenId Tween::ScaleTo(GameObject& t, const TweenArgs& a) { return StartTransform(t, TweenDriver::Property::Scale, a, false); }
TweenId Tween::ScaleFrom(GameObject& t, const TweenArgs& a) { return StartTransform(t, TweenDriver::Property::Scale, a, true); }
TweenId Tween::ColorTo(Graphic& t, glm::vec4 c, const TweenArgs& a) { return StartColor(t, c, a, false); }
TweenId Tween::ColorFrom(Graphic& t, glm::vec4 c, const TweenArgs& a) { return StartColor(t, c, a, true); }
TweenId Tween::FadeTo(GameObject& t, float alpha, const TweenArgs& a) { return StartFade(t, alpha, a, false); }
TweenId Tween::FadeFrom(GameObject& t, float alpha, const TweenArgs& a) { return StartFade(t, alpha, a, true); }

TweenId Tween::Value(GameObject& owner, float from, float to, std::function<void(float)> onValue, const TweenArgs& args) {
  TweenDriver::Running t;
  t.property = TweenDriver::Property::Value;
  t.args = args;
  // Both ends are known here. Add and Begin leave them as they are for a Value tween, so the first
  // onValue call comes from Update, once the delay is over.
  t.fromGiven = true;
  t.from = glm::vec4(from);
  t.to = glm::vec4(to);
  t.onValue = std::move(onValue);
  return Start(owner, std::move(t));
}

// Drops the tween where it stands: the target keeps its last applied value and onComplete is not
// called. An unknown or finished id does nothing.
void Tween::Stop(TweenId id) {
  auto it = Registry().find(id);
  if (it == Registry().end()) return;
  if (TweenDriver* driver = it->second.Get()) driver->Stop(id);
  Registry().erase(it);
}

void Tween::StopAll(GameObject& target) {
  if (auto* driver = target.GetComponent<TweenDriver>()) driver->StopAll();
}

bool Tween::IsRunning(TweenId id) {
  auto it = Registry().find(id);
  if (it == Registry().end()) return false;
  TweenDriver* driver = it->second.Get();
  if (driver && driver->Has(id)) return true;
  // The driver is gone or no longer has the tween, so the stale entry is cleared on the way out.
  Registry().erase(it);
  return false;
}

int Tween::RunningOn(const GameObject& target) {
  auto* driver = target.GetComponent<TweenDriver>();
  return driver ? driver->count() : 0;
}

// ---- the driver

TweenId TweenDriver::Add(Running tween) {
  // A fade that takes over from another keeps the elements' own alphas, not the faded ones.
  if (tween.property == Property::Fade)
    for (const Running& r : tweens_)
      if (r.property == Property::Fade) tween.fadeBases = r.fadeBases;
  // A new tween replaces the one that drives the same property, or the two would overwrite each
  // other each frame. Colour tweens clash only on the same graphic, and Value tweens run side by
  // side. The replaced tween's onComplete is not called.
  std::erase_if(tweens_, [&](const Running& r) {
    if (r.property != tween.property || tween.property == Property::Value) return false;
    return tween.property != Property::Color || r.graphic == tween.graphic.Get();
  });
  // A "from" tween shows its starting values at once, so the object never flashes at its
  // resting place first; the values it returns to are the ones it has now.
  if (tween.fromGiven && tween.property != Property::Value) {
    // For a fade this is the factor 1, so FadeFrom with alpha 0 runs from 0 to 1, and an element
    // with alpha 0.8 goes from 0 to 0.8.
    glm::vec4 current = Current(tween);
    glm::vec4 given = current;
    if (tween.property == Property::Color) {
      given = tween.from;
    } else {
      if (tween.args.x) given.x = *tween.args.x;
      if (tween.args.y) given.y = *tween.args.y;
      if (tween.args.z) given.z = *tween.args.z;
    }
    tween.from = given;
    tween.to = current;
    // The end is shifted by whole turns, not the start, so the given angles stay as they were
    // asked for.
    if (tween.property == Property::Rotation)
      for (int i = 0; i < 3; ++i) tween.to[i] = NearestAngle(tween.from[i], tween.to[i]);
    // Keeps Update from calling Begin, which would take the starting values just applied for the
    // resting ones.
    tween.begun = true;
    Apply(tween, tween.from);
  }
  TweenId id = tween.id;
  tweens_.push_back(std::move(tween));
  return id;
}

void TweenDriver::Stop(TweenId id) {
  std::erase_if(tweens_, [id](const Running& r) { return r.id == id; });
}

bool TweenDriver::Has(TweenId id) const {
  for (const Running& r : tweens_)
    if (r.id == id) return true;
  return false;
}

glm::vec4 TweenDriver::Current(const Running& t) const {
  GameObject& object = gameObject();
  switch (t.property) {
    case Property::Position: return glm::vec4(object.transform().position(), 0.0f);
    case Property::AnchoredPosition: {
      RectTransform* rect = t.rect.Get();
      return rect ? glm::vec4(rect->anchoredPosition, 0.0f, 0.0f) : glm::vec4(0.0f);
    }
    case Property::Rotation: return glm::vec4(EulerDegrees(object.transform().rotation()), 0.0f);
    case Property::Scale: return glm::vec4(object.transform().localScale, 0.0f);
    case Property::Color: return t.graphic ? t.graphic->color : glm::vec4(1.0f);
    // Fades are measured against the alphas saved in fadeBases, where 1 means each element's own
    // alpha.
    case Property::Fade: return glm::vec4(1.0f);
    case Property::Value: return t.from;
  }
  return glm::vec4(0.0f);
}

void TweenDriver::Apply(Running& t, glm::vec4 v) {
  GameObject& object = gameObject();
  switch (t.property) {
    case Property::Position: object.transform().SetPosition(glm::vec3(v)); break;
    case Property::AnchoredPosition:
      if (RectTransform* rect = t.rect.Get()) rect->anchoredPosition = glm::vec2(v);
      break;
    case Property::Rotation: object.transform().SetRotation(FromEulerDegrees(glm::vec3(v))); break;
    case Property::Scale: object.transform().localScale = glm::vec3(v); break;
    case Property::Color:
      if (Graphic* g = t.graphic.Get()) g->color = v;
      break;
    case Property::Fade:
      for (auto& [graphic, base] : t.fadeBases)
        if (Graphic* g = graphic.Get()) g->color.a = base * v.x;
      break;
    case Property::Value:
      if (t.onValue) t.onValue(v.x);
      break;
  }
}

// A "to" tween starts from wherever its object is when the delay is over.
void TweenDriver::Begin(Running& t) {
  t.begun = true;
  if (t.property == Property::Value) return;
  if (t.property == Property::Color) {
    std::swap(t.from, t.to);  // the given colour was kept in `from`
    t.from = Current(t);
    return;
  }
  t.from = Current(t);
  // Axes that were not given have equal ends, so they are held at the value they had when the
  // delay ended.
  t.to = t.from;
  if (t.property == Property::Fade) {
    t.to.x = t.args.x.value_or(1.0f);
    return;
  }
  if (t.args.x) t.to.x = *t.args.x;
  if (t.args.y) t.to.y = *t.args.y;
  if (t.args.z) t.to.z = *t.args.z;
  if (t.property == Property::Rotation)
    for (int i = 0; i < 3; ++i) t.to[i] = NearestAngle(t.from[i], t.to[i]);
}

// Works in two passes: the first advances and applies the tweens, the second removes the finished
// ones and calls their callbacks. Elements are thus not erased by the first pass while it walks
// the list.
void TweenDriver::Update() {
  // Index loop: a callback may start another tween on this object.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Running& t = tweens_[i];
    // Real-time tweens ignore the time scale and go on while the game is paused at scale 0.
    t.elapsed += t.args.realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    double local = t.elapsed - t.args.delay;
    // Still in the delay. A "to" tween has not touched its object yet; a "from" tween already
    // shows its start.
    if (local < 0.0) continue;
    if (!t.begun) Begin(t);
    const double period = t.args.time;
    double progress = 1.0;  // of one period, before easing
    bool forward = true;
    if (period > 0.0) {
      double cycles = local / period;
      double whole = std::floor(cycles);
      double part = cycles - whole;
      switch (t.args.loopType) {
        case LoopType::None:
          t.finished = cycles >= 1.0;
          // Pinned to 1 because a frame rarely lands on the exact end: at 1.2 cycles, part would
          // put the object back at 0.2.
          progress = t.finished ? 1.0 : part;
          break;
        case LoopType::Loop: progress = part; break;
        case LoopType::PingPong:
          // Even periods run forward and odd ones back, without end.
          forward = static_cast<long long>(whole) % 2 == 0;
          progress = part;
          break;
        case LoopType::ToAndFro:
          // One period out and one back. With time 2 and 3 seconds past the delay, cycles is 1.5,
          // so it is halfway on the way back. From 4 seconds on it is finished, and progress 1 run
          // backwards puts it at the start.
          t.finished = cycles >= 2.0;
          forward = whole < 1.0;
          progress = t.finished ? 1.0 : part;
          break;
      }
    } else {
      // With no duration there is nothing to divide by. None jumps to its end and ToAndFro to its
      // start, both finishing at once; Loop and PingPong stay on at the end value until stopped.
      t.finished = t.args.loopType == LoopType::None || t.args.loopType == LoopType::ToAndFro;
      forward = t.args.loopType != LoopType::ToAndFro;
    }
    // The way back runs the same curve in reverse, since progress is mirrored before easing.
    float eased = Ease(t.args.easeType, static_cast<float>(forward ? progress : 1.0 - progress));
    Apply(t, t.from + (t.to - t.from) * eased);
  }
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    if (!tweens_[i].finished) continue;
    // The callback is moved out and the tween taken off both lists before the call, so the
    // callback finds it no longer running and may start another on this object.
    std::function<void()> done = std::move(tweens_[i].args.onComplete);
    Registry().erase(tweens_[i].id);
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
    // The next tween has slid into this slot, so the index steps back to visit it. At 0 the
    // unsigned index wraps, and the loop's ++i brings it back to 0.
    --i;
    if (done) done();
  }
}

}  // namespace engine
