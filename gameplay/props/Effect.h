#pragma once
// cEffect: a one-shot particle effect that switches its object off once every particle (its
// children's included) has died. Init() switches it on and plays it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class iParticleEffect;

class cEffect : public eng::Component {
 public:
  void Init();
  iParticleEffect* ParticleSystem() const;

  void Awake() override;
  void Update() override;

 private:
  eng::Ref<eng::Component> m_ParticleOwner;  // the component behind m_ParticleSystem
  iParticleEffect* m_ParticleSystem = nullptr;
};
