#pragma once
// Tweens: a value moved from A to B over a duration, eased, owned by a component.
//
//   eng::Tween::LocalMove(panel->GetTransform(), {0, 120, 0}, 0.3f, {.ease = eng::Ease::OutBack});
//   auto h = eng::Tween::Float(*this, 0.0f, 1.0f, 0.5f, [this](float a) { SetAlpha(a); },
//                              {.realtime = true});     // runs while the time scale is 0
//   h.Kill();                                             // or h.Kill(true) to jump to the end
//
// A tween runs as a routine of its owner component (the transform for the transform
// tweens): it stops, without calling anything more, when the owner is destroyed or
// its object deactivated, so a setter never reaches a dead object. A tween starts at
// once: without a delay the start value is written in the call; then it steps once a
// frame, after the Update pass, with the scaled (or, with realtime, the unscaled)
// delta. Starting one on an inactive object logs a warning and returns a handle that
// is not playing.

#include <functional>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class Transform;

enum class Ease {
  Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart, InExpo, OutExpo, InOutExpo, InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic, InBounce, OutBounce, InOutBounce
};

}  // namespace eng

ENG_ENUM_NAMES(eng::Ease, {{eng::Ease::Linear, "Linear"}, {eng::Ease::InSine, "InSine"}, {eng::Ease::OutSine, "OutSine"},
                           {eng::Ease::InOutSine, "InOutSine"}, {eng::Ease::InQuad, "InQuad"}, {eng::Ease::OutQuad, "OutQuad"},
                           {eng::Ease::InOutQuad, "InOutQuad"}, {eng::Ease::InCubic, "InCubic"}, {eng::Ease::OutCubic, "OutCubic"},
                           {eng::Ease::InOutCubic, "InOutCubic"}, {eng::Ease::InQuart, "InQuart"}, {eng::Ease::OutQuart, "OutQuart"},
                           {eng::Ease::InOutQuart, "InOutQuart"}, {eng::Ease::InExpo, "InExpo"}, {eng::Ease::OutExpo, "OutExpo"},
                           {eng::Ease::InOutExpo, "InOutExpo"}, {eng::Ease::InBack, "InBack"}, {eng::Ease::OutBack, "OutBack"},
                           {eng::Ease::InOutBack, "InOutBack"}, {eng::Ease::InElastic, "InElastic"},
                           {eng::Ease::OutElastic, "OutElastic"}, {eng::Ease::InOutElastic, "InOutElastic"},
                           {eng::Ease::InBounce, "InBounce"}, {eng::Ease::OutBounce, "OutBounce"},
                           {eng::Ease::InOutBounce, "InOutBounce"}});

namespace eng {

// Eased fraction of t in [0, 1] (clamped); 0 -> 0 and 1 -> 1 for every ease; Back
// and Elastic overshoot in between.
float EaseValue(Ease ease, float t);

// An easing chosen in data: a named ease, or a curve over [0, 1] when it has keys.
// JSON: {"ease": "OutBack"} or {"curve": {"keys": [...]}}.
struct TweenCurve {
  Ease ease = Ease::Linear;
  AnimationCurve curve;

  float Evaluate(float t) const;
  // v0 + (v1 - v0) x Evaluate((t - t0) / (t1 - t0)); v1 when the span is empty.
  static float Tween(float t, float t0, float t1, float v0, float v1, const TweenCurve& shape);
  template <class V> void Describe(V& v) {
    v("ease", ease);
    v("curve", curve);
  }
};

struct TweenSettings {
  Ease ease = Ease::OutQuad;
  std::optional<AnimationCurve> curve{};  // shapes the fraction instead of ease, read over [0, 1]
  float delay = 0.0f;                   // [Unit: s]
  bool realtime = false;                // unscaled time, also for the delay
  int loops = 1;                        // [Limit: >= 1, or -1 for ever]
  bool yoyo = false;                    // every second loop runs backwards
  std::function<void()> onComplete{};   // after the last value, when it ends by itself or Kill(true)
};

namespace detail {
struct TweenState;
}

class TweenHandle {
 public:
  TweenHandle() = default;
  // True from the start until the end, a Kill, or the owner's death or deactivation.
  bool IsPlaying() const;
  // Stops the tween; with complete, writes the end value and runs onComplete first.
  void Kill(bool complete = false);

 private:
  friend struct TweenAccess;
  explicit TweenHandle(std::shared_ptr<detail::TweenState> s) : m_state(std::move(s)) {}
  std::shared_ptr<detail::TweenState> m_state;
};

namespace Tween {

// The general form: apply(fraction) is called with the eased fraction (0 at the start,
// 1 at the end, beyond for overshooting eases); begin() runs once when the delay is over.
TweenHandle Run(Component& owner, float duration, std::function<void(float)> apply, TweenSettings settings = {},
                std::function<void()> begin = {});

TweenHandle Float(Component& owner, float from, float to, float duration, std::function<void(float)> set,
                  TweenSettings settings = {});
TweenHandle Vec2(Component& owner, glm::vec2 from, glm::vec2 to, float duration, std::function<void(const glm::vec2&)> set,
                 TweenSettings settings = {});
TweenHandle Vec3(Component& owner, glm::vec3 from, glm::vec3 to, float duration, std::function<void(const glm::vec3&)> set,
                 TweenSettings settings = {});
// Colours are mixed per channel in the values given (linear RGBA).
TweenHandle Colour(Component& owner, glm::vec4 from, glm::vec4 to, float duration, std::function<void(const glm::vec4&)> set,
                   TweenSettings settings = {});

// From the transform's value when the delay is over.
TweenHandle LocalMove(Transform& t, glm::vec3 to, float duration, TweenSettings settings = {});
TweenHandle Move(Transform& t, glm::vec3 worldTo, float duration, TweenSettings settings = {});
TweenHandle Scale(Transform& t, glm::vec3 to, float duration, TweenSettings settings = {});
// Scale to base x (1 + amount x curve(t)) and back: curve 0 -> 0, peak in the middle.
TweenHandle PunchScale(Transform& t, float amount, float duration, TweenSettings settings = {});

}  // namespace Tween

}  // namespace eng
