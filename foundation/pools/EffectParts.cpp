/*
 * Runs particle effects as state only, without drawing. Each public call acts on this effect
 * first, then on the others on its object and below. The logic system supplies the Self steps, and
 * its two timers advance through Update or an outside Simulate.
 */
#include "foundation/pools/EffectParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

ENG_COMPONENT(cLogicParticleSystem);
ENG_COMPONENT(cLogicTrail);

// ------------------------------------------------------------------ cParticleEffectBase

std::vector<iParticleEffect*> cParticleEffectBase::Others() const {
  std::vector<iParticleEffect*> all;
  GetGameObject().GetComponentsInChildren<iParticleEffect>(all, true);
  std::erase(all, static_cast<const iParticleEffect*>(this));
  return all;
}

void cParticleEffectBase::Play(bool withChildren) {
  PlaySelf();
  // Others() already holds every effect below, so each is called with false. With true, two
  // effects on one object would call each other without end.
  if (withChildren)
    for (iParticleEffect* p : Others()) p->Play(false);
}
void cParticleEffectBase::Stop(bool withChildren) {
  StopSelf();
  if (withChildren)
    for (iParticleEffect* p : Others()) p->Stop(false);
}
void cParticleEffectBase::Clear(bool withChildren) {
  ClearSelf();
  if (withChildren)
    for (iParticleEffect* p : Others()) p->Clear(false);
}
bool cParticleEffectBase::IsAlive(bool withChildren) const {
  if (AliveSelf()) return true;
  if (withChildren)
    for (const iParticleEffect* p : Others())
      if (p->IsAlive(false)) return true;
  return false;
}
void cParticleEffectBase::Simulate(float dt, bool withChildren) {
  SimulateSelf(dt);
  if (withChildren)
    for (iParticleEffect* p : Others()) p->Simulate(dt, false);
}

// ------------------------------------------------------------------ cLogicParticleSystem

bool cLogicParticleSystem::AliveSelf() const { return m_bEmitting || m_bHasParticles; }

void cLogicParticleSystem::PlaySelf() {
  m_bEmitting = true;
  m_bHasParticles = true;
  m_fTime = 0.0f;
  m_fSinceStop = 0.0f;
}

void cLogicParticleSystem::StopSelf() {
  // A repeated Stop must not restart the fade: 0.4 s into a 0.5 s lifetime, 0.1 s stays left.
  if (!m_bEmitting) return;
  m_bEmitting = false;
  m_fSinceStop = 0.0f;
}

void cLogicParticleSystem::ClearSelf() {
  m_bHasParticles = m_bEmitting;
  m_fSinceStop = 0.0f;
}

void cLogicParticleSystem::SimulateSelf(float dt) {
  if (!(dt > 0.0f)) return;
  if (m_bEmitting) {
    m_fTime += dt;
    // Time past the duration is not carried into the fade: with duration 1.0, lifetime 0.5 and
    // steps of 0.4, emission ends on the third step and the effect dies on the fifth.
    if (!m_bLoop && m_fTime >= m_fDuration) StopSelf();
    return;
  }
  if (m_bHasParticles) {
    m_fSinceStop += dt;
    if (m_fSinceStop >= m_fLifetime) m_bHasParticles = false;
  }
}

void cLogicParticleSystem::OnEnable() {
  if (m_bPlayOnAwake) PlaySelf();
}

void cLogicParticleSystem::Update() {
  if (!m_bUseUnscaledDriver) SimulateSelf(eng::Time::DeltaTime());
}
