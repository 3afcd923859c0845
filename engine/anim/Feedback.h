#pragma once
// Feedback: the base of one effect a FeedbackPlayer plays (a move, a scale pop, a
// fade). A feedback is a component on the player's object; the game's own kinds
// derive from it and fill the hooks:
//
//   class ScaleRepeatFeedback : public eng::Feedback {
//    public:
//     float Duration() const override { return ApplyTimeMultiplier(AnimateScaleDuration); }
//    protected:
//     void Initialisation() override { ... }
//     void Play(const glm::vec3& position, float intensity) override {
//       m_Routine = Owner()->StartRoutine(AnimateScale(...));   // steps by FrameTime()
//     }
//     void Stop() override { ... }
//     void Reset() override { ... }
//    public:
//     template <class V> void Describe(V& v) { eng::Feedback::Describe(v); v("AnimateScaleDuration", ...); }
//   };
//   ENG_COMPONENT(ScaleRepeatFeedback);
//
// Timing (the base runs it): wait the initial delay, then Play, wait Duration()
// and until the play has stopped (StillPlaying), and for each repeat wait
// "delayBetweenRepeats" and Play again. Waits use scaled
// or unscaled time by "timeScale". The hooks are called only while the feedback is
// active and its type authorised.
//
// JSON fields of the base: "active", "label", "timing": {"initialDelay", "duration",
// "repeat", "delayBetweenRepeats", "timeScale": "Scaled"|"Unscaled"}, "timeMultiplier",
// "automaticTarget": "None"|"Self"|"Parent"|"FirstChild".

#include <memory>
#include <string>
#include <typeindex>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace eng {

class FeedbackPlayer;

enum class FeedbackTimeScale { Scaled = 0, Unscaled = 1 };
enum class FeedbackAutoTarget { None = 0, Self = 1, Parent = 2, FirstChild = 3 };

}  // namespace eng

ENG_ENUM_NAMES(eng::FeedbackTimeScale, {{eng::FeedbackTimeScale::Scaled, "Scaled"}, {eng::FeedbackTimeScale::Unscaled, "Unscaled"}});
ENG_ENUM_NAMES(eng::FeedbackAutoTarget, {{eng::FeedbackAutoTarget::None, "None"}, {eng::FeedbackAutoTarget::Self, "Self"},
                                         {eng::FeedbackAutoTarget::Parent, "Parent"},
                                         {eng::FeedbackAutoTarget::FirstChild, "FirstChild"}});

namespace eng {

struct FeedbackTiming {
  float initialDelay = 0.0f;         // [Unit: s] [Limit: >= 0]
  float duration = 0.0f;             // [Unit: s] used by kinds that do not give their own Duration()
  int repeat = 0;                    // plays after the first [Limit: 0..1000]
  float delayBetweenRepeats = 0.0f;  // [Unit: s] after one play's duration, before the next
  FeedbackTimeScale timeScale = FeedbackTimeScale::Scaled;
  template <class V> void Describe(V& v) {
    v("initialDelay", initialDelay);
    v("duration", duration);
    v("repeat", repeat);
    v("delayBetweenRepeats", delayBetweenRepeats);
    v("timeScale", timeScale);
  }
};

class Feedback : public Component {
 public:
  // ---- driven by the player (or by hand)
  // Finds the owner (the player on this object when none is given), acquires the
  // automatic target and runs Initialisation().
  void InitialiseFeedback(FeedbackPlayer* owner = nullptr);
  // Starts the timed sequence (delay, plays, repeats) as a routine of the owner;
  // with notifyOwner the owner hears when it ends (its parallel plays).
  void PlayFeedback(const glm::vec3& position, float intensity = 1.0f, bool notifyOwner = false);
  // Stops the timed sequence and calls Stop().
  void StopFeedback();
  // Calls Reset() (restore the initial values).
  void ResetFeedback();
  // The timed sequence as a routine, for a player that awaits it in turn.
  Routine RunTimed(glm::vec3 position, float intensity, bool notifyOwner);

  // ---- state
  bool Active() const { return m_active; }
  void SetActive(bool active) { m_active = active; }
  const std::string& Label() const { return m_label; }
  void SetLabel(std::string label) { m_label = std::move(label); }
  FeedbackTiming& Timing() { return m_timing; }
  const FeedbackTiming& Timing() const { return m_timing; }
  float TimeMultiplier() const { return m_timeMultiplier; }
  void SetTimeMultiplier(float m) { m_timeMultiplier = m; }
  FeedbackPlayer* Owner() const { return m_owner.Get(); }
  // Set by the kinds while their animation runs.
  bool IsPlaying() const { return m_isPlaying; }
  // The timed sequence has not finished yet (delays included).
  bool InProgress() const { return *m_inProgress; }
  // [Unit: s] one play; kinds override. The base gives timing.duration x multiplier.
  virtual float Duration() const { return ApplyTimeMultiplier(m_timing.duration); }
  // A play's own animation has not ended yet. A kind that steps by frames may need
  // a frame or two past Duration(); the sequence waits for it before the next
  // repeat, or that play would be refused as a play over a running one.
  virtual bool StillPlaying() const { return IsPlaying(); }
  // [Unit: s] delay + every play and pause between repeats.
  float TotalDuration() const;

  // ---- helpers for the kinds
  float ApplyTimeMultiplier(float seconds) const { return seconds * m_timeMultiplier; }
  // [Unit: s] this frame's step in the feedback's time scale.
  float FrameTime() const;
  // False when the owner plays backwards.
  bool NormalPlayDirection() const;
  // Where a normalised animation ends: 1 forwards, 0 backwards.
  float FinalNormalizedTime() const { return NormalPlayDirection() ? 1.0f : 0.0f; }
  // The intensity a play passes on: the argument x the owner's intensity.
  float ComputeIntensity(float intensity) const;
  GameObject* FindAutomaticTarget() const;

  // A class-wide switch (on by default) that lets all feedbacks of one type play.
  static void SetTypeAuthorised(std::type_index type, bool authorised);
  static bool IsTypeAuthorised(std::type_index type);
  bool TypeAuthorised() const { return IsTypeAuthorised(typeid(*this)); }

  template <class V>
  void Describe(V& v) {
    v("active", m_active);
    v("label", m_label);
    v("timing", m_timing);
    v("timeMultiplier", m_timeMultiplier);
    v("automaticTarget", m_automaticTarget);
  }

  // The owner was disabled: its routines are gone, forget any handles to them.
  virtual void PlayerDisabled() {}

 protected:
  // ---- hooks
  virtual void Initialisation() {}
  virtual void AutomaticTargetAcquisition(GameObject& /*target*/) {}
  virtual void Play(const glm::vec3& position, float intensity) = 0;
  virtual void Stop() {}
  virtual void Reset() {}

  void SetPlaying(bool playing) { m_isPlaying = playing; }

 private:
  bool Playable() const { return m_active && TypeAuthorised(); }

  bool m_active = true;
  std::string m_label;
  FeedbackTiming m_timing;
  float m_timeMultiplier = 1.0f;
  FeedbackAutoTarget m_automaticTarget = FeedbackAutoTarget::None;

  Ref<FeedbackPlayer> m_owner;
  bool m_isPlaying = false;
  // Shared with the running sequence, which clears it even when it is stopped.
  std::shared_ptr<bool> m_inProgress = std::make_shared<bool>(false);
  RoutineHandle m_sequence;
};

}  // namespace eng
