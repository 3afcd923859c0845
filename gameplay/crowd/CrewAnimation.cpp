/*
 * Feeds a character's animator with its type, its carrying flag and a smoothed speed fraction.
 * Awake finds the animator, OnEnable sends the type again at each enabling, and Start picks the
 * speed source: the rigid body for the player, travelled distance for a member. Update then turns
 * that speed into a fraction of full speed and eases towards it. Calls that find no animator do
 * nothing further with it.
 */
#include "gameplay/crowd/CrewAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/crowd/CrowdMember.h"

ENG_ENUM_NAMES(cCrewAnimation::eAnimationType,
               {{cCrewAnimation::eAnimationType::HUMAN, "HUMAN"},
                {cCrewAnimation::eAnimationType::TYPE_A, "TYPE_A"},
                {cCrewAnimation::eAnimationType::TYPE_B, "TYPE_B"},
                {cCrewAnimation::eAnimationType::TYPE_C, "TYPE_C"},
                {cCrewAnimation::eAnimationType::CAMEL, "CAMEL"},
                {cCrewAnimation::eAnimationType::CROCODILE, "CROCODILE"},
                {cCrewAnimation::eAnimationType::FLAMINGO, "FLAMINGO"},
                {cCrewAnimation::eAnimationType::GORILLA, "GORILLA"},
                {cCrewAnimation::eAnimationType::KANGAROO, "KANGAROO"},
                {cCrewAnimation::eAnimationType::MONKEY, "MONKEY"},
                {cCrewAnimation::eAnimationType::TURTLE, "TURTLE"}});
ENG_COMPONENT(cCrewAnimation);

void cCrewAnimation::Awake() {
  // The animator is found once, before the first enable sets its animation set.
  eng::Animator* animator = nullptr;
  // The assigned object is searched first; an unset reference, or an object without an animator,
  // falls back to this character's own hierarchy.
  if (eng::GameObject* go = m_Animator.Get()) animator = go->GetComponentInChildren<eng::Animator>(true);
  if (!animator) animator = GetGameObject().GetComponentInChildren<eng::Animator>(true);
  m_AnimatorRef = animator;
}

void cCrewAnimation::OnEnable() {
  if (eng::Animator* a = m_AnimatorRef.Get()) a->SetInteger(kAnimationType, static_cast<int>(m_AnimationType));
}

void cCrewAnimation::Start() {
  if (m_IsPlayer) {
    m_Rigidbody = GetComponent<eng::Rigidbody>();
    if (!m_Rigidbody) eng::Log::Error("Rigidbody not found for leader!");
  } else {
    m_CrowdMember = GetComponent<cCrowdMember>();
    if (!m_CrowdMember) eng::Log::Error("CrowdMember not found for member!");
  }
  // Logged once per character, not at every pooled reuse.
  eng::Animator* a = m_AnimatorRef.Get();
  if (!a) {
    eng::Log::Error("Animator is not assigned!");
  } else {
    a->SetInteger(kAnimationType, static_cast<int>(m_AnimationType));
    // Figures that start together would swing their limbs in lockstep: each starts its
    // cycle at its own point, from its id (no draw from the game's random source).
    const uint32_t h = static_cast<uint32_t>(GetGameObject().InstanceId()) * 2654435761u;
    // The top 24 bits of the hash divided by 2^24 give a start point in [0, 1), and a float holds
    // 24 bits exactly. Id 1 starts at about 0.62 and id 2 at about 0.24, so neighbouring ids land
    // far apart.
    if (a->Controller()) a->Play(a->CurrentStateName(), static_cast<float>(h >> 8) / float(1u << 24));
  }
  // Without this the first Update of a member would measure its distance from the world origin and
  // show a burst of running.
  m_PreviousPosition = GetTransform().Position();
}

void cCrewAnimation::SetCarrying(bool carry) {
  if (eng::Animator* a = m_AnimatorRef.Get()) a->SetBool(kCarrying, carry);
}

void cCrewAnimation::Update() {
  eng::Animator* animator = m_AnimatorRef.Get();
  if (!animator) return;
  const float dt = eng::Time::DeltaTime();
  float target = 0.0f;
  // A full speed of 0 would divide by zero, so it counts as 1.
  const float full = m_MaxLeaderSpeed != 0.0f ? m_MaxLeaderSpeed : 1.0f;
  if (m_IsPlayer) {
    if (m_Rigidbody) target = glm::length(m_Rigidbody->Velocity()) / full;
  } else if (m_CrowdMember) {
    const glm::vec3 p = GetTransform().Position();
    // Moving 0.05 m in 0.02 s is 2.5 m/s, or 0.5 of a full speed of 5. The floor on dt avoids
    // dividing by zero in a frame without time, where the blend factor below is 0 anyway.
    target = glm::distance(p, m_PreviousPosition) / std::max(dt, 1e-9f) / full;
    m_PreviousPosition = p;
  }
  target = std::clamp(target, 0.0f, 1.0f);
  // A NaN would survive every later blend, so it is cleared before the step.
  if (std::isnan(m_CurrentMoveSpeed)) m_CurrentMoveSpeed = 0.0f;
  // With dt 0.02 and a rate of 10 the value covers 0.2 of the remaining gap. Capping the factor at
  // 1 stops a long frame from overshooting the target.
  m_CurrentMoveSpeed += (target - m_CurrentMoveSpeed) * std::clamp(dt * m_LerpSpeed, 0.0f, 1.0f);
  animator->SetFloat(kMoveSpeed, m_CurrentMoveSpeed);
}
