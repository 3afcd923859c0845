/*
 * Switches finished effects off, hands them back to the pool manager's object and wipes leftovers
 * between uses. Awake looks the effects up once; after that each use first tests a reference to
 * the component behind the effect. Switching an effect off in Update leads to OnDisable, which
 * does the reparenting.
 */
#include "gameplay/pools/PooledPFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "gameplay/crowd/PresentationSeams.h"
#include "gameplay/pools/PoolManager.h"

ENG_COMPONENT(cPooledPFX);
ENG_COMPONENT(cPFXClearer);

// ------------------------------------------------------------------ cPooledPFX

void cPooledPFX::Awake() {
  m_ParticleSystem = GetComponent<iParticleEffect>();
  // The reference needs a component, not the effect interface, so the cast finds the object behind
  // it; ParticleSystem() hands the raw pointer out only while that reference holds.
  m_Owner = dynamic_cast<eng::Component*>(m_ParticleSystem);
}

void cPooledPFX::Update() {
  iParticleEffect* ps = ParticleSystem();
  if (ps && !ps->IsAlive(true)) GetGameObject().SetActive(false);
}

void cPooledPFX::OnDisable() {
  // The manager may be missing or no longer alive when an effect is switched off, and then the
  // effect keeps its parent.
  if (cPoolManager* pools = Main::PoolManager.Get(); pools && pools->Alive())
    if (GetTransform().Parent() != &pools->GetTransform()) GetTransform().SetParent(&pools->GetTransform());
}

// ------------------------------------------------------------------ cPFXClearer

void cPFXClearer::Awake() {
  std::vector<iParticleEffect*> ps;
  GetGameObject().GetComponentsInChildren<iParticleEffect>(ps, true);
  for (iParticleEffect* p : ps) m_ParticleSystems.emplace_back(dynamic_cast<eng::Component*>(p));
  std::vector<iTrailEffect*> trails;
  GetGameObject().GetComponentsInChildren<iTrailEffect>(trails, true);
  for (iTrailEffect* t : trails) m_TrailRenderers.emplace_back(dynamic_cast<eng::Component*>(t));
}

void cPFXClearer::OnEnable() { Clear(true); }
void cPFXClearer::OnDisable() { Clear(true); }

void cPFXClearer::Clear(bool instant) {
  // Only an active object gets the delayed wipe; an inactive one is wiped at once, even with
  // instant false.
  if (!instant && GetGameObject().ActiveInHierarchy()) {
    StartRoutine(ClearAtEndOfFrame());
    return;
  }
  ClearNow();
}

eng::Routine cPFXClearer::ClearAtEndOfFrame() {
  co_await eng::EndOfFrame{};
  ClearNow();
  co_await eng::WaitFrames{1};
}

void cPFXClearer::ClearNow() {
  for (const auto& r : m_TrailRenderers)
    if (auto* t = dynamic_cast<iTrailEffect*>(r.Get())) t->Clear();
  for (const auto& r : m_ParticleSystems)
    if (auto* p = dynamic_cast<iParticleEffect*>(r.Get())) p->Clear(true);
}
