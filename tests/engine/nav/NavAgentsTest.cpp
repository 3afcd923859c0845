#include "engine/core/Log.h"
#include "engine/nav/NavAgents.h"
#include "engine/nav/NavShapes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <cstring>

namespace {

using namespace eng;

constexpr float kDt = 1.0f / 60.0f;

// The mesh surface lies up to one cell height above the input ground, so compare across only.
float Across(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// Flat ground 20 x 20 with a wall across the middle, open only for z > 6.
class WalledAgents : public ::testing::Test {
 protected:
  void SetUp() override {
    NavMeshInput in = NavShapes::Flat(10.0f);
    in.AddBox({-0.5f, 0.0f, -10.5f}, {0.5f, 2.0f, 6.0f});
    ASSERT_TRUE(mesh.Build(in));
  }
  bool OnSurface(glm::vec3 p) const {
    const bool inWall = p.x > -0.5f && p.x < 0.5f && p.z < 6.0f;
    return !inWall && mesh.SampleNearest(p, 0.05f).found;
  }
  NavMesh mesh;
};

TEST_F(WalledAgents, AgentsWalkAroundTheWallToTheirStoppingDistance) {
  struct Case {
    float stoppingDistance;
    bool autoBraking;
  };
  const Case cases[] = {{0.0f, true}, {1.5f, true}, {0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stopping " << c.stoppingDistance << " braking " << c.autoBraking);
    NavAgents agents(mesh);
    NavAgentParams p;
    p.stoppingDistance = c.stoppingDistance;
    p.autoBraking = c.autoBraking;
    const NavAgentHandle h = agents.Add({-5, 0, 0}, p);
    ASSERT_TRUE(agents.OnMesh(h));
    const glm::vec3 goal{5, 0, 0};
    ASSERT_TRUE(agents.SetDestination(h, goal));
    bool passedTheGap = false;
    for (int i = 0; i < 60 * 15; ++i) {
      agents.Step(kDt);
      const glm::vec3 pos = agents.Position(h);
      ASSERT_TRUE(OnSurface(pos)) << "step " << i << " at " << pos.x << ", " << pos.z;
      passedTheGap |= pos.z > 6.0f;
    }
    EXPECT_TRUE(passedTheGap);
    EXPECT_EQ(agents.PathState(h), NavPathState::Valid);
    const float left = Across(agents.Position(h), goal);
    EXPECT_NEAR(left, c.stoppingDistance, 0.1f);
    EXPECT_LT(glm::length(agents.Velocity(h)), 0.05f);
    // Facing follows the last direction of travel (towards +x, -z down the far side).
    EXPECT_GT(agents.Forward(h).x + -agents.Forward(h).z, 0.5f);
  }
}

// An agent at rest reuses the corners it found last; whatever moves it or its corridor must
// make it look again, and a lower stopping distance must let it walk on from the same corners.
TEST_F(WalledAgents, AnAgentAtRestWalksAgainWhenItsPathOrPlaceChanges) {
  NavAgents agents(mesh);
  NavAgentParams p;
  p.stoppingDistance = 2.0f;
  const NavAgentHandle h = agents.Add({-5, 0, 0}, p);
  const auto settle = [&] {
    for (int i = 0; i < 60 * 15; ++i) agents.Step(kDt);
  };
  ASSERT_TRUE(agents.SetDestination(h, {5, 0, 0}));
  settle();
  EXPECT_NEAR(agents.RemainingDistance(h), 2.0f, 0.1f);
  const glm::vec3 rest = agents.Position(h);
  agents.Step(kDt);
  EXPECT_EQ(agents.Position(h), rest);

  agents.SetStoppingDistance(h, 0.0f);
  settle();
  EXPECT_LT(Across(agents.Position(h), {5, 0, 0}), 0.05f);

  ASSERT_TRUE(agents.Warp(h, {5, 0, -5}));
  agents.Step(kDt);
  EXPECT_NEAR(agents.RemainingDistance(h), 5.0f, 0.1f) << "measured from the new place";
  settle();
  EXPECT_LT(Across(agents.Position(h), {5, 0, 0}), 0.05f);

  ASSERT_TRUE(agents.SetDestination(h, {5, 0, -5}));
  settle();
  EXPECT_LT(Across(agents.Position(h), {5, 0, -5}), 0.05f);
}

TEST_F(WalledAgents, DestinationOffTheMeshFailsAndTheAgentStays) {
  NavAgents agents(mesh);
  const NavAgentHandle h = agents.Add({-5, 0, 0});
  agents.SetDestination(h, {60, 0, 60});
  for (int i = 0; i < 30; ++i) agents.Step(kDt);
  EXPECT_EQ(agents.PathState(h), NavPathState::Failed);
  EXPECT_LT(Across(agents.Position(h), glm::vec3(-5, 0, 0)), 0.2f);
  // A reachable destination later revives it.
  agents.SetDestination(h, {-5, 0, 5});
  for (int i = 0; i < 60 * 4; ++i) agents.Step(kDt);
  EXPECT_EQ(agents.PathState(h), NavPathState::Valid);
  EXPECT_LT(Across(agents.Position(h), glm::vec3(-5, 0, 5)), 0.1f);
}

TEST_F(WalledAgents, AgentAddedOffTheMeshWaitsForAWarp) {
  NavAgents agents(mesh);
  const NavAgentHandle h = agents.Add({40, 0, 40});
  EXPECT_TRUE(agents.Valid(h));
  EXPECT_FALSE(agents.OnMesh(h));
  agents.SetDestination(h, {5, 0, 5});
  agents.Step(kDt);
  EXPECT_EQ(agents.Position(h), glm::vec3(40, 0, 40));
  EXPECT_TRUE(agents.Warp(h, {-5, 0, 5}));
  for (int i = 0; i < 60 * 8; ++i) agents.Step(kDt);
  EXPECT_LT(Across(agents.Position(h), glm::vec3(5, 0, 5)), 0.1f);
}

TEST_F(WalledAgents, HandlesGoStaleAfterRemoval) {
  NavAgentsSettings s;
  s.maxAgents = 2;
  NavAgents agents(mesh, s);
  const NavAgentHandle a = agents.Add({-5, 0, 0});
  const NavAgentHandle b = agents.Add({-5, 0, 2});
  EXPECT_FALSE(agents.Valid(NavAgentHandle{}));
  {
    LogCapture log;
    EXPECT_FALSE(agents.Valid(agents.Add({-5, 0, 4}))) << "capacity is fixed";
    EXPECT_TRUE(log.Contains("slots", LogLevel::Error));
  }
  EXPECT_TRUE(agents.Remove(a));
  EXPECT_FALSE(agents.Valid(a));
  EXPECT_FALSE(agents.Remove(a));
  EXPECT_FALSE(agents.SetDestination(a, {0, 0, 0}));
  EXPECT_EQ(agents.Position(a), glm::vec3(0.0f));
  const NavAgentHandle c = agents.Add({-6, 0, 0});
  EXPECT_EQ(c.index, a.index) << "the slot is reused";
  EXPECT_NE(c.generation, a.generation);
  EXPECT_FALSE(agents.Valid(a));
  EXPECT_TRUE(agents.Valid(c));
  EXPECT_TRUE(agents.Valid(b));
  EXPECT_EQ(agents.Count(), 2);
  EXPECT_EQ(NavAgentHandle::FromBits(c.Bits()), c);
  int seen = 0;
  agents.ForEach([&](NavAgentHandle h) { seen += agents.Valid(h) ? 1 : 0; });
  EXPECT_EQ(seen, 2);
}

TEST_F(WalledAgents, SteeringHookReplacesTheDirection) {
  NavAgents agents(mesh);
  NavAgentParams hooked;
  hooked.steeringHook = true;
  hooked.user = 77;
  const NavAgentHandle h = agents.Add({-5, 0, -5}, hooked);
  const NavAgentHandle plain = agents.Add({-5, 0, -8});
  int calls = 0;
  agents.SetSteeringHook([&](NavSteer& s) {
    ++calls;
    EXPECT_EQ(s.agent, h);
    EXPECT_EQ(s.user, 77u);
    EXPECT_NEAR(s.dt, kDt, 1e-7f);
    // The path leads towards -x; this agent is told to walk +z instead.
    s.steering = {0.0f, 0.0f, 1.0f};
  });
  agents.SetDestination(h, {-9, 0, -5});
  agents.SetDestination(plain, {-9, 0, -8});
  for (int i = 0; i < 60; ++i) agents.Step(kDt);
  EXPECT_GE(calls, 60);
  EXPECT_GT(agents.Position(h).z, -2.5f);
  EXPECT_NEAR(agents.Position(h).x, -5.0f, 0.05f);
  EXPECT_LT(agents.Position(plain).x, -7.5f);
  // Turning the hook off gives the path back.
  agents.SetSteeringHookEnabled(h, false);
  for (int i = 0; i < 60 * 5; ++i) agents.Step(kDt);
  EXPECT_LT(Across(agents.Position(h), glm::vec3(-9, 0, -5)), 0.1f);
}

TEST_F(WalledAgents, SteeringHookSeesItsLastSteeringForGradualTurns) {
  // The formation's smoothing: steering eases towards the direction by dt per step.
  NavAgents agents(mesh);
  NavAgentParams p;
  p.steeringHook = true;
  const NavAgentHandle smooth = agents.Add({-5, 0, -5}, p);
  const NavAgentHandle direct = agents.Add({-5, 0, -8});
  agents.SetSteeringHook([](NavSteer& s) { s.steering += (s.direction - s.steering) * s.dt; });
  agents.SetDestination(smooth, {-9, 0, -5});
  agents.SetDestination(direct, {-9, 0, -8});
  for (int i = 0; i < 30; ++i) agents.Step(kDt);
  const float movedSmooth = -5.0f - agents.Position(smooth).x;
  const float movedDirect = -5.0f - agents.Position(direct).x;
  EXPECT_GT(movedSmooth, 0.0f);
  EXPECT_LT(movedSmooth, 0.5f * movedDirect);
}

TEST_F(WalledAgents, ClosingAnAreaReroutesAgents) {
  // Two rooms split by a wall; the short way is a gate strip of area 1 at z < -6, the long
  // way an opening at z > 6.
  NavMesh m;
  NavMeshInput g;
  g.AddQuad(-10, -10, 0, 10, 0, 0);
  g.AddQuad(0, -10, 1, -6, 0, 1);  // the gate
  g.AddQuad(0, 6, 1, 10, 0, 0);    // the far opening
  g.AddQuad(1, -10, 11, 10, 0, 0);
  g.AddBox({-0.1f, 0, -6}, {1.1f, 2, 6});
  ASSERT_TRUE(m.Build(g));
  NavAgents agents(m);
  const NavAgentHandle h = agents.Add({-5, 0, -8});
  agents.SetDestination(h, {6, 0, -8});
  m.SetAreaEnabled(1, false);
  int maxZ = -100;
  for (int i = 0; i < 60 * 12; ++i) {
    agents.Step(kDt);
    const glm::vec3 pos = agents.Position(h);
    maxZ = std::max(maxZ, static_cast<int>(pos.z));
    ASSERT_FALSE(pos.x > -0.1f && pos.x < 1.1f && pos.z < -5.5f) << "walked through the closed gate at step " << i;
  }
  EXPECT_GE(maxZ, 6) << "took the far opening";
  EXPECT_LT(Across(agents.Position(h), glm::vec3(6, 0, -8)), 0.1f);
}

// Many agents following a leader that walks a circle: the formation case.
struct FollowRun {
  uint64_t hash = 0;
  float meanError = 0.0f;
  int searches = 0;
};

FollowRun RunFollow(NavMesh& mesh, int count, int steps) {
  NavAgents agents(mesh);
  std::vector<NavAgentHandle> hs;
  std::vector<glm::vec3> offsets;
  for (int i = 0; i < count; ++i) {
    const float a = 2.39996f * float(i), r = 1.5f + 0.35f * std::sqrt(float(i));
    offsets.push_back({r * std::cos(a), 0.0f, r * std::sin(a)});
    NavAgentParams p;
    p.speed = 8.0f;
    p.acceleration = 20.0f;
    hs.push_back(agents.Add(glm::vec3(-8, 0, 0) + offsets.back(), p));
  }
  FollowRun run;
  glm::vec3 leader{};
  for (int s = 0; s < steps; ++s) {
    const float t = float(s) * kDt;
    leader = {8.0f * std::cos(t * 0.5f + 3.14159f), 0.0f, 8.0f * std::sin(t * 0.5f + 3.14159f)};
    for (int i = 0; i < count; ++i) agents.SetDestination(hs[i], leader + offsets[i]);
    agents.Step(kDt);
    run.searches += agents.Stats().searchesFinished;
  }
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < count; ++i) {
    const glm::vec3 p = agents.Position(hs[i]);
    uint32_t bits[3];
    std::memcpy(bits, &p, sizeof bits);
    for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
    const glm::vec3 target = leader + offsets[i];
    run.meanError += glm::distance(glm::vec3(p.x, 0, p.z), glm::vec3(target.x, 0, target.z));
  }
  run.meanError /= float(count);
  run.hash = h;
  return run;
}

TEST(NavAgentsFollow, FormationKeepsUpWithFewSearchesAndRepeatsExactly) {
  NavMeshInput in = NavShapes::Island(20.0f);
  in.AddBox({-2, 0, -2}, {2, 2, 2});  // a rock in the middle of the circle
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(in));
  const int count = 120, steps = 600;
  const FollowRun a = RunFollow(mesh, count, steps);
  // Targets inside the rock cannot be reached, so a few agents trail; most keep up.
  EXPECT_LT(a.meanError, 1.0f);
  // Paths are searched when a target leaves the corridor's reach, not every step.
  EXPECT_LT(a.searches, count * 4);
  const FollowRun b = RunFollow(mesh, count, steps);
  EXPECT_EQ(a.hash, b.hash);
}

}  // namespace
