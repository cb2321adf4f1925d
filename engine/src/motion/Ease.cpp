/*
 * Maps progress from 0 to 1 onto easing curves, chosen by type or looked up by name. Most families
 * are written as their "in" curve, and Out and InOut mirror it for the other two; bounce starts
 * from its "out" curve instead. The name table is indexed by the EaseType value in both
 * directions, so its order must match the enum.
 */
#include "engine/motion/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// The usual overshoot of the back curves (about 10 %).
constexpr float kBack = 1.70158f;
// InOut halves the height of each curve, overshoot included. This larger constant, about 2.595,
// dips by about 0.2, which halves to the same 0.1 as the plain back curves.
constexpr float kBackInOut = kBack * 1.525f;

// out(t) = 1 - in(1 - t); inOut runs in() over the first half and out() over the second.
template <class In>
float Out(In in, float t) { return 1.0f - in(1.0f - t); }
template <class In>
float InOut(In in, float t) {
  // The halves meet at 0.5. With Quad, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
  return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

float Quad(float t) { return t * t; }                         // t^2
float Cubic(float t) { return t * t * t; }                    // t^3
float Sine(float t) { return 1.0f - std::cos(t * kPi / 2); }  // 1 - cos(t pi / 2)
// Negative until t reaches s / (s + 1), about 0.63: the value at 0.5 is about -0.088.
float Back(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }  // t^2 ((s + 1) t - s)
float BackInOutHalf(float t) { return t * t * ((kBackInOut + 1.0f) * t - kBackInOut); }
// -2^(10 (t - 1)) sin((t - 1.075) 2 pi / 0.3): a spring released from rest, period 0.3.
float Elastic(float t) {
  // Returns the ends exactly; the formula itself is off by about 0.0005 at t = 0.
  if (t <= 0.0f || t >= 1.0f) return t;
  return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.075f) * 2.0f * kPi / 0.3f);
}
// A ball dropped onto the floor, bouncing three times with falling heights (n = 7.5625).
float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  // The floor is 1, first reached at t = 1 / d. Each later arc moves t to its own middle, where
  // the added constant is the lowest value: 0.75 at the second arc's middle, and 1 again at both
  // its ends.
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float BounceIn(float t) { return 1.0f - BounceOut(1.0f - t); }

constexpr std::array<std::string_view, 19> kNames = {
    "linear",        "easeInQuad",     "easeOutQuad",     "easeInOutQuad",   "easeInCubic",
    "easeOutCubic",  "easeInOutCubic", "easeInSine",      "easeOutSine",     "easeInOutSine",
    "easeInBack",    "easeOutBack",    "easeInOutBack",   "easeInElastic",   "easeOutElastic",
    "easeInOutElastic", "easeInBounce", "easeOutBounce",  "easeInOutBounce"};

}  // namespace

float Ease(EaseType type, float t) {
  // Only the input is clamped; the back and elastic curves still leave the range 0 to 1 on their
  // way.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::EaseInQuad: return Quad(t);
    case EaseType::EaseOutQuad: return Out(Quad, t);
    case EaseType::EaseInOutQuad: return InOut(Quad, t);
    case EaseType::EaseInCubic: return Cubic(t);
    case EaseType::EaseOutCubic: return Out(Cubic, t);
    case EaseType::EaseInOutCubic: return InOut(Cubic, t);
    case EaseType::EaseInSine: return Sine(t);
    case EaseType::EaseOutSine: return Out(Sine, t);
    case EaseType::EaseInOutSine: return InOut(Sine, t);
    case EaseType::EaseInBack: return Back(t);
    case EaseType::EaseOutBack: return Out(Back, t);
    case EaseType::EaseInOutBack: return InOut(BackInOutHalf, t);
    case EaseType::EaseInElastic: return Elastic(t);
    case EaseType::EaseOutElastic: return Out(Elastic, t);
    case EaseType::EaseInOutElastic: return InOut(Elastic, t);
    case EaseType::EaseInBounce: return BounceIn(t);
    case EaseType::EaseOutBounce: return BounceOut(t);
    case EaseType::EaseInOutBounce: return InOut(BounceIn, t);
  }
  // A value that matches no enumerator falls back to linear.
  return t;
}

std::string_view EaseName(EaseType type) { return kNames[static_cast<std::size_t>(type)]; }

std::optional<EaseType> EaseFromName(std::string_view name) {
  // The position in the table is the enum value, and the match is case-sensitive.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<EaseType>(i);
  return std::nullopt;
}

}  // namespace engine
