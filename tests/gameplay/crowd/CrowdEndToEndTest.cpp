#include <gtest/gtest.h>

#include <cstring>

#include "engine/nav/NavMeshAgent.h"
#include "tests/gameplay/crowd/CrowdTestDriver.h"
#include "tests/gameplay/crowd/CrowdTestRig.h"

namespace {

using test::CrowdTestRig;

struct Outcome {
  uint64_t hash = 1469598103934665603ull;
  glm::vec3 leader{0.0f};
  float meanError = 0.0f;  // [Unit: m] from each member to its place
  int members = 0;
};

void Mix(uint64_t& h, const glm::vec3& v) {
  uint32_t bits[3];
  std::memcpy(bits, &v, sizeof bits);
  for (uint32_t b : bits) {
    h ^= b;
    h *= 1099511628211ull;
  }
}

// The player's crowd on the navigation mesh: the leader steered like a joystick (a square
// walk, then a rest), twelve characters touched at once, 8 s at 60 frames a second.
Outcome Play(uint32_t seed) {
  CrowdTestRig rig(CrowdTestRig::Options{.seed = seed});
  auto* driver = rig.world.CreateGameObject("Driver")->AddComponent<cCrowdTestDriver>();
  driver->m_Script = {{0.0f, {1, 0}}, {2.0f, {0, 1}}, {4.0f, {-0.6f, -0.8f}}, {6.0f, {0, 0}}};
  auto members = rig.Characters(12);
  rig.Frames(1);
  for (cCrowdMember* m : members) rig.crowd->OnMemberTriggered(m);
  rig.Frames(480);
  Outcome out;
  out.leader = rig.leaderObject->GetTransform().Position();
  Mix(out.hash, out.leader);
  const glm::vec3 p = rig.crowd->LeaderPosition();
  for (const cCrowdMember* m : rig.crowd->AllCrowdMembers()) {
    glm::vec3 o;
    rig.crowd->LocalOffset(m, o);
    const glm::vec3 at = m->GetTransform().Position();
    Mix(out.hash, at);
    out.meanError += std::hypot(at.x - (p.x + o.x), at.z - (p.z + o.z));
    EXPECT_TRUE(m->Agent()->IsOnNavMesh());
    ++out.members;
  }
  out.meanError /= float(std::max(1, out.members));
  return out;
}

TEST(CrowdEndToEnd, MembersFollowTheLeaderAndTheSameSeedGivesTheSameEndState) {
  const Outcome a = Play(7), b = Play(7);
  EXPECT_GE(a.members, 8);  // random search in rings: not every one of 12 finds a place
  EXPECT_EQ(a.members, b.members);
  // The leader walked by physics steps, on the ground plane.
  EXPECT_GT(glm::length(a.leader), 3.0f);
  EXPECT_LT(std::abs(a.leader.y), 1e-3f);
  EXPECT_LT(a.meanError, 1.5f) << "members did not keep up with their places";
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_NE(Play(8).hash, a.hash);  // the seed does reach the formation
}

TEST(CrowdTestDriver, DirectionsAreCutToLengthOne) {
  EXPECT_EQ(cCrowdTestDriver::ClampToUnit({3, 4}), glm::vec2(0.6f, 0.8f));
  EXPECT_EQ(cCrowdTestDriver::ClampToUnit({0.3f, 0.4f}), glm::vec2(0.3f, 0.4f));
  EXPECT_EQ(cCrowdTestDriver::ClampToUnit({NAN, 1}), glm::vec2(0.0f));
  CrowdTestRig rig;
  auto* driver = rig.world.CreateGameObject("Driver")->AddComponent<cCrowdTestDriver>();
  driver->SteerTowards({0, 0, 8});
  rig.Frames(240);
  EXPECT_NEAR(rig.leaderObject->GetTransform().Position().z, 8.0f, 0.6f);
  EXPECT_EQ(rig.leader->Movement(), glm::vec3(0.0f));
}

}  // namespace
