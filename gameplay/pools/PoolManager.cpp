/*
 * Fills object pools a few copies at a time and hands free copies out of them. Update spends a
 * fixed budget per frame through FillStep until IsComplete holds; Restart runs the same steps with
 * a practically unlimited budget and then resets the pools. Adding a character type later makes
 * IsComplete false again, so Update resumes filling. m_Built marks that the container and effect
 * pools have been begun; before that GetAICrowd has nothing to give. The restart service and
 * ReadyForPlay both reach the manager through Main::PoolManager.
 */
#include "gameplay/pools/PoolManager.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "gameplay/ai/AICrowd.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/crowd/CrowdMovement.h"
#include "gameplay/level/CharacterUnit.h"
#include "gameplay/run/RunServices.h"

ENG_COMPONENT(cPoolManager);

// ------------------------------------------------------------------ cPFXPool

cPFXPool::cPFXPool(ePFXType type, eng::Transform* parent, std::shared_ptr<eng::Template> prefab) : m_PFXType(type) {
  m_Pool.m_Prefab = std::move(prefab);
  m_Pool.m_Copies = kDefaultCopies;
  Build(parent);
}

void cPFXPool::Build(eng::Transform* parent) {
  Begin(parent);
  // Ends at once when there is no template, because AddCopy then returns false.
  while (AddCopy()) {
  }
}

void cPFXPool::Begin(eng::Transform* parent) {
  if (m_Built) return;
  // Set before the template check, so a missing template is logged once and the pool then counts
  // as full instead of holding up IsComplete.
  m_Built = true;
  if (!m_Pool.m_Prefab) {
    eng::Log::Error(fmt::format("cPFXPool: the pool of effect type {} has no template", static_cast<int>(m_PFXType)));
    return;
  }
  m_Objects = cObjectPool(parent, m_Pool.m_Prefab, 0);
}

bool cPFXPool::IsFull() const {
  // The copy count is clamped before the cast: -1 turned straight into size_t would be a huge
  // number and the pool would never be full. The test is >= because a pool that ran dry may have
  // grown past its setting.
  return m_Built && (!m_Objects.GetPrefab() || m_Objects.Count() >= static_cast<size_t>(std::max(0, m_Pool.m_Copies)));
}

bool cPFXPool::AddCopy() {
  if (!m_Built || IsFull()) return false;
  m_Objects.Add();
  return true;
}

cPooledPFX* cPFXPool::GetFree() {
  eng::GameObject* go = m_Objects.GetPrefab() ? m_Objects.GetFree() : nullptr;
  if (!go) return nullptr;
  cPooledPFX* fx = go->GetComponent<cPooledPFX>();
  if (!fx) eng::Log::Error("cPFXPool: " + go->Name() + " has no cPooledPFX");
  return fx;
}

// ------------------------------------------------------------------ cPoolManager

void cPoolManager::Awake() {
  Main::PoolManager = this;
  auto& restart = cRunServices::Get().restart;
  if (!restart.pools) {
    // Looks the manager up at call time instead of capturing this, so the slot holds no pointer to
    // a particular manager.
    restart.pools = [](bool fromLoad) {
      if (cPoolManager* p = Main::PoolManager.Get()) p->Restart(fromLoad);
    };
    m_FilledServices = true;
  }
}

void cPoolManager::OnDestroy() {
  // Leaves the pointer alone when another manager has registered since.
  if (Main::PoolManager == this) Main::PoolManager = nullptr;
  if (m_FilledServices) cRunServices::Get().restart.pools = nullptr;
}

void cPoolManager::Update() {
  if (!IsComplete()) FillStep(kCopiesPerFrame);
}

void cPoolManager::BeginContainerPools() {
  // Made once: making them again on every restart from load would leave the earlier copies
  // in the scene, in whatever state they had, outside any pool.
  if (m_Built) return;
  m_Built = true;
  if (m_AICrowds.m_Prefab) m_AICrowdPool = cObjectPool(&GetTransform(), m_AICrowds.m_Prefab, 0);
  for (cPFXPool& p : m_PFXPools) p.Begin(&GetTransform());
}

int cPoolManager::FillCharacters(int copies) {
  // One budget runs through the pools in order. With 8 copies and a first pool at 15 of 20, that
  // pool gets 5 and the next gets 3.
  for (auto& [unit, pool] : m_AICharacterPools)
    for (; copies > 0 && pool.Count() < static_cast<size_t>(kCharactersPerType); --copies) pool.Add();
  return copies;
}

bool cPoolManager::FillStep(int copies) {
  copies = FillCharacters(copies);
  // Containers begin only when characters leave some budget. Two types need 40 copies, exactly
  // five frames of 8, so the containers start in the sixth; three types need 60, so the eighth
  // frame makes the last 4 characters and spends its other 4 here.
  if (copies > 0) BeginContainerPools();
  const size_t containers = static_cast<size_t>(std::max(0, m_AICrowds.m_Copies));
  for (; copies > 0 && m_AICrowdPool.GetPrefab() && m_AICrowdPool.Count() < containers; --copies) m_AICrowdPool.Add();
  for (cPFXPool& p : m_PFXPools)
    for (; copies > 0 && p.AddCopy(); --copies) {
    }
  return IsComplete();
}

bool cPoolManager::IsComplete() const {
  // Even with nothing to fill, one FillStep must run before this can be true.
  if (!m_Built) return false;
  for (const auto& [unit, pool] : m_AICharacterPools)
    if (pool.Count() < static_cast<size_t>(kCharactersPerType)) return false;
  if (m_AICrowdPool.GetPrefab() && m_AICrowdPool.Count() < static_cast<size_t>(std::max(0, m_AICrowds.m_Copies))) return false;
  for (const cPFXPool& p : m_PFXPools)
    if (!p.IsFull()) return false;
  return true;
}

bool cPoolManager::ReadyForPlay() {
  const cPoolManager* pools = Main::PoolManager.Get();
  return !pools || pools->IsComplete();
}

void cPoolManager::Restart(bool fromload) {
  // What the frames have not made yet is made now. The container and effect pools wait
  // for the first restart from load, unless the filling has begun them already.
  FillCharacters(std::numeric_limits<int>::max());
  // A restart that is not from load, before the containers were begun, skips this; IsComplete then
  // stays false and Update carries on.
  if (fromload || m_Built) FillStep(std::numeric_limits<int>::max());
  m_AICrowdPool.Restart();
  for (auto& [unit, pool] : m_AICharacterPools) pool.Restart();
  for (cPFXPool& p : m_PFXPools) p.Pool().Restart();
}

cAICrowd* cPoolManager::GetAICrowd() {
  if (!m_AICrowdPool.GetPrefab()) {
    eng::Log::Error("cPoolManager.GetAICrowd: there is no crowd pool (no template, or not built yet)");
    return nullptr;
  }
  // The copy is still off and so still free: switch it on before the next request, or the same one
  // may be returned again.
  eng::GameObject* go = m_AICrowdPool.GetFree();
  cAICrowd* crowd = go ? go->GetComponent<cAICrowd>() : nullptr;
  if (go && !crowd) eng::Log::Error("cPoolManager.GetAICrowd: " + go->Name() + " has no cAICrowd");
  return crowd;
}

void cPoolManager::CreateAICharacterPool(const std::shared_ptr<cCharacterUnit>& character) {
  if (!character) {
    eng::Log::Error("cPoolManager.CreateAICharacterPool: no character type");
    return;
  }
  if (HasCharacterPool(character.get())) {
    eng::Log::Error("cPoolManager.CreateAICharacterPool: " + character->CharacterID() + " already has a pool");
    return;
  }
  if (!character->Prefab()) {
    eng::Log::Error("cPoolManager.CreateAICharacterPool: " + character->CharacterID() + " has no crowd-member template");
    return;
  }
  // Filled over the next frames (or at the next restart, whichever comes first).
  m_AICharacterPools.emplace_back(character, cObjectPool(&GetTransform(), character->Prefab(), 0));
}

bool cPoolManager::HasCharacterPool(const cCharacterUnit* character) const {
  for (const auto& [unit, pool] : m_AICharacterPools)
    if (cCharacterUnit::Same(unit.get(), character)) return true;
  return false;
}

// The pointer aims into m_AICharacterPools, and adding another type may move the elements, so
// don't keep it across CreateAICharacterPool.
cObjectPool* cPoolManager::CharacterPool(const cCharacterUnit* character) {
  for (auto& [unit, pool] : m_AICharacterPools)
    if (cCharacterUnit::Same(unit.get(), character)) return &pool;
  return nullptr;
}

cCrowdMember* cPoolManager::GetCharacter(const std::shared_ptr<cCharacterUnit>& character) {
  cObjectPool* pool = CharacterPool(character.get());
  if (!pool) {
    eng::Log::Error("cPoolManager.GetCharacter: no pool for " + (character ? character->CharacterID() : std::string("(none)")));
    return nullptr;
  }
  eng::GameObject* go = pool->GetFree();
  cCrowdMember* member = go ? go->GetComponent<cCrowdMember>() : nullptr;
  if (!member) {
    if (go) eng::Log::Error("cPoolManager.GetCharacter: " + go->Name() + " has no cCrowdMember");
    return nullptr;
  }
  member->SetCharacterUnit(character);
  // Reset before anyone can put it in a formation: callers that only activate it (the
  // player's starting members) would otherwise hand over a member of an earlier run.
  member->OnSpawn();
  return member;
}

cPooledPFX* cPoolManager::GetPFX(ePFXType pfx) {
  // The first pool of the type answers, even when it has nothing to give; later pools of the same
  // type are not tried.
  for (cPFXPool& p : m_PFXPools)
    if (p.m_PFXType == pfx) return p.GetFree();
  eng::Log::Error(fmt::format("cPoolManager.GetPFX: no pool for effect type {}", static_cast<int>(pfx)));
  return nullptr;
}
