#include "gameplay/pools/PoolManager.h"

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

ENG_ENUM_NAMES(ePFXType, {{ePFXType::NONE, "NONE"}, {ePFXType::DROP_PLATFORM, "DROP_PLATFORM"}});
ENG_COMPONENT(cPoolManager);

// ------------------------------------------------------------------ cPFXPool

cPFXPool::cPFXPool(ePFXType type, eng::Transform* parent, std::shared_ptr<eng::Template> prefab) : m_PFXType(type) {
  m_Pool.m_Prefab = std::move(prefab);
  m_Pool.m_Copies = kDefaultCopies;
  Build(parent);
}

void cPFXPool::Build(eng::Transform* parent) {
  if (m_Built) return;
  m_Built = true;
  if (!m_Pool.m_Prefab) {
    eng::Log::Error(fmt::format("cPFXPool: the pool of effect type {} has no template", static_cast<int>(m_PFXType)));
    return;
  }
  m_Objects = cObjectPool(parent, m_Pool.m_Prefab, std::max(0, m_Pool.m_Copies));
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
    restart.pools = [](bool fromLoad) {
      if (cPoolManager* p = Main::PoolManager.Get()) p->Restart(fromLoad);
    };
    m_FilledServices = true;
  }
}

void cPoolManager::OnDestroy() {
  if (Main::PoolManager == this) Main::PoolManager = nullptr;
  if (m_FilledServices) cRunServices::Get().restart.pools = nullptr;
}

void cPoolManager::Restart(bool fromload) {
  // Built once: building again on every restart from load would leave the earlier copies
  // in the scene, in whatever state they had, outside any pool.
  if (fromload && !m_Built) {
    m_Built = true;
    if (m_AICrowds.m_Prefab)
      m_AICrowdPool = cObjectPool(&GetTransform(), m_AICrowds.m_Prefab, std::max(0, m_AICrowds.m_Copies));
    for (cPFXPool& p : m_PFXPools) p.Build(&GetTransform());
  }
  m_AICrowdPool.Restart();
  for (auto& [unit, pool] : m_AICharacterPools) pool.Restart();
  for (cPFXPool& p : m_PFXPools) p.Pool().Restart();
}

cAICrowd* cPoolManager::GetAICrowd() {
  if (!m_AICrowdPool.GetPrefab()) {
    eng::Log::Error("cPoolManager.GetAICrowd: there is no crowd pool (no template, or not built yet)");
    return nullptr;
  }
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
  m_AICharacterPools.emplace_back(character, cObjectPool(&GetTransform(), character->Prefab(), kCharactersPerType));
}

bool cPoolManager::HasCharacterPool(const cCharacterUnit* character) const {
  for (const auto& [unit, pool] : m_AICharacterPools)
    if (cCharacterUnit::Same(unit.get(), character)) return true;
  return false;
}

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
  for (cPFXPool& p : m_PFXPools)
    if (p.m_PFXType == pfx) return p.GetFree();
  eng::Log::Error(fmt::format("cPoolManager.GetPFX: no pool for effect type {}", static_cast<int>(pfx)));
  return nullptr;
}
