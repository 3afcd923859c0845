/*
 * Checks the player component as the link between the joystick, the crowd leader, the level timer,
 * the crowd counter and the run services. Input is pushed into a probe stick and takes effect when
 * a frame runs, while restart and level completion are called through cRunServices. A restart
 * needs the pools to go first, since they supply the starting characters.
 */
#include <gtest/gtest.h>

#include "engine/canvas/Label.h"
#include "engine/core/Reflection.h"
#include "gameplay/joystick/Joystick.h"
#include "gameplay/level/Level.h"
#include "gameplay/pools/PoolManager.h"
#include "tests/gameplay/player/PlayerTestRig.h"

namespace {

using test::PlayerRig;

// A stick whose input a test sets directly.
class StickProbe final : public Joystick {
 public:
  void Push(glm::vec2 v) { input = v; }
  template <class V> void Describe(V&) {}
};
ENG_COMPONENT(StickProbe);

struct StickRig : PlayerRig {
  StickProbe* stick = nullptr;
  cLevel* level = nullptr;
  StickRig() {
    stick = world.CreateGameObject("Joystick")->AddComponent<StickProbe>();
    level = world.CreateGameObject("Level")->AddComponent<cLevel>();
    levels->m_CurrentLevel = level;
    // The level is current and holds 60 seconds before the frame below runs. The idle stick leaves
    // that time untouched.
    level->Init(60.0f);
    Frames(1);  // the stick starts (idle) and the player finds it
  }
};

TEST(Player, RegistersItselfAndPassesTheJoystickToTheLeader) {
  StickRig rig;
  EXPECT_EQ(Main::Player.Get(), rig.player);
  EXPECT_EQ(cRunServices::Get().player.crowdValue(), 1);
  rig.stick->Push({0.6f, -0.8f});
  rig.Frames(1);
  // Stick x goes to world x and stick y to world z, with the height left at zero.
  EXPECT_EQ(rig.leader->Movement(), glm::vec3(0.6f, 0.0f, -0.8f));
  rig.leader->SetDisabled(true);
  rig.stick->Push({1.0f, 0.0f});
  rig.Frames(1);
  EXPECT_EQ(rig.leader->Movement(), glm::vec3(0.0f)) << "a disabled leader keeps still";
}

TEST(Player, TheLevelTimerWaitsForTheFirstMovePastTheDeadZone) {
  StickRig rig;
  rig.stick->Push({0.03f, 0.03f});  // length 0.042
  rig.Frames(30);
  EXPECT_FALSE(rig.level->m_LevelRecievedInput);
  // Equality is meant here: 30 frames below the dead zone must not take a single step off the
  // timer. The next push, of length 0.2, starts it.
  EXPECT_FLOAT_EQ(rig.level->TimeLeft(), 60.0f);
  rig.stick->Push({0.0f, 0.2f});
  rig.Frames(30);
  EXPECT_TRUE(rig.level->m_LevelRecievedInput);
  EXPECT_LT(rig.level->TimeLeft(), 60.0f);
}

TEST(Player, TheCounterShowsTheCrowdValue) {
  PlayerRig rig;
  auto* label = rig.world.CreateGameObject("Count")->AddComponent<eng::Label>();
  rig.player->m_CrowdCounter = label;
  // The leader counts too, so 1 + 3 members gives the text "4".
  rig.GrowPlayerCrowd(3);
  rig.Frames(1);
  EXPECT_EQ(label->Text(), "4");
}

// Adds character pools to the player rig, with three villagers as the starting crowd. The leader
// stands away from the origin, so characters placed without regard to it would miss their expected
// positions.
struct PoolRig : PlayerRig {
  cPoolManager* pools = nullptr;
  std::shared_ptr<cCharacterUnit> villager = eng::Assets::Load<cCharacterUnit>("characters/Villager.json");
  PoolRig() {
    auto* go = world.CreateGameObject("Pools");
    go->SetActive(false);
    pools = go->AddComponent<cPoolManager>();
    go->SetActive(true);
    data->m_PlayerStartingCrowdMembers = {cCharacterInt{villager, 3}};
    leaderObject->GetComponent<eng::Rigidbody>()->SetPosition({4.0f, 0.0f, -2.0f});
  }
  // The order matters: the pools switch their copies off on restart, so running them after the
  // player would switch off the characters it had just added.
  void RunRestart() {
    pools->Restart(false);
    cRunServices::Get().restart.player();
  }
};

TEST(Player, RestartPlacesResetsAndAddsTheStartingCharactersToTheFormation) {
  PoolRig rig;
  rig.RunRestart();
  // The second round shows that a restart replaces the crowd instead of adding to it: the count is
  // three again, not six.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const auto members = rig.crowd->AllCrowdMembers();
    ASSERT_EQ(members.size(), 3u);
    const glm::vec3 lead = rig.crowd->LeaderPosition();
    for (const cCrowdMember* m : members) {
      EXPECT_TRUE(m->GetGameObject().ActiveInHierarchy());
      EXPECT_EQ(m->CurrentCrowd(), rig.crowd);
      EXPECT_TRUE(cCharacterUnit::Same(m->CharacterUnit().get(), rig.villager.get()));
      glm::vec3 offset;
      ASSERT_TRUE(rig.crowd->LocalOffset(m, offset));
      const glm::vec3 at = m->GetTransform().Position();
      EXPECT_NEAR(at.x, lead.x + offset.x, 0.2f);
      EXPECT_NEAR(at.z, lead.z + offset.z, 0.2f);
    }
    rig.Frames(10);
    rig.RunRestart();  // the pools take every character back first, as the run does
  }
}

TEST(Player, RestartEmptiesThePickupListsAndResetsTheFormationAndLeader) {
  PoolRig rig;
  // With no starting characters the crowd must come out as the leader alone, value 1. The leader
  // goes back to the origin so that the stranger at x 2 is within reach of the spheres.
  rig.data->m_PlayerStartingCrowdMembers.clear();
  rig.leaderObject->GetComponent<eng::Rigidbody>()->SetPosition({0.0f, 0.0f, 0.0f});
  cCrowdAI* stranger = rig.AI({2.0f, 0.0f, 0.0f}, cCrowdAI::eAbsorbType::NONE);
  rig.GrowPlayerCrowd(2);
  rig.Frames(2);
  ASSERT_EQ(rig.interaction->InRangeAI().size(), 1u);
  ASSERT_EQ(stranger->CurrentCrowd(), nullptr);
  rig.RunRestart();
  EXPECT_TRUE(rig.interaction->InRangeAI().empty());
  EXPECT_EQ(rig.crowd->CrowdValue(), 1);
  EXPECT_EQ(rig.crowd->PlayerLeader(), rig.leader);
  EXPECT_FALSE(rig.leader->MovementDisabled());
}

TEST(Player, OnLevelCompleteEveryMemberPlaysItsWin) {
  PlayerRig rig;
  rig.GrowPlayerCrowd(2);
  int wins = 0;
  for (cCrowdMember* m : rig.crowd->AllCrowdMembers()) m->OnWinFeedback.Subscribe([&] { ++wins; });
  cRunServices::Get().player.onLevelComplete();
  EXPECT_EQ(wins, 2);
}

TEST(Player, NearestAbsorbableSkipsWhatTheCrowdMayNotTakeYet) {
  PlayerRig rig;
  rig.AI({3.0f, 0.0f, 0.0f}, cCrowdAI::eAbsorbType::NONE);
  cCrowdAI* wanderer = rig.AI({0.0f, 0.0f, 14.0f});
  std::vector<cCrowdAI*> members;
  // The refusing character is 3 away and this crowd's leader 8, both nearer than the wanderer at
  // 14. One is ruled out by its type, the other by 3 against the player's 1.
  rig.AICrowd(3, {0.0f, 0.0f, -8.0f}, &members);  // value 3, nearer than the wanderer
  rig.Frames(1);

  auto target = rig.player->NearestAbsorbable({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->character, wanderer);
  EXPECT_NEAR(target->distance, 14.0f, 1e-3f);

  rig.GrowPlayerCrowd(2);  // value 3: the AI crowd may be taken now
  target = rig.player->NearestAbsorbable({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(target.has_value());
  // Which of the AI crowd's characters is nearest depends on the formation, so no exact character
  // or distance is expected.
  EXPECT_NE(target->character, wanderer);
  EXPECT_LT(target->distance, 14.0f);
}

}  // namespace
