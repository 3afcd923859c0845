/*
 * Checks how the two trigger spheres under the player's leader turn contacts into crowd members,
 * waiting characters and tried interactables. The tests place characters or a probe within reach,
 * run a few frames so the contacts arrive, and then read the waiting lists. What is refused on
 * contact stays in a list and is tried again about once a second, which is why a wait of 62 frames
 * stands for one retry and 130 for two. Switching objects off or moving the leader away produces
 * the exits.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Reflection.h"
#include "gameplay/interactables/Interactable.h"
#include "tests/gameplay/player/PlayerTestRig.h"

namespace {

using test::PlayerRig;
using eAbsorb = cCrowdAI::eAbsorbType;

bool InRange(const cPlayerInteraction& pi, const cCrowdMember* m) {
  const auto& l = pi.InRangeAI();
  return std::find(l.begin(), l.end(), m) != l.end();
}

// An interactable that refuses until told otherwise, counting what it was told.
class GateProbe final : public cInteractable {
 public:
  // Starts as a refusal, so the first contact leaves the probe in the pending list until a test
  // sets this to true.
  bool accept = false;
  int enters = 0, exits = 0, tries = 0;
  bool TryInteract() override {
    ++tries;
    return accept;
  }
  void OnPlayerEnter() override { ++enters; }
  void OnPlayerExit() override { ++exits; }
  template <class V> void Describe(V&) {}
};
ENG_COMPONENT(GateProbe);

// The component sits on the root and the box on a child, so a contact with the box has to be
// traced back to the parent to reach the probe.
GateProbe* Probe(PlayerRig& rig, glm::vec3 at) {
  auto* root = rig.world.CreateGameObject("Probe");
  root->GetTransform().SetPosition(at);
  auto* probe = root->AddComponent<GateProbe>();
  auto* body = rig.world.CreateGameObject("Body", &root->GetTransform());
  body->SetLayer(eng::Layers::NameToLayer("Interactable"));
  body->AddComponent<eng::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
  return probe;
}

TEST(PlayerInteraction, SpheresFollowTheFormationRadius) {
  PlayerRig rig;
  rig.interaction->UpdateColliderRadius(2.0f);
  EXPECT_FLOAT_EQ(rig.interaction->m_CrowdMemberInteractionCollider->Radius(), 2.0f);
  EXPECT_FLOAT_EQ(rig.interaction->m_PickupInteractionCollider->Radius(), 3.5f);
}

struct TouchCase {
  const char* name;
  eAbsorb type;
  bool joins;
};

class TouchingAWanderer : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchingAWanderer, QueuesItAtOnceWhenItsAbsorbTypeAllows) {
  PlayerRig rig;
  cCrowdAI* ai = rig.AI({2.0f, 0.0f, 0.0f}, GetParam().type);
  rig.Frames(2);
  EXPECT_EQ(rig.crowd->IsPartOfCrowd(ai), GetParam().joins);
  // A touched wanderer ends up in exactly one place: in the crowd, or in the waiting list when its
  // type refuses.
  EXPECT_EQ(InRange(*rig.interaction, ai), !GetParam().joins);
}

INSTANTIATE_TEST_SUITE_P(AbsorbTypes, TouchingAWanderer,
                         ::testing::Values(TouchCase{"All", eAbsorb::ALL, true},
                                           TouchCase{"PlayerOnly", eAbsorb::PLAYER_ONLY, true},
                                           TouchCase{"None", eAbsorb::NONE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerInteraction, AMemberOfALargerCrowdWaitsInRangeAndJoinsWithinASecondOfTheCrowdCatchingUp) {
  PlayerRig rig;
  std::vector<cCrowdAI*> members;
  // The value counts the leader, so 3 means two entries in `members`. The player's lone leader is
  // worth 1, and 1 against 3 keeps the touched member out.
  cCrowdMovement* ai = rig.AICrowd(3, {12.0f, 0.0f, 0.0f}, &members);
  ASSERT_EQ(ai->CrowdValue(), 3);
  members[0]->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
  rig.Frames(2);
  EXPECT_FALSE(rig.crowd->IsPartOfCrowd(members[0]));
  EXPECT_TRUE(InRange(*rig.interaction, members[0]));

  rig.GrowPlayerCrowd(2);  // value 3: not larger than the AI crowd any more
  ASSERT_EQ(rig.crowd->CrowdValue(), 3);
  rig.Frames(62);  // one retry and the join
  EXPECT_TRUE(rig.crowd->IsPartOfCrowd(members[0]));
  EXPECT_FALSE(InRange(*rig.interaction, members[0]));
  EXPECT_EQ(ai->CrowdValue(), 2) << "the AI crowd lost the member it gave up";
}

TEST(PlayerInteraction, NobodyIsTakenInBeforeTheFirstMoveNorAfterExtraTimeUntilTheNextMove) {
  PlayerRig rig;
  // The rule about the first move comes in with a current level. The tests above set none, and
  // there a willing wanderer joins within two frames.
  auto* level = rig.world.CreateGameObject("Level")->AddComponent<cLevel>();
  rig.levels->m_CurrentLevel = level;
  level->Init(60.0f);
  cCrowdAI* early = rig.AI({2.0f, 0.0f, 0.0f});
  rig.Frames(130);  // two retries
  EXPECT_FALSE(rig.crowd->IsPartOfCrowd(early)) << "taken in while the player had not moved";
  EXPECT_TRUE(InRange(*rig.interaction, early));

  level->SetLevelInput();
  rig.Frames(62);  // the next retry takes it
  EXPECT_TRUE(rig.crowd->IsPartOfCrowd(early));

  // Extra time closes the gate again although the player has already moved once, so `late` needs a
  // second SetLevelInput.
  level->AddExtraTime(20.0f);
  cCrowdAI* late = rig.AI({-2.0f, 0.0f, 0.0f});
  rig.Frames(130);
  EXPECT_FALSE(rig.crowd->IsPartOfCrowd(late)) << "taken in after the refill, before a move";
  level->SetLevelInput();
  rig.Frames(62);
  EXPECT_TRUE(rig.crowd->IsPartOfCrowd(late));
}

TEST(PlayerInteraction, APooledCharacterLeavingRaisesAnExitAndComesBackAsANewContact) {
  PlayerRig rig;
  cCrowdAI* ai = rig.AI({2.0f, 0.0f, 0.0f}, eAbsorb::NONE);
  rig.Frames(2);
  ASSERT_TRUE(InRange(*rig.interaction, ai));
  ai->GetGameObject().SetActive(false);  // back in its pool
  rig.Frames(2);
  EXPECT_FALSE(InRange(*rig.interaction, ai));
  // Reused at the same place: it touches the spheres again, and this time may be taken.
  ai->SetAbsorbType(eAbsorb::ALL);
  // The absorb type changes while the character is off, so the new contact already finds ALL and
  // two frames are enough without a retry.
  ai->GetGameObject().SetActive(true);
  rig.Frames(2);
  EXPECT_TRUE(rig.crowd->IsPartOfCrowd(ai));
}

TEST(PlayerInteraction, RetriesDropCharactersThatWentBackToThePoolUnseen) {
  PlayerRig rig;
  cCrowdAI* ai = rig.AI({2.0f, 0.0f, 0.0f}, eAbsorb::NONE);
  rig.Frames(2);
  ASSERT_TRUE(InRange(*rig.interaction, ai));
  // The spheres are off while the character is pooled, so no exit reaches them.
  rig.interactionObject->SetActive(false);
  ai->GetGameObject().SetActive(false);
  rig.Frames(2);
  rig.interactionObject->SetActive(true);
  // 65 frames leave room for one retry, which has to notice by itself that the character is
  // inactive.
  rig.Frames(65);
  EXPECT_FALSE(InRange(*rig.interaction, ai));
}

TEST(PlayerInteraction, InteractablesAreTriedOnContactRetriedEverySecondAndToldOfTheExit) {
  PlayerRig rig;
  GateProbe* probe = Probe(rig, {0.0f, 0.5f, 2.5f});
  rig.Frames(2);
  EXPECT_EQ(probe->enters, 1);
  EXPECT_EQ(probe->tries, 1);
  ASSERT_EQ(rig.interaction->PendingInteractables().size(), 1u);
  rig.Frames(62);
  EXPECT_EQ(probe->tries, 2);
  probe->accept = true;
  rig.Frames(62);
  EXPECT_EQ(probe->tries, 3);
  EXPECT_TRUE(rig.interaction->PendingInteractables().empty());
  EXPECT_EQ(probe->enters, 1) << "two spheres touching one collider are one contact";

  // The spheres hang under the leader, so moving it to z -15 takes them 17.5 units from the probe.
  // The exit is reported even though the probe has accepted and left the pending list.
  rig.leaderObject->GetComponent<eng::Rigidbody>()->SetPosition({0.0f, 0.0f, -15.0f});
  rig.Frames(2);
  EXPECT_EQ(probe->exits, 1);
}

TEST(PlayerInteraction, RestartForgetsEveryListAndContact) {
  PlayerRig rig;
  cCrowdAI* ai = rig.AI({2.0f, 0.0f, 0.0f}, eAbsorb::NONE);
  Probe(rig, {0.0f, 0.5f, -2.5f});
  rig.Frames(2);
  // Both lists must hold an entry first, otherwise finding them empty after Restart would prove
  // nothing.
  ASSERT_TRUE(InRange(*rig.interaction, ai));
  ASSERT_EQ(rig.interaction->PendingInteractables().size(), 1u);
  rig.interaction->Restart();
  EXPECT_TRUE(rig.interaction->InRangeAI().empty());
  EXPECT_TRUE(rig.interaction->PendingInteractables().empty());
  EXPECT_FLOAT_EQ(rig.interaction->CheckInteractablesTimer(), 0.0f);
}

}  // namespace
