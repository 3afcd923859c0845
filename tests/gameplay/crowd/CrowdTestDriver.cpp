/*
 * Reduces a set direction, a due script step or a target point to one stick vector per frame,
 * passed to the leader and the level manager. The newest order wins: SetDirection and script steps
 * drop the target, and a live target rewrites m_Direction each frame. Start rewinds only the
 * script, so a direction or target set earlier survives it.
 */
#include "tests/gameplay/crowd/CrowdTestDriver.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/level/LevelManager.h"

ENG_COMPONENT(cCrowdTestDriver);

glm::vec2 cCrowdTestDriver::ClampToUnit(const glm::vec2& d) {
  if (!std::isfinite(d.x) || !std::isfinite(d.y)) return glm::vec2(0.0f);
  const float len = glm::length(d);
  // (3, 4) has length 5 and becomes (0.6, 0.8); shorter vectors keep their partial push.
  return len > 1.0f ? d / len : d;
}

cCrowdLeader* cCrowdTestDriver::Leader() const {
  if (cCrowdLeader* l = m_Leader.Get()) return l;
  return cCrowdLeader::PlayerLeader();
}

void cCrowdTestDriver::SetDirection(const glm::vec2& direction) {
  m_HasTarget = false;
  m_Direction = ClampToUnit(direction);
}

void cCrowdTestDriver::SteerTowards(const glm::vec3& target, float arrive) {
  m_Target = target;
  m_Arrive = arrive;
  m_HasTarget = true;
}

void cCrowdTestDriver::Start() {
  m_Clock = 0.0f;
  m_NextStep = 0;
}

void cCrowdTestDriver::Update() {
  m_Clock += eng::Time::DeltaTime();
  // A long frame can pass several steps; the last one due wins.
  while (m_NextStep < m_Script.size() && m_Script[m_NextStep].m_Time <= m_Clock) {
    m_Direction = ClampToUnit(m_Script[m_NextStep].m_Direction);
    m_HasTarget = false;
    ++m_NextStep;
  }
  cCrowdLeader* leader = Leader();
  if (!leader) return;
  if (m_HasTarget) {
    const glm::vec3 d = m_Target - leader->GetTransform().Position();
    const glm::vec2 flat(d.x, d.z);
    // With m_Arrive at 0 or more, a zero vector is never normalised, which would give NaN.
    m_Direction = glm::length(flat) > m_Arrive ? glm::normalize(flat) : glm::vec2(0.0f);
  }
  leader->SetInput(m_Direction.x, m_Direction.y);
  if (cLevelManager* lm = Main::LevelManager.Get()) lm->SetInputMagnitude(glm::length(m_Direction));
}
