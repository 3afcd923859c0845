/*
 * Tests a gate that asks for a crowd of a given value, or for enough members of one character
 * type, and opens after an interaction. GateRig builds a gate by hand next to the player's crowd;
 * the tests then grow the crowd, call OnPlayerEnter and TryInteract directly and advance the world
 * by frames. The frame counts follow the gate's stages: the counter runs to its target, the gate
 * reports Unlocked, and about half a second later it reports Opened and its barrier goes. The
 * closing tests check a gate made from level data and one loaded from a template.
 */
#include <gtest/gtest.h>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/canvas/Label.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavShapes.h"
#include "engine/nav/NavSystem.h"
#include "gameplay/interactables/RequirementInteractable.h"
#include "gameplay/props/LevelProps.h"
#include "tests/gameplay/player/PlayerTestRig.h"

namespace {

using test::PlayerRig;

struct GateRig : PlayerRig {
  cRequirementInteractable* gate = nullptr;
  eng::Label* text = nullptr;
  eng::GameObject* barrier = nullptr;
  eng::GameObject* holder = nullptr;

  // The gate object stays inactive until its fields are filled in, so that activation and the
  // Start in the closing frame see the final amount, unit and references. A null `unit` lets the
  // whole crowd value count; a given one narrows the count to members of that type.
  explicit GateRig(int amountNeeded, std::shared_ptr<cCharacterUnit> unit = nullptr, Options o = {})
      : PlayerRig(o) {
    auto* go = world.CreateGameObject("Gate");
    go->SetActive(false);
    go->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    barrier = world.CreateGameObject("Barrier", &go->GetTransform());
    holder = world.CreateGameObject("Counter", &go->GetTransform());
    text = world.CreateGameObject("Amount", &holder->GetTransform())->AddComponent<eng::Label>();
    gate = go->AddComponent<cRequirementInteractable>();
    gate->m_AmountNeeded = amountNeeded;
    gate->m_OptionalUnitNeeded = std::move(unit);
    gate->m_NavMeshObstacle = barrier;
    gate->m_UIHolder = holder;
    gate->m_CounterText = text;
    go->SetActive(true);
    Frames(1);  // Start
  }
  // Reads the label rather than the gate's own value, so a test sees what is displayed. std::stoi
  // throws if the text does not begin with a number, which fails the test.
  int Shown() const { return std::stoi(text->Text()); }
};

// `inRange` is what is still missing, floored at zero: 10 needed with a crowd of 7 leaves 3, while
// 6 needed with 9 gives 0 and not -3.
struct CountCase {
  int need, crowdValue, inRange;
};

class GateCounter : public ::testing::TestWithParam<CountCase> {};

TEST_P(GateCounter, CountsDownToWhatIsMissingWhileThePlayerIsNearAndBackUpWhenItLeaves) {
  const CountCase c = GetParam();
  GateRig rig(c.need);
  // The player alone is worth 1, so a crowd value of 7 takes 6 new members.
  rig.GrowPlayerCrowd(c.crowdValue - 1);
  // Growing the crowd away from the gate must leave the counter at the full amount.
  EXPECT_EQ(rig.Shown(), c.need);
  rig.gate->OnPlayerEnter();
  rig.Frames(15);  // a quarter of a second: under way
  // Both bounds are strict, so a counter that jumps fails: for 10 needed and 7 present the value
  // must lie between 3 and 10 here. The unrounded value is compared because the label may already
  // round to the final number.
  EXPECT_LT(rig.gate->CurrentValue(), float(c.need));
  EXPECT_GT(rig.gate->CurrentValue(), float(c.inRange));
  rig.Frames(20);
  EXPECT_EQ(rig.Shown(), c.inRange);
  rig.gate->OnPlayerExit();
  rig.Frames(35);
  EXPECT_EQ(rig.Shown(), c.need);
}

INSTANTIATE_TEST_SUITE_P(Values, GateCounter,
                         ::testing::Values(CountCase{10, 7, 3}, CountCase{4, 3, 1}, CountCase{6, 9, 0}),
                         [](const auto& info) {
                           return "Need" + std::to_string(info.param.need) + "Value" + std::to_string(info.param.crowdValue);
                         });

// 2.5 is the telling case: rounding halves up would give 3. 3.5 becomes 4 under either rule.
TEST(RequirementGate, CounterRoundsHalvesToTheEvenNeighbour) {
  EXPECT_EQ(cRequirementInteractable::CounterValue(2.5f), 2);
  EXPECT_EQ(cRequirementInteractable::CounterValue(3.5f), 4);
  EXPECT_EQ(cRequirementInteractable::CounterValue(3.49f), 3);
}

TEST(RequirementGate, OpensHalfASecondAfterAnInteractionWithEnough) {
  GateRig rig(3);
  rig.GrowPlayerCrowd(1);  // value 2
  rig.gate->OnPlayerEnter();
  EXPECT_FALSE(rig.gate->TryInteract());
  rig.GrowPlayerCrowd(1);  // value 3: the crowd change refreshes the counter towards 0
  EXPECT_TRUE(rig.gate->RequirementsMet());
  EXPECT_TRUE(rig.gate->TryInteract());
  EXPECT_FALSE(rig.gate->TryInteract()) << "a gate is interacted with once";
  // The interaction was accepted while the counter was still on its way down; 35 frames are enough
  // for it to arrive.
  rig.Frames(35);
  EXPECT_TRUE(rig.gate->Unlocked());
  // Unlocked and Opened are separate states: the barrier has to stand until the second one.
  EXPECT_TRUE(rig.barrier->ActiveSelf());
  // Half a second is 30 frames at 60 per second; the extra frame absorbs rounding in the summed
  // time.
  rig.Frames(31);
  EXPECT_TRUE(rig.gate->Opened());
  EXPECT_FALSE(rig.barrier->ActiveSelf());
  EXPECT_FALSE(rig.holder->ActiveSelf());
}

// With a unit set, the size of the crowd is not enough: a value of 7 exceeds the 5 needed, but two
// of the members are of another type. It also covers an interaction made when no counter movement
// is left to trigger the unlocking.
TEST(RequirementGate, ARetryAfterTheCounterCameToRestStillOpensIt) {
  auto villager = eng::Assets::Load<cCharacterUnit>("characters/Villager.json");
  GateRig rig(5, villager);
  // Crowd value 7, four of the type: not enough.
  for (int i = 0; i < 6; ++i) {
    cCrowdAI* m = rig.AI({-25.0f, 0.0f, -25.0f + float(i)});
    if (i < 4) m->SetCharacterUnit(villager);
    rig.crowd->AddMemberInstantly(m);
  }
  rig.gate->OnPlayerEnter();
  EXPECT_FALSE(rig.gate->TryInteract());
  // The fifth joins: the counter runs to 0 and stops there.
  cCrowdAI* fifth = rig.AI({-25.0f, 0.0f, 5.0f});
  fifth->SetCharacterUnit(villager);
  ASSERT_NE(rig.crowd->AddMemberInstantly(fifth), glm::vec3(0.0f));
  rig.Frames(40);
  // Precondition for the retry: the counter has already finished, so its arrival at 0 cannot be
  // what unlocks the gate below.
  ASSERT_EQ(rig.Shown(), 0);
  // The pickup's next one-second retry comes after that.
  EXPECT_TRUE(rig.gate->TryInteract());
  // There is no countdown left to wait for, so two frames must do instead of 35.
  rig.Frames(2);
  EXPECT_TRUE(rig.gate->Unlocked());
  rig.Frames(31);
  EXPECT_TRUE(rig.gate->Opened());
}

TEST(RequirementGate, NeedingNothingIsADataErrorAndTheGateOpensAtTheFirstTouch) {
  // The capture has to exist before the rig, because the error is logged while the rig is being
  // built.
  eng::LogCapture log;
  GateRig rig(0);
  EXPECT_TRUE(log.Contains("a gate needs at least 1, not 0", eng::LogLevel::Error));
  EXPECT_EQ(rig.Shown(), 0);
  rig.gate->OnPlayerEnter();
  EXPECT_TRUE(rig.gate->RequirementsMet());
  EXPECT_TRUE(rig.gate->TryInteract());
  rig.Frames(40);
  EXPECT_TRUE(rig.gate->Opened());
}

// The level's gates come from data; their strip of ground stays closed to navigation until
// the gate opens.
TEST(RequirementGate, ItsGroundIsClosedToNavigationUntilItOpens) {
  // The rig's own mesh is turned off so that the Level object's surface supplies the ground.
  GateRig rig(2, nullptr, {.navMesh = false});
  auto* level = rig.world.CreateGameObject("Level");
  // Inactive until m_Gates is assigned, so the props component finds its data when it comes alive.
  level->SetActive(false);
  level->AddComponent<eng::NavMeshSurface>()->SetExtraInput(eng::NavShapes::Flat(20.0f, 2));
  auto* props = level->AddComponent<cLevelProps>();
  cLevelProps::sGate wall;
  wall.m_Position = {0.0f, 0.0f, 4.0f};
  wall.m_Width = 44.0f;  // wider than the ground: nothing walks round it
  wall.m_AmountNeeded = 2;
  wall.m_NavArea = 12;
  props->m_Gates = {wall};
  level->SetActive(true);
  rig.Frames(1);
  // Searching below Level matters: GateRig has a gate of its own in the same world.
  auto* gate = level->GetComponentInChildren<cRequirementInteractable>();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->m_AmountNeeded, 2);

  eng::NavMesh& mesh = eng::NavSystem::Find(&rig.world)->Mesh();
  // Runs a new path query on every call, from one side of the wall at z = 4 to the other, so the
  // same question can be asked before and after opening.
  auto across = [&] { return mesh.FindPath({0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 12.0f}).status; };
  EXPECT_FALSE(mesh.AreaEnabled(12));
  EXPECT_NE(across(), eng::NavPathStatus::Complete);

  rig.GrowPlayerCrowd(1);
  gate->OnPlayerEnter();
  ASSERT_TRUE(gate->TryInteract());
  // Covers both stages in one go: the counter's run and the half second after it.
  rig.Frames(70);
  ASSERT_TRUE(gate->Opened());
  EXPECT_TRUE(mesh.AreaEnabled(12));
  EXPECT_EQ(across(), eng::NavPathStatus::Complete);
}

// The shipped gate shows its state: the counter pulses when the crowd is big enough, and the
// barrier rises a little and sinks out of sight when the gate opens, while its collider, the
// navigation obstacle, is switched off as before.
TEST(ShippedGate, PulsesWhenEnoughAndSinksItsBarrierWhenItOpens) {
  PlayerRig rig;
  eng::GameObject* go = rig.world.Instantiate("templates/props/Gate.json");
  ASSERT_NE(go, nullptr);
  go->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
  rig.Frames(1);
  auto* gate = go->GetComponent<cRequirementInteractable>();
  ASSERT_NE(gate, nullptr);
  eng::Transform* visualTransform = go->GetTransform().Find("BarrierVisual");
  ASSERT_NE(visualTransform, nullptr);
  eng::GameObject* visual = &visualTransform->GetGameObject();
  eng::GameObject* counter = gate->m_UIHolder.Get();
  ASSERT_NE(counter, nullptr);
  // Taken before the player enters, so the pulse is measured against the template's own scale.
  const float counterScale = counter->GetTransform().LocalScale().x;
  const float restY = visual->GetTransform().LocalPosition().y;

  rig.GrowPlayerCrowd(gate->m_AmountNeeded - 1);
  gate->OnPlayerEnter();
  ASSERT_TRUE(gate->RequirementsMet());
  // The peak is tracked frame by frame because the pulse is over by the time the loops end.
  float biggest = counterScale;
  for (int i = 0; i < 30; ++i) {
    rig.Frames(1);
    biggest = std::max(biggest, counter->GetTransform().LocalScale().x);
  }
  EXPECT_GT(biggest, counterScale * 1.2f) << "the counter pulses once the crowd is enough";
  rig.Frames(30);
  EXPECT_NEAR(counter->GetTransform().LocalScale().x, counterScale, 1e-6f) << "and settles back";

  ASSERT_TRUE(gate->TryInteract());
  float highest = restY;
  // The bound of 150 frames makes a gate that stays shut fail the next assertion instead of
  // looping forever.
  for (int i = 0; i < 150 && !gate->Opened(); ++i) rig.Frames(1);
  ASSERT_TRUE(gate->Opened());
  // The obstacle and the visible barrier are separate objects: the first goes off at once, the
  // second must stay active for its sinking to be seen.
  EXPECT_FALSE(gate->m_NavMeshObstacle.Get()->ActiveSelf());
  EXPECT_TRUE(visual->ActiveInHierarchy()) << "the barrier's look stays to be seen sinking";
  for (int i = 0; i < 60; ++i) {
    rig.Frames(1);
    highest = std::max(highest, visual->GetTransform().LocalPosition().y);
  }
  EXPECT_GT(highest, restY);
  // Half the barrier's height under its resting centre and more: its top is under the ground.
  EXPECT_LT(visual->GetTransform().LocalPosition().y + 0.6f, 0.0f);
}

}  // namespace
