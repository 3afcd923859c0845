/*
 * Hands out pooled effect copies by type and takes them back once their particles have died.
 * cEffectManager builds the pools in Awake and when quality rises; SpawnEffect activates a copy,
 * cEffectType watches its particle systems, and KillEffect puts it back under the manager and
 * informs the animation event that asked for it. The trail and unscaled-time components work
 * without the pools. Collect pairs interface pointers with references to their owning components,
 * and loops over the pairs test the reference before using the pointer.
 */
#include "foundation/pools/EffectManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/pools/QualityLevel.h"

ENG_ENUM_NAMES(eEffectTypes, {{eEffectTypes::NONE, "NONE"}, {eEffectTypes::COUNT, "COUNT"}});

ENG_COMPONENT(cEffectManager);
ENG_COMPONENT(cEffectType);
ENG_COMPONENT(cEffectAnimationEvent);
ENG_COMPONENT(cTrailObject);
ENG_COMPONENT(cUnscaledTimeParticleSystem);

namespace {
// Every component under `go` (inactive ones included) that implements I.
template <class I>
void Collect(eng::GameObject& go, std::vector<I*>& out, std::vector<eng::Ref<eng::Component>>* owners = nullptr) {
  std::vector<eng::Component*> all;
  go.GetComponentsInChildren<eng::Component>(all, true);
  for (eng::Component* c : all)
    if (auto* i = dynamic_cast<I*>(c)) {
      // Both lists grow together, so an index in one is valid for the other. The raw interface
      // pointer cannot show that its component is gone; the reference at the same index can.
      out.push_back(i);
      if (owners) owners->emplace_back(c);
    }
}

// The template root's local height, read from its JSON without building it.
float TemplateHeight(const eng::Template& t) {
  const eng::Json& root = t.Root();
  auto it = root.find("position");
  // The height is the second element of the position array. A missing, short or non-numeric
  // position gives 0.
  if (it != root.end() && it->is_array() && it->size() >= 2 && (*it)[1].is_number()) return (*it)[1].get<float>();
  return 0.0f;
}
}  // namespace

// ============================================================== manager

void cEffectManager::Awake() {
  ms_Instance = this;
  // Records the level the pools are built for; QualityLevelChanged adds just the entries above it.
  m_QualityAdded = QualityLevel::Current();
  m_EffectPoolMap.clear();
  for (cGameEffect& entry : m_Effects) {
    entry.m_fOriginalHeight = entry.m_Effect ? TemplateHeight(*entry.m_Effect) : 0.0f;
    if (Admits(entry.m_MinimumQuality, m_QualityAdded)) AddEffectPool(entry);
  }
  m_QualityToken = QualityLevel::Changed().Subscribe([this](int prev, int curr) { QualityLevelChanged(prev, curr); });
}

void cEffectManager::OnDestroy() {
  QualityLevel::Changed().Unsubscribe(m_QualityToken);
  // Cleared only if it still refers to this manager, so a newer instance that has taken over is
  // left in place.
  if (ms_Instance.Get() == this) ms_Instance.Reset();
}

void cEffectManager::AddEffectPool(const cGameEffect& entry) {
  if (!entry.m_Effect) {
    eng::Log::Error(ToString() + ": an effect entry has no template");
    return;
  }
  auto pool = std::make_unique<cObjectPool>(&GetTransform(), entry.m_Effect, entry.m_Copies);
  // The type is read from the pool's first copy, not from the entry. An empty pool, or a copy
  // without cEffectType, is filed under NONE.
  eEffectTypes type = eEffectTypes::NONE;
  if (pool->Count() > 0)
    if (auto* et = pool->At(0)->GetComponent<cEffectType>()) type = et->m_Type;
  auto [it, added] = m_EffectPoolMap.try_emplace(type);
  // The first entry of a type supplies the quality, culling and height settings for every pool of
  // that type. The map keeps a pointer into m_Effects, so that list must not be reallocated while
  // the map is in use.
  if (added) it->second.m_SourceEffect = &entry;
  // The map holds plain pointers and m_EffectPools owns the pools. Moving the unique_ptr there
  // does not move the pool itself, so the pointer stays valid.
  it->second.m_EffectPool.push_back(pool.get());
  m_EffectPools.push_back(std::move(pool));
}

void cEffectManager::QualityLevelChanged(int, int currQuality) {
  // A higher level admits more entries; pools are kept when it drops, and spawning
  // refuses what the lower level does not admit.
  if (currQuality <= m_QualityAdded) return;
  for (const cGameEffect& entry : m_Effects)
    if (entry.m_MinimumQuality > m_QualityAdded && Admits(entry.m_MinimumQuality, currQuality)) AddEffectPool(entry);
  // Acts as a high-water mark: after a rise to 2, a drop to 0 and a return to 2, no pool is added
  // twice.
  m_QualityAdded = currQuality;
}

cEffectType* cEffectManager::SpawnEffect(eEffectTypes type, const glm::vec3& position, const glm::vec3& rotation,
                                         cEffectAnimationEvent* animationEvent) {
  auto it = m_EffectPoolMap.find(type);
  if (it == m_EffectPoolMap.end() || !it->second.m_SourceEffect) return nullptr;
  const cGameEffect& source = *it->second.m_SourceEffect;
  if (!Admits(source.m_MinimumQuality, QualityLevel::Current())) return nullptr;
  // A negative radius switches culling off, and without a VisibilityTest the position counts as
  // visible.
  if (source.m_CullRadius >= 0.0f && VisibilityTest && !VisibilityTest(position, source.m_CullRadius)) return nullptr;
  // Pools are tried in the order they were added, and the first free copy with a cEffectType is
  // used. If there is none the result is null, so callers must expect that.
  for (cObjectPool* pool : it->second.m_EffectPool) {
    eng::GameObject* copy = pool->GetFree();
    if (!copy) continue;
    auto* effect = copy->GetComponent<cEffectType>();
    if (!effect) continue;
    glm::vec3 p = position;
    // The template's own height replaces the requested one: with a template height of 0.5, a
    // request at y = 3 spawns at 0.5.
    if (source.m_RetainHeight) p.y = source.m_fOriginalHeight;
    copy->SetActive(true);
    copy->GetTransform().SetPosition(p);
    copy->GetTransform().SetLocalEulerAngles(rotation);
    effect->SetAnimationEvent(animationEvent);
    return effect;
  }
  return nullptr;
}

cEffectType* cEffectManager::SpawnEffect(const std::string&, const glm::vec3&, const glm::vec3&,
                                         cEffectAnimationEvent*) {
  return nullptr;  // no effect has a name yet
}

// ============================================================== effect instance

void cEffectType::Awake() { Collect(GetGameObject(), m_ParticleSystems, &m_ParticleOwners); }

void cEffectType::LateUpdate() {
  // One living particle system keeps the effect going. With none in the list the loop falls
  // through, and the effect is killed at its first LateUpdate.
  for (size_t i = 0; i < m_ParticleSystems.size(); ++i)
    if (m_ParticleOwners[i] && m_ParticleSystems[i]->IsAlive(false)) return;
  KillEffect();
}

// Leaves the object active, so LateUpdate can still kill the effect once the remaining particles
// have died.
void cEffectType::StopEffect() {
  for (size_t i = 0; i < m_ParticleSystems.size(); ++i)
    if (m_ParticleOwners[i]) m_ParticleSystems[i]->Stop(false);
}

void cEffectType::KillEffect() {
  // The copy may have been attached elsewhere, so it goes back under the manager before it is
  // switched off.
  if (cEffectManager* manager = cEffectManager::GetInstance())
    GetTransform().SetParent(&manager->GetTransform(), false);
  GetGameObject().SetActive(false);
  if (cEffectAnimationEvent* ev = m_AnimationEvent.Get()) ev->OnEffectDeath(this);
  // Cleared after the callback, so a reused copy does not report its next death to the previous
  // requester.
  m_AnimationEvent.Reset();
}

// ============================================================== animation events

void cEffectAnimationEvent::Awake() {
  // With an empty name the spawn point stays unset, and PlayEffect uses this object's own
  // transform.
  if (!m_AttachmentName.empty()) m_SpawnPoint = cObjectPool::FindTransformChild(&GetTransform(), m_AttachmentName);
}

void cEffectAnimationEvent::OnEnable() { m_Effects.clear(); }

// References to destroyed effects are skipped, and the first live effect of the type is returned.
cEffectType* cEffectAnimationEvent::FindEffect(const std::string& effect) const {
  const eEffectTypes type = cEffectType::GetType(effect);
  for (const auto& r : m_Effects)
    if (cEffectType* e = r.Get(); e && e->m_Type == type) return e;
  return nullptr;
}

void cEffectAnimationEvent::PlayEffect(const std::string& effect) {
  eng::Transform* at = m_SpawnPoint ? m_SpawnPoint.Get() : &GetTransform();
  if (!FindEffect(effect))
    if (cEffectManager* manager = cEffectManager::GetInstance())
      if (cEffectType* spawned = manager->SpawnEffect(effect, at->Position(), at->EulerAngles(), this))
        m_Effects.emplace_back(spawned);
  // The sound does not depend on the effect: it plays even if nothing was spawned or one is still
  // live.
  if (m_AudioSoundEvent != NOT_SET && SoundPlayer) SoundPlayer(m_AudioSoundEvent);
}

bool cEffectAnimationEvent::OnMessage(std::string_view method, std::string_view argument) {
  if (method == "PlayEffect") PlayEffect(std::string(argument));
  else if (method == "KillEffect") KillEffect(std::string(argument));
  else return false;
  // True means the method name was recognised, not that an effect was started or killed.
  return true;
}

void cEffectAnimationEvent::KillEffect(const std::string& effect) {
  // Nothing is erased here, because the effect reports its death through OnEffectDeath, which
  // removes it from the list.
  if (cEffectType* e = FindEffect(effect)) e->KillEffect();
}

void cEffectAnimationEvent::OnEffectDeath(cEffectType* effect) {
  // Entries whose effect no longer exists are dropped in the same pass.
  std::erase_if(m_Effects, [&](const eng::Ref<cEffectType>& r) { return !r || r.Get() == effect; });
}

// ============================================================== trails, unscaled particles

void cTrailObject::Awake() {
  Collect(GetGameObject(), m_Trails, &m_TrailOwners);
  // The original times must be read before ResetTrail writes -1, or Update would have nothing
  // valid to restore. They share their index with m_Trails.
  for (iTrailEffect* t : m_Trails) m_fTrailTimes.push_back(t->Time());
}

void cTrailObject::OnEnable() { ResetTrail(true); }

void cTrailObject::ResetTrail(bool) {
  for (size_t i = 0; i < m_Trails.size(); ++i)
    if (m_TrailOwners[i]) m_Trails[i]->SetTime(-1.0f);
  // Tells the next Update to put the recorded times back; until then the trails stay at -1.
  m_bJustActivated = true;
}

void cTrailObject::Update() {
  if (!m_bJustActivated) return;
  for (size_t i = 0; i < m_Trails.size(); ++i)
    if (m_TrailOwners[i]) m_Trails[i]->SetTime(m_fTrailTimes[i]);
  m_bJustActivated = false;
}

// Switches emission alone; the object's active state and the trail times are untouched.
void cTrailObject::SetActive(bool bActive) {
  for (size_t i = 0; i < m_Trails.size(); ++i)
    if (m_TrailOwners[i]) m_Trails[i]->SetEmitting(bActive);
}

void cUnscaledTimeParticleSystem::Awake() { Collect(GetGameObject(), m_ParticleSystems, &m_Owners); }

void cUnscaledTimeParticleSystem::Update() {
  // A time scale of 0 holds these particles still too. At any positive scale, such as 0.5, they
  // advance by real frame time and so run at full speed.
  if (eng::Time::TimeScale() <= 0.0f) return;
  for (size_t i = 0; i < m_ParticleSystems.size(); ++i)
    if (m_Owners[i]) m_ParticleSystems[i]->Simulate(eng::Time::UnscaledDeltaTime(), false);
}
