// One fixed step (1/60 s) of N agents following a leader that walks a circle on an island
// with rocks in the way. Every agent's destination is the leader's position plus its own
// formation offset, set anew every step, as a formation does.
//
// Simulations compared (each a small struct with Setup / SetTargets / Step, so a new one,
// such as the game's own crowd step, is one more struct and one more BENCHMARK line):
//   Ours                 eng::NavAgents
//   DtCrowd              raw dtCrowd with the usual agent flags (anticipate turns, visibility
//                        and topology optimisation, obstacle avoidance, separation); every
//                        step each agent is given its new target with requestMoveTarget
//   DtCrowdThrottled     the same dtCrowd, but a target is re-requested only after it moved
//                        0.75 m since the last request (the re-plan distance Ours uses)
//   DtCrowdLikeForLike   dtCrowd with only what Ours does: no obstacle avoidance, no
//                        separation, no path optimisation or turn anticipation, agents not
//                        pushed apart (a collision query range of 1 cm), and a new request
//                        only when the target moved past the 0.75 m re-plan distance
//   Game                 the game itself: a World with the player's leader (a rigid body
//                        steered like a joystick along the same circle, physics ground probes)
//                        and N cCrowdMember characters from the shipped template in one
//                        cCrowdMovement formation; a step is one World::Tick (physics step,
//                        formation update, navigation step, transform syncs). Its places are
//                        the formation's own, so its mean_err_m is measured to those.
// The timed region is the destination update plus the step. Each benchmark first walks
// 2 s untimed so paths exist. Counters: agents, and mean_err_m, the mean distance from each
// agent to its target after the run (to show that the cheaper step still keeps up).

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgents.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavShapes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Main.h"
#include "foundation/config/RegisterConfigurations.h"
#include "gameplay/ai/AICrowd.h"
#include "gameplay/ai/AICrowdManager.h"
#include "gameplay/ai/CrowdAI.h"
#include "gameplay/ai/NavMeshSamplingManager.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelObject.h"
#include "gameplay/pools/PoolManager.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/crowd/CrowdMovement.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kAgentRadius = 0.4f;
constexpr float kAgentSpeed = 8.0f;
constexpr float kAgentAcceleration = 20.0f;
constexpr float kLeaderSpeed = 5.0f;
constexpr float kLeaderCircle = 15.0f;

eng::NavMeshInput IslandInput() {
  eng::NavMeshInput in = eng::NavShapes::Island(40.0f, 64, 4, 2);
  // Rocks on and beside the leader's circle.
  for (int i = 0; i < 6; ++i) {
    const float a = 1.047f * float(i) + 0.3f;
    const float r = kLeaderCircle + (i % 2 ? 4.0f : -1.0f);
    const glm::vec3 c{r * std::cos(a), 0.0f, r * std::sin(a)};
    in.AddBox(c - glm::vec3(1.5f, 0.0f, 1.0f), c + glm::vec3(1.5f, 2.0f, 1.0f));
  }
  in.AddBox({-3, 0, -3}, {3, 3, 3});
  return in;
}

eng::NavMesh& Island() {
  static std::unique_ptr<eng::NavMesh> mesh = [] {
    auto m = eng::NavShapes::Build(IslandInput());
    if (!m->Valid()) std::abort();
    return m;
  }();
  return *mesh;
}

glm::vec3 LeaderAt(int step) {
  const float w = kLeaderSpeed / kLeaderCircle;
  const float t = float(step) * kDt * w;
  return {kLeaderCircle * std::cos(t), 0.0f, kLeaderCircle * std::sin(t)};
}

// Sunflower offsets: dense near the leader, thinning out, like a grown formation.
std::vector<glm::vec3> Offsets(int n) {
  std::vector<glm::vec3> out;
  for (int i = 0; i < n; ++i) {
    const float a = 2.39996f * float(i), r = 1.5f + 0.3f * std::sqrt(float(i));
    out.push_back({r * std::cos(a), 0.0f, r * std::sin(a)});
  }
  return out;
}

struct Ours {
  std::unique_ptr<eng::NavAgents> agents;
  std::vector<eng::NavAgentHandle> handles;

  void Setup(eng::NavMesh& mesh, const std::vector<glm::vec3>& starts) {
    eng::NavAgentsSettings s;
    s.maxAgents = static_cast<int>(starts.size());
    agents = std::make_unique<eng::NavAgents>(mesh, s);
    eng::NavAgentParams p;
    p.radius = kAgentRadius;
    p.speed = kAgentSpeed;
    p.acceleration = kAgentAcceleration;
    for (const glm::vec3& x : starts) handles.push_back(agents->Add(x, p));
  }
  void SetTargets(const std::vector<glm::vec3>& targets) {
    for (size_t i = 0; i < handles.size(); ++i) agents->SetDestination(handles[i], targets[i]);
  }
  void Step() { agents->Step(kDt); }
  glm::vec3 Position(size_t i) const { return agents->Position(handles[i]); }
};

struct DtCrowdBase {
  dtCrowd* crowd = nullptr;
  dtNavMeshQuery* query = nullptr;
  std::vector<int> ids;
  std::vector<glm::vec3> requested;
  bool likeForLike = false;  // only the features of Ours (see the header)

  ~DtCrowdBase() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
  }
  void Setup(eng::NavMesh& mesh, const std::vector<glm::vec3>& starts) {
    crowd = dtAllocCrowd();
    crowd->init(static_cast<int>(starts.size()), kAgentRadius, mesh.Detour());
    query = dtAllocNavMeshQuery();
    query->init(mesh.Detour(), 2048);
    dtCrowdAgentParams p{};
    p.radius = kAgentRadius;
    p.height = 1.8f;
    p.maxAcceleration = kAgentAcceleration;
    p.maxSpeed = kAgentSpeed;
    p.collisionQueryRange = kAgentRadius * 12.0f;
    p.pathOptimizationRange = kAgentRadius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 3;
    p.separationWeight = 2.0f;
    if (likeForLike) {
      p.updateFlags = 0;
      p.separationWeight = 0.0f;
      p.collisionQueryRange = 0.01f;
    }
    eng::NavMesh::FillFilter(*crowd->getEditableFilter(0), eng::kNavAllAreas);
    for (const glm::vec3& x : starts) ids.push_back(crowd->addAgent(&x.x, &p));
    requested.assign(starts.size(), glm::vec3(1e9f));
  }
  void Request(size_t i, const glm::vec3& target) {
    dtPolyRef ref = 0;
    float pt[3];
    query->findNearestPoly(&target.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, pt);
    if (ref) crowd->requestMoveTarget(ids[i], ref, pt);
    requested[i] = target;
  }
  void Step() { crowd->update(kDt, nullptr); }
  glm::vec3 Position(size_t i) const {
    const float* p = crowd->getAgent(ids[i])->npos;
    return {p[0], p[1], p[2]};
  }
};

struct DtCrowd : DtCrowdBase {
  void SetTargets(const std::vector<glm::vec3>& targets) {
    for (size_t i = 0; i < ids.size(); ++i) Request(i, targets[i]);
  }
};

struct DtCrowdThrottled : DtCrowdBase {
  void SetTargets(const std::vector<glm::vec3>& targets) {
    for (size_t i = 0; i < ids.size(); ++i) {
      const glm::vec3 d = targets[i] - requested[i];
      if (d.x * d.x + d.y * d.y + d.z * d.z > 0.75f * 0.75f) Request(i, targets[i]);
    }
  }
};

struct DtCrowdLikeForLike : DtCrowdThrottled {
  DtCrowdLikeForLike() { likeForLike = true; }
};

struct Game {
  std::unique_ptr<eng::World> world;
  cCrowdLeader* leader = nullptr;
  cCrowdMovement* crowd = nullptr;
  int step = 0;

  ~Game() {
    world.reset();
    cRunServices::Reset();
    Main::Reset();
  }
  void Setup(eng::NavMesh&, const std::vector<glm::vec3>& starts) {
    const eng::LogLevel quiet = eng::Log::StderrLevel();
    eng::Log::SetStderrLevel(eng::LogLevel::Off);  // formation warnings at the larger sizes
    cRunServices::Reset();
    Main::Reset();
    eng::Assets::SetRoot(CROWD_ASSETS_DIR);
    const eng::Json project = eng::Assets::LoadJson("project.json");
    eng::Layers::SetTable(project.at("layers").get<std::vector<std::string>>());
    cHashManager::LAYER_GROUND = eng::Layers::NameToLayer("Ground");
    eng::Random::InitState(1);
    world = std::make_unique<eng::World>();
    eng::Time::SetFixedDeltaTime(kDt);  // one physics step per frame

    auto* ground = world->CreateGameObject("Ground");
    ground->SetLayer(cHashManager::LAYER_GROUND);
    ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<eng::BoxCollider>()->SetSize({80.0f, 1.0f, 80.0f});
    auto* nav = world->CreateGameObject("NavMesh");
    nav->SetActive(false);
    nav->AddComponent<eng::NavMeshSurface>()->SetExtraInput(IslandInput());
    nav->SetActive(true);
    auto* game = world->CreateGameObject("Gameplay");
    game->AddComponent<cPrototypeGameManager>()->SetState(cPrototypeGameManager::eState::GAMEPLAY);

    auto* player = world->CreateGameObject("Player");
    player->SetActive(false);
    player->GetTransform().SetPosition(LeaderAt(0));
    player->SetLayer(eng::Layers::NameToLayer("Player"));
    auto* rb = player->AddComponent<eng::Rigidbody>();
    rb->useGravity = false;
    rb->freezePositionY = rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    auto* sphere = player->AddComponent<eng::SphereCollider>();
    sphere->radius = 0.4f;
    sphere->center = {0.0f, 0.5f, 0.0f};
    leader = player->AddComponent<cCrowdLeader>();
    crowd = player->AddComponent<cCrowdMovement>();
    // Room for every size: the shipped tuning holds about twenty.
    crowd->MaxRadius = 25.0f;
    player->SetActive(true);
    crowd->SetLeader(leader);

    auto figure = eng::Assets::LoadTemplate("templates/characters/Villager.json");
    for (const glm::vec3& x : starts) {
      eng::GameObject* go = world->Instantiate(*figure, x, glm::quat(1, 0, 0, 0));
      cCrowdMember* m = go->GetComponent<cCrowdMember>();
      m->m_SeparationRadius = 0.25f;
      crowd->AddMemberInstantly(m);
    }
    world->Tick(kDt);  // the characters' Starts stay quiet
    eng::Log::SetStderrLevel(quiet);
  }
  // The joystick: full stick towards where the circle is one step ahead.
  void SetTargets(const std::vector<glm::vec3>&) {
    const glm::vec3 d = LeaderAt(++step) - leader->GetTransform().Position();
    const float len = std::hypot(d.x, d.z);
    const float stick = std::min(1.0f, len / (leader->CharacterSpeed() * kDt));
    if (len > 1e-4f) leader->SetInput(d.x / len * stick, d.z / len * stick);
  }
  void Step() { world->Tick(kDt); }
  double OwnError() const {
    double err = 0.0;
    const glm::vec3 p = crowd->LeaderPosition();
    const auto members = crowd->AllCrowdMembers();
    for (const cCrowdMember* m : members) {
      glm::vec3 o;
      crowd->LocalOffset(m, o);
      const glm::vec3 at = m->GetTransform().Position();
      err += std::hypot(double(at.x - p.x - o.x), double(at.z - p.z - o.z));
    }
    return members.empty() ? 0.0 : err / double(members.size());
  }
  int Members() const { return crowd->MemberCount(); }
};

// Game with AI crowds and wanderers spawned by the game's own manager from the shipped types.
struct GameWithAI : Game {
  int aiCrowds = 0;
  int aiCharacters = 0;
  static constexpr int kCrowdSize = 20;
  static constexpr int kWanderers = 50;

  void Setup(eng::NavMesh& mesh, const std::vector<glm::vec3>& starts) {
    Game::Setup(mesh, starts);
    const eng::LogLevel quiet = eng::Log::StderrLevel();
    eng::Log::SetStderrLevel(eng::LogLevel::Off);
    auto* levelHolder = world->CreateGameObject("Levels");
    levelHolder->SetActive(false);
    auto* levels = levelHolder->AddComponent<cLevelManager>();
    levelHolder->SetActive(true);
    auto data = std::make_shared<cLevelObject>();
    auto* poolObject = world->CreateGameObject("Pools");
    poolObject->SetActive(false);
    auto* pools = poolObject->AddComponent<cPoolManager>();
    pools->m_AICrowds = {eng::Assets::LoadTemplate("templates/crowds/AICrowd.json"), 8};
    poolObject->SetActive(true);
    pools->Restart(true);
    auto* ai = world->CreateGameObject("AICrowdManager");
    ai->SetActive(false);
    ai->AddComponent<cNavMeshSamplingManager>();
    auto* manager = ai->AddComponent<cAICrowdManager>();
    ai->SetActive(true);
    std::vector<std::shared_ptr<cCharacterUnit>> units;
    for (const auto& [id, unit] : manager->m_CharacterUnits)
      if (!unit->FeverCharacter()) units.push_back(unit);
    for (size_t i = 0; i < units.size(); ++i)
      data->m_Wanderers.push_back({units[i], kWanderers / int(units.size()) + (int(i) < kWanderers % int(units.size())), 3.0f, 0});
    levels->CurrentLevelData = data;
    for (int i = 0; i < aiCrowds; ++i) manager->SpawnCrowd(units[size_t(i) % units.size()], kCrowdSize, 3.0f, 6.0f, 1.5f);
    manager->SpawnWanderers();
    world->Tick(kDt);
    world->Tick(kDt);
    aiCharacters = int(world->FindObjectsOfType<cCrowdAI>(false).size()) - static_cast<int>(starts.size());
    eng::Log::SetStderrLevel(quiet);
  }
};

template <int Crowds>
struct GameWithAICrowds : GameWithAI {
  GameWithAICrowds() { aiCrowds = Crowds; }
};

template <class Sim>
double MeanError(const Sim& sim, const std::vector<glm::vec3>& targets) {
  if constexpr (requires { sim.OwnError(); }) {
    return sim.OwnError();
  } else {
    double err = 0.0;
    for (size_t i = 0; i < targets.size(); ++i) {
      const glm::vec3 p = sim.Position(i);
      err += std::hypot(double(p.x - targets[i].x), double(p.z - targets[i].z));
    }
    return err / double(targets.size());
  }
}

template <class Sim>
void BM_CrowdStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<glm::vec3> offsets = Offsets(n);
  std::vector<glm::vec3> targets(offsets.size());
  auto aim = [&](int step) {
    const glm::vec3 leader = LeaderAt(step);
    for (size_t i = 0; i < offsets.size(); ++i) targets[i] = leader + offsets[i];
  };
  aim(0);
  Sim sim;
  sim.Setup(Island(), targets);
  int step = 0;
  for (; step < 120; ++step) {
    aim(step);
    sim.SetTargets(targets);
    sim.Step();
  }
  for (auto _ : state) {
    aim(step++);
    sim.SetTargets(targets);
    sim.Step();
  }
  if constexpr (requires { sim.Members(); }) {
    if (sim.Members() != n) state.SkipWithError("not every member found a place in the formation");
  }
  state.counters["agents"] = n;
  state.counters["mean_err_m"] = MeanError(sim, targets);
  // Every run carries every counter (the CSV writer insists): 0 where there is no AI.
  int aiCharacters = 0;
  if constexpr (requires { sim.aiCharacters; }) aiCharacters = sim.aiCharacters;
  state.counters["ai_chars"] = aiCharacters;
}

// Our step and its DetourCrowd peers, up to crowds far beyond the game's.
#define CROWD_SIZES ->Arg(100)->Arg(400)->Arg(1600)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond)
BENCHMARK_TEMPLATE(BM_CrowdStep, Ours) CROWD_SIZES;
BENCHMARK_TEMPLATE(BM_CrowdStep, DtCrowd) CROWD_SIZES;
BENCHMARK_TEMPLATE(BM_CrowdStep, DtCrowdThrottled) CROWD_SIZES;
BENCHMARK_TEMPLATE(BM_CrowdStep, DtCrowdLikeForLike) CROWD_SIZES;
BENCHMARK_TEMPLATE(BM_CrowdStep, Game)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CrowdStep, GameWithAICrowds<0>)->Name("BM_GameWithAI/crowds:0")->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CrowdStep, GameWithAICrowds<4>)->Name("BM_GameWithAI/crowds:4")->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CrowdStep, GameWithAICrowds<8>)->Name("BM_GameWithAI/crowds:8")->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

}  // namespace
