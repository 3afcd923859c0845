#pragma once
// The game's own feedback kinds, played by eng::FeedbackPlayer like the engine's:
//
//   PositionPathFeedback  moves an object through a list of points, one eased
//                         segment after another, raising m_EventPerPositionEnd
//                         after each
//   ScaleRepeatFeedback   pops the scale of several objects one after another and
//                         can drop a pooled effect after each
//   SpriteAlphaFeedback   fades a set of canvas graphics
//   ParticlesInstantiationFeedback
//                         switches on a copy of a particle effect at a place (its
//                         own, or a target world position set before the play)
//
// Each runs its animation as a routine of the owning player, stepping by the
// feedback's frame time in the player's direction (normal or reversed).

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Feedback.h"
#include "engine/anim/Tween.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "foundation/pools/ObjectPool.h"
#include "gameplay/pools/PooledPFX.h"

namespace eng { class Graphic; class Transform; }

class PositionPathFeedback : public eng::Feedback {
 public:
  enum class Modes { AtoB = 0 };
  enum class Spaces { World = 0, Local = 1, RectTransform = 2, Self = 3 };

  eng::Ref<eng::GameObject> AnimatePositionTarget;
  Modes Mode = Modes::AtoB;
  Spaces Space = Spaces::World;
  float AnimatePositionDuration = 0.2f;  // [Unit: s] each segment without its own time
  eng::TweenCurve FirstAnimatePositionTween, MiddleAnimatePositionTween, LastAnimatePositionTween;
  bool AllowAdditivePlays = false;
  std::vector<glm::vec3> Positions;
  std::vector<float> TimePerPosition;  // [Unit: s] each segment's duration
  eng::Event<> m_EventPerPositionEnd;

  float Duration() const override;
  glm::vec3 GetPosition(eng::Transform& t) const;
  void SetPosition(eng::Transform& t, const glm::vec3& p) const;
  int Index() const { return m_Index; }
  float Delta() const { return m_Delta; }
  const glm::vec3& InitialPosition() const { return m_InitialPosition; }
  void PlayerDisabled() override { m_Routine = {}; }
  bool StillPlaying() const override { return m_Routine.Valid(); }

  template <class V> void Describe(V& v) {
    eng::Feedback::Describe(v);
    v("AnimatePositionTarget", AnimatePositionTarget);
    v("Space", Space);
    v("AnimatePositionDuration", AnimatePositionDuration);
    v("FirstAnimatePositionTween", FirstAnimatePositionTween);
    v("MiddleAnimatePositionTween", MiddleAnimatePositionTween);
    v("LastAnimatePositionTween", LastAnimatePositionTween);
    v("AllowAdditivePlays", AllowAdditivePlays);
    v("Positions", Positions);
    v("TimePerPosition", TimePerPosition);
  }

 protected:
  void AutomaticTargetAcquisition(eng::GameObject& target) override { AnimatePositionTarget = &target; }
  void Play(const glm::vec3& position, float intensity) override;
  void Stop() override;
  void Reset() override;

 private:
  eng::Routine MoveFromTo(eng::Transform* target, std::vector<glm::vec3> points);

  glm::vec3 m_InitialPosition{0.0f};
  float m_Delta = 0.0f;
  int m_Index = 0;
  bool m_FinalNode = false;
  eng::RoutineHandle m_Routine;
};

class ScaleRepeatFeedback : public eng::Feedback {
 public:
  enum class Modes { Absolute = 0, Additive = 1 };

  Modes Mode = Modes::Absolute;
  std::vector<eng::Ref<eng::Transform>> AnimateScaleTargets;
  float m_DelayBetweenTargets = 0.0f;  // [Unit: s] game time
  float AnimateScaleDuration = 0.2f;   // [Unit: s]
  float RemapCurveZero = 1.0f, RemapCurveOne = 2.0f, Offset = 0.0f;
  bool AnimateX = true, AnimateY = true, AnimateZ = true;
  eng::TweenCurve AnimateScaleTweenX = DefaultPop(), AnimateScaleTweenY = DefaultPop(), AnimateScaleTweenZ = DefaultPop();
  bool UniformScaling = false, AllowAdditivePlays = false, DetermineScaleOnPlay = false;
  ePFXType OnScaleCompleteParticleSystem = ePFXType::NONE;

  float Duration() const override { return ApplyTimeMultiplier(AnimateScaleDuration); }
  void GetInitialScale();
  const glm::vec3& InitialScale() const { return m_InitialScale; }
  void PlayerDisabled() override { m_Routine = {}; }
  bool StillPlaying() const override { return m_Routine.Valid(); }
  // (0, 0), (0.3, 1.5), (1, 0): up past the top and back.
  static eng::TweenCurve DefaultPop();

  template <class V> void Describe(V& v) {
    eng::Feedback::Describe(v);
    v("Mode", Mode);
    v("AnimateScaleTargets", AnimateScaleTargets);
    v("m_DelayBetweenTargets", m_DelayBetweenTargets);
    v("AnimateScaleDuration", AnimateScaleDuration);
    v("RemapCurveZero", RemapCurveZero);
    v("RemapCurveOne", RemapCurveOne);
    v("Offset", Offset);
    v("AnimateX", AnimateX);
    v("AnimateY", AnimateY);
    v("AnimateZ", AnimateZ);
    v("AnimateScaleTweenX", AnimateScaleTweenX);
    v("AnimateScaleTweenY", AnimateScaleTweenY);
    v("AnimateScaleTweenZ", AnimateScaleTweenZ);
    v("UniformScaling", UniformScaling);
    v("AllowAdditivePlays", AllowAdditivePlays);
    v("DetermineScaleOnPlay", DetermineScaleOnPlay);
    v("OnScaleCompleteParticleSystem", OnScaleCompleteParticleSystem);
  }

 protected:
  void AutomaticTargetAcquisition(eng::GameObject& target) override;
  void Initialisation() override;
  void Play(const glm::vec3& position, float intensity) override;
  void Stop() override;
  void Reset() override;

 private:
  eng::Routine AnimateScale(float duration, float remapZero, float remapOne);
  glm::vec3 ScaleAt(eng::Transform& t, float p, const glm::vec3& initial, float zero, float one) const;

  glm::vec3 m_InitialScale{1.0f};
  eng::RoutineHandle m_Routine;
};

class SpriteAlphaFeedback : public eng::Feedback {
 public:
  std::vector<eng::Ref<eng::Graphic>> SpriteTargets;
  eng::Ref<eng::GameObject> SpriteParent;
  float AnimateFadeDuration = 0.2f;  // [Unit: s]
  bool Instant = false, AllowAdditivePlays = false;
  float RemapZero = 0.0f, RemapOne = 1.0f;
  eng::AnimationCurve AlphaTransition = eng::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

  float Duration() const override { return ApplyTimeMultiplier(AnimateFadeDuration); }
  float Delta() const { return m_Delta; }
  void PlayerDisabled() override { m_Routine = {}; }
  bool StillPlaying() const override { return m_Routine.Valid(); }

  template <class V> void Describe(V& v) {
    eng::Feedback::Describe(v);
    v("SpriteParent", SpriteParent);
    v("AnimateFadeDuration", AnimateFadeDuration);
    v("Instant", Instant);
    v("AllowAdditivePlays", AllowAdditivePlays);
    v("RemapZero", RemapZero);
    v("RemapOne", RemapOne);
    v("AlphaTransition", AlphaTransition);
  }

 protected:
  void Initialisation() override;
  void Play(const glm::vec3& position, float intensity) override;
  void Stop() override;

 private:
  eng::Routine Fade(float duration);
  void SetAlpha(float alpha);

  float m_Delta = 0.0f;
  eng::RoutineHandle m_Routine;
};

// The copies are made at initialisation under the feedback's object (CacheSize of
// them, one more when all are playing), so a play never builds an effect. A copy
// is placed and switched on; its effect plays on enable (cParticleEffect's
// m_PlayOnEnable); a copy whose particles are gone is switched off at the next play.
class ParticlesInstantiationFeedback : public eng::Feedback {
 public:
  std::shared_ptr<eng::Template> ParticlesPrefab;
  int CacheSize = 1;  // [Limit: 0..64]
  glm::vec3 Offset{0.0f};  // [Unit: m] added to the place

  // Where the next plays put the effect, instead of the feedback's own position.
  void SetTargetWorldPosition(const glm::vec3& position) {
    m_TargetWorldPosition = position;
    m_HasTarget = true;
  }
  bool HasTargetWorldPosition() const { return m_HasTarget; }
  const glm::vec3& TargetWorldPosition() const { return m_TargetWorldPosition; }
  const cObjectPool& Copies() const { return m_Pool; }

  template <class V> void Describe(V& v) {
    eng::Feedback::Describe(v);
    v("ParticlesPrefab", ParticlesPrefab);
    v("CacheSize", CacheSize);
    v("Offset", Offset);
  }

 protected:
  void Initialisation() override;
  void Play(const glm::vec3& position, float intensity) override;

 private:
  cObjectPool m_Pool;
  bool m_Built = false;
  glm::vec3 m_TargetWorldPosition{0.0f};
  bool m_HasTarget = false;
};

ENG_ENUM_NAMES(PositionPathFeedback::Spaces, {{PositionPathFeedback::Spaces::World, "World"},
                                              {PositionPathFeedback::Spaces::Local, "Local"},
                                              {PositionPathFeedback::Spaces::RectTransform, "RectTransform"},
                                              {PositionPathFeedback::Spaces::Self, "Self"}});
ENG_ENUM_NAMES(ScaleRepeatFeedback::Modes, {{ScaleRepeatFeedback::Modes::Absolute, "Absolute"},
                                            {ScaleRepeatFeedback::Modes::Additive, "Additive"}});
