/*
 * Runs the navigation components inside a World: a surface builds a mesh from ground geometry,
 * agents walk on it and move their transforms, and static queries read the current mesh. NavRig
 * creates the levels and agents and ticks the world at 60 steps a second. A surface builds as soon
 * as it becomes active, so its geometry must be in place by then.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometrySource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshQuery.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavShapes.h"
#include "engine/nav/NavSystem.h"
#include "tests/support/Globals.h"

namespace {

// Two chunks of ground: x < 0 is area 2, x > 0 is area 3.
class TwoChunks final : public eng::Component, public eng::NavGeometrySource {
 public:
  // The arguments are min x, min z, max x, max z, height and area. The quads share the edge x = 0,
  // so an agent can cross between them.
  void CollectNavGeometry(eng::NavMeshInput& in) const override {
    in.AddQuad(-10, -10, 0, 10, 0, 2);
    in.AddQuad(0, -10, 10, 10, 0, 3);
  }
  template <class V> void Describe(V&) {}
};
ENG_COMPONENT(TwoChunks);

struct NavRig : ::testing::Test {
  eng::World world;
  eng::GameObject* level = nullptr;
  eng::NavMeshSurface* surface = nullptr;

  // Keeps the object inactive until both components are on it, so the build finds its source. Each
  // call overwrites level and surface, so a test with two levels must save the first pointers
  // itself.
  eng::NavMeshSurface* Level(const char* name = "Level") {
    level = world.CreateGameObject(name);
    level->SetActive(false);
    level->AddComponent<TwoChunks>();
    surface = level->AddComponent<eng::NavMeshSurface>();
    level->SetActive(true);
    return surface;
  }
  eng::NavMeshAgent* Agent(glm::vec3 at) {
    auto* go = world.CreateGameObject("Agent");
    // Placed before the agent is added, so that it joins the navigation at this point and not at
    // the origin.
    go->GetTransform().SetPosition(at);
    return go->AddComponent<eng::NavMeshAgent>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
  }
  // Members are destroyed after this body, so the globals are reset while world still exists.
  ~NavRig() override { test::ResetGlobals(); }
};

TEST_F(NavRig, SurfaceBuildsFromItsSourcesAndQueriesAnswer) {
  eng::NavMeshHit hit;
  EXPECT_FALSE(eng::NavMeshQuery::SamplePosition({0, 0, 0}, hit, 5.0f));  // no mesh yet
  ASSERT_TRUE(Level()->LastBuild());
  struct Case {
    glm::vec3 at;
    float radius;
    int32_t mask;
    bool found;
    int area;
  };
  // From x = 5 the nearest ground of area 2 is about 5 away, so radius 1 misses it and radius 8
  // reaches it. From x = 30 the shore is about 20 away, beyond radius 5.
  const Case cases[] = {
      {{-5, 0, 0}, 1.0f, eng::kNavAllAreas, true, 2},
      {{5, 0, 0}, 1.0f, eng::kNavAllAreas, true, 3},
      {{5, 0, 0}, 1.0f, eng::NavAreaMask(2), false, -1},   // the other chunk only: too far
      {{5, 0, 0}, 8.0f, eng::NavAreaMask(2), true, 2},
      {{30, 0, 0}, 5.0f, eng::kNavAllAreas, false, -1},    // off the island
      {{-5, 0, 0}, 1.0f, 0, false, -1},                     // an empty mask finds nothing
  };
  for (const auto& c : cases) {
    const bool found = eng::NavMeshQuery::SamplePosition(c.at, hit, c.radius, c.mask);
    EXPECT_EQ(found, c.found) << c.at.x << " r" << c.radius;
    if (found) {
      EXPECT_EQ(hit.area, c.area);
      EXPECT_EQ(hit.mask, eng::NavAreaMask(c.area));
    } else {
      // hit is shared by all cases, so a zero here shows that a miss clears what an earlier hit
      // left behind.
      EXPECT_EQ(hit.position, glm::vec3(0.0f));
    }
  }
  eng::NavBounds b;
  ASSERT_TRUE(eng::NavMeshQuery::MeshBounds(b));
  EXPECT_NEAR(b.max.x - b.min.x, 19.0f, 0.5f);  // walls kept an agent radius away
  ASSERT_TRUE(eng::NavMeshQuery::AreaBounds(3, b));
  EXPECT_GT(b.min.x, -0.5f);
  ASSERT_TRUE(eng::NavMeshQuery::SourceBounds(b));
  // Source bounds come from the raw quads, without the agent margin, so they can be compared
  // exactly.
  EXPECT_EQ(b.min, glm::vec3(-10, 0, -10));
  EXPECT_EQ(b.max, glm::vec3(10, 0, 10));
}

TEST_F(NavRig, AgentsWalkTheirTransformsAndGameCodeMovesWarpThem) {
  Level();
  eng::NavMeshAgent* a = Agent({-8, 0, -8});
  a->SetSpeed(4.0f);
  ASSERT_TRUE(a->SetDestination({8, 0, 8}));
  // 420 frames are 7 s and the walk needs about 5.7 s at full speed, which leaves some 1.3 s for
  // speeding up and braking.
  Frames(420);  // 22.6 m at 4 m/s
  const glm::vec3 p = a->GetTransform().Position();
  EXPECT_NEAR(p.x, 8.0f, 0.2f);
  EXPECT_NEAR(p.z, 8.0f, 0.2f);
  EXPECT_GT(glm::dot(a->GetTransform().Forward(), glm::normalize(glm::vec3(1, 0, 1))), 0.9f);

  a->GetTransform().SetPosition({-3, 0, 2});  // a teleport by game code
  a->SetStopped(true);
  Frames(10);
  // The agent must take over the new transform position. If it kept its own, it would write the
  // old place near (8, 0, 8) back.
  EXPECT_NEAR(a->GetTransform().Position().x, -3.0f, 0.05f);
  a->GetGameObject().SetActive(false);
  EXPECT_FALSE(a->InSystem());
  EXPECT_FALSE(a->SetDestination({0, 0, 0}));
  // The agent is out of the system here, so the component has to hold the speed and the stopped
  // flag and hand them over when it is active again.
  a->SetSpeed(2.0f);  // kept while off
  a->GetGameObject().SetActive(true);
  EXPECT_TRUE(a->IsOnNavMesh());
  EXPECT_TRUE(a->IsStopped());
  EXPECT_FLOAT_EQ(eng::NavSystem::Current()->Agents().Speed(a->Handle()), 2.0f);
}

TEST_F(NavRig, AgentsAddedBeforeTheMeshAreSnappedOntoIt) {
  eng::NavMeshAgent* a = Agent({1, 0.5f, 1});
  EXPECT_FALSE(a->IsOnNavMesh());
  Level();
  eng::NavMeshAgent* b = Agent({-1, 0, 1});  // right after the build, before any step
  EXPECT_TRUE(b->IsOnNavMesh());
  // The earlier agent joins the new mesh in a step, whereas one added after the build is on it at
  // once.
  Frames(1);
  EXPECT_TRUE(a->IsOnNavMesh());
}

TEST_F(NavRig, TheSteeringHookRunsOnlyWhenSwitchedOn) {
  Level();
  eng::NavMeshAgent* a = Agent({-5, 0, 0});
  int calls = 0;
  a->SetSteeringHook([&](eng::NavSteer& s) {
    ++calls;
    s.steering = s.direction * 0.5f;  // half speed
  });
  a->SetDestination({5, 0, 0});
  Frames(10);
  // Setting a hook does not enable it; ten steps pass without a call.
  EXPECT_EQ(calls, 0);
  a->SetSteeringHookEnabled(true);
  Frames(60);
  EXPECT_GT(calls, 50);
  // The length of the steering scales the speed, so half the direction settles at half the agent's
  // speed.
  EXPECT_NEAR(glm::length(a->Velocity()), 0.5f * a->Speed(), 0.1f);
}

// The next level's surface builds before the old level is gone; the old one must not clear it.
TEST_F(NavRig, ADestroyedSurfaceClearsOnlyItsOwnMesh) {
  eng::NavMeshSurface* old = Level("Old");
  // The next Level call replaces level, so the old object is kept here to be destroyed first.
  eng::GameObject* oldLevel = level;
  eng::NavMeshSurface* next = Level("Next");
  EXPECT_FALSE(old->IsCurrent());
  EXPECT_TRUE(next->IsCurrent());
  world.Destroy(oldLevel);
  Frames(1);
  EXPECT_TRUE(eng::NavMeshQuery::HasMesh());
  world.Destroy(level);
  Frames(1);
  EXPECT_FALSE(eng::NavMeshQuery::HasMesh());
}

TEST_F(NavRig, ABuildWithoutGeometryFailsWithAnError) {
  // Capture starts before the component is added, because adding it to an active object builds,
  // and logs, right away.
  eng::LogCapture log;
  auto* go = world.CreateGameObject("Empty");
  auto* s = go->AddComponent<eng::NavMeshSurface>();
  EXPECT_FALSE(s->LastBuild());
  EXPECT_TRUE(log.Contains("navigation mesh build failed", eng::LogLevel::Error));
  EXPECT_FALSE(eng::NavMeshQuery::HasMesh());
}

}  // namespace
