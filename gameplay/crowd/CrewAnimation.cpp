#include "gameplay/crowd/CrewAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/crowd/PresentationSeams.h"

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
  if (eng::GameObject* go = m_Animator.Get()) m_AnimatorParams = go->GetComponentInChildren<iAnimatorParameters>(true);
  if (!m_AnimatorParams) m_AnimatorParams = GetGameObject().GetComponentInChildren<iAnimatorParameters>(true);
  m_AnimatorOwner = dynamic_cast<eng::Component*>(m_AnimatorParams);
}

void cCrewAnimation::OnEnable() {
  if (m_AnimatorParams && m_AnimatorOwner) m_AnimatorParams->SetInteger(kAnimationType, static_cast<int>(m_AnimationType));
}

void cCrewAnimation::Start() {
  if (m_IsPlayer) {
    m_Rigidbody = GetComponent<eng::Rigidbody>();
    if (!m_Rigidbody) eng::Log::Error("Rigidbody not found for leader!");
  } else {
    m_CrowdMember = GetComponent<cCrowdMember>();
    if (!m_CrowdMember) eng::Log::Error("CrowdMember not found for member!");
  }
  // Logged once per character, not at every pooled reuse: until the animation room hangs
  // animators on the figures this is every character.
  if (!m_AnimatorParams || !m_AnimatorOwner) eng::Log::Error("Animator is not assigned!");
  else m_AnimatorParams->SetInteger(kAnimationType, static_cast<int>(m_AnimationType));
  m_PreviousPosition = GetTransform().Position();
}

void cCrewAnimation::SetCarrying(bool carry) {
  if (m_AnimatorParams && m_AnimatorOwner) m_AnimatorParams->SetBool(kCarrying, carry);
}

void cCrewAnimation::Update() {
  if (!m_AnimatorParams || !m_AnimatorOwner) return;
  const float dt = eng::Time::DeltaTime();
  float target = 0.0f;
  const float full = m_MaxLeaderSpeed != 0.0f ? m_MaxLeaderSpeed : 1.0f;
  if (m_IsPlayer) {
    if (m_Rigidbody) target = glm::length(m_Rigidbody->Velocity()) / full;
  } else if (m_CrowdMember) {
    const glm::vec3 p = GetTransform().Position();
    target = glm::distance(p, m_PreviousPosition) / std::max(dt, 1e-9f) / full;
    m_PreviousPosition = p;
  }
  target = std::clamp(target, 0.0f, 1.0f);
  if (std::isnan(m_CurrentMoveSpeed)) m_CurrentMoveSpeed = 0.0f;
  m_CurrentMoveSpeed += (target - m_CurrentMoveSpeed) * std::clamp(dt * m_LerpSpeed, 0.0f, 1.0f);
  m_AnimatorParams->SetFloat(kMoveSpeed, m_CurrentMoveSpeed);
}
