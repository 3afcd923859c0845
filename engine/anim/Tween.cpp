/*
 * Computes the easing curves and runs tweens as routines on their owner component. The typed
 * helpers wrap a setter in a fraction callback and pass it to Run, which fills a shared
 * TweenState; Start then launches RunTween and returns a handle to that same state. Once a frame
 * RunTween turns elapsed time into a loop number and a fraction, shapes the fraction and calls
 * apply. The routine holds the state as well, so dropping the handle does not stop the tween.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

// ---------------------------------------------------------------- easing

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, shifted so that neighbours meet at 1. At t = 1/2.75 the first
// gives 7.5625 / 7.5625 = 1, and at t = 1 the last gives 0.015625 + 0.984375 = 1.
float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Some formulas miss the ends: InExpo would give 2^-10, about 0.001, at t = 0. Returning 0 and 1
  // here lets tweens land exactly on their end values.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // c1 sets how far the Back eases overshoot. c3 is c1 + 1 so that InBack reaches c3 - c1 = 1 at t
  // = 1.
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
  constexpr float c4 = 2.0f * kPi / 3.0f, c5 = 2.0f * kPi / 4.5f;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                      : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    case Ease::InElastic: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                      : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    // The other two bounces mirror BounceOut. For InOutBounce at t = 0.25, BounceOut(0.5) is
    // 0.765625, so the result is (1 - 0.765625) / 2, about 0.117.
    case Ease::InBounce: return 1.0f - BounceOut(1.0f - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) / 2.0f : (1.0f + BounceOut(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value that is no named ease, which then acts as linear.
  return t;
}

float TweenCurve::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return curve.Empty() ? EaseValue(ease, t) : curve.Evaluate(t);
}

float TweenCurve::Tween(float t, float t0, float t1, float v0, float v1, const TweenCurve& shape) {
  // Equal ends would divide by zero. A descending span works: t0 = 2, t1 = 1 and t = 1.5 give the
  // fraction 0.5. Outside the span Evaluate clamps the fraction.
  if (!(t1 != t0)) return v1;
  return v0 + (v1 - v0) * shape.Evaluate((t - t0) / (t1 - t0));
}

// ---------------------------------------------------------------- running

namespace detail {
// Shared by the routine and the handles. begun limits the begin callback to one call, done tells
// handles that the tween is over, and owner is a Ref because a handle may outlive the component.
struct TweenState {
  Ref<Component> owner;
  float duration = 0.0f;
  TweenSettings settings;
  std::function<void(float)> apply;
  std::function<void()> begin;
  RoutineHandle routine;
  bool begun = false;
  bool done = false;

  float Shape(float linear) const { return settings.curve ? settings.curve->Evaluate(linear) : EaseValue(settings.ease, linear); }
  // Linear fraction of the last loop's end: 0 when a yoyo ends on a backwards loop.
  float EndFraction() const { return settings.yoyo && settings.loops > 0 && settings.loops % 2 == 0 ? 0.0f : 1.0f; }
  // Complete calls this too, so a tween killed to its end during its delay still reads its start
  // value before apply uses it.
  void Begin() {
    if (!begun && begin) begin();
    begun = true;
  }
  void Complete() {
    Begin();
    apply(Shape(EndFraction()));
    // Set before onComplete, so a callback that asks the handle already sees the tween as ended.
    done = true;
    if (settings.onComplete) settings.onComplete();
  }
};
}  // namespace detail

namespace {
using detail::TweenState;

Routine RunTween(std::shared_ptr<TweenState> s) {
  const bool realtime = s->settings.realtime;
  // Starting at minus the delay lets the frame that crosses zero carry its surplus into the tween:
  // a delay of 0.1 with frames of 0.04 stands at 0.02 after the third frame.
  double elapsed = -static_cast<double>(std::max(0.0f, s->settings.delay));
  const bool forever = s->settings.loops < 0;
  // A count of 0 plays once, and any negative count runs for ever.
  const int loops = forever ? 1 : std::max(1, s->settings.loops);
  if (elapsed >= 0.0) {
    s->Begin();
    // A tween without length completes at once, even with endless loops, because there is no cycle
    // to divide by.
    if (s->duration <= 0.0f) { s->Complete(); co_return; }
    s->apply(s->Shape(0.0f));
  }
  for (;;) {
    // The wait comes before the delta is added, so the frame in which the tween starts does not
    // count as elapsed time.
    co_await WaitFrames{1};
    elapsed += realtime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (elapsed < 0.0) continue;
    if (!s->begun) s->Begin();
    const double d = s->duration;
    // Tested before the fraction is taken: exactly at the end cycles is a whole number, and the
    // fraction would wrap to 0 instead of giving the end value.
    if (d <= 0.0 || (!forever && elapsed >= d * loops)) {
      s->Complete();
      co_return;
    }
    // With d = 0.5 and elapsed = 0.8, cycles is 1.6: loop 1 at fraction 0.6, which yoyo turns into
    // 0.4.
    const double cycles = elapsed / d;
    const auto loop = static_cast<int64_t>(std::floor(cycles));
    float f = static_cast<float>(cycles - static_cast<double>(loop));
    if (s->settings.yoyo && (loop % 2) == 1) f = 1.0f - f;
    s->apply(s->Shape(f));
  }
}

TweenHandle Start(Component& owner, std::shared_ptr<TweenState> s);
}  // namespace

// The handle's constructor and state are private; this friend lets the file-local Start build one.
struct TweenAccess {
  static TweenHandle Make(std::shared_ptr<detail::TweenState> s) { return TweenHandle(std::move(s)); }
  static detail::TweenState* State(const TweenHandle& h) { return h.m_state.get(); }
};

namespace {
TweenHandle Start(Component& owner, std::shared_ptr<TweenState> s) {
  s->owner = &owner;
  s->routine = owner.StartRoutine(RunTween(s));
  // Without a valid routine nothing will step the tween later, so the handle must report it as
  // over.
  if (!s->routine.Valid()) s->done = true;
  return TweenAccess::Make(std::move(s));
}
}  // namespace

bool TweenHandle::IsPlaying() const {
  if (!m_state || m_state->done) return false;
  Component* owner = m_state->owner.Get();
  if (!owner) return false;
  // done is not enough here: an owner that is deactivated ends the routine without reaching
  // Complete, so the scheduler is asked too.
  return owner->GetGameObject().GetWorld().Routines().IsRunning(m_state->routine);
}

void TweenHandle::Kill(bool complete) {
  // Leaves an ended tween alone, so onComplete cannot run a second time through Kill(true).
  if (!IsPlaying()) return;
  Component* owner = m_state->owner.Get();
  // Stop first: onComplete may start another tween on the same owner.
  RoutineHandle h = m_state->routine;
  owner->StopRoutine(h);
  if (complete) m_state->Complete();
  m_state->done = true;
}

namespace Tween {

TweenHandle Run(Component& owner, float duration, std::function<void(float)> apply, TweenSettings settings,
                std::function<void()> begin) {
  auto s = std::make_shared<TweenState>();
  // An infinite or NaN duration becomes 0, so the tween jumps to its end value once any delay is
  // over.
  s->duration = std::isfinite(duration) ? duration : 0.0f;
  s->settings = std::move(settings);
  s->apply = std::move(apply);
  s->begin = std::move(begin);
  return Start(owner, std::move(s));
}

namespace {
// The fraction is not clamped, so with Back and Elastic eases set receives values beyond from and
// to.
template <class T, class Set>
TweenHandle Lerp(Component& owner, T from, T to, float duration, Set set, TweenSettings settings) {
  return Run(owner, duration, [from, to, set = std::move(set)](float f) { set(from + (to - from) * f); }, std::move(settings));
}

// Tweens a transform value from wherever it is when the delay ends.
template <class Get, class Set>
TweenHandle FromCurrent(Transform& t, glm::vec3 to, float duration, TweenSettings settings, Get get, Set set) {
  // Both callbacks share this one value: begin overwrites it when the delay ends and apply reads
  // it. Separate copies would leave apply with the value from the time of the call.
  auto from = std::make_shared<glm::vec3>(get(t));
  Ref<Transform> ref(&t);
  return Run(
      t, duration,
      [ref, from, to, set](float f) {
        if (Transform* tr = ref.Get()) set(*tr, *from + (to - *from) * f);
      },
      std::move(settings),
      [ref, from, get] {
        if (Transform* tr = ref.Get()) *from = get(*tr);
      });
}
}  // namespace

TweenHandle Float(Component& owner, float from, float to, float duration, std::function<void(float)> set, TweenSettings s) {
  return Lerp(owner, from, to, duration, std::move(set), std::move(s));
}
TweenHandle Vec2(Component& owner, glm::vec2 from, glm::vec2 to, float duration, std::function<void(const glm::vec2&)> set,
                 TweenSettings s) {
  return Lerp(owner, from, to, duration, std::move(set), std::move(s));
}
TweenHandle Vec3(Component& owner, glm::vec3 from, glm::vec3 to, float duration, std::function<void(const glm::vec3&)> set,
                 TweenSettings s) {
  return Lerp(owner, from, to, duration, std::move(set), std::move(s));
}
TweenHandle Colour(Component& owner, glm::vec4 from, glm::vec4 to, float duration, std::function<void(const glm::vec4&)> set,
                   TweenSettings s) {
  return Lerp(owner, from, to, duration, std::move(set), std::move(s));
}

TweenHandle LocalMove(Transform& t, glm::vec3 to, float duration, TweenSettings s) {
  return FromCurrent(t, to, duration, std::move(s), [](Transform& x) { return x.LocalPosition(); },
                     [](Transform& x, const glm::vec3& v) { x.SetLocalPosition(v); });
}
TweenHandle Move(Transform& t, glm::vec3 to, float duration, TweenSettings s) {
  return FromCurrent(t, to, duration, std::move(s), [](Transform& x) { return x.Position(); },
                     [](Transform& x, const glm::vec3& v) { x.SetPosition(v); });
}
TweenHandle Scale(Transform& t, glm::vec3 to, float duration, TweenSettings s) {
  return FromCurrent(t, to, duration, std::move(s), [](Transform& x) { return x.LocalScale(); },
                     [](Transform& x, const glm::vec3& v) { x.SetLocalScale(v); });
}

TweenHandle PunchScale(Transform& t, float amount, float duration, TweenSettings s) {
  auto base = std::make_shared<glm::vec3>(t.LocalScale());
  Ref<Transform> ref(&t);
  return Run(
      t, duration,
      [ref, base, amount](float f) {
        // f is already eased, so with the default OutQuad the peak comes at about 0.29 of the
        // duration. An amount of 0.2 gives 1.2 times the base there. The ends are forced to 0
        // because sin(kPi) is not exactly 0 in floats, and the base scale must come back
        // unchanged.
        const float hump = f <= 0.0f || f >= 1.0f ? 0.0f : std::sin(kPi * f);
        if (Transform* tr = ref.Get()) tr->SetLocalScale(*base * (1.0f + amount * hump));
      },
      std::move(s),
      [ref, base] {
        if (Transform* tr = ref.Get()) *base = tr->LocalScale();
      });
}

}  // namespace Tween

}  // namespace eng
