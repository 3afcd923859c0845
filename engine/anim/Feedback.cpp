/*
 * Runs the timing of a single effect: initial delay, play, wait for its end, then pauses and
 * repeats. PlayFeedback starts RunTimed as a routine on the owning FeedbackPlayer, while a player
 * in Sequence mode awaits RunTimed directly. Derived kinds supply the effect through the Play,
 * Stop and Reset hooks. The shared m_inProgress flag tells the player whether the timed run is
 * still going, and is cleared even when the routine is stopped midway.
 */
#include "engine/anim/Feedback.h"

#include <algorithm>
#include <map>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// A function-local static is built on first use, so a type can be switched before other globals
// are set up.
std::map<std::type_index, bool>& Authorised() {
  static std::map<std::type_index, bool> m;
  return m;
}

// Clears a flag when the routine frame goes, whether it ended or was stopped.
struct FlagGuard {
  // Shared ownership keeps the bool alive when the feedback is destroyed before the routine frame.
  std::shared_ptr<bool> flag;
  ~FlagGuard() { *flag = false; }
};

constexpr int kMaxRepeat = 1000;
}  // namespace

void Feedback::SetTypeAuthorised(std::type_index type, bool authorised) { Authorised()[type] = authorised; }

// A type that was never registered counts as authorised; only an explicit false blocks it.
bool Feedback::IsTypeAuthorised(std::type_index type) {
  auto it = Authorised().find(type);
  return it == Authorised().end() || it->second;
}

float Feedback::FrameTime() const {
  return m_timing.timeScale == FeedbackTimeScale::Unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
}

// Without an owner the direction counts as forwards.
bool Feedback::NormalPlayDirection() const {
  const FeedbackPlayer* p = Owner();
  return !p || p->Direction() == FeedbackDirection::Forwards;
}

float Feedback::ComputeIntensity(float intensity) const {
  const FeedbackPlayer* p = Owner();
  return intensity * (p ? p->Intensity() : 1.0f);
}

// Uses the same repeat clamp as RunTimed, and negative times count as 0. With delay 0.5, duration
// 1, repeat 2 and pause 0.25 the result is 0.5 + 1 * 3 + 0.25 * 2 = 4 seconds. Any frames a play
// needs beyond Duration() are not included.
float Feedback::TotalDuration() const {
  const int repeat = std::clamp(m_timing.repeat, 0, kMaxRepeat);
  const float d = std::max(0.0f, Duration());
  return std::max(0.0f, m_timing.initialDelay) + d * static_cast<float>(repeat + 1) +
         std::max(0.0f, m_timing.delayBetweenRepeats) * static_cast<float>(repeat);
}

GameObject* Feedback::FindAutomaticTarget() const {
  GameObject& self = GetGameObject();
  switch (m_automaticTarget) {
    case FeedbackAutoTarget::None: return nullptr;
    case FeedbackAutoTarget::Self: return &self;
    case FeedbackAutoTarget::Parent: {
      Transform* p = self.GetTransform().Parent();
      return p ? &p->GetGameObject() : nullptr;
    }
    case FeedbackAutoTarget::FirstChild:
      return self.GetTransform().ChildCount() > 0 ? &self.GetTransform().GetChild(0)->GetGameObject() : nullptr;
  }
  return nullptr;
}

void Feedback::InitialiseFeedback(FeedbackPlayer* owner) {
  m_owner = owner ? owner : GetGameObject().GetComponent<FeedbackPlayer>();
  // The target is handed over before Initialisation, so a kind can already use it there.
  if (GameObject* target = FindAutomaticTarget()) AutomaticTargetAcquisition(*target);
  Initialisation();
}

Routine Feedback::RunTimed(glm::vec3 position, float intensity, bool notifyOwner) {
  // The feedback may be destroyed while this waits; its owner (the player) is what
  // keeps the routine, so check before every call.
  Ref<Feedback> self(this);
  // Copied into the frame because m_owner cannot be read once the feedback is gone, yet the player
  // must still be told of the end.
  const Ref<FeedbackPlayer> owner = m_owner;
  if (!Playable()) co_return;
  *m_inProgress = true;
  FlagGuard guard{m_inProgress};
  const bool unscaled = m_timing.timeScale == FeedbackTimeScale::Unscaled;
  const int repeat = std::clamp(m_timing.repeat, 0, kMaxRepeat);
  if (m_timing.initialDelay > 0.0f) {
    if (unscaled) co_await WaitSecondsRealtime{m_timing.initialDelay};
    else co_await WaitSeconds{m_timing.initialDelay};
  }
  for (int i = 0; i <= repeat; ++i) {
    // Checked again after each wait: the feedback may have been destroyed, deactivated or had its
    // type switched off meanwhile. Testing self first keeps Playable() from touching a dead
    // object.
    if (!self || !Playable()) break;
    if (i > 0 && m_timing.delayBetweenRepeats > 0.0f) {
      if (unscaled) co_await WaitSecondsRealtime{m_timing.delayBetweenRepeats};
      else co_await WaitSeconds{m_timing.delayBetweenRepeats};
      if (!self || !Playable()) break;
    }
    // The owner's intensity is applied afresh for each play, so a change between repeats takes
    // effect.
    Play(position, ComputeIntensity(intensity));
    const float d = Duration();
    if (d > 0.0f) {
      if (unscaled) co_await WaitSecondsRealtime{d};
      else co_await WaitSeconds{d};
    }
    // Holding self by reference is fine, as both live in the routine frame. A destroyed feedback
    // counts as stopped, so the wait cannot hang on it.
    auto stopped = [&self] { return !self || !self->StillPlaying(); };
    if (!stopped()) co_await WaitUntil{stopped};
  }
  // Cleared here too: the guard only runs when the frame goes, after this.
  *guard.flag = false;
  // The player answers by reading InProgress() of its feedbacks, so the flag has to be down before
  // this call or the last one to end would still look busy.
  if (FeedbackPlayer* p = owner.Get(); notifyOwner && p) p->OnFeedbackEnded();
}

void Feedback::PlayFeedback(const glm::vec3& position, float intensity, bool notifyOwner) {
  if (!Playable()) return;
  if (!m_owner) InitialiseFeedback();
  FeedbackPlayer* owner = Owner();
  if (!owner) {
    Log::Warning(fmt::format("Feedback {} has no FeedbackPlayer to run on", ToString()));
    return;
  }
  // A new play replaces the running sequence instead of overlapping it.
  if (m_sequence.Valid()) owner->StopRoutine(m_sequence);
  m_sequence = owner->StartRoutine(RunTimed(position, intensity, notifyOwner));
}

// The Stop hook runs even when no sequence is active, because a player in Sequence mode awaits
// RunTimed without setting m_sequence.
void Feedback::StopFeedback() {
  if (FeedbackPlayer* owner = Owner(); owner && m_sequence.Valid()) owner->StopRoutine(m_sequence);
  m_sequence = {};
  if (m_active && TypeAuthorised()) Stop();
}

void Feedback::ResetFeedback() {
  if (m_active && TypeAuthorised()) Reset();
}

}  // namespace eng
