/*
 * Plays a group of feedbacks either one after another or all at once, and raises events when the
 * group starts, completes or is stopped. Sequence mode runs a single routine that awaits each
 * feedback in turn. Parallel mode starts them all and lets each report back through
 * OnFeedbackEnded, which completes the group once none is in progress. Both modes share the
 * m_playing flag.
 */
#include "engine/anim/FeedbackPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

ENG_COMPONENT(FeedbackPlayer);

namespace {
// Lowers the flag when the routine frame is destroyed, which also covers a sequence stopped
// between two feedbacks.
struct FlagGuard {
  std::shared_ptr<bool> flag;
  ~FlagGuard() { *flag = false; }
};
}  // namespace

// An explicit list wins over the components on the object. If all its entries have been destroyed
// the result is empty; it does not fall back to the components.
std::vector<Feedback*> FeedbackPlayer::Feedbacks() const {
  std::vector<Feedback*> out;
  if (!m_feedbacks.empty()) {
    for (const auto& f : m_feedbacks)
      if (Feedback* p = f.Get()) out.push_back(p);
    return out;
  }
  GetGameObject().GetComponents<Feedback>(out);
  return out;
}

Feedback* FeedbackPlayer::FindFeedback(std::string_view label) const {
  for (Feedback* f : Feedbacks())
    if (f->Label() == label) return f;
  return nullptr;
}

// Active feedbacks of 1 and 3 seconds give 4 in Sequence mode and 3 in Parallel mode.
float FeedbackPlayer::TotalDuration() const {
  float total = 0.0f;
  for (Feedback* f : Feedbacks()) {
    if (!f->Active()) continue;
    total = m_playMode == FeedbackPlayMode::Sequence ? total + f->TotalDuration() : std::max(total, f->TotalDuration());
  }
  return total;
}

void FeedbackPlayer::EnsureInitialised() {
  if (m_initialised) return;
  // Set before the loop, so a call back into the player from an Initialisation hook does not start
  // a second round.
  m_initialised = true;
  for (Feedback* f : Feedbacks()) f->InitialiseFeedback(this);
}

void FeedbackPlayer::Start() {
  EnsureInitialised();
  // With both options set, OnEnable does the playing and Start must not play again.
  if (m_autoPlayOnStart && !m_autoPlayOnEnable) PlayFeedbacks();
}

void FeedbackPlayer::OnEnable() {
  if (m_autoPlayOnEnable) PlayFeedbacks();
}

// Ends the run without raising Completed or Stopped.
void FeedbackPlayer::OnDisable() {
  // The routines stop with the object; what is left is to tell the kinds.
  StopAllRoutines();
  m_run = {};
  *m_playing = false;
  m_waitingOn.clear();
  for (Feedback* f : Feedbacks()) f->PlayerDisabled();
}

void FeedbackPlayer::PlayFeedbacks() { PlayFeedbacks(GetTransform().Position(), 1.0f); }

void FeedbackPlayer::PlayFeedbacks(const glm::vec3& position, float intensity) {
  if (!GetGameObject().ActiveInHierarchy() || !Enabled()) {
    Log::Warning(fmt::format("{}: cannot play feedbacks while inactive", ToString()));
    return;
  }
  EnsureInitialised();
  if (*m_playing) StopFeedbacks();
  Played.Raise();
  if (m_playMode == FeedbackPlayMode::Sequence) {
    m_run = StartRoutine(RunSequence(position, intensity));
    return;
  }
  // Parallel: each feedback's own sequence reports its end (OnFeedbackEnded), so
  // the player completes in the very step the last one ends.
  *m_playing = true;
  m_waitingOn.clear();
  // Refs are kept rather than pointers, so a feedback destroyed during the run reads as null and
  // is no longer waited for.
  for (Feedback* f : Feedbacks()) m_waitingOn.emplace_back(f);
  // While this is set, OnFeedbackEnded ignores reports; otherwise a feedback that ends at once
  // could complete the group before the rest have started.
  m_starting = true;
  for (const Ref<Feedback>& f : m_waitingOn)
    if (Feedback* fb = f.Get()) fb->PlayFeedback(position, intensity, true);
  m_starting = false;
  // Catches up on reports ignored during the loop. It also completes the run at once when there
  // are no feedbacks or none could play.
  OnFeedbackEnded();
}

void FeedbackPlayer::OnFeedbackEnded() {
  if (m_starting || !*m_playing || m_playMode != FeedbackPlayMode::Parallel || AnyInProgress()) return;
  *m_playing = false;
  m_waitingOn.clear();
  Completed.Raise();
}

Routine FeedbackPlayer::RunSequence(glm::vec3 position, float intensity) {
  *m_playing = true;
  FlagGuard guard{m_playing};
  std::vector<Ref<Feedback>> list;
  for (Feedback* f : Feedbacks()) list.emplace_back(f);
  // Direction changes the order only here; Parallel mode has no order to reverse.
  if (m_direction == FeedbackDirection::Backwards) std::reverse(list.begin(), list.end());
  for (const Ref<Feedback>& f : list) {
    Feedback* fb = f.Get();
    if (!fb || !fb->Active()) continue;
    co_await fb->RunTimed(position, intensity, false);
  }
  *m_playing = false;
  Completed.Raise();
}

bool FeedbackPlayer::AnyInProgress() const {
  for (const Ref<Feedback>& f : m_waitingOn)
    if (const Feedback* fb = f.Get(); fb && fb->InProgress()) return true;
  return false;
}

void FeedbackPlayer::StopFeedbacks() {
  // Remembered before the flag is cleared, so stopping an idle player still reaches every
  // feedback's StopFeedback but raises no Stopped event.
  const bool was = *m_playing;
  if (m_run.Valid()) StopRoutine(m_run);
  *m_playing = false;
  m_waitingOn.clear();
  for (Feedback* f : Feedbacks()) f->StopFeedback();
  if (was) Stopped.Raise();
}

void FeedbackPlayer::ResetFeedbacks() {
  for (Feedback* f : Feedbacks()) f->ResetFeedback();
}

}  // namespace eng
