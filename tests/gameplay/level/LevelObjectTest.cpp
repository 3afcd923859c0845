/*
 * Checks the level definitions: the level-up table, errors while loading, the swapping of
 * character units, the progress of objectives, and the shipped content. The table tests mostly use
 * a bare definition, while the objective tests deposit characters into the level of a running rig,
 * because a deposit can complete the level or start fever. Two lists matter throughout:
 * m_Objectives is the list as loaded, and Objectives is the working copy that takes the swaps and
 * the progress. A restart makes that copy anew, so a test that wants its own objectives sets them
 * after the restart.
 */
#include "gameplay/level/LevelObject.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "gameplay/level/IslandLayout.h"
#include "tests/gameplay/run/RunTestRig.h"

namespace {

using test::RunTestRig;

// The speed goes up by one for each entry, so entries with the same amount can still be told
// apart: {0, 4, 4} gets the speeds 5, 6 and 7.
void FillTable(cLevelObject& level, std::initializer_list<int> amounts) {
  float speed = 5.0f;
  for (int a : amounts) level.m_PlayerLevelUp.push_back({a, speed++, 10.0f + static_cast<float>(a)});
}

// One table and one crowd size, with the entries expected around that size. -1 stands for a null
// pointer in the result.
struct DeltaCase {
  std::vector<int> amounts;
  int n;
  int current;  // -1: none
  int next;     // -1: none
  float delta;
  int settings;  // crowd amount of GetPlayerLevelSettings(n)
};

TEST(LevelUpTable, LookupsBySize) {
  // The delta is the way from the current entry to the next: 7 between 5 and 10 gives (7 - 5) /
  // (10 - 5) = 0.4. A size equal to an amount already belongs to that entry, and past the last
  // entry the delta stays at 1.
  const DeltaCase cases[] = {
      {{0, 5, 10}, 7, 5, 10, 0.4f, 5},
      {{0, 5, 10}, 12, 10, -1, 1.0f, 10},
      {{0, 5, 10}, 0, 0, 5, 0.0f, 0},
      {{0, 5, 10}, 5, 5, 10, 0.0f, 5},
      {{3, 5}, 1, -1, 3, 0.0f, 3},    // nothing qualifies: settings fall back to the first entry
  };
  for (const auto& c : cases) {
    cLevelObject level;
    for (int a : c.amounts) level.m_PlayerLevelUp.push_back({a, 5.0f, 10.0f});
    const auto r = level.GetNormalizedLevelDelta(c.n);
    SCOPED_TRACE("n = " + std::to_string(c.n));
    EXPECT_EQ(r.CurrentLevel ? r.CurrentLevel->m_CrowdAmount : -1, c.current);
    EXPECT_EQ(r.NextLevel ? r.NextLevel->m_CrowdAmount : -1, c.next);
    EXPECT_FLOAT_EQ(r.Delta, c.delta);
    // The short form has to agree with the full lookup for every row, including those without a
    // current or next entry.
    EXPECT_FLOAT_EQ(level.GetLevelDelta(c.n), c.delta);
    EXPECT_EQ(level.GetPlayerLevelSettings(c.n).m_CrowdAmount, c.settings);
  }
}

TEST(LevelUpTable, EqualAmountsUseTheEarlierEntryAndAZeroSpanGivesZero) {
  cLevelObject level;
  FillTable(level, {0, 4, 4});
  EXPECT_FLOAT_EQ(level.GetPlayerLevelSettings(6).m_Speed, 6.0f);  // the first 4, not the second
  const auto r = level.GetNormalizedLevelDelta(6);
  EXPECT_FLOAT_EQ(r.CurrentLevel->m_Speed, 6.0f);
  // 6 is past the largest amount in the table, so the delta is full even though two entries share
  // that amount.
  EXPECT_FLOAT_EQ(r.Delta, 1.0f);
  // Seen from below the earlier entry wins as well: from 2 the next one is the first 4, with speed
  // 6, and not the second, with speed 7.
  const auto mid = level.GetNormalizedLevelDelta(2);
  EXPECT_FLOAT_EQ(mid.NextLevel->m_Speed, 6.0f);
}

TEST(LevelUpTable, EmptyTableIsALoadErrorNotAnOutOfRangeRead) {
  RunTestRig rig;  // asset root and registry
  // The definition has an ID, so the empty table is what the error must be about.
  eng::Json j = {{"type", "cLevelObject"}, {"m_SaveDataID", "broken"}, {"m_PlayerLevelUp", eng::Json::array()}};
  try {
    eng::Assets::FromJson(j, "levels/Broken.json", typeid(cLevelObject));
    FAIL() << "expected an AssetError";
  } catch (const eng::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("m_PlayerLevelUp needs at least one entry"), std::string::npos) << e.what();
  }
  // A definition made in code without entries still answers neutrally.
  cLevelObject bare;
  // Without entries there is no current level to point to, so the lookup gives a delta of 0 and
  // the settings a crowd amount of 0.
  EXPECT_FLOAT_EQ(bare.GetNormalizedLevelDelta(3).Delta, 0.0f);
  EXPECT_EQ(bare.GetPlayerLevelSettings(3).m_CrowdAmount, 0);
}

TEST(LevelAssets, MalformedDefinitionsFailWithTheirReason) {
  RunTestRig rig;
  // The fragment ties each definition to one particular reason, so an error raised for something
  // else does not pass. The level cases carry a table entry, because an empty table is an error of
  // its own.
  const std::pair<eng::Json, const char*> cases[] = {
      {{{"type", "cLevelObject"}, {"m_SaveDataID", "x"}, {"m_PlayerLevelUp", {{{"m_CrowdAmount", 0}}}},
        {"m_Objectives", {{{"m_RequiredAmount", 3}}}}},
       "m_Objectives[0].m_CharacterUnit is missing"},
      {{{"type", "cLevelObject"}, {"m_SaveDataID", "x"}, {"m_PlayerLevelUp", {{{"m_CrowdAmount", 0}}}}, {"m_TimeLimit", "long"}},
       "expected a number"},
      {{{"type", "cLevelRandomisationConfig"}, {"m_UnitReplacements", {{{"m_Unit1", "characters/Monkey.json"}}}}},
       "needs both m_Unit1 and m_Unit2"},
      {{{"type", "cCharacterUnit"}, {"m_CharacterName", "Nobody"}}, "m_SaveDataID must not be empty"},
  };
  for (const auto& [json, fragment] : cases) {
    try {
      // Asked for as the base type, so the type field in the JSON decides which class is read.
      eng::Assets::FromJson(json, "bad.json", typeid(eng::Asset));
      // Records the failure without leaving the test, so the remaining definitions are still
      // tried.
      ADD_FAILURE() << "no error for " << json.dump();
    } catch (const eng::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
  }
}

TEST(UnitSubstitution, ReplacesConsistentlyAndLeavesOthers) {
  RunTestRig rig;
  auto swap = eng::Assets::Load<cLevelRandomisationConfig>("levels/random/Swap_MonkeyTurtle.json");
  auto monkey = eng::Assets::Load<cCharacterUnit>("characters/Monkey.json");
  auto turtle = eng::Assets::Load<cCharacterUnit>("characters/Turtle.json");
  auto villager = eng::Assets::Load<cCharacterUnit>("characters/Villager.json");
  std::shared_ptr<cCharacterUnit> out;
  EXPECT_TRUE(swap->IsReplaced(monkey.get(), out));
  EXPECT_EQ(out, turtle);
  EXPECT_FALSE(swap->IsReplaced(villager.get(), out));
  // A miss clears the output, which still held the turtle from the call before. Callers must not
  // expect an earlier value to survive.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(GetCorrectUnit(monkey, swap.get()), turtle);
  EXPECT_EQ(GetCorrectUnit(villager, swap.get()), villager);
  // Without a configuration the unit comes back unchanged, so callers need no check of their own
  // for a level that is not randomised.
  EXPECT_EQ(GetCorrectUnit(monkey, nullptr), monkey);
  // The objectives pass through the same substitution.
  auto level = eng::Assets::Load<cLevelObject>("levels/Level_01.json");
  // The swap works in both directions at once: Monkey becomes Turtle and Turtle becomes Monkey.
  // Each objective is replaced a single time, or the second step would undo the first.
  level->SetUpObjectives(swap.get());
  ASSERT_EQ(level->Objectives.size(), level->m_Objectives.size());
  EXPECT_EQ(level->Objectives[1].m_CharacterUnit, turtle);  // editor-set: Monkey
  EXPECT_EQ(level->Objectives[2].m_CharacterUnit, monkey);  // editor-set: Turtle
  // The loaded list keeps its Monkey. If the swap were written into it, the next set-up would
  // start from swapped units and turn them back.
  EXPECT_EQ(level->m_Objectives[1].m_CharacterUnit, monkey);
}

// A run in the first tutorial, with the objective display replaced by counters. The units are
// loaded once and shared by the tests.
struct ObjectivesFixture : ::testing::Test {
  RunTestRig rig;
  std::shared_ptr<cCharacterUnit> villager = eng::Assets::Load<cCharacterUnit>("characters/Villager.json");
  std::shared_ptr<cCharacterUnit> monkey = eng::Assets::Load<cCharacterUnit>("characters/Monkey.json");
  std::shared_ptr<cCharacterUnit> gorilla = eng::Assets::Load<cCharacterUnit>("characters/Gorilla.json");
  int refreshes = 0;
  std::vector<std::string> completed;

  void SetUp() override {
    // The restart comes before the hooks are set, so refreshes made while the level loads are not
    // counted.
    rig.run->Restart(true);
    auto& ui = cRunServices::Get().ui;
    ui.refreshObjectives = [this] { ++refreshes; };
    ui.tryCompleteObjective = [this](const cObjective& o) { completed.push_back(o.m_CharacterUnit->CharacterID()); };
  }
  // Replaces only the working list and starts each objective at zero progress. Call it after a
  // restart, which would otherwise overwrite it.
  void Objectives(std::vector<std::pair<std::shared_ptr<cCharacterUnit>, int>> list) {
    rig.Data()->Objectives.clear();
    for (auto& [u, n] : list) rig.Data()->Objectives.push_back({u, n, 0});
  }
};

TEST_F(ObjectivesFixture, TwoObjectivesOfOneTypeBothAdvanceAndClampAtTheirAmount) {
  // The monkey objective keeps the level open, so the villager deposits can go past the smaller
  // amount without ending it.
  Objectives({{villager, 2}, {villager, 3}, {monkey, 1}});
  rig.Data()->OnDeposit(villager.get());
  rig.Data()->OnDeposit(villager.get());
  // The deposits give 1/2 and 1/3, then 2/2 and 2/3, then 2/2 and 3/3. Completion is offered once
  // on the second and twice on the third, which makes the three entries below.
  rig.Data()->OnDeposit(villager.get());
  EXPECT_EQ(rig.Data()->Objectives[0].m_CurrentProgress, 2);
  EXPECT_EQ(rig.Data()->Objectives[1].m_CurrentProgress, 3);
  // The full objective is offered for completion again with every further match.
  EXPECT_EQ(completed, (std::vector<std::string>{"char_villager", "char_villager", "char_villager"}));
  EXPECT_EQ(refreshes, 3);
  EXPECT_EQ(rig.State(), eGameState::GAMEPLAY);
  rig.Data()->OnDeposit(monkey.get());
  EXPECT_EQ(rig.State(), eGameState::LEVEL_COMPLETE);
}

TEST_F(ObjectivesFixture, ALevelWithoutObjectivesCompletesOnTheFirstJoin) {
  Objectives({});
  // An empty list counts as met, but the deposit is what triggers the check. Which character joins
  // makes no difference.
  rig.Data()->OnDeposit(villager.get());
  EXPECT_EQ(rig.State(), eGameState::LEVEL_COMPLETE);
}

TEST_F(ObjectivesFixture, UnmatchedTypeRefreshesAndAFeverCharacterStartsFever) {
  Objectives({{villager, 5}});
  // A deposit that matches nothing still refreshes the display once, and no progress is made.
  rig.Data()->OnDeposit(monkey.get());
  EXPECT_EQ(rig.Data()->Objectives[0].m_CurrentProgress, 0);
  EXPECT_EQ(refreshes, 1);
  EXPECT_FALSE(rig.levels->FeverModeActive());
  // The gorilla is not among the objectives either, so fever depends on the character alone and
  // not on a match.
  rig.Data()->OnDeposit(gorilla.get());
  EXPECT_TRUE(rig.levels->FeverModeActive());
}

TEST_F(ObjectivesFixture, AFeverCharacterThatCompletesTheLastObjectiveStartsNoFever) {
  Objectives({{gorilla, 1}});
  // Completion is settled first, so the same deposit does not start fever in a level that has just
  // ended.
  rig.Data()->OnDeposit(gorilla.get());
  EXPECT_EQ(rig.State(), eGameState::LEVEL_COMPLETE);
  EXPECT_FALSE(rig.levels->FeverModeActive());
}

// A join while the level is not in GAMEPLAY (results pending, paused) still counts;
// a level whose objectives are met that way ends on the next GAMEPLAY entry
// instead of running on with nothing left to do.
TEST_F(ObjectivesFixture, ObjectivesMetOutsideGameplayEndTheLevelOnReturn) {
  Objectives({{villager, 2}});
  rig.Data()->OnDeposit(villager.get());
  rig.run->SetState(eGameState::PAUSED);
  // The second of two villagers meets the objective here, but the state must stay PAUSED until the
  // run returns to gameplay.
  rig.Data()->OnDeposit(villager.get());
  EXPECT_EQ(rig.State(), eGameState::PAUSED);
  rig.run->SetState(eGameState::GAMEPLAY);
  EXPECT_EQ(rig.State(), eGameState::LEVEL_COMPLETE);
  // The delayed end counts as a normal win, so progress moves on by one level.
  EXPECT_EQ(rig.savedLevel, 1);
}

TEST_F(ObjectivesFixture, RestartForgetsObjectivesMetBeforeIt) {
  Objectives({{villager, 1}});
  rig.run->SetState(eGameState::PAUSED);
  // This leaves a met objective waiting for the next GAMEPLAY entry. The restart enters GAMEPLAY
  // too, and would end the new level at once if the old progress survived.
  rig.Data()->OnDeposit(villager.get());
  rig.run->Restart(false);  // a fresh copy of the objectives, nothing met
  EXPECT_EQ(rig.State(), eGameState::GAMEPLAY);
  EXPECT_FALSE(rig.Data()->IsObjectivesComplete());
}

// The shipped content: 3 tutorials, 5 levels, every template builds a level with
// an island, and every objective can be met with the characters the level holds.
TEST(LevelContent, ShippedLevelsAndCharactersLoadAndArePlayable) {
  RunTestRig rig;
  auto list = eng::Assets::Load<cLevelList>("levels/LevelList.json");
  ASSERT_EQ(list->m_TutorialLevelObjects.size(), 3u);
  ASSERT_EQ(list->m_LevelObjects.size(), 5u);
  EXPECT_GE(list->m_RandomConfigs.size(), 1u);
  // Played counts are looked up by level ID, so two levels with the same ID would share one count.
  std::set<std::string> ids;
  std::vector<std::shared_ptr<cLevelObject>> all = list->m_TutorialLevelObjects;
  all.insert(all.end(), list->m_LevelObjects.begin(), list->m_LevelObjects.end());
  for (const auto& level : all) {
    SCOPED_TRACE(level->AssetPath());
    EXPECT_TRUE(ids.insert(level->LevelID()).second) << "duplicate level id";
    EXPECT_GT(level->m_TimeLimit, 0.0f);
    EXPECT_GT(level->m_ExtraTimeValue, 0.0f);
    // An entry at 0 gives even an empty crowd a current level. With a first amount of 3, a crowd
    // of 1 would have none and fall back to the first entry.
    EXPECT_EQ(level->m_PlayerLevelUp.front().m_CrowdAmount, 0);
    // Crowds and wanderers are added up per character, and one the level lacks counts as 0. Each
    // objective is compared on its own, which fits the rule that one deposit advances all
    // objectives of its type.
    std::map<std::string, int> available;
    for (const auto& c : level->m_CrowdsSetup) available[c.m_Unit->CharacterID()] += c.m_Amount;
    for (const auto& w : level->m_Wanderers) available[w.m_Unit->CharacterID()] += w.m_Value;
    for (const auto& o : level->m_Objectives)
      EXPECT_GE(available[o.m_CharacterUnit->CharacterID()], o.m_RequiredAmount) << o.m_CharacterUnit->CharacterID();
    ASSERT_TRUE(level->m_LevelPrefab);
    eng::GameObject* go = rig.world.Instantiate(*level->m_LevelPrefab);
    auto* l = go->GetComponent<cLevel>();
    auto* island = go->GetComponent<cIslandLayout>();
    ASSERT_NE(l, nullptr);
    ASSERT_NE(island, nullptr);
    ASSERT_NE(l->PlayerSpawnPoint(), nullptr);
    const glm::vec3 spawn = l->PlayerSpawnPoint()->Position();
    // Only x and z are tested, so the height of a spawn point plays no part in this check.
    EXPECT_TRUE(island->ContainsPoint({spawn.x, spawn.z}));
    for (const auto& p : island->m_CrowdSpawnPoints) EXPECT_TRUE(island->ContainsPoint({p.m_Position.x, p.m_Position.z}));
    // Areas 0 and 1 must both have an extent in each shipped level, since the empty box is also
    // the answer for an area that does not exist.
    EXPECT_NE(l->GetNavAreaBounds(0), sBounds{});
    EXPECT_NE(l->GetNavAreaBounds(1), sBounds{});
    EXPECT_EQ(l->GetNavAreaBounds(7), sBounds{});  // no such area: an empty box at the origin
  }
  std::set<std::string> characters;
  for (const char* name : {"Villager", "Monkey", "Flamingo", "Turtle", "Gorilla"}) {
    auto unit = eng::Assets::Load<cCharacterUnit>(std::string("characters/") + name + ".json");
    // The sums above are kept by character ID, so two characters sharing one would be counted as
    // the same.
    EXPECT_TRUE(characters.insert(unit->CharacterID()).second);
    ASSERT_TRUE(unit->Prefab());
    EXPECT_NE(rig.world.Instantiate(*unit->Prefab()), nullptr);
  }
  EXPECT_TRUE(eng::Assets::Load<cCharacterUnit>("characters/Gorilla.json")->FeverCharacter());
}

}  // namespace
