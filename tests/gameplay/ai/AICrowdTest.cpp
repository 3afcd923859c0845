#include "gameplay/ai/AICrowd.h"

#include <gtest/gtest.h>

#include "engine/canvas/Label.h"
#include "gameplay/ai/AISonar.h"
#include "tests/gameplay/ai/AITestRig.h"

namespace {

using test::AITestRig;

constexpr float kDt = 1.0f / 60.0f;

struct CrowdRig : AITestRig {
  using AITestRig::AITestRig;
  cAICrowd* Spawn(const std::string& unit, int amount, glm::vec3 at = {10, 0, 10}, float flee = 6.0f) {
    cAICrowd* c = pools->GetAICrowd();
    c->GetTransform().SetPosition(at);
    c->GetGameObject().SetActive(true);
    manager->m_AICrowds.emplace_back(c);
    c->InitWonderingCrowd(Unit(unit), amount, 3.0f, flee, 1.5f);
    return c;
  }
  // The pickup: the player's formation queues the character when the absorb rule allows.
  bool Take(cCrowdAI* ai, int maxFrames = 60) {
    if (!ai->CanBeTakenBy(*crowd)) return false;
    crowd->OnMemberTriggered(ai);
    for (int f = 0; f < maxFrames && !crowd->IsPartOfCrowd(ai); ++f) Frames(1);
    return crowd->IsPartOfCrowd(ai);
  }
};

// The player's crowd as large as the AI crowd takes a member within a second; the leader then
// flees from the player's crowd for the passive behaviour length and walks at its base speed
// again afterwards.
TEST(AICrowd, AMemberOfAnEqualCrowdIsTakenAndTheLeaderFleesForTwentySeconds) {
  CrowdRig rig;
  cAICrowd* ai = rig.Spawn("Villager", 3);
  rig.GrowPlayerCrowd(2);
  ASSERT_EQ(ai->CrowdValue(), 3);
  ASSERT_EQ(rig.crowd->CrowdValue(), 3);
  cCrowdAI* leader = ai->Leader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->CurrentBehaviour(), cCrowdAI::BehaviorType::NONE);
  EXPECT_EQ(ai->m_CrowdCounter->Colour(), ai->m_GreenFont);

  auto* member = dynamic_cast<cCrowdAI*>(ai->AllCrowdMembers().front());
  ASSERT_TRUE(rig.Take(member));
  EXPECT_EQ(ai->CrowdValue(), 2);
  EXPECT_EQ(ai->m_CrowdCounter->Text(), "2");
  EXPECT_EQ(leader->CurrentBehaviour(), cCrowdAI::BehaviorType::PASSIVE);
  EXPECT_EQ(leader->Target(), rig.crowd);
  EXPECT_NEAR(leader->Agent()->Speed(), 3.0f + 1.5f, 1e-4f);
  EXPECT_EQ(leader->DesiredSpeed(), 3.0f);  // the boost keeps the base speed

  rig.Frames(int(19.5f / kDt));
  EXPECT_EQ(leader->CurrentBehaviour(), cCrowdAI::BehaviorType::PASSIVE);
  rig.Frames(int(1.0f / kDt));
  EXPECT_EQ(leader->CurrentBehaviour(), cCrowdAI::BehaviorType::NONE);
  EXPECT_NEAR(leader->Agent()->Speed(), 3.0f, 1e-4f);
}

// Taking the leader promotes the first member; taking the last member leaves the leader alone:
// the crowd is forgotten and switched off, the leader wanders on naming it (value 1).
TEST(AICrowd, TakingTheLeaderPromotesAndTakingTheLastMemberDissolves) {
  CrowdRig rig;
  cAICrowd* ai = rig.Spawn("Villager", 3);
  rig.GrowPlayerCrowd(4);
  cCrowdAI* leader = ai->Leader();
  auto members = ai->AllCrowdMembers();
  auto* first = dynamic_cast<cCrowdAI*>(members[0]);
  auto* second = dynamic_cast<cCrowdAI*>(members[1]);

  ASSERT_TRUE(rig.Take(leader));
  EXPECT_FALSE(leader->IsLeader());
  EXPECT_EQ(ai->Leader(), first);
  EXPECT_TRUE(first->IsLeader());
  EXPECT_TRUE(first->Sonar()->Enabled());
  EXPECT_FALSE(ai->IsPartOfCrowd(first));
  EXPECT_EQ(ai->MemberCount(), 1);

  ASSERT_TRUE(rig.Take(second));
  EXPECT_FALSE(ai->GetGameObject().ActiveSelf());
  EXPECT_TRUE(rig.manager->m_AICrowds.empty());
  EXPECT_TRUE(first->GetGameObject().ActiveSelf());
  EXPECT_TRUE(first->IsLeader());
  EXPECT_EQ(first->CurrentCrowd(), ai);
  EXPECT_EQ(ai->CrowdValue(), 1);
  EXPECT_TRUE(first->CanBeTakenBy(*rig.crowd));
}

// A pooled crowd built again must not be touched when the lone leader of its earlier use (who
// still names it) is taken.
TEST(AICrowd, RemovingSomeoneTheCrowdDoesNotHoldChangesNothing) {
  CrowdRig rig(test::CrowdTestRig::Options{}, 1);  // one crowd object: the same is reused
  cAICrowd* ai = rig.Spawn("Villager", 2);
  rig.GrowPlayerCrowd(3);
  cCrowdAI* loner = ai->Leader();
  ASSERT_TRUE(rig.Take(dynamic_cast<cCrowdAI*>(ai->AllCrowdMembers().front())));
  ASSERT_FALSE(ai->GetGameObject().ActiveSelf());
  ASSERT_EQ(loner->CurrentCrowd(), ai);

  cAICrowd* again = rig.Spawn("Monkey", 3, {-10, 0, -10});
  ASSERT_EQ(again, ai);
  cCrowdAI* newLeader = again->Leader();
  ASSERT_TRUE(rig.Take(loner));
  EXPECT_TRUE(again->GetGameObject().ActiveSelf());
  EXPECT_EQ(again->Leader(), newLeader);
  EXPECT_TRUE(newLeader->IsLeader());
  EXPECT_EQ(again->MemberCount(), 2);
  EXPECT_EQ(newLeader->CurrentBehaviour(), cCrowdAI::BehaviorType::NONE);  // no flight for someone else's loss
  ASSERT_EQ(rig.manager->m_AICrowds.size(), 1u);  // still listed as active
  EXPECT_EQ(rig.manager->m_AICrowds[0].Get(), again);
}

// More characters than the formation has places: the surplus stays in its pool (switched off,
// in no crowd) instead of standing at the world origin as a member.
TEST(AICrowd, SurplusCharactersGoBackToTheirPool) {
  CrowdRig rig;
  eng::LogCapture log;
  cAICrowd* ai = rig.Spawn("Villager", 160);
  const int listed = ai->MemberCount();
  ASSERT_LT(listed, 159);
  const auto active = rig.ActiveOfType("Villager");
  int inAI = 0;
  for (cCrowdAI* c : active) {
    if (c->CurrentCrowd() != ai) continue;
    ++inAI;
    EXPECT_TRUE(ai->IsPartOfCrowd(c) || ai->Leader() == c);
    EXPECT_GT(glm::length(c->GetTransform().Position() - glm::vec3(0, c->GetTransform().Position().y, 0)), 0.5f);
  }
  EXPECT_EQ(inAI, listed + 1);
  const cObjectPool* pool = rig.pools->CharacterPool(rig.Unit("Villager").get());
  for (size_t i = 0; i < pool->Count(); ++i)
    if (eng::GameObject* go = pool->At(i); !go->ActiveSelf()) {
      EXPECT_EQ(go->GetComponent<cCrowdAI>()->CurrentCrowd(), nullptr);
    }
}

TEST(AICrowd, CountersShowAboveOneInTheColourOfWhoIsLarger) {
  CrowdRig rig;
  cAICrowd* single = rig.Spawn("Villager", 1, {-10, 0, 10});
  cAICrowd* four = rig.Spawn("Villager", 4, {10, 0, -10});
  rig.Frames(1);
  EXPECT_FALSE(single->m_UICanvasHolder->GetGameObject().ActiveSelf());
  EXPECT_TRUE(four->m_UICanvasHolder->GetGameObject().ActiveSelf());
  EXPECT_FALSE(four->m_UICanvasHolder_Enemy->GetGameObject().ActiveSelf());
  EXPECT_EQ(four->m_CrowdCounter->Text(), "4");
  EXPECT_EQ(four->m_CrowdCounter_Enemy->Text(), "x4");
  EXPECT_EQ(four->m_CrowdCounter->Colour(), four->m_RedFont);
  rig.GrowPlayerCrowd(3);  // the player's crowd changes: every AI counter refreshes
  EXPECT_EQ(four->m_CrowdCounter->Colour(), four->m_GreenFont);
  const glm::vec3 p = four->Leader()->GetTransform().Position();
  const glm::vec3 at = four->m_UICanvasHolder->Position();
  const glm::vec3 offset = rig.Unit("Villager")->UICanvasOffset();
  // Placed in the crowd's update, before the leader's step of that frame (at most 0.05 m).
  EXPECT_NEAR(at.x, p.x + offset.x, 0.1f);
  EXPECT_NEAR(at.y, offset.y + cAICrowd::kCounterHeight, 1e-4f);
  EXPECT_NEAR(at.z, p.z + offset.z, 0.1f);
}

// The player's leader coming within the flee radius of the formation's edge starts the flight.
TEST(AICrowd, ThePlayerComingNearStartsTheFlight) {
  CrowdRig rig;
  cAICrowd* ai = rig.Spawn("Villager", 3, {10, 0, 10}, 4.0f);
  rig.Frames(1);
  cCrowdAI* leader = ai->Leader();
  EXPECT_EQ(leader->CurrentBehaviour(), cCrowdAI::BehaviorType::NONE);
  const glm::vec3 p = leader->GetTransform().Position();
  rig.leader->GetTransform().SetPosition(p + glm::vec3(4.0f + ai->FormationRadius() - 0.5f, 0, 0));
  rig.Frames(1);
  EXPECT_EQ(leader->CurrentBehaviour(), cCrowdAI::BehaviorType::PASSIVE);
  EXPECT_EQ(leader->Target(), rig.crowd);
}

// The invulnerability of a fleeing fever character counts down whether or not it still leads,
// and a character handed out again starts without it.
TEST(AICrowd, InvulnerabilityCountsDownForEveryAICharacterAndResetsOnSpawn) {
  CrowdRig rig;
  cAICrowd* ai = rig.Spawn("Gorilla", 2);
  cCrowdAI* leader = ai->Leader();
  leader->SetBehaviorState(cCrowdAI::BehaviorType::PASSIVE, rig.crowd, 1.0f);
  EXPECT_TRUE(leader->Invulnerable());
  EXPECT_NEAR(leader->InvulnerableTimer(), 3.0f, 1e-5f);
  EXPECT_FALSE(leader->CanBeTakenBy(*rig.crowd));
  leader->SetBehaviorState(cCrowdAI::BehaviorType::NONE, nullptr, 0.0f);
  leader->SetBehaviorState(cCrowdAI::BehaviorType::PASSIVE, rig.crowd, 1.0f);  // already invulnerable: unchanged
  leader->SetIsLeader(false, cCrowdAI::eCrowdAction::MoveToRandom, 5.0f);
  rig.Frames(int(3.1f / kDt));
  EXPECT_FALSE(leader->Invulnerable());

  leader->SetIsLeader(true, cCrowdAI::eCrowdAction::MoveToRandom, 5.0f);
  leader->SetBehaviorState(cCrowdAI::BehaviorType::NONE, nullptr, 0.0f);
  leader->SetBehaviorState(cCrowdAI::BehaviorType::PASSIVE, rig.crowd, 1.0f);
  ASSERT_TRUE(leader->Invulnerable());
  leader->GetGameObject().SetActive(false);  // back in the pool
  leader->OnSpawn();
  EXPECT_FALSE(leader->Invulnerable());
  EXPECT_FALSE(leader->IsLeader());
  EXPECT_EQ(leader->CurrentBehaviour(), cCrowdAI::BehaviorType::NONE);
}

struct TakeCase {
  const char* name;
  int playerMembers;
  int aiAmount;
  cCrowdAI::eAbsorbType absorb;
  bool expected;
};

class TakeRuleTest : public ::testing::TestWithParam<TakeCase> {};

TEST_P(TakeRuleTest, AbsorbRule) {
  const TakeCase& c = GetParam();
  CrowdRig rig;
  rig.GrowPlayerCrowd(c.playerMembers);
  cAICrowd* ai = rig.Spawn("Villager", c.aiAmount);
  cCrowdAI* target = ai->MemberCount() ? dynamic_cast<cCrowdAI*>(ai->AllCrowdMembers().front()) : ai->Leader();
  target->SetAbsorbType(c.absorb);
  EXPECT_EQ(target->CanBeTakenBy(*rig.crowd), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeRuleTest,
                         ::testing::Values(TakeCase{"equal", 2, 3, cCrowdAI::eAbsorbType::ALL, true},
                                           TakeCase{"larger_ai", 1, 3, cCrowdAI::eAbsorbType::ALL, false},
                                           TakeCase{"player_only", 5, 3, cCrowdAI::eAbsorbType::PLAYER_ONLY, true},
                                           TakeCase{"nobody", 5, 3, cCrowdAI::eAbsorbType::NONE, false},
                                           TakeCase{"alone", 0, 1, cCrowdAI::eAbsorbType::ALL, true}),
                         [](const ::testing::TestParamInfo<TakeCase>& i) { return std::string(i.param.name); });

}  // namespace
