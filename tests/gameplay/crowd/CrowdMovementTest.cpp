/*
 * Checks how a crowd gives its members places around the leader, lets them join through a queue,
 * and passes its size on to leader speed, camera and objectives. AddMemberInstantly() places a
 * member at once and returns its offset, or the zero vector when it is refused, while
 * OnMemberTriggered() goes through the queue and needs frames to finish. The search radius starts
 * at BaseRadius, grows when a ring has no room and shrinks when a member leaves. Some tests rely
 * on rules that hold for any random places; the shrink tests script the random numbers to get
 * exact ones.
 */
#include "gameplay/crowd/CrowdMovement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/gameplay/crowd/CrowdTestRig.h"

namespace {

using test::CrowdTestRig;
using test::ScriptedRandom;

// Compared with the logged text, so the two must stay identical.
constexpr const char* kNoPlace = "Failed to find a valid position for the member.";

float Flat(const glm::vec3& v) { return std::hypot(v.x, v.z); }

// Every listed place keeps the ring rules: outside the leader's buffer, inside the radius
// searched, and the two members' separation radii away from every other place.
void ExpectRingRules(const cCrowdMovement& crowd) {
  // Offsets are collected in the order of this list, so index i means the same member in both when
  // the pairs are compared below.
  const auto members = crowd.AllCrowdMembers();
  std::vector<glm::vec3> offsets;
  for (const cCrowdMember* m : members) {
    glm::vec3 o;
    // ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(crowd.LocalOffset(m, o));
    EXPECT_GE(glm::length(o), crowd.LeaderBufferRadius - 1e-4f);
    EXPECT_LE(Flat(o), crowd.MaxRadius + 1e-4f);
    offsets.push_back(o);
  }
  for (size_t i = 0; i < offsets.size(); ++i)
    for (size_t j = i + 1; j < offsets.size(); ++j)
      EXPECT_GE(glm::distance(offsets[i], offsets[j]),
                members[i]->SeparationRadius() + members[j]->SeparationRadius() - 1e-4f)
          << i << " " << j;
}

TEST(CrowdFormation, FortyMembersKeepTheRingRulesAndEveryFailureWarns) {
  CrowdTestRig rig;
  auto members = rig.Characters(40);
  // Two radii of 1 keep places 2 m apart, which makes the formation fill up well before 40
  // members.
  for (cCrowdMember* m : members) m->m_SeparationRadius = 1.0f;  // 2 m between places
  eng::LogCapture log;
  int joined = 0, firstFailure = -1;
  for (int i = 0; i < 40; ++i) {
    const glm::vec3 place = rig.crowd->AddMemberInstantly(members[i]);
    // A real place is never zero, because it lies outside the leader's buffer. That leaves the
    // zero vector free to mean failure.
    if (glm::length(place) > 0.0f) {
      ++joined;
      EXPECT_EQ(firstFailure, -1) << "a member joined after the formation was full";
      EXPECT_EQ(place.y, 0.0f);
    } else if (firstFailure < 0) {
      firstFailure = i;
      EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
      EXPECT_TRUE(log.Contains(kNoPlace, eng::LogLevel::Warning));
    }
  }
  ASSERT_GT(firstFailure, 0) << "40 members with 2 m spacing cannot fit between 1.5 and 5 m";
  EXPECT_EQ(rig.crowd->MemberCount(), joined);
  EXPECT_EQ(rig.crowd->CrowdValue(), joined + 1);
  // One warning for each refused member, including those that fail at once after the radius has
  // passed its maximum.
  EXPECT_EQ(static_cast<int>(log.Texts(eng::LogLevel::Warning).size()), 40 - joined);
  EXPECT_GT(rig.crowd->FormationRadius(), rig.crowd->MaxRadius);  // left above: later ones fail at once
  ExpectRingRules(*rig.crowd);
  // Membership is stored on both sides, in the member's reference and in the crowd's list; they
  // must agree for joined and refused members alike.
  for (const cCrowdMember* m : members) EXPECT_EQ(m->CurrentCrowd() == rig.crowd, rig.crowd->IsPartOfCrowd(m));
}

// The refusal must not disturb the first join: the value stays at 2, the leader and this member.
TEST(CrowdFormation, AMemberAlreadyListedIsRefusedWithAWarning) {
  CrowdTestRig rig;
  cCrowdMember* m = rig.Character();
  ASSERT_GT(glm::length(rig.crowd->AddMemberInstantly(m)), 0.0f);
  eng::LogCapture log;
  EXPECT_EQ(rig.crowd->AddMemberInstantly(m), glm::vec3(0.0f));
  EXPECT_TRUE(log.Contains(m->GetGameObject().Name() + " is already part of the crowd.", eng::LogLevel::Warning));
  EXPECT_EQ(rig.crowd->CrowdValue(), 2);
}

// Places scripted so that two members sit inside the first ring (radius 4) and a third is
// pushed to the next ring (4.2): removing the only outer member shrinks the radius one step,
// removing an inner one keeps it.
struct ShrinkCase {
  const char* name;
  int removed;  // index of the member that leaves
  float radiusAfter;
};

class CrowdShrink : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(CrowdShrink, RadiusShrinksOneStepOnlyWhenEveryPlaceFits) {
  CrowdTestRig rig;
  // Set before ResetFormation(), which is what brings the current radius back to BaseRadius.
  rig.crowd->BaseRadius = 4.0f;
  rig.crowd->ResetFormation();
  auto members = rig.Characters(3);
  std::vector<float> script;
  // One try at a place uses three random numbers, so each value goes in three times. The places
  // fit a point in a sphere flattened to the ground: 0.5 gives height 0, angle pi and distance 4 x
  // cbrt(0.5) = 3.17, hence (-3.17, 0, 0).
  auto add = [&](float v) { script.insert(script.end(), {v, v, v}); };
  add(0.5f);    // (-3.17, 0, 0)
  add(0.125f);  // (0.94, 0, -1.50)
  // Every try of the ring lands on the first member's place. One try fewer, and the 1.0 below
  // would be used up on ring 4 instead of ring 4.2.
  for (int i = 0; i < cCrowdMovement::kTriesPerRing; ++i) add(0.5f);  // taken: ring 4 fails
  add(1.0f);    // (0, 0, 4.2) on the next ring
  // Installed after the characters exist, so that nothing drawn while they are made can shift the
  // script.
  eng::Random::SetSource(std::make_unique<ScriptedRandom>(script));
  for (cCrowdMember* m : members) ASSERT_GT(glm::length(rig.crowd->AddMemberInstantly(m)), 0.0f);
  ASSERT_NEAR(rig.crowd->FormationRadius(), 4.2f, 1e-5f);
  glm::vec3 outer;
  ASSERT_TRUE(rig.crowd->LocalOffset(members[2], outer));
  ASSERT_NEAR(outer.z, 4.2f, 1e-4f);

  int changes = 0;
  rig.crowd->OnCrowdChanged.Subscribe([&] { ++changes; });
  // Without the outer member the others lie at 3.17 and about 1.77, so both fit inside 4.0.
  // Without an inner one the place at 4.2 is still taken, and the radius has to stay.
  rig.crowd->RemoveCrowdMember(members[GetParam().removed], nullptr);
  EXPECT_NEAR(rig.crowd->FormationRadius(), GetParam().radiusAfter, 1e-5f);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(rig.crowd->CrowdValue(), 3);
  rig.crowd->RemoveCrowdMember(members[GetParam().removed], nullptr);  // not listed any more: nothing
  EXPECT_EQ(changes, 1);
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, CrowdShrink,
                         ::testing::Values(ShrinkCase{"OnlyOuterLeaves", 2, 4.0f}, ShrinkCase{"InnerLeaves", 0, 4.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The leader itself is the one, so the value is the member count plus 1.
TEST(CrowdFormation, ACrowdWithoutMembersIsWorthOne) {
  CrowdTestRig rig;
  EXPECT_EQ(rig.crowd->CrowdValue(), 1);
  EXPECT_TRUE(rig.crowd->AllCrowdMembers().empty());
}

TEST(CrowdJoining, OnePerFrameTheFirstAtOnceAndDuplicatesOnce) {
  CrowdTestRig rig;
  auto members = rig.Characters(5);
  // The first trigger joins directly and the other four wait in the queue, one for each coming
  // frame.
  for (cCrowdMember* m : members) rig.crowd->OnMemberTriggered(m);
  rig.crowd->OnMemberTriggered(members[1]);  // queued twice, joins once
  EXPECT_EQ(rig.crowd->MemberCount(), 1);
  float lastRadius = rig.crowd->FormationRadius();
  for (int frame = 1; frame <= 6; ++frame) {
    rig.Frames(1);
    // Frame 1 brings the count to 2 and frame 4 to 5. Frames 5 and 6 must leave it there, although
    // the second entry for members[1] is still to be worked off.
    EXPECT_EQ(rig.crowd->MemberCount(), std::min(frame + 1, 5)) << frame;
    EXPECT_GE(rig.crowd->FormationRadius(), lastRadius);
    lastRadius = rig.crowd->FormationRadius();
  }
  // Gives the joining routine time to find its queue empty and end.
  rig.Frames(2);
  EXPECT_FALSE(rig.crowd->IsProcessingQueue());
  EXPECT_EQ(rig.crowd->MemberCount(), 5);
  ExpectRingRules(*rig.crowd);
  // Joined in trigger order.
  const auto listed = rig.crowd->AllCrowdMembers();
  for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i], members[i]);
}

// The joining routine dies with a disable or a reset; its running mark must too, or nobody
// would ever join again.
struct StopCase {
  const char* name;
  // A plain function pointer; the lambdas below convert to it because they capture nothing.
  void (*stop)(cCrowdMovement&);
};

class CrowdJoinStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(CrowdJoinStop, LaterTriggersStillJoin) {
  CrowdTestRig rig;
  auto members = rig.Characters(6);
  // One member joins and three are left waiting, so the stop hits the routine in the middle of its
  // work.
  for (int i = 0; i < 4; ++i) rig.crowd->OnMemberTriggered(members[i]);
  ASSERT_TRUE(rig.crowd->IsProcessingQueue());
  GetParam().stop(*rig.crowd);
  EXPECT_FALSE(rig.crowd->IsProcessingQueue());
  EXPECT_EQ(rig.crowd->MemberCount(), 0);
  EXPECT_EQ(rig.crowd->QueueLength(), 0u);
  rig.Frames(1);
  rig.crowd->OnMemberTriggered(members[4]);
  rig.crowd->OnMemberTriggered(members[5]);
  // members[4] joins on its trigger and members[5] from the queue, which works only if a new
  // routine was started.
  rig.Frames(2);
  EXPECT_EQ(rig.crowd->MemberCount(), 2);
  EXPECT_TRUE(rig.crowd->IsPartOfCrowd(members[4]));
  EXPECT_TRUE(rig.crowd->IsPartOfCrowd(members[5]));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrowdJoinStop,
    ::testing::Values(StopCase{"Disable", [](cCrowdMovement& c) { c.SetEnabled(false); c.SetEnabled(true); }},
                      StopCase{"Reset", [](cCrowdMovement& c) { c.ResetFormation(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrowdJoining, DisablingKeepsTheRadius) {
  CrowdTestRig rig;
  for (cCrowdMember* m : rig.Characters(6)) rig.crowd->AddMemberInstantly(m);
  const float radius = rig.crowd->FormationRadius();
  // The six joins must have widened the formation, or a kept radius would look the same as a reset
  // one.
  ASSERT_GT(radius, rig.crowd->BaseRadius);
  rig.crowd->SetEnabled(false);
  EXPECT_EQ(rig.crowd->MemberCount(), 0);
  EXPECT_EQ(rig.crowd->FormationRadius(), radius);
  rig.crowd->ResetFormation();
  EXPECT_EQ(rig.crowd->FormationRadius(), rig.crowd->BaseRadius);
}

// Leader speed, MaxSpeed and camera distance follow the level-up entry of the member count
// on every join and leave; only joins count towards the objectives.
TEST(PlayerCrowd, JoinsAndLeavesFollowTheLevelUpTable) {
  CrowdTestRig rig;
  auto unit = std::make_shared<cCharacterUnit>();
  unit->m_SaveDataID = "char_test";
  rig.data->m_Objectives = {cObjective{unit, 10, 0}};
  rig.data->SetUpObjectives(nullptr);
  auto members = rig.Characters(5);
  struct Row { int members; float speed, camera; };
  // Members, leader speed and camera distance. The steps come at 2 and 4 members, so the joins to
  // 3 and 5 must leave the values as they are.
  const Row rows[] = {{1, 5, 15}, {2, 6, 18}, {3, 6, 18}, {4, 8, 22}, {5, 8, 22}};
  for (int i = 0; i < 5; ++i) {
    // Given before the join, because that is when the member counts towards its objective.
    members[i]->SetCharacterUnit(unit);
    ASSERT_GT(glm::length(rig.crowd->AddMemberInstantly(members[i])), 0.0f);
    EXPECT_FLOAT_EQ(rig.leader->CharacterSpeed(), rows[i].speed) << rows[i].members;
    EXPECT_FLOAT_EQ(rig.crowd->MaxSpeed, rows[i].speed + 10.0f);
    EXPECT_FLOAT_EQ(rig.cameraDistances.back(), rows[i].camera);
    EXPECT_TRUE(members[i]->IsPartOfCrowd());
  }
  EXPECT_EQ(rig.data->Objectives[0].m_CurrentProgress, 5);
  rig.crowd->RemoveCrowdMember(members[0], nullptr);
  rig.crowd->RemoveCrowdMember(members[1], nullptr);
  // Five minus two leaves three members, which is the third row again: speed 6, maximum 6 + 10 =
  // 16 and camera 18.
  EXPECT_FLOAT_EQ(rig.leader->CharacterSpeed(), 6.0f);
  EXPECT_FLOAT_EQ(rig.crowd->MaxSpeed, 16.0f);
  EXPECT_FLOAT_EQ(rig.cameraDistances.back(), 18.0f);
  EXPECT_EQ(rig.data->Objectives[0].m_CurrentProgress, 5);
}

TEST(PlayerCrowd, AnAICrowdTouchesNeitherLeaderNorCamera) {
  CrowdTestRig rig;
  auto* aiObject = rig.world.CreateGameObject("AICrowd");
  auto* ai = aiObject->AddComponent<cCrowdMovement>();
  cCrowdMember* aiLeader = rig.Character("Monkey", {10, 0, 10});
  // A crowd member leads here and not the player's leader, which is what makes IsAI() true.
  ai->SetLeader(static_cast<eng::Component*>(aiLeader));
  ASSERT_TRUE(ai->IsAI());
  // The rig may already have recorded distances, so the test compares the count before and after
  // the joins.
  const size_t cameraCalls = rig.cameraDistances.size();
  for (cCrowdMember* m : rig.Characters(3)) ai->AddMemberInstantly(m);
  EXPECT_EQ(ai->CrowdValue(), 4);
  EXPECT_FLOAT_EQ(rig.leader->CharacterSpeed(), cCrowdLeader::kStartSpeed);
  EXPECT_EQ(rig.cameraDistances.size(), cameraCalls);
  // On a member, IsPartOfCrowd() stands for the player's crowd, so it stays false although these
  // three did join.
  for (const cCrowdMember* m : ai->AllCrowdMembers()) EXPECT_FALSE(m->IsPartOfCrowd());
}

// A member taken by another crowd leaves its old one through SetInCrowd.
TEST(PlayerCrowd, TakingAMemberFromAnotherCrowdRemovesItThere) {
  CrowdTestRig rig;
  auto* ai = rig.world.CreateGameObject("AICrowd")->AddComponent<cCrowdMovement>();
  ai->SetLeader(static_cast<eng::Component*>(rig.Character("Monkey", {10, 0, 10})));
  cCrowdMember* m = rig.Character();
  ai->AddMemberInstantly(m);
  // Confirms the starting point: without a first crowd, the removal checked below would hold
  // trivially.
  ASSERT_EQ(m->CurrentCrowd(), ai);
  rig.crowd->AddMemberInstantly(m);
  EXPECT_EQ(m->CurrentCrowd(), rig.crowd);
  EXPECT_FALSE(ai->IsPartOfCrowd(m));
  EXPECT_TRUE(rig.crowd->IsPartOfCrowd(m));
}

}  // namespace
