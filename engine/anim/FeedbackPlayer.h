#pragma once
// FeedbackPlayer: plays the feedbacks of its object, all at once (each after its own
// initial delay) or one after another (each after the previous one's total duration).
//
//   player->PlayFeedbacks();                 // at the object's position, intensity 1
//   player->Completed.Subscribe([] { ... });
//   player->StopFeedbacks();
//
// The feedbacks are the Feedback components of the player's object in component
// order, or the "feedbacks" list when one is given. They are initialised once,
// at the player's Start or its first play, whichever comes first. Playing again while
// playing restarts. Every routine of the feedbacks runs on the player, so disabling
// or destroying the player ends them all.
//
// JSON fields: "playMode" ("Parallel"|"Sequence"), "direction" ("Forwards"|"Backwards":
// backwards plays a sequence from its last feedback and tells kinds to run
// reversed), "intensity", "autoPlayOnStart", "autoPlayOnEnable", "feedbacks".

#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Feedback.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {

enum class FeedbackPlayMode { Parallel = 0, Sequence = 1 };
enum class FeedbackDirection { Forwards = 0, Backwards = 1 };

}  // namespace eng

ENG_ENUM_NAMES(eng::FeedbackPlayMode, {{eng::FeedbackPlayMode::Parallel, "Parallel"}, {eng::FeedbackPlayMode::Sequence, "Sequence"}});
ENG_ENUM_NAMES(eng::FeedbackDirection, {{eng::FeedbackDirection::Forwards, "Forwards"},
                                        {eng::FeedbackDirection::Backwards, "Backwards"}});

namespace eng {

class FeedbackPlayer : public Component {
 public:
  void PlayFeedbacks();
  void PlayFeedbacks(const glm::vec3& position, float intensity = 1.0f);
  void StopFeedbacks();
  // Calls every feedback's Reset (restore initial values).
  void ResetFeedbacks();
  // From a play until the last feedback's sequence ends (or a stop).
  bool IsPlaying() const { return *m_playing; }
  // [Unit: s] the longest (parallel) or the sum (sequence) of the total durations.
  float TotalDuration() const;

  std::vector<Feedback*> Feedbacks() const;
  // First feedback with this label, or of this type.
  Feedback* FindFeedback(std::string_view label) const;
  template <class T> T* FindFeedback() const {
    for (Feedback* f : Feedbacks())
      if (auto* t = dynamic_cast<T*>(f)) return t;
    return nullptr;
  }

  FeedbackPlayMode PlayMode() const { return m_playMode; }
  void SetPlayMode(FeedbackPlayMode m) { m_playMode = m; }
  FeedbackDirection Direction() const { return m_direction; }
  void SetDirection(FeedbackDirection d) { m_direction = d; }
  float Intensity() const { return m_intensity; }
  void SetIntensity(float i) { m_intensity = i; }
  bool AutoPlayOnEnable() const { return m_autoPlayOnEnable; }
  void SetAutoPlayOnEnable(bool on) { m_autoPlayOnEnable = on; }

  Event<> Played;
  Event<> Completed;
  Event<> Stopped;

  template <class V>
  void Describe(V& v) {
    v("playMode", m_playMode);
    v("direction", m_direction);
    v("intensity", m_intensity);
    v("autoPlayOnStart", m_autoPlayOnStart);
    v("autoPlayOnEnable", m_autoPlayOnEnable);
    v("feedbacks", m_feedbacks);
  }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnsureInitialised();
  friend class Feedback;
  Routine RunSequence(glm::vec3 position, float intensity);
  bool AnyInProgress() const;
  // A feedback's timed sequence of a parallel play has ended.
  void OnFeedbackEnded();

  FeedbackPlayMode m_playMode = FeedbackPlayMode::Parallel;
  FeedbackDirection m_direction = FeedbackDirection::Forwards;
  float m_intensity = 1.0f;
  bool m_autoPlayOnStart = false;
  bool m_autoPlayOnEnable = false;
  std::vector<Ref<Feedback>> m_feedbacks;

  bool m_initialised = false;
  std::shared_ptr<bool> m_playing = std::make_shared<bool>(false);
  RoutineHandle m_run;
  std::vector<Ref<Feedback>> m_waitingOn;  // the parallel play's feedbacks
  bool m_starting = false;
};

}  // namespace eng
