/*
 * Plays four kinds of feedback on game objects and canvas graphics. Path, scale and fade each run
 * a coroutine on the owning player, and its handle m_Routine is their shared state: Play tests it
 * to refuse or replace a run, Stop ends the run through it, and the coroutine clears it on
 * reaching its end. Path and scale also record a starting value that Reset writes back, so it has
 * to be taken before the animation changes the target. The particle kind has no coroutine; it
 * switches pooled copies on and takes finished ones back at the next play.
 */
#include "gameplay/feedbacks/GameFeedbacks.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "foundation/pools/EffectParts.h"
#include "gameplay/pools/PoolManager.h"

ENG_COMPONENT(PositionPathFeedback);
ENG_COMPONENT(ScaleRepeatFeedback);
ENG_COMPONENT(SpriteAlphaFeedback);
ENG_COMPONENT(ParticlesInstantiationFeedback);

// ------------------------------------------------------------------ PositionPathFeedback

float PositionPathFeedback::Duration() const {
  if (Positions.size() < 2) return 0.0f;
  float total = 0.0f;
  // There is one segment fewer than points. Three points with TimePerPosition {0.5} and a default
  // of 0.2 give 0.7 s before the time multiplier.
  for (size_t i = 0; i + 1 < Positions.size(); ++i)
    total += i < TimePerPosition.size() ? TimePerPosition[i] : AnimatePositionDuration;
  return ApplyTimeMultiplier(total);
}

glm::vec3 PositionPathFeedback::GetPosition(eng::Transform& t) const {
  switch (Space) {
    case Spaces::Local: return t.LocalPosition();
    case Spaces::RectTransform:
      // A target that is no RectTransform is read in local space; SetPosition falls back the same
      // way, so the two stay a matching pair.
      if (auto* r = dynamic_cast<eng::RectTransform*>(&t)) return glm::vec3(r->AnchoredPosition(), 0.0f);
      return t.LocalPosition();
    default: return t.Position();
  }
}

void PositionPathFeedback::SetPosition(eng::Transform& t, const glm::vec3& p) const {
  switch (Space) {
    case Spaces::World: t.SetPosition(p); break;
    case Spaces::Local: t.SetLocalPosition(p); break;
    case Spaces::RectTransform:
      if (auto* r = dynamic_cast<eng::RectTransform*>(&t)) r->SetAnchoredPosition(glm::vec2(p));
      else t.SetLocalPosition(p);
      break;
    case Spaces::Self:
      // Each step starts again from the recorded position, so the offsets don't add up from frame
      // to frame. This needs m_InitialPosition to be set before the routine starts, as Play does.
      t.SetPosition(m_InitialPosition);
      t.Translate(p - m_InitialPosition, false);
      break;
  }
}

void PositionPathFeedback::Play(const glm::vec3&, float) {
  eng::GameObject* target = AnimatePositionTarget.Get();
  if (!target || !Owner()) return;
  if (Positions.empty()) {
    eng::Log::Error(ToString() + ": the path has no points; nothing moves");
    return;
  }
  if (m_Routine.Valid()) {
    // Despite the flag's name two runs never overlap: a new play is either dropped or takes the
    // place of the running one.
    if (!AllowAdditivePlays) return;
    Owner()->StopRoutine(m_Routine);
  }
  // Restoring and the Self space work from where the target stood when played.
  eng::Transform& t = target->GetTransform();
  m_InitialPosition = Space == Spaces::Self ? t.Position() : GetPosition(t);
  // The routine gets its own copy of the points, so changing Positions during a play does not
  // affect the path under way.
  m_Routine = Owner()->StartRoutine(MoveFromTo(&t, Positions));
}

eng::Routine PositionPathFeedback::MoveFromTo(eng::Transform* target, std::vector<glm::vec3> points) {
  SetPlaying(true);
  // Read once, so a change of direction during the run has no effect on this path.
  const bool forward = NormalPlayDirection();
  const int segments = int(points.size()) - 1;
  // Reversed, each segment runs from its end back to its start, in path order.
  for (int i = 0; i < segments; ++i) {
    m_Index = i;
    m_FinalNode = false;
    const float d = ApplyTimeMultiplier(size_t(i) < TimePerPosition.size() ? TimePerPosition[size_t(i)]
                                                                              : AnimatePositionDuration);
    // The last segment is tested first, so a path with a single segment uses
    // LastAnimatePositionTween.
    const eng::TweenCurve& ease = i == segments - 1 ? LastAnimatePositionTween
                                  : i == 0          ? FirstAnimatePositionTween
                                                    : MiddleAnimatePositionTween;
    float elapsed = forward ? 0.0f : d;
    // Leaves when elapsed passes either end. A segment of no length is skipped without using a
    // frame, but still raises its event below.
    while (elapsed >= 0.0f && elapsed <= d && d > 0.0f) {
      m_Delta = eng::TweenCurve::Tween(elapsed, 0.0f, d, 0.0f, 1.0f, ease);
      // The exact segment end is usually not drawn: with d = 0.2 and frames of 0.06 s the last
      // step is at 0.18, and the next segment then begins from its own start.
      SetPosition(*target, points[size_t(i)] + (points[size_t(i) + 1] - points[size_t(i)]) * m_Delta);
      elapsed += forward ? FrameTime() : -FrameTime();
      co_await eng::WaitFrames{1};
    }
    m_FinalNode = true;
    m_EventPerPositionEnd.Raise();
  }
  // Lands exactly on the end of the path, which the stepping above may miss. A path of one point
  // has no segments and comes straight here.
  SetPosition(*target, forward ? points.back() : points.front());
  m_Routine = {};
  SetPlaying(false);
}

// The target stays where the path had brought it; going back to the start is left to Reset.
void PositionPathFeedback::Stop() {
  if (!m_Routine.Valid() || !Owner()) return;
  SetPlaying(false);
  Owner()->StopRoutine(m_Routine);
  m_Routine = {};
}

void PositionPathFeedback::Reset() {
  if (eng::GameObject* target = AnimatePositionTarget.Get()) {
    eng::Transform& t = target->GetTransform();
    // m_InitialPosition is in the space that Play read it in, which for Self is world space.
    if (Space == Spaces::Self) t.SetPosition(m_InitialPosition);
    else SetPosition(t, m_InitialPosition);
  }
}

// ------------------------------------------------------------------ ScaleRepeatFeedback

eng::TweenCurve ScaleRepeatFeedback::DefaultPop() {
  eng::TweenCurve c;
  c.curve = eng::AnimationCurve({eng::Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, eng::Keyframe{0.3f, 1.5f, 0.0f, 0.0f},
                                 eng::Keyframe{1.0f, 0.0f, 0.0f, 0.0f}});
  return c;
}

void ScaleRepeatFeedback::AutomaticTargetAcquisition(eng::GameObject& target) {
  // Replaces the whole list, so targets set before are dropped.
  AnimateScaleTargets = {eng::Ref<eng::Transform>(&target.GetTransform())};
}

void ScaleRepeatFeedback::GetInitialScale() {
  // The recorded scale is the first target's alone, and Reset gives it back to that target only.
  if (!AnimateScaleTargets.empty())
    if (eng::Transform* t = AnimateScaleTargets.front().Get()) m_InitialScale = t->LocalScale();
}

void ScaleRepeatFeedback::Initialisation() {
  if (Active() && !AnimateScaleTargets.empty()) GetInitialScale();
}

void ScaleRepeatFeedback::Play(const glm::vec3&, float intensity) {
  if (AnimateScaleTargets.empty() || !Owner()) return;
  // A reversed play keeps the scale recorded earlier.
  if (DetermineScaleOnPlay && NormalPlayDirection()) GetInitialScale();
  const float k = ComputeIntensity(intensity);
  if (m_Routine.Valid()) {
    if (!AllowAdditivePlays) return;
    Owner()->StopRoutine(m_Routine);
  }
  // Intensity scales both ends of the range: at k = 0.5 a remap of 1 to 2 becomes 0.5 to 1.
  m_Routine = Owner()->StartRoutine(AnimateScale(Duration(), k * RemapCurveZero, k * RemapCurveOne));
}

glm::vec3 ScaleRepeatFeedback::ScaleAt(eng::Transform& t, float p, const glm::vec3& initial, float zero,
                                       float one) const {
  // Starting from the current scale leaves the axes that are not animated as they are.
  glm::vec3 s = t.LocalScale();
  const bool animate[3] = {AnimateX, AnimateY, AnimateZ};
  const eng::TweenCurve* tweens[3] = {&AnimateScaleTweenX, &AnimateScaleTweenY, &AnimateScaleTweenZ};
  for (int a = 0; a < 3; ++a) {
    if (!animate[a]) continue;
    const float v = tweens[a]->Evaluate(p) + Offset;
    // The curve value is not clamped, so it may overshoot: 1.5 at the peak of DefaultPop with a
    // range of 1 to 2 gives 2.5, and Additive on an initial scale of 1 gives 3.5.
    s[a] = zero + v * (one - zero) + (Mode == Modes::Additive ? initial[a] : 0.0f);
  }
  // Copies x over y and z last, whatever the axis switches say.
  if (UniformScaling) s.y = s.z = s.x;
  return s;
}

eng::Routine ScaleRepeatFeedback::AnimateScale(float duration, float zero, float one) {
  for (size_t n = 0; n < AnimateScaleTargets.size(); ++n) {
    eng::Transform* t = AnimateScaleTargets[n].Get();
    // An empty target or a duration that is not positive ends the whole run, not just this
    // target's turn. It also keeps the division by duration below valid.
    if (!t || !(duration > 0.0f)) break;
    t->GetGameObject().SetActive(true);
    float elapsed = NormalPlayDirection() ? 0.0f : duration;
    // Read once before the first write. Additive adds to this value each frame, and reading the
    // live scale instead would make it grow from step to step.
    const glm::vec3 initial = t->LocalScale();
    SetPlaying(true);
    while (elapsed >= 0.0f && elapsed <= duration) {
      t->SetLocalScale(ScaleAt(*t, std::clamp(elapsed / duration, 0.0f, 1.0f), initial, zero, one));
      elapsed += NormalPlayDirection() ? FrameTime() : -FrameTime();
      co_await eng::WaitFrames{1};
      if (!AnimateScaleTargets[n].Get()) co_return;
    }
    // The loop can step past the end, so the final scale is set on its own.
    t->SetLocalScale(ScaleAt(*t, FinalNormalizedTime(), initial, zero, one));
    // The playing state drops between targets and is raised again for the next, while m_Routine
    // stays valid throughout.
    SetPlaying(false);
    co_await eng::WaitFrames{1};
    if (OnScaleCompleteParticleSystem != ePFXType::NONE)
      if (cPoolManager* pools = Main::PoolManager.Get())
        if (cPooledPFX* pfx = pools->GetPFX(OnScaleCompleteParticleSystem))
          if (eng::Transform* at = AnimateScaleTargets[n].Get()) {
            // Placed before it is switched on, so the effect does not start at its old place.
            pfx->GetTransform().SetPositionAndRotation(at->Position(), at->Rotation());
            pfx->GetGameObject().SetActive(true);
          }
    // This wait also follows the last target, so the run ends that much later.
    if (m_DelayBetweenTargets > 0.0f) co_await eng::WaitSeconds{m_DelayBetweenTargets};
  }
  // The handle is kept until every target is done, so a stop reaches any of them.
  m_Routine = {};
  SetPlaying(false);
}

void ScaleRepeatFeedback::Stop() {
  if (!m_Routine.Valid() || !Owner()) return;
  SetPlaying(false);
  Owner()->StopRoutine(m_Routine);
  m_Routine = {};
}

void ScaleRepeatFeedback::Reset() {
  if (!AnimateScaleTargets.empty())
    if (eng::Transform* t = AnimateScaleTargets.front().Get()) t->SetLocalScale(m_InitialScale);
}

// ------------------------------------------------------------------ SpriteAlphaFeedback

void SpriteAlphaFeedback::Initialisation() {
  if (eng::GameObject* parent = SpriteParent.Get()) {
    // Emptied first, so initialising twice does not list a graphic twice. Without a SpriteParent
    // the present targets are kept.
    SpriteTargets.clear();
    std::vector<eng::Graphic*> found;
    parent->GetComponentsInChildren(found, true);
    for (eng::Graphic* g : found) SpriteTargets.emplace_back(g);
  }
}

void SpriteAlphaFeedback::SetAlpha(float alpha) {
  for (const auto& ref : SpriteTargets)
    if (eng::Graphic* g = ref.Get()) {
      // Only alpha is replaced, so each graphic keeps its own colour.
      glm::vec4 c = g->Colour();
      c.a = alpha;
      g->SetColour(c);
    }
}

void SpriteAlphaFeedback::Play(const glm::vec3&, float) {
  if (SpriteTargets.empty() || !Owner()) return;
  if (m_Routine.Valid() && !AllowAdditivePlays) return;
  if (Instant) {
    // Goes straight to the end value without consulting AlphaTransition.
    SetAlpha(RemapOne);
    return;
  }
  if (m_Routine.Valid()) Owner()->StopRoutine(m_Routine);
  m_Routine = Owner()->StartRoutine(Fade(Duration()));
}

eng::Routine SpriteAlphaFeedback::Fade(float duration) {
  SetPlaying(true);
  m_Delta = 0.0f;
  // m_Delta is the share of the fade done and moves on before alpha is set: 0.05 s of a 0.2 s fade
  // makes the first step 0.25. The step that reaches 1 is still drawn and held for a frame.
  for (;;) {
    if (m_Delta >= 1.0f) break;
    // A fade of no length lands on its end at once.
    m_Delta = duration > 0.0f ? std::clamp(m_Delta + FrameTime() / duration, 0.0f, 1.0f) : 1.0f;
    // The curve value is clamped, so alpha stays between the two remap values: 0.2 to 1 at a curve
    // value of 0.5 gives 0.6.
    SetAlpha(RemapZero + (RemapOne - RemapZero) * std::clamp(AlphaTransition.Evaluate(m_Delta), 0.0f, 1.0f));
    co_await eng::WaitFrames{1};
  }
  m_Routine = {};
  SetPlaying(false);
}

void SpriteAlphaFeedback::Stop() {
  if (!m_Routine.Valid() || !Owner()) return;
  SetPlaying(false);
  Owner()->StopRoutine(m_Routine);
  m_Routine = {};
}

// ------------------------------------------------------------------ ParticlesInstantiationFeedback

void ParticlesInstantiationFeedback::Initialisation() {
  // Runs once. Play calls it too, so a feedback not yet initialised, or given its prefab late,
  // still gets its pool.
  if (m_Built || !ParticlesPrefab) return;
  m_Built = true;
  m_Pool = cObjectPool(&GetTransform(), ParticlesPrefab, std::clamp(CacheSize, 0, 64));
}

void ParticlesInstantiationFeedback::Play(const glm::vec3&, float) {
  if (!ParticlesPrefab) return;
  if (!m_Built) Initialisation();
  // A copy whose particles are gone is free again; it stays where it is, under
  // this feedback, so it goes with the feedback's object.
  for (size_t i = 0; i < m_Pool.Count(); ++i)
    if (eng::GameObject* c = m_Pool.At(i); c && c->ActiveSelf())
      if (auto* fx = c->GetComponent<cParticleEffectBase>(); !fx || !fx->IsAlive(true)) c->SetActive(false);
  // Asked for after the sweep above, so a copy that has just finished can be used again in this
  // same play.
  eng::GameObject* copy = m_Pool.GetFree();
  if (!copy) return;
  // A target position stays in force for later plays, until another is set.
  const glm::vec3 at = (m_HasTarget ? m_TargetWorldPosition : GetTransform().Position()) + Offset;
  // Moved while still off, because the effect starts when the copy is switched on.
  copy->GetTransform().SetPosition(at);
  copy->SetActive(true);
}
