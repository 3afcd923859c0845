/*
 * Fills the level with AI crowds and lone wanderers and finds mesh points for them. Restart clears
 * the previous run's lists, gathers the spawn points and builds the crowds at once, while a
 * routine adds the wanderers later. Both draw characters from the crowd pools, so
 * LoadCharacterUnits has to make those first. Random places come from one chain: an area mask
 * gives bounds, the bounds give a point, and the navigation mesh gives the nearest valid position.
 * Leaders asking for a destination use the same bounds, but their request is queued in the
 * sampler.
 */
#include "gameplay/ai/AICrowdManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshQuery.h"
#include "foundation/Main.h"
#include "gameplay/ai/AICrowd.h"
#include "gameplay/ai/CharacterUnitSpawnPoint.h"
#include "gameplay/ai/CrowdAI.h"
#include "gameplay/crowd/IslandNavGeometry.h"
#include "gameplay/level/CharacterUnit.h"
#include "gameplay/level/IslandLayout.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelObject.h"
#include "gameplay/pools/PoolManager.h"
#include "gameplay/run/RunServices.h"

ENG_COMPONENT(cAICrowdManager);

namespace {
const cLevel* CurrentLevel() {
  const cLevelManager* lm = Main::LevelManager.Get();
  return lm ? lm->CurrentLevel() : nullptr;
}

sBounds FromNav(const eng::NavBounds& b) { return {b.Center(), b.Extents()}; }
}  // namespace

// ------------------------------------------------------------------ lifecycle

void cAICrowdManager::Awake() {
  Main::AICrowdManager = this;
  auto& restart = cRunServices::Get().restart;
  if (!restart.aiCrowds) {
    // The callback looks the manager up through Main instead of capturing this, so it holds no
    // pointer to a destroyed manager. m_FilledServices records that this object installed it, and
    // only then does OnDestroy remove it.
    restart.aiCrowds = [] {
      if (cAICrowdManager* m = Main::AICrowdManager.Get()) m->Restart();
    };
    m_FilledServices = true;
  }
  m_NavMeshSampler = GetComponent<cNavMeshSamplingManager>();
  if (!m_NavMeshSampler)
    eng::Log::Error(ToString() + ": no cNavMeshSamplingManager on the object; AI leaders will not find destinations");
  LoadCharacterUnits();
}

void cAICrowdManager::OnDestroy() {
  // Another manager may have registered itself since, and its entry must survive this one's end.
  if (Main::AICrowdManager == this) Main::AICrowdManager = nullptr;
  if (m_FilledServices) cRunServices::Get().restart.aiCrowds = nullptr;
}

void cAICrowdManager::LoadCharacterUnits() {
  const auto units = eng::Assets::LoadFolder<cCharacterUnit>(m_FolderPath, ToString());
  cPoolManager* pools = Main::PoolManager.Get();
  if (!pools && !units.empty()) eng::Log::Error(ToString() + ": no crowd pools; character pools are not made");
  for (const std::shared_ptr<cCharacterUnit>& unit : units) {
    // The first type with a given id wins. A duplicate, or a second call of this method, makes no
    // further pool for it.
    if (m_CharacterUnits.count(unit->CharacterID())) continue;
    m_CharacterUnits.emplace(unit->CharacterID(), unit);
    if (pools) pools->CreateAICharacterPool(unit);
  }
}

// ------------------------------------------------------------------ restart

void cAICrowdManager::Restart() {
  m_AICrowds.clear();
  m_Wanderers.clear();
  if (cNavMeshSamplingManager* sampler = m_NavMeshSampler.Get()) sampler->Flush();
  // A restart within the two-frame wait would otherwise leave the old routine pending and spawn
  // the wanderers twice.
  StopRoutine(m_WandererRoutine);
  CollectSpawnPoints();
  // The routine waits before it spawns, so the crowds below get their characters from the pools
  // first.
  m_WandererRoutine = StartRoutine(WandererRoutine());
  const cLevelManager* lm = Main::LevelManager.Get();
  const cLevelObject* data = lm ? lm->CurrentLevelData.get() : nullptr;
  if (!data) return;
  // The type is mapped through GetCorrectUnit here because SpawnCrowd maps only the spawn point's
  // type before it compares the two.
  for (const cCrowdSetup& setup : data->m_CrowdsSetup)
    SpawnCrowd(GetCorrectUnit(setup.m_Unit), setup.m_Amount, setup.m_Speed, setup.m_EvadeRange, setup.m_EvadeSpeed);
}

void cAICrowdManager::CollectSpawnPoints() {
  m_CharacterSpawnPoints.clear();
  cLevelManager* lm = Main::LevelManager.Get();
  eng::GameObject* level = lm ? lm->m_Level.Get() : nullptr;
  if (!level) return;
  std::vector<cCharacterUnitSpawnPoint*> points;
  level->GetComponentsInChildren(points, true);
  // An island level lists its points as data: they become spawn-point children once.
  if (points.empty())
    if (const cIslandLayout* layout = level->GetComponent<cIslandLayout>()) {
      for (size_t i = 0; i < layout->m_CrowdSpawnPoints.size(); ++i) {
        const cIslandLayout::sCrowdSpawnPoint& p = layout->m_CrowdSpawnPoints[i];
        eng::GameObject* go = level->GetWorld().CreateGameObject("CrowdSpawnPoint_" + std::to_string(i), &level->GetTransform());
        go->GetTransform().SetLocalPosition(p.m_Position);
        auto* point = go->AddComponent<cCharacterUnitSpawnPoint>();
        point->m_CharacterUnit = p.m_CharacterUnit;
        point->m_WanderingRadius = p.m_WanderingRadius;
        point->m_FleeRadius = p.m_FleeRadius;
      }
    }
  points.clear();
  // A second query is needed because the layout may just have added points that the first one
  // could not see.
  level->GetComponentsInChildren(points, false);
  for (cCharacterUnitSpawnPoint* p : points) m_CharacterSpawnPoints.emplace_back(p);
}

std::shared_ptr<cCharacterUnit> cAICrowdManager::GetCorrectUnit(const std::shared_ptr<cCharacterUnit>& desiredUnit) {
  // The leading :: picks the free function; without it this method would call itself without end.
  return ::GetCorrectUnit(desiredUnit);
}

cAICrowd* cAICrowdManager::SpawnCrowd(const std::shared_ptr<cCharacterUnit>& unit, int amountInCrowd, float speed,
                                      float fleeRadius, float fleeSpeedBoost) {
  // Checked before the pool is asked, so a refused request takes no crowd out of it.
  if (!unit || amountInCrowd < 1) {
    eng::Log::Error(fmt::format("cAICrowdManager.SpawnCrowd: a crowd of {} needs a character type and at least 1 "
                                "character; none spawned",
                                amountInCrowd));
    return nullptr;
  }
  cPoolManager* pools = Main::PoolManager.Get();
  cAICrowd* crowd = pools ? pools->GetAICrowd() : nullptr;
  if (!crowd) {
    if (!pools) eng::Log::Error("cAICrowdManager.SpawnCrowd: no crowd pools");
    return nullptr;
  }
  // A pooled crowd remembers the area of its last use; one placed at random has none.
  crowd->CrowdArea = {};
  cCharacterUnitSpawnPoint* point = nullptr;
  // The first unused point of the same type wins, so the order of the points decides which crowd
  // stands where.
  for (const auto& ref : m_CharacterSpawnPoints) {
    cCharacterUnitSpawnPoint* p = ref.Get();
    if (p && !p->Used() && cCharacterUnit::Same(GetCorrectUnit(p->CharacterUnit()).get(), unit.get())) {
      point = p;
      break;
    }
  }
  if (point) {
    crowd->GetTransform().SetPosition(point->GetTransform().Position());
    crowd->CrowdArea = point->CrowdArea();
    // Marking the point sends the next crowd of this type to another point or, when none is left,
    // to a random place.
    point->SetUsed();
  } else if (glm::vec3 p; TryGetRandomPointOnNavMeshInstant(p, eng::kNavAllAreas)) {
    crowd->GetTransform().SetPosition(p);
  } else {
    eng::Log::Warning("cAICrowdManager.SpawnCrowd: no place found for a crowd of " + unit->CharacterID() +
                      "; it starts where its pooled object stands");
  }
  // The position is settled by now, as InitWonderingCrowd places the leader at the crowd's own
  // position. The crowd is also listed before it is built.
  crowd->GetGameObject().SetActive(true);
  m_AICrowds.emplace_back(crowd);
  crowd->InitWonderingCrowd(unit, amountInCrowd, speed, fleeRadius, fleeSpeedBoost);
  return crowd;
}

void cAICrowdManager::RemoveActiveCrowd(cAICrowd* crowd) {
  // Entries whose crowd no longer exists are swept out in the same pass.
  std::erase_if(m_AICrowds, [crowd](const eng::Ref<cAICrowd>& r) { return r.Get() == crowd || !r; });
}

// ------------------------------------------------------------------ wanderers

void cAICrowdManager::SpawnWanderers() {
  // Replaces a spawn that is still waiting, so two calls in quick succession yield one set of
  // wanderers.
  StopRoutine(m_WandererRoutine);
  m_WandererRoutine = StartRoutine(WandererRoutine());
}

eng::Routine cAICrowdManager::WandererRoutine() {
  co_await eng::EndOfFrame{};
  co_await eng::EndOfFrame{};
  // The waiting is over and no suspension follows, so the handle is dropped and a later
  // StopRoutine has nothing of this run to stop. The level data is read only now, after the wait.
  m_WandererRoutine = {};
  const cLevelManager* lm = Main::LevelManager.Get();
  const std::shared_ptr<cLevelObject> data = lm ? lm->CurrentLevelData : nullptr;
  cPoolManager* pools = Main::PoolManager.Get();
  if (!data || !pools) co_return;
  for (const cCharacterIntFloat& entry : data->m_Wanderers) {
    const int mask = AreaMaskOfChunk(entry.m_Area);
    for (int i = 0; i < entry.m_Value; ++i) {
      glm::vec3 p;
      if (!TryGetRandomPointOnNavMeshInstant(p, mask)) {
        eng::Log::Error(fmt::format("Wanderer spawn fail Index :{0}", entry.m_Area + 2));
        // A missing point costs one wanderer, not the entry: with a value of 3 and one failure,
        // the other two are still tried.
        continue;
      }
      auto* ai = dynamic_cast<cCrowdAI*>(pools->GetCharacter(GetCorrectUnit(entry.m_Unit)));
      if (!ai) continue;
      ai->GetTransform().SetPosition(p);
      ai->GetGameObject().SetActive(true);
      ai->OnSpawn();
      // A wanderer is a leader without a crowd: SetInCrowd is not called for it.
      ai->SetIsLeader(true, cCrowdAI::eCrowdAction::MoveToRandom, kWandererSonarRadius);
      ai->SetAbsorbType(cCrowdAI::eAbsorbType::ALL);
      ai->SetSpeed(entry.m_FloatValue, false);
      m_Wanderers.emplace_back(ai);
    }
  }
}

// ------------------------------------------------------------------ navigation points

int cAICrowdManager::AreaMaskOfChunk(int areaIndex) {
  // Zero and negative indices both mean the whole mesh. Index 1 gives area 3 and so the mask 8.
  if (areaIndex <= 0) return eng::kNavAllAreas;
  return eng::NavAreaMask(areaIndex + cIslandNavGeometry::kFirstChunkArea);
}

sBounds cAICrowdManager::AreaMaskBounds(int areaMask) {
  int k = 0;
  // Finds the highest set bit: 8 shifted by 1, 2 and 3 is still nonzero and by 4 is zero, so k
  // ends at 3. The guard matters for -1, which stays -1 however far it is shifted right and would
  // keep the loop running for ever.
  if (areaMask > 0)
    while ((areaMask >> (k + 1)) != 0) ++k;
  if (const cLevel* level = CurrentLevel())
    for (const auto& a : level->AreaBounds)
      if (a.m_AreaIndex == k) return a.m_Bounds;
  eng::NavBounds b;
  // Reached when the level lists no bounds for k. If the mesh has none either, the result is a
  // default sBounds.
  if (k == 0 ? eng::NavMeshQuery::MeshBounds(b) : eng::NavMeshQuery::AreaBounds(k, b)) return FromNav(b);
  return {};
}

glm::vec3 cAICrowdManager::GetRandomPointWithinBounds(const sBounds& bounds) {
  const glm::vec3& c = bounds.m_Center;
  const glm::vec3& e = bounds.m_Extents;
  const float x = eng::Random::Range(c.x - e.x, c.x + e.x);
  const float z = eng::Random::Range(c.z - e.z, c.z + e.z);
  // Only x and z are random; the height stays at the centre, and the mesh query finds the real
  // one. A centre x of 10 with an extent of 4 gives 6 to 14.
  return {x, c.y, z};
}

bool cAICrowdManager::TryGetPointOnNavMesh(const glm::vec3& wantedPosition, glm::vec3& returnPosition, int areaMask) {
  returnPosition = glm::vec3(0.0f);
  eng::NavBounds source;
  if (!eng::NavMeshQuery::SourceBounds(source) && !eng::NavMeshQuery::MeshBounds(source)) return false;
  const float radius = glm::length(source.Extents());
  eng::NavMeshHit hit;
  // Written as a negation so that a NaN radius is refused along with zero. Extents of (3, 0, 4)
  // search within 5.
  if (!(radius > 0.0f) || !eng::NavMeshQuery::SamplePosition(wantedPosition, hit, radius, areaMask)) return false;
  returnPosition = hit.position;
  return true;
}

bool cAICrowdManager::TryGetRandomPointOnNavMeshInstant(glm::vec3& randomPosition, int areaMask) const {
  const sBounds bounds = AreaMaskBounds(areaMask);
  // A point may miss the mesh of the wanted area, so several are tried before giving up.
  for (int i = 0; i < NavMeshSampleAttempts; ++i)
    if (TryGetPointOnNavMesh(GetRandomPointWithinBounds(bounds), randomPosition, areaMask)) return true;
  randomPosition = glm::vec3(0.0f);
  return false;
}

void cAICrowdManager::TryGetRandomPointOnNavmesh(cNavMeshSamplingManager::Callback callback, cCrowdAI* ai) {
  cNavMeshSamplingManager* sampler = m_NavMeshSampler.Get();
  // In this case the callback is dropped without being called, so a caller can't count on an
  // answer.
  if (!ai || !sampler) return;
  const glm::vec3 position = ai->GetTransform().Position();
  // The area under the character becomes the mask of the request, which keeps its next destination
  // in the area where it stands.
  const int mask = cNavMeshSamplingManager::GetNavMeshAreaAtPosition(position, kAreaProbeDistance);
  const sBounds bounds = AreaMaskBounds(mask);
  glm::vec3 origin = GetRandomPointWithinBounds(bounds);
  // A crowd with an area of its own roams round that point instead of the whole chunk. With a
  // radius of 6, a draw of (0.5, -0.5) moves the origin by (3, 0, -3).
  if (const auto* crowd = dynamic_cast<const cAICrowd*>(ai->CurrentCrowd());
      crowd && crowd->IsActiveAndEnabled() && crowd->CrowdArea.m_WonderRadius > 0.0f) {
    const glm::vec2 u = eng::Random::InsideUnitCircle();
    const float r = crowd->CrowdArea.m_WonderRadius;
    origin = crowd->CrowdArea.m_Point + glm::vec3(u.x * r, 0.0f, u.y * r);
  }
  sampler->RequestNavMeshPosition(origin, glm::length(bounds.m_Extents), mask, std::move(callback), ai);
}
