/*
 * Plays an effect on request and polls it each frame until it is over. Init and Update both go
 * through ParticleSystem(), which gives null when the component reference is empty.
 */
#include "gameplay/props/Effect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "gameplay/crowd/PresentationSeams.h"

ENG_COMPONENT(cEffect);

void cEffect::Awake() {
  m_ParticleSystem = GetGameObject().GetComponentInChildren<iParticleEffect>(true);
  m_ParticleOwner = dynamic_cast<eng::Component*>(m_ParticleSystem);
}

iParticleEffect* cEffect::ParticleSystem() const { return m_ParticleOwner ? m_ParticleSystem : nullptr; }

void cEffect::Init() {
  // Switched on first: Awake must have found the particle system before it can be played.
  GetGameObject().SetActive(true);
  if (iParticleEffect* p = ParticleSystem()) p->Play(true);
}

void cEffect::Update() {
  // Without a particle system there is nothing that could still be alive.
  const iParticleEffect* p = ParticleSystem();
  if (!p || !p->IsAlive(true)) GetGameObject().SetActive(false);
}
