#pragma once
// What the pooled effects need from particle systems and trails, as interfaces,
// with logic-only components that implement them (play/stop/alive state and a
// trail time, no drawing). The renderer's particle and trail components can be
// adapted to the same interfaces when they exist.

#include "engine/core/Component.h"

class IEffectParticles {
 public:
  virtual ~IEffectParticles() = default;
  // Emitting or still showing particles; this system only, not its children.
  virtual bool IsAlive() const = 0;
  virtual void Play() = 0;
  virtual void StopEmitting() = 0;
  // Advances by dt without restarting. [Unit: s]
  virtual void Simulate(float dt) = 0;
  virtual void Clear() = 0;
};

class IEffectTrail {
 public:
  virtual ~IEffectTrail() = default;
  // How long a trail point lives; -1 clears the trail. [Unit: s]
  virtual float Time() const = 0;
  virtual void SetTime(float seconds) = 0;
  virtual void SetEmitting(bool emitting) = 0;
  virtual bool Emitting() const = 0;
};

// A particle system as state only: it emits for m_fDuration (forever when looping)
// and stays alive m_fLifetime longer while its last particles fade. Advanced by
// scaled time each frame unless m_bUseUnscaledDriver (then only by Simulate).
class cLogicParticleSystem final : public eng::Component, public IEffectParticles {
 public:
  float m_fDuration = 1.0f;  // [Unit: s]
  float m_fLifetime = 0.5f;  // [Unit: s]
  bool m_bLoop = false;
  bool m_bPlayOnAwake = true;
  bool m_bUseUnscaledDriver = false;

  template <class V>
  void Describe(V& v) {
    v("m_fDuration", m_fDuration);
    v("m_fLifetime", m_fLifetime);
    v("m_bLoop", m_bLoop);
    v("m_bPlayOnAwake", m_bPlayOnAwake);
    v("m_bUseUnscaledDriver", m_bUseUnscaledDriver);
  }

  bool IsAlive() const override;
  void Play() override;
  void StopEmitting() override;
  void Simulate(float dt) override;
  void Clear() override;
  bool IsEmitting() const { return m_bEmitting; }
  float ElapsedTime() const { return m_fTime; }

  void OnEnable() override;
  void Update() override;

 private:
  bool m_bEmitting = false;
  bool m_bHasParticles = false;
  float m_fTime = 0.0f;
  float m_fSinceStop = 0.0f;
};

class cLogicTrail final : public eng::Component, public IEffectTrail {
 public:
  float m_fTime = 0.3f;  // [Unit: s]
  bool m_bEmitting = true;

  template <class V>
  void Describe(V& v) {
    v("m_fTime", m_fTime);
    v("m_bEmitting", m_bEmitting);
  }
  float Time() const override { return m_fTime; }
  void SetTime(float seconds) override { m_fTime = seconds; }
  void SetEmitting(bool emitting) override { m_bEmitting = emitting; }
  bool Emitting() const override { return m_bEmitting; }
};
