/*
 * Play picks the start point and runs Move as a routine on the owning player, which writes one
 * eased position a frame until the duration has elapsed. Relative positions are added to m_rest,
 * so Initialisation has to run before a relative play.
 */
#include "engine/anim/PositionFeedback.h"

#include <algorithm>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/core/GameObject.h"

namespace eng {

Transform* PositionFeedback::Moved() const {
  GameObject* go = target.Get();
  return go ? &go->GetTransform() : &GetGameObject().GetTransform();
}

void PositionFeedback::Initialisation() { m_rest = Moved()->LocalPosition(); }

void PositionFeedback::Play(const glm::vec3& /*position*/, float /*intensity*/) {
  Transform* t = Moved();
  glm::vec3 from = initialPosition;
  if (fromCurrent) from = space == PositionFeedbackSpace::Absolute ? t->Position() : t->LocalPosition() - m_rest;
  FeedbackPlayer* owner = Owner();
  if (!owner) return;
  // A replay ends the running move first; otherwise two routines would write the same transform.
  if (m_move.Valid()) owner->StopRoutine(m_move);
  m_move = owner->StartRoutine(Move(from, destinationPosition));
}

void PositionFeedback::Stop() {
  if (FeedbackPlayer* owner = Owner(); owner && m_move.Valid()) owner->StopRoutine(m_move);
  m_move = {};
}

Routine PositionFeedback::Move(glm::vec3 from, glm::vec3 to) {
  Ref<PositionFeedback> self(this);
  const float duration = Duration();
  float elapsed = 0.0f;
  for (;;) {
    // The component can go away while the routine is suspended, so self is tested before any
    // member is used.
    if (!self) co_return;
    const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    const glm::vec3 p = from + (to - from) * EaseValue(ease, t);
    Transform* moved = Moved();
    if (space == PositionFeedbackSpace::Absolute) moved->SetPosition(p);
    else moved->SetLocalPosition(m_rest + p);
    if (t >= 1.0f) break;
    co_await WaitFrames{1};
    if (!self) co_return;
    elapsed += FrameTime();
  }
  m_move = {};
}

ENG_COMPONENT(PositionFeedback);

}  // namespace eng
