#include "gameplay/ai/AISonar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/gameplay/ai/AITestRig.h"

namespace {

using test::AITestRig;

struct SonarCase {
  const char* name;
  glm::vec3 character;  // ground is the square |x|, |z| <= 30
  glm::vec3 player;
  // Expected best direction; zero for "none valid".
  glm::vec3 best;
  float tolerance;
  bool mirrorZ = false;
};

class SonarTest : public ::testing::TestWithParam<SonarCase> {};

TEST_P(SonarTest, PicksTheValidDirectionEndingFarthestFromThePlayer) {
  const SonarCase& c = GetParam();
  AITestRig rig;
  rig.leader->GetTransform().SetPosition(c.player);
  cCrowdMember* m = rig.Character("Villager", c.character);
  auto* sonar = m->GetComponent<cAISonar>();
  ASSERT_NE(sonar, nullptr);
  rig.Frames(1);
  m->GetTransform().SetForward({0.0f, 0.0f, 1.0f});
  sonar->SetPlayer(&rig.leader->GetTransform());
  ASSERT_TRUE(sonar->Scan());
  const glm::vec3 d = sonar->BestDirection();
  EXPECT_NEAR(d.x, c.best.x, c.tolerance) << c.name;
  EXPECT_NEAR(d.y, 0.0f, 1e-4f) << c.name;
  // Mirror-image rays score the same up to rounding; either side is right.
  EXPECT_NEAR(c.mirrorZ ? std::abs(d.z) : d.z, c.best.z, c.tolerance) << c.name;
}

const float kCos70 = std::cos(glm::radians(70.0f));
const float kSin70 = std::sin(glm::radians(70.0f));

INSTANTIATE_TEST_SUITE_P(
    Cases, SonarTest,
    ::testing::Values(
        // Open ground: straight away from the player (180 degrees is one of the 36 rays).
        SonarCase{"away", {0, 0, 0}, {10, 0, 0}, {-1, 0, 0}, 1e-4f},
        // The player behind: the first ray, the character's forward.
        SonarCase{"ahead", {0, 0, 0}, {0, 0, -10}, {0, 0, 1}, 1e-4f},
        // At the edge the farthest rays leave the ground; the best that stays on it is 70
        // degrees off -x (60 degrees would end past x = -30).
        SonarCase{"edge", {-27.6f, 0, 0}, {-20, 0, 0}, {-kCos70, 0, kSin70}, 1e-3f, true},
        // Off the ground entirely: no valid ray, no direction.
        SonarCase{"none", {100, 0, 100}, {90, 0, 100}, {0, 0, 0}, 1e-6f}),
    [](const ::testing::TestParamInfo<SonarCase>& i) { return std::string(i.param.name); });

TEST(Sonar, FetchesThePlayersLeaderFirstAndIsOnlyOnForLeaders) {
  AITestRig rig;
  cCrowdMember* m = rig.Character("Villager", {0, 0, 0});
  auto* ai = dynamic_cast<cCrowdAI*>(m);
  ASSERT_NE(ai, nullptr);
  auto* sonar = m->GetComponent<cAISonar>();
  EXPECT_FALSE(sonar->Enabled());
  ai->SetIsLeader(true, cCrowdAI::eCrowdAction::MoveToRandom, 7.0f);
  EXPECT_TRUE(sonar->Enabled());
  EXPECT_EQ(sonar->m_Radius, 7.0f);
  EXPECT_EQ(sonar->m_PlayerAvoidRadius, 7.0f);
  EXPECT_FALSE(sonar->Scan());  // this frame only finds the player's leader
  EXPECT_TRUE(sonar->Scan());
  ai->SetIsLeader(false, cCrowdAI::eCrowdAction::MoveToRandom, 5.0f);
  EXPECT_FALSE(sonar->Enabled());
}

}  // namespace
