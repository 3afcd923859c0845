// Quests: their records, the active and completed lists, level-ups and rewards.

#include "gameplay/quests/QuestManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "gameplay/resources/ResourceManager.h"
#include "tests/gameplay/resources/SaveWorldRig.h"
#include "tests/support/Globals.h"

namespace {

using eState = cSaveDataQuest::eState;

// Returns a quest that is not yet bound to a player; QuestRig::Add does that through Init.
std::shared_ptr<cQuest> LevelQuest(const std::string& id, int level, std::vector<cResourceValue> rewards = {}) {
  auto q = std::make_shared<cQuest>();
  q->m_SaveDataID = id;
  q->m_QuestType = cQuest::eQuestTypes::PLAYER_LEVEL;
  q->m_PlayerLevel = level;
  q->m_ResourcesOnComplete = std::move(rewards);
  return q;
}

std::shared_ptr<cResource> Unsaved(const std::string& name) {
  auto r = std::make_shared<cResource>();
  r->m_ResourceName = name;
  // Without save data the resource holds its value itself, so it can be initialised with no
  // player.
  r->m_HasSaveData = false;
  r->Init(nullptr);
  return r;
}

// A quest manager with no assets of its own, and a player record, in a world.
struct QuestRig : ::testing::Test {
  eng::World world;
  cSaveDataPlayer player{save::ForLoading{}};
  cQuestManager* manager = nullptr;
  // Keeps the quests alive for the whole test: Add returns references, and the manager's lists
  // hold plain pointers.
  std::vector<std::shared_ptr<cQuest>> quests;
  void SetUp() override {
    test::ResetGlobals();
    eng::LogCapture quiet;  // no folder, no save manager
    auto* go = world.CreateGameObject("Quests");
    go->SetActive(false);
    manager = go->AddComponent<cQuestManager>();
    // Set while the object is inactive, because the manager loads its folder on activation. An
    // empty result leaves the test's own quests as the only ones.
    manager->m_FolderPath = "no_quests_here";
    go->SetActive(true);
  }
  void TearDown() override { test::ResetGlobals(); }
  // Binds the quest to the player's record. It is not handed to the manager here; it appears in
  // the manager's lists once it is activated or completed.
  cQuest& Add(std::shared_ptr<cQuest> q) {
    q->Init(&player);
    quests.push_back(q);
    return *q;
  }
};

TEST_F(QuestRig, APlayerLevelQuestCompletesAtItsLevel) {
  cQuest& q = Add(LevelQuest("q5", 5));
  // The required amount is one more than the quest's level, here 5 + 1, yet the quest completes
  // when level 5 itself is announced.
  EXPECT_EQ(q.GetAmountRequired(), 6);
  int completed = 0, changes = 0;
  q.OnComplete.Subscribe([&] { ++completed; });
  manager->OnQuestChanged.Subscribe([&] { ++changes; });
  EXPECT_TRUE(q.AttemptActivation());
  EXPECT_FALSE(q.AttemptActivation()) << "only an inactive quest activates";
  EXPECT_EQ(manager->ActiveQuests(), (std::vector<cQuest*>{&q}));
  manager->OnPlayerLevelUp(4);
  EXPECT_TRUE(q.IsActive());
  manager->OnPlayerLevelUp(5);
  EXPECT_TRUE(q.IsComplete());
  EXPECT_EQ(player.GetQuest("q5")->m_State, eState::COMPLETE) << "the record holds the state";
  EXPECT_EQ(completed, 1);
  // One change for the activation and one for the completion. The refused activation and the
  // level-up to 4 raise none.
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(manager->ActiveQuests().empty());
  EXPECT_EQ(manager->CompletedQuests(), (std::vector<cQuest*>{&q}));
}

TEST_F(QuestRig, EveryActiveQuestIsToldWhenOneCompletesOnTheWay) {
  cQuest& first = Add(LevelQuest("q3", 3));
  cQuest& second = Add(LevelQuest("q4", 4));
  cQuest& later = Add(LevelQuest("q9", 9));
  first.AttemptActivation();
  second.AttemptActivation();
  later.AttemptActivation();
  // A single jump to level 5 passes both 3 and 4. Each completion takes a quest off the active
  // list while the level-up is being handed round, and the second quest must not be skipped
  // because of that.
  manager->OnPlayerLevelUp(5);
  EXPECT_TRUE(first.IsComplete());
  EXPECT_TRUE(second.IsComplete());
  EXPECT_TRUE(later.IsActive());
  EXPECT_EQ(manager->ActiveQuests(), (std::vector<cQuest*>{&later}));
  EXPECT_EQ(manager->CompletedQuests(), (std::vector<cQuest*>{&first, &second}));
}

TEST_F(QuestRig, ARewardIsCollectedOnceAndOnlyWhenComplete) {
  auto cash = Unsaved("Cash");
  auto xp = Unsaved("XP");
  // Cash is listed twice and both entries are paid: 100 + 20 = 120. The sprites follow the
  // entries, not the distinct resources, hence three.
  cQuest& q = Add(LevelQuest("q2", 2, {{cash, 100}, {xp, 5}, {cash, 20}}));
  q.AttemptActivation();
  EXPECT_FALSE(q.CollectReward()) << "an active quest has nothing to collect";
  EXPECT_FLOAT_EQ(cash->Value(), 0.0f);
  manager->OnPlayerLevelUp(2);
  EXPECT_TRUE(q.CollectReward());
  EXPECT_FALSE(q.CollectReward());
  EXPECT_FLOAT_EQ(cash->Value(), 120.0f);
  EXPECT_FLOAT_EQ(xp->Value(), 5.0f);
  EXPECT_TRUE(player.GetQuest("q2")->m_RewardCollected);
  EXPECT_EQ(q.GetRewardSprites().size(), 3u);
}

TEST_F(QuestRig, ARewardALimitWouldRefuseStaysDueAndNothingIsAdded) {
  auto cash = Unsaved("Cash");
  auto gems = Unsaved("Gems");
  auto room = Unsaved("Room");
  // Room is what gems may still gain, 10 at first; the hard limit of 100 plays no part here.
  room->SetValue(10.0f);
  gems->m_Limit = true;
  gems->m_HardLimit = 100;
  gems->m_LimitAddition = {room};
  // Each entry of 6 would fit alone, so the amounts for one resource have to be added up before
  // anything is paid.
  cQuest& q = Add(LevelQuest("q1", 1, {{cash, 50}, {gems, 6}, {gems, 6}}));  // 12 gems: more than the room of 10
  // Completes directly, without activation or a level-up, since only the payout is tested.
  q.Complete();
  eng::LogCapture log;
  EXPECT_FALSE(q.CollectReward());
  EXPECT_FLOAT_EQ(cash->Value(), 0.0f) << "not half paid";
  EXPECT_FLOAT_EQ(gems->Value(), 0.0f);
  EXPECT_FALSE(q.IsRewardCollected());
  EXPECT_TRUE(log.Contains("stays to be collected", eng::LogLevel::Warning));
  // With room for 20 the same 12 gems fit, so the reward that stayed due can now be collected.
  room->SetValue(20.0f);
  EXPECT_TRUE(q.CollectReward());
  EXPECT_FLOAT_EQ(gems->Value(), 12.0f);
}

TEST(QuestManager, AFirstStartMakesInactiveRecordsAndLaterStartsSortTheSavedStates) {
  test::SaveWorldRig rig;
  rig.Start();
  ASSERT_TRUE(Main::QuestManager);
  cQuestManager& m = *Main::QuestManager.Get();
  ASSERT_FALSE(m.Quests().empty()) << "the shipped quests load";
  // One record for each quest, all inactive, as the loop below checks.
  EXPECT_EQ(rig.Player()->m_Quests.size(), m.Quests().size());
  for (const auto& q : m.Quests()) EXPECT_EQ(rig.Player()->GetQuest(q->m_SaveDataID)->m_State, eState::INACTIVE);
  EXPECT_TRUE(m.ActiveQuests().empty());
  EXPECT_TRUE(m.CompletedQuests().empty());

  cQuest& quest = *m.Quests().front();
  quest.AttemptActivation();
  quest.Complete();
  ASSERT_EQ(quest.QuestType(), cQuest::eQuestTypes::PLAYER_LEVEL);
  // Read before collecting, so that the comparison after the restart shows the reward itself was
  // stored.
  const float cashBefore = Main::ResourceManager->Cash()->Value();
  EXPECT_TRUE(quest.CollectReward());  // saves
  // Starts again from what was saved. The earlier manager and quest references belong to the
  // previous start, so the manager is fetched anew.
  rig.Start();
  cQuestManager& next = *Main::QuestManager.Get();
  ASSERT_EQ(next.CompletedQuests().size(), 1u);
  EXPECT_TRUE(next.CompletedQuests().front()->IsRewardCollected());
  EXPECT_GT(Main::ResourceManager->Cash()->Value(), cashBefore) << "the reward was saved with the quest";
  EXPECT_EQ(rig.Player()->m_Quests.size(), next.Quests().size()) << "no record made twice";
}

}  // namespace
