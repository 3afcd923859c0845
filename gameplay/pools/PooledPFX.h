#pragma once
// Pooled particle effects.
//
//   ePFXType     the key of the effect pools
//   cPooledPFX   on each pooled effect: switches its object off (back to the pool) in the
//                first frame its particle system is no longer alive, and goes back under the
//                pool manager when switched off (it may have been attached elsewhere)
//   cPFXClearer  wipes particles and trails whenever its object is switched on or off, so a
//                reused effect never shows remnants of its last use

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class iParticleEffect;
class iTrailEffect;

enum class ePFXType { NONE = 0, DROP_PLATFORM = 1 };
ENG_ENUM_NAMES(ePFXType, {{ePFXType::NONE, "NONE"}, {ePFXType::DROP_PLATFORM, "DROP_PLATFORM"}});

class cPooledPFX : public eng::Component {
 public:
  // The effect's particle system (on the own object), or null.
  iParticleEffect* ParticleSystem() const { return m_Owner ? m_ParticleSystem : nullptr; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  template <class V> void Describe(V&) {}

 private:
  iParticleEffect* m_ParticleSystem = nullptr;
  eng::Ref<eng::Component> m_Owner;
};

class cPFXClearer : public eng::Component {
 public:
  // instant false on an active object: cleared at the end of the frame instead.
  void Clear(bool instant);
  size_t ParticleSystemCount() const { return m_ParticleSystems.size(); }
  size_t TrailCount() const { return m_TrailRenderers.size(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V> void Describe(V&) {}

 private:
  void ClearNow();
  eng::Routine ClearAtEndOfFrame();

  std::vector<eng::Ref<eng::Component>> m_ParticleSystems;
  std::vector<eng::Ref<eng::Component>> m_TrailRenderers;
};
