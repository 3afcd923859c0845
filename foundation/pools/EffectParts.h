#pragma once
// The one interface of particle effects and trails, for every room that plays them (the
// pooled effects here, the crowd's feedbacks and pools in the game), and the logic-only
// particle system and trail (play/stop/alive state, a trail time, no drawing) that tests
// and headless-only set-ups use. The drawn ones (gameplay/visual/ParticleEffect.h) implement
// the same interfaces and are drawn by the renderer.

#include <vector>

#include "engine/core/Component.h"

class iParticleEffect {
 public:
  virtual ~iParticleEffect() = default;
  // withChildren: also every particle effect on the objects below this one.
  virtual void Play(bool withChildren = true) = 0;
  // Stops emitting; live particles play out.
  virtual void Stop(bool withChildren = true) = 0;
  // Removes every live particle.
  virtual void Clear(bool withChildren = true) = 0;
  // Particles remain or the effect still emits.
  virtual bool IsAlive(bool withChildren = true) const = 0;
  // Advances by dt without restarting. [Unit: s]
  virtual void Simulate(float dt, bool withChildren = true) = 0;
};

class iTrailEffect {
 public:
  virtual ~iTrailEffect() = default;
  // Forgets the trail's points, so the next frame draws no line from the old position.
  virtual void Clear() = 0;
  // How long a trail point lives; -1 clears the trail. [Unit: s]
  virtual float Time() const = 0;
  virtual void SetTime(float seconds) = 0;
  virtual void SetEmitting(bool emitting) = 0;
  virtual bool Emitting() const = 0;
};

// A component particle effect: implements the own-object operations; the "with children"
// forms reach the particle effects below through them.
class cParticleEffectBase : public eng::Component, public iParticleEffect {
 public:
  void Play(bool withChildren = true) final;
  void Stop(bool withChildren = true) final;
  void Clear(bool withChildren = true) final;
  bool IsAlive(bool withChildren = true) const final;
  void Simulate(float dt, bool withChildren = true) final;

 protected:
  virtual void PlaySelf() = 0;
  virtual void StopSelf() = 0;
  virtual void ClearSelf() = 0;
  virtual bool AliveSelf() const = 0;
  virtual void SimulateSelf(float dt) = 0;

 private:
  // Every other particle effect on this object and below (inactive objects included).
  std::vector<iParticleEffect*> Others() const;
};

// A particle system as state only: it emits for m_fDuration (forever when looping)
// and stays alive m_fLifetime longer while its last particles fade. Advanced by
// scaled time each frame unless m_bUseUnscaledDriver (then only by Simulate).
class cLogicParticleSystem final : public cParticleEffectBase {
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

  bool IsEmitting() const { return m_bEmitting; }
  float ElapsedTime() const { return m_fTime; }

  void OnEnable() override;
  void Update() override;

 protected:
  void PlaySelf() override;
  void StopSelf() override;
  void ClearSelf() override;
  bool AliveSelf() const override;
  void SimulateSelf(float dt) override;

 private:
  bool m_bEmitting = false;
  bool m_bHasParticles = false;
  float m_fTime = 0.0f;
  float m_fSinceStop = 0.0f;
};

class cLogicTrail final : public eng::Component, public iTrailEffect {
 public:
  float m_fTime = 0.3f;  // [Unit: s]
  bool m_bEmitting = true;

  template <class V>
  void Describe(V& v) {
    v("m_fTime", m_fTime);
    v("m_bEmitting", m_bEmitting);
  }
  void Clear() override {}
  float Time() const override { return m_fTime; }
  void SetTime(float seconds) override { m_fTime = seconds; }
  void SetEmitting(bool emitting) override { m_bEmitting = emitting; }
  bool Emitting() const override { return m_bEmitting; }
};
