#pragma once
// A world for AI-crowd tests: the crowd rig (ground, navigation mesh, run in GAMEPLAY, player's
// leader and formation) plus the crowd pools with the shipped AI-crowd template, the AI-crowd
// manager with its sampler (character types from assets/characters/), and a level object with
// a cLevel the level manager names as the current level.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "gameplay/ai/AICrowd.h"
#include "gameplay/ai/AICrowdManager.h"
#include "gameplay/ai/CharacterUnitSpawnPoint.h"
#include "gameplay/ai/CrowdAI.h"
#include "gameplay/ai/NavMeshSamplingManager.h"
#include "gameplay/pools/PoolManager.h"
#include "tests/gameplay/crowd/CrowdTestRig.h"

namespace test {

struct AITestRig : CrowdTestRig {
  cPoolManager* pools = nullptr;
  cAICrowdManager* manager = nullptr;
  cNavMeshSamplingManager* sampler = nullptr;
  eng::GameObject* levelObject = nullptr;
  cLevel* level = nullptr;

  explicit AITestRig(CrowdTestRig::Options o = {}, int crowdCopies = 6) : CrowdTestRig(o) {
    const eng::LogLevel quiet = eng::Log::StderrLevel();
    eng::Log::SetStderrLevel(eng::LogLevel::Off);  // figures without animators say so
    auto* poolObject = world.CreateGameObject("Pools");
    poolObject->SetActive(false);
    pools = poolObject->AddComponent<cPoolManager>();
    pools->m_AICrowds = {eng::Assets::LoadTemplate("templates/crowds/AICrowd.json"), crowdCopies};
    poolObject->SetActive(true);
    pools->Restart(true);

    auto* ai = world.CreateGameObject("AICrowdManager");
    ai->SetActive(false);
    sampler = ai->AddComponent<cNavMeshSamplingManager>();
    manager = ai->AddComponent<cAICrowdManager>();
    ai->SetActive(true);

    levelObject = world.CreateGameObject("Level");
    level = levelObject->AddComponent<cLevel>();
    levels->m_Level = levelObject;
    levels->m_CurrentLevel = level;
    Frames(1);
    eng::Log::SetStderrLevel(quiet);
  }

  std::shared_ptr<cCharacterUnit> Unit(const std::string& name) {
    return eng::Assets::Load<cCharacterUnit>("characters/" + name + ".json");
  }
  cCharacterUnitSpawnPoint* SpawnPoint(const std::string& unit, glm::vec3 at, float radius = 4.0f) {
    auto* go = world.CreateGameObject("SpawnPoint", &levelObject->GetTransform());
    go->GetTransform().SetPosition(at);
    auto* p = go->AddComponent<cCharacterUnitSpawnPoint>();
    p->m_CharacterUnit = Unit(unit);
    p->m_WanderingRadius = radius;
    return p;
  }
  // Members for the player's crowd, joined at once.
  void GrowPlayerCrowd(int members) {
    for (cCrowdMember* m : Characters(members)) crowd->AddMemberInstantly(m);
  }
  // Active characters of a type (AI characters in the pools).
  std::vector<cCrowdAI*> ActiveOfType(const std::string& unit) {
    std::vector<cCrowdAI*> out;
    const auto u = Unit(unit);
    for (cCrowdAI* c : world.FindObjectsOfType<cCrowdAI>(false))
      if (cCharacterUnit::Same(c->CharacterUnit().get(), u.get())) out.push_back(c);
    return out;
  }
};

}  // namespace test
