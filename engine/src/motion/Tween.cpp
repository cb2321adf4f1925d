/*
 * Animates transforms, colours, alphas or a plain number over time by keeping the running tweens
 * in one list that is stepped once a frame. The Tween functions fill a Running record and hand it
 * to TweenRunner::Add, which removes the tween it replaces, fixes both ends of a "from" tween and
 * gives out the id. Step adds up the time, lets Begin read the ends of a "to" tween once its delay
 * is over, and writes the eased blend through Apply. Finished entries leave the list in a second
 * pass, each before its completion callback runs.
 */
#include "engine/motion/Tween.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include "motion/TweenRunner.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

using Property = TweenRunner::Property;
using Running = TweenRunner::Running;

std::vector<Running>& All() {
  static std::vector<Running> all;
  return all;
}
// Starts at 1, because Add returns 0 when the target is gone.
TweenId nextId = 1;

// Euler angles in degrees in the engine's order (z, then x, then y: rotation = Ry Rx Rz).
glm::vec3 EulerDegrees(const glm::quat& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  return glm::degrees(glm::vec3(x, y, z));
}
// The product turns about z first, then x, then y. It has to match the order EulerDegrees
// extracts, or writing back the angles just read would turn the object.
glm::quat FromEulerDegrees(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}
// The same angle as `to`, at most half a turn away from `from`: rotations take the short way.
float NearestAngle(float from, float to) {
  // From 350 to 10, d is -340, which becomes 20, so the result is 370 and the blend passes through
  // 360. The result may therefore lie outside 0 to 360.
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

LoopType LoopFromName(const std::string& key, const std::string& name) {
  if (name == "none") return LoopType::None;
  if (name == "loop") return LoopType::Loop;
  if (name == "pingPong") return LoopType::PingPong;
  if (name == "toAndFro") return LoopType::ToAndFro;
  throw std::invalid_argument("Tween key \"" + key + "\" has no loop kind \"" + name + "\"");
}

TweenId Start(GameObject& target, Running tween) {
  tween.target = &target;
  return TweenRunner::Add(std::move(tween));
}

// On an object with a RectTransform a position tween drives anchoredPosition instead. The switch
// comes before Add, which compares the final property when it looks for a tween to replace.
TweenId StartTransform(GameObject& target, Property property, const TweenArgs& args, bool fromGiven) {
  Running t;
  if (property == Property::Position) {
    t.rect = target.GetComponent<RectTransform>();
    if (t.rect) property = Property::AnchoredPosition;
  }
  t.property = property;
  t.args = args;
  t.fromGiven = fromGiven;
  return Start(target, std::move(t));
}

// The tweened value is a factor on each element's own alpha, noted here, so elements keep their
// relative strength: a factor of 0.5 on an alpha of 0.8 shows 0.4. The factor travels in args.x.
TweenId StartFade(GameObject& target, float alpha, const TweenArgs& args, bool fromGiven) {
  Running t;
  t.property = Property::Fade;
  t.args = args;
  t.args.x = alpha;
  t.fromGiven = fromGiven;
  std::vector<Graphic*> graphics;
  target.GetComponentsInChildren<Graphic>(graphics, true);
  for (Graphic* g : graphics) t.fadeBases.emplace_back(g, g->color.a);
  return Start(target, std::move(t));
}

TweenId StartColor(Graphic& target, glm::vec4 color, const TweenArgs& args, bool fromGiven) {
  Running t;
  t.property = Property::Color;
  t.args = args;
  t.args.x.reset();
  t.args.y.reset();
  t.args.z.reset();
  t.graphic = &target;
  t.fromGiven = fromGiven;
  // The colour fills both ends because only one of them is the given one: Begin overwrites `from`
  // in a "to" tween, Add overwrites `to` in a "from" tween.
  t.from = t.to = color;
  return Start(target.gameObject(), std::move(t));
}

glm::vec4 Current(const Running& t, GameObject& object) {
  switch (t.property) {
    case Property::Position: return glm::vec4(object.transform().position(), 0.0f);
    case Property::AnchoredPosition: {
      RectTransform* rect = t.rect.Get();
      return rect ? glm::vec4(rect->anchoredPosition, 0.0f, 0.0f) : glm::vec4(0.0f);
    }
    case Property::Rotation: return glm::vec4(EulerDegrees(object.transform().rotation()), 0.0f);
    case Property::Scale: return glm::vec4(object.transform().localScale, 0.0f);
    case Property::Color: return t.graphic ? t.graphic->color : glm::vec4(1.0f);
    // As a factor on the stored alphas, 1 stands for the elements' own look.
    case Property::Fade: return glm::vec4(1.0f);
    case Property::Value: return t.from;
  }
  return glm::vec4(0.0f);
}

void Apply(Running& t, GameObject& object, glm::vec4 v) {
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
void Begin(Running& t, GameObject& object) {
  t.begun = true;
  if (t.property == Property::Value) return;
  if (t.property == Property::Color) {
    t.from = Current(t, object);  // the given colour was kept in `to`
    return;
  }
  t.from = Current(t, object);
  // Axes without a given value end where they start: x = 5 from (1, 2, 3) ends at (5, 2, 3). Apply
  // still writes them each frame, so other movement on those axes is overwritten while the tween
  // runs.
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

// Progress through one period (before easing) and its direction; marks the end.
float Progress(Running& t, double local) {
  const double period = t.args.time;
  // Avoids dividing by zero. None and ToAndFro finish at once at their last value; Loop and
  // PingPong hold the end value and run until stopped.
  if (period <= 0.0) {
    t.finished = t.args.loopType == LoopType::None || t.args.loopType == LoopType::ToAndFro;
    return t.args.loopType == LoopType::ToAndFro ? 0.0f : 1.0f;
  }
  const double cycles = local / period;
  const double whole = std::floor(cycles);
  const double part = cycles - whole;
  switch (t.args.loopType) {
    case LoopType::None:
      t.finished = cycles >= 1.0;
      // A last step rarely lands exactly on the period. At 1.02 cycles `part` would be 0.02, close
      // to the start, so the end is returned outright.
      return t.finished ? 1.0f : static_cast<float>(part);
    case LoopType::Loop: return static_cast<float>(part);
    case LoopType::PingPong:
      return static_cast<float>(static_cast<long long>(whole) % 2 == 0 ? part : 1.0 - part);
    case LoopType::ToAndFro:
      t.finished = cycles >= 2.0;
      if (t.finished) return 0.0f;
      return static_cast<float>(whole < 1.0 ? part : 1.0 - part);
  }
  return 1.0f;
}

}  // namespace

// Settings without a key keep their TweenArgs defaults, and an unknown key or a value of the wrong
// type throws. realTime and onComplete have no key here and must be set on the result.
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

// The last argument is fromGiven: false makes the given values the end, true makes them the start
// and the present values the end.
TweenId Tween::MoveTo(GameObject& t, const TweenArgs& a) { return StartTransform(t, Property::Position, a, false); }
TweenId Tween::MoveFrom(GameObject& t, const TweenArgs& a) { return StartTransform(t, Property::Position, a, true); }
TweenId Tween::RotateTo(GameObject& t, const TweenArgs& a) { return StartTransform(t, Property::Rotation, a, false); }
TweenId Tween::RotateFrom(GameObject& t, const TweenArgs& a) { return StartTransform(t, Property::Rotation, a, true); }
TweenId Tween::ScaleTo(GameObject& t, const TweenArgs& a) { return StartTransform(t, Property::Scale, a, false); }
TweenId Tween::ScaleFrom(GameObject& t, const TweenArgs& a) { return StartTransform(t, Property::Scale, a, true); }
TweenId Tween::ColorTo(Graphic& t, glm::vec4 c, const TweenArgs& a) { return StartColor(t, c, a, false); }
TweenId Tween::ColorFrom(Graphic& t, glm::vec4 c, const TweenArgs& a) { return StartColor(t, c, a, true); }
TweenId Tween::FadeTo(GameObject& t, float alpha, const TweenArgs& a) { return StartFade(t, alpha, a, false); }
TweenId Tween::FadeFrom(GameObject& t, float alpha, const TweenArgs& a) { return StartFade(t, alpha, a, true); }

// Both ends are known from the start, so Add and Begin leave them alone. Several value tweens can
// run on one owner, as Add does not replace them. The callback rests while the owner is inactive
// and ends with it.
TweenId Tween::Value(GameObject& owner, float from, float to, std::function<void(float)> onValue, const TweenArgs& args) {
  Running t;
  t.property = Property::Value;
  t.args = args;
  t.fromGiven = true;
  t.from = glm::vec4(from);
  t.to = glm::vec4(to);
  t.onValue = std::move(onValue);
  return Start(owner, std::move(t));
}

void Tween::Stop(TweenId id) { TweenRunner::Stop(id); }
void Tween::StopAll(GameObject& target) { TweenRunner::StopAll(target); }
bool Tween::IsRunning(TweenId id) { return TweenRunner::Has(id); }
int Tween::RunningOn(const GameObject& target) { return TweenRunner::CountOn(target); }

// ---- the runner

TweenId TweenRunner::Add(Running tween) {
  GameObject* object = tween.target.Get();
  if (!object) return 0;
  std::vector<Running>& all = All();
  // A fade that takes over from another keeps the elements' own alphas, not the faded ones.
  if (tween.property == Property::Fade)
    for (const Running& r : all)
      if (r.target.Get() == object && r.property == Property::Fade) tween.fadeBases = r.fadeBases;
  // Has to follow the copying above, since the fade removed here holds those alphas. A replaced
  // tween goes without its onComplete. Colour tweens replace each other only on the same Graphic.
  std::erase_if(all, [&](const Running& r) {
    if (r.target.Get() != object || r.property != tween.property || tween.property == Property::Value) return false;
    return tween.property != Property::Color || r.graphic.Get() == tween.graphic.Get();
  });
  // A "from" tween shows its starting values at once, so the object never flashes at its
  // resting place first; the values it returns to are the ones it has now.
  if (tween.fromGiven && tween.property != Property::Value) {
    // Read before Apply moves the object. If a running tween was just replaced, this is the value
    // it had reached, not its goal.
    glm::vec4 current = Current(tween, *object);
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
    if (tween.property == Property::Rotation)
      for (int i = 0; i < 3; ++i) tween.to[i] = NearestAngle(tween.from[i], tween.to[i]);
    // Keeps Begin from reading new ends after the delay, when the object already shows its
    // starting values.
    tween.begun = true;
    Apply(tween, *object, tween.from);
  }
  tween.id = nextId++;
  // Step skips a tween until a later frame than this one, so the delta of the starting frame does
  // not count.
  tween.startFrame = Time::frameCount();
  all.push_back(std::move(tween));
  return all.back().id;
}

// The object keeps the values it has reached, and onComplete does not run.
void TweenRunner::Stop(TweenId id) {
  std::erase_if(All(), [id](const Running& r) { return r.id == id; });
}

void TweenRunner::StopAll(const GameObject& target) {
  std::erase_if(All(), [&](const Running& r) { return r.target.Get() == &target; });
}

bool TweenRunner::Has(TweenId id) {
  // A tween whose target is gone counts as not running, even before Step has removed it.
  for (const Running& r : All())
    if (r.id == id && r.target) return true;
  return false;
}

int TweenRunner::CountOn(const GameObject& target) {
  int n = 0;
  for (const Running& r : All()) n += r.target.Get() == &target;
  return n;
}

void TweenRunner::Step() {
  std::vector<Running>& all = All();
  const std::int64_t frame = Time::frameCount();
  // Index loop: a value callback may start another tween.
  for (std::size_t i = 0; i < all.size(); ++i) {
    Running& t = all[i];
    GameObject* object = t.target.Get();
    if (!object) {
      t.finished = true;  // gone with its object, without completing
      t.args.onComplete = nullptr;
      continue;
    }
    // An inactive object's tween pauses: its time stands still and it goes on from there later.
    if (t.startFrame >= frame || !object->activeInHierarchy()) continue;
    t.elapsed += t.args.realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Elapsed time includes the delay. With a delay of 0.5 and a period of 2, 1.5 elapsed gives a
    // local time of 1.0, half of the period.
    const double local = t.elapsed - t.args.delay;
    if (local < 0.0) continue;
    if (!t.begun) Begin(t, *object);
    const float eased = Ease(t.args.easeType, Progress(t, local));
    Apply(t, *object, t.from + (t.to - t.from) * eased);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!all[i].finished) continue;
    // Moved out first, because erasing the entry destroys it.
    std::function<void()> done = std::move(all[i].args.onComplete);
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
    // The next entry has slid into this slot and must be looked at too. At index 0 the unsigned
    // value wraps and the loop's increment brings it back to 0.
    --i;
    if (done) Runtime::Guard("tween", done);
  }
}

// Drops the tweens without completing them. nextId runs on, so an old id does not match a new
// tween.
void TweenRunner::Reset() { All().clear(); }

}  // namespace engine
