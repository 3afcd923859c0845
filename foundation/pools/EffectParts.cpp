#include "foundation/pools/EffectParts.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

ENG_COMPONENT(cLogicParticleSystem);
ENG_COMPONENT(cLogicTrail);

bool cLogicParticleSystem::IsAlive() const { return m_bEmitting || m_bHasParticles; }

void cLogicParticleSystem::Play() {
  m_bEmitting = true;
  m_bHasParticles = true;
  m_fTime = 0.0f;
  m_fSinceStop = 0.0f;
}

void cLogicParticleSystem::StopEmitting() {
  if (!m_bEmitting) return;
  m_bEmitting = false;
  m_fSinceStop = 0.0f;
}

void cLogicParticleSystem::Clear() {
  m_bHasParticles = m_bEmitting;
  m_fSinceStop = 0.0f;
}

void cLogicParticleSystem::Simulate(float dt) {
  if (!(dt > 0.0f)) return;
  if (m_bEmitting) {
    m_fTime += dt;
    if (!m_bLoop && m_fTime >= m_fDuration) StopEmitting();
    return;
  }
  if (m_bHasParticles) {
    m_fSinceStop += dt;
    if (m_fSinceStop >= m_fLifetime) m_bHasParticles = false;
  }
}

void cLogicParticleSystem::OnEnable() {
  if (m_bPlayOnAwake) Play();
}

void cLogicParticleSystem::Update() {
  if (!m_bUseUnscaledDriver) Simulate(eng::Time::DeltaTime());
}
