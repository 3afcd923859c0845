#pragma once
// The pooled particle-effect family: cEffectManager builds one cObjectPool per
// editor entry that the current quality admits and spawns effects from them;
// cEffectType is the effect instance, which returns itself once its particles are
// gone; cEffectAnimationEvent lets animations play and kill effects (and a sound);
// cTrailObject and cUnscaledTimeParticleSystem help pooled visuals.
//
// Quality rule, one for building and for spawning: an entry is admitted when the
// current level is at or above its m_MinimumQuality. When the level rises above
// the one the pools were built for, the entries admitted now are built too.
//
// The game has no effect types yet (eEffectTypes holds only NONE and COUNT), so
// nothing is spawned; the family is complete for when it gets some.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/pools/EffectParts.h"
#include "foundation/pools/ObjectPool.h"

enum class eEffectTypes { NONE = -1, COUNT = 0 };

class cEffectType;
class cEffectAnimationEvent;

struct cGameEffect {
  std::shared_ptr<eng::Template> m_Effect;  // its root carries a cEffectType
  int m_Copies = 1;
  bool m_RetainHeight = false;
  int m_MinimumQuality = 0;  // QualityLevel: 0 low, 1 medium, 2 high
  float m_CullRadius = -1.0f;  // < 0: never culled [Unit: m]
  float m_fOriginalHeight = 0.0f;  // not saved: the template's local height
  float GetOriginalHeight() const { return m_fOriginalHeight; }

  template <class V>
  void Describe(V& v) {
    v("m_Effect", m_Effect);
    v("m_Copies", m_Copies);
    v("m_RetainHeight", m_RetainHeight);
    v("m_MinimumQuality", m_MinimumQuality);
    v("m_CullRadius", m_CullRadius);
  }
};

class cEffectManager final : public eng::Component {
 public:
  struct sEffectTypePool {
    std::vector<cObjectPool*> m_EffectPool;
    const cGameEffect* m_SourceEffect = nullptr;
  };

  std::vector<cGameEffect> m_Effects;  // editor-set

  template <class V>
  void Describe(V& v) { v("m_Effects", m_Effects); }

  // Whether a sphere is in view; the camera rig installs its cached test here.
  // Unset: everything is in view.
  static inline std::function<bool(const glm::vec3& centre, float radius)> VisibilityTest;

  static cEffectManager* GetInstance() { return ms_Instance.Get(); }

  // nullptr when the type has no pool, its entry is not admitted at the current
  // quality, it is out of view, or no copy carries a cEffectType.
  cEffectType* SpawnEffect(eEffectTypes type, const glm::vec3& position, const glm::vec3& rotation,
                           cEffectAnimationEvent* animationEvent);
  cEffectType* SpawnEffect(const std::string& type, const glm::vec3& position, const glm::vec3& rotation,
                           cEffectAnimationEvent* animationEvent);

  static bool Admits(int minimumQuality, int currentQuality) { return currentQuality >= minimumQuality; }
  int QualityAdded() const { return m_QualityAdded; }
  size_t PoolCount() const { return m_EffectPools.size(); }
  const cObjectPool* Pool(size_t i) const { return m_EffectPools.at(i).get(); }

  void Awake() override;
  void OnDestroy() override;
  void QualityLevelChanged(int prevQuality, int currQuality);

 private:
  void AddEffectPool(const cGameEffect& entry);

  std::vector<std::unique_ptr<cObjectPool>> m_EffectPools;
  std::map<eEffectTypes, sEffectTypePool> m_EffectPoolMap;
  int m_QualityAdded = 0;
  eng::EventToken m_QualityToken = 0;
  static inline eng::Ref<cEffectManager> ms_Instance;
};

class cEffectType final : public eng::Component {
 public:
  eEffectTypes m_Type = eEffectTypes::NONE;

  template <class V>
  void Describe(V& v) { v("m_Type", m_Type); }

  void KillEffect();
  void StopEffect();
  void SetAnimationEvent(cEffectAnimationEvent* animationEvent) { m_AnimationEvent = animationEvent; }
  static eEffectTypes GetType(const std::string&) { return eEffectTypes::NONE; }
  static bool IsValidType(eEffectTypes) { return false; }

  void Awake() override;
  void LateUpdate() override;

 private:
  std::vector<iParticleEffect*> m_ParticleSystems;
  std::vector<eng::Ref<eng::Component>> m_ParticleOwners;  // the components behind m_ParticleSystems
  eng::Ref<cEffectAnimationEvent> m_AnimationEvent;
};

class cEffectAnimationEvent final : public eng::Component {
 public:
  static constexpr int NOT_SET = -1;
  std::string m_AttachmentName;
  int m_AudioSoundEvent = NOT_SET;  // a sound id of the audio manager

  template <class V>
  void Describe(V& v) {
    v("m_AttachmentName", m_AttachmentName);
    v("m_AudioSoundEvent", m_AudioSoundEvent);
  }

  // Plays a sound by id when sound is on and not paused; the audio manager
  // installs itself here. Unset: no sound.
  static inline std::function<void(int sound)> SoundPlayer;

  void PlayEffect(const std::string& effect);
  void KillEffect(const std::string& effect);
  void OnEffectDeath(cEffectType* effect);
  cEffectType* FindEffect(const std::string& effect) const;
  eng::Transform* SpawnPoint() const { return m_SpawnPoint.Get(); }

  void Awake() override;
  void OnEnable() override;
  // Animation events reach it by name: "PlayEffect" and "KillEffect" with the
  // effect's name as the argument.
  bool OnMessage(std::string_view method, std::string_view argument) override;

 private:
  eng::Ref<eng::Transform> m_SpawnPoint;
  std::vector<eng::Ref<cEffectType>> m_Effects;
};

// Clears its trails when switched on and restores their times a frame later, so a
// pooled object switched on at a new place draws no streak from its old place.
class cTrailObject final : public eng::Component {
 public:
  template <class V>
  void Describe(V&) {}

  void ResetTrail(bool bInitialFire);
  void SetActive(bool bActive);
  bool JustActivated() const { return m_bJustActivated; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  std::vector<iTrailEffect*> m_Trails;
  std::vector<eng::Ref<eng::Component>> m_TrailOwners;  // the components behind m_Trails
  std::vector<float> m_fTrailTimes;
  bool m_bJustActivated = false;
};

// Advances the particle systems under its object by unscaled time while the time
// scale is above 0.
class cUnscaledTimeParticleSystem final : public eng::Component {
 public:
  template <class V>
  void Describe(V&) {}
  void Awake() override;
  void Update() override;

 private:
  std::vector<iParticleEffect*> m_ParticleSystems;
  std::vector<eng::Ref<eng::Component>> m_Owners;
};
