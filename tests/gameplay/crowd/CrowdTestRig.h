#pragma once
// A world for crowd tests: the project's layers, flat ground on layer "Ground" with a
// navigation mesh over it, the run state machine in GAMEPLAY, a level manager holding a
// level definition built in code (level-up table, fever bounds), the player's leader and its
// formation, and the character templates of assets/templates/characters/.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavShapes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Main.h"
#include "foundation/config/RegisterConfigurations.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/crowd/CrowdMovement.h"
#include "gameplay/level/CharacterUnit.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelObject.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"
#include "tests/gameplay/ProjectLayers.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Globals.h"

namespace test {


struct CrowdTestRig {
  struct Options {
    float groundHalfSize = 30.0f;  // [Unit: m] square ground centred on the origin
    bool navMesh = true;
    uint32_t seed = 1234;
  };

  std::unique_ptr<eng::World> worldPtr;
  eng::World& world;
  cPrototypeGameManager* run = nullptr;
  cLevelManager* levels = nullptr;
  std::shared_ptr<cLevelObject> data;
  eng::GameObject* leaderObject = nullptr;
  cCrowdLeader* leader = nullptr;
  cCrowdMovement* crowd = nullptr;
  std::vector<float> cameraDistances;

  CrowdTestRig() : CrowdTestRig(Options{}) {}
  explicit CrowdTestRig(Options o) : worldPtr(Begin(o)), world(*worldPtr) {
    eng::Time::SetFixedDeltaTime(1.0f / 60.0f);
    cRunServices::Get().camera.setDistance = [this](float d) { cameraDistances.push_back(d); };

    auto* ground = world.CreateGameObject("Ground");
    ground->SetLayer(eng::Layers::NameToLayer("Ground"));
    ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<eng::BoxCollider>()->SetSize({2 * o.groundHalfSize, 1.0f, 2 * o.groundHalfSize});
    if (o.navMesh) {
      auto* nav = world.CreateGameObject("NavMesh");
      nav->SetActive(false);
      nav->AddComponent<eng::NavMeshSurface>()->SetExtraInput(eng::NavShapes::Flat(o.groundHalfSize, 2));
      nav->SetActive(true);
    }

    data = std::make_shared<cLevelObject>();
    data->m_PlayerLevelUp = {{0, 5.0f, 15.0f}, {2, 6.0f, 18.0f}, {4, 8.0f, 22.0f}};
    data->m_PlayerFeverSpeedBoostMinMax = {8.0f, 12.0f};
    // A level without objectives ends on the first join; this one runs until the test ends.
    auto nobody = std::make_shared<cCharacterUnit>();
    nobody->m_SaveDataID = "char_nobody";
    data->m_Objectives = {cObjective{nobody, 1000, 0}};
    data->SetUpObjectives(nullptr);
    auto* game = world.CreateGameObject("Gameplay");
    game->SetActive(false);
    run = game->AddComponent<cPrototypeGameManager>();
    levels = game->AddComponent<cLevelManager>();
    game->SetActive(true);
    levels->CurrentLevelData = data;
    run->SetState(cPrototypeGameManager::eState::GAMEPLAY);

    leaderObject = world.CreateGameObject("Player");
    leaderObject->SetActive(false);
    leaderObject->SetLayer(eng::Layers::NameToLayer("Player"));
    auto* rb = leaderObject->AddComponent<eng::Rigidbody>();
    rb->useGravity = false;
    rb->freezePositionY = true;
    rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    auto* sphere = leaderObject->AddComponent<eng::SphereCollider>();
    sphere->radius = 0.4f;
    sphere->center = {0.0f, 0.5f, 0.0f};
    leader = leaderObject->AddComponent<cCrowdLeader>();
    crowd = leaderObject->AddComponent<cCrowdMovement>();
    leaderObject->SetActive(true);
    crowd->SetLeader(leader);
  }

  ~CrowdTestRig() {
    worldPtr.reset();
    test::ResetGlobals();
    eng::Random::SetSource(nullptr);
    eng::Random::InitState(0);
    eng::Layers::ResetToDefaults();
  }

  static eng::World* Begin(const Options& o) {
    test::ResetGlobals();
    eng::Assets::SetRoot(test::AssetsDir());
    LoadProjectLayers();
    eng::Random::SetSource(nullptr);
    eng::Random::InitState(o.seed);
    return new eng::World();
  }

  // A character from its template, placed and switched on.
  cCrowdMember* Character(const std::string& type = "Villager", glm::vec3 at = {3.0f, 0.0f, 3.0f}) {
    auto t = eng::Assets::LoadTemplate("templates/characters/" + type + ".json");
    eng::GameObject* go = world.Instantiate(*t, at, glm::quat(1, 0, 0, 0));
    return go->GetComponent<cCrowdMember>();
  }
  std::vector<cCrowdMember*> Characters(int n, const std::string& type = "Villager") {
    std::vector<cCrowdMember*> out;
    for (int i = 0; i < n; ++i)
      out.push_back(Character(type, {-10.0f + float(i % 10) * 2.0f, 0.0f, 10.0f + float(i / 10) * 2.0f}));
    return out;
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
};

// Scripted values for eng::Random, then the default generator. Random::InsideUnitSphere
// draws three values in an order the compiler picks, so scripts give all three the same value.
class ScriptedValueSource final : public eng::RandomSource {
 public:
  explicit ScriptedValueSource(std::vector<float> values) : m_values(std::move(values)) {}
  void Seed(uint32_t s) override { m_fallback.Seed(s); }
  float Value() override { return m_next < m_values.size() ? m_values[m_next++] : m_fallback.Value(); }
  uint32_t Bits() override { return m_fallback.Bits(); }

 private:
  std::vector<float> m_values;
  size_t m_next = 0;
  eng::MersenneRandomSource m_fallback;
};

}  // namespace test
