/*
 * Checks how the level manager picks a level, runs its timer, sells extra time, switches fever
 * mode and decides on randomisation. Most tests set up a run rig, put the saved level or cash in
 * place, restart the run and then advance frames, reading the outcome from the run state and from
 * what the rig recorded. The saved level has to be set before the restart, because the restart is
 * what chooses and loads the level. Only the choice table needs no rig: it calls the choosing
 * function directly with plain counts.
 */
#include "gameplay/level/LevelManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "foundation/config/GameplayConfiguration.h"
#include "tests/gameplay/run/RunTestRig.h"

namespace {

using test::RunTestRig;
using Choice = cLevelManager::sLevelChoice;
using List = Choice::eList;

// One row: the saved level count, the sizes of the two lists, and the list and index expected from
// them. A default Choice means that there is no level to play.
struct ChoiceCase {
  int saved;
  size_t tutorials, levels;
  Choice expected;
};

TEST(LevelChoice, TutorialsOnceThenTheLevelsRepeat) {
  // Past the tutorials the index is the rest of the count modulo the number of levels: 7 gives (7
  // - 3) % 5 = 4, and 14 gives 11 % 5 = 1. A negative count is taken as 0, so -5 without tutorials
  // gives the first repeating level.
  const ChoiceCase cases[] = {
      {0, 3, 5, {List::TUTORIAL, 0}}, {2, 3, 5, {List::TUTORIAL, 2}}, {3, 3, 5, {List::LEVEL, 0}},
      {7, 3, 5, {List::LEVEL, 4}},    {8, 3, 5, {List::LEVEL, 0}},    {14, 3, 5, {List::LEVEL, 1}},
      {-1, 3, 5, {List::TUTORIAL, 0}},  // a damaged save counts as the first level
      {-5, 0, 5, {List::LEVEL, 0}},
      {3, 3, 0, {}},                    // no repeating levels: nothing, not a division by zero
      {1, 3, 0, {List::TUTORIAL, 1}},
      {0, 0, 0, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cLevelManager::ChooseLevel(c.saved, c.tutorials, c.levels), c.expected)
        << c.saved << " " << c.tutorials << "/" << c.levels;
}

TEST(LevelChoice, SavedLevelsPlayTheShippedDefinitions) {
  RunTestRig rig;
  const char* expected[] = {"level_tutorial_01", "level_tutorial_02", "level_tutorial_03", "level_01", "level_02",
                            "level_03", "level_04", "level_05", "level_01"};
  // Nine steps go one past the eight shipped levels: saved 8 gives (8 - 3) % 5 = 0, which is
  // level_01 again.
  for (int saved = 0; saved < 9; ++saved) {
    rig.savedLevel = saved;
    rig.run->Restart(false);
    ASSERT_NE(rig.Level(), nullptr);
    EXPECT_EQ(rig.Data()->LevelID(), expected[saved]) << saved;
  }
  rig.Frames(1);  // the replaced levels are gone at the end of the frame
  EXPECT_EQ(rig.world.FindObjectsOfType<cLevel>(true).size(), 1u);
}

TEST(LevelChoice, EveryShippedLevelLoadsTheMeshItsPrebakeBaked) {
  // The bake reads the template without instantiating it; a key that differed from the
  // loaded level's would leave the bake unused and the build back inside the level's frame.
  RunTestRig rig;
  // Tutorials first, then levels: the same order in which the saved counts 0 to 7 play them below.
  std::vector<std::shared_ptr<cLevelObject>> all = rig.levels->m_TutorialLevelObjects;
  all.insert(all.end(), rig.levels->m_LevelObjects.begin(), rig.levels->m_LevelObjects.end());
  ASSERT_EQ(all.size(), 8u);
  std::map<std::string, uint64_t> baked;
  for (const auto& level : all) {
    const auto key = rig.levels->PrebakeNavigation(*level);
    ASSERT_TRUE(key) << level->LevelID();
    // Kept by level ID, so that the loop below can find the key from the level that is running.
    baked[level->LevelID()] = *key;
  }
  // The bakes must be finished before the build count is read, or a late one would raise it and
  // look like a build made by a level.
  eng::NavMesh::WaitForPrebakes();
  const uint64_t builds = eng::NavMesh::RecastBuilds();
  for (int saved = 0; saved < 8; ++saved) {
    rig.savedLevel = saved;
    rig.run->Restart(false);
    ASSERT_NE(rig.Level(), nullptr);
    const auto* surface = rig.Level()->GetComponent<eng::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    // The surface has a result under the baked key, and the unchanged build count after the loop
    // shows that it came from the bake.
    EXPECT_TRUE(surface->LastBuild()) << rig.Data()->LevelID();
    EXPECT_EQ(surface->LastBuildKey(), baked.at(rig.Data()->LevelID())) << rig.Data()->LevelID();
  }
  EXPECT_EQ(eng::NavMesh::RecastBuilds(), builds) << "a level built its mesh again";
  // The manager itself bakes them one a frame, from the saved level on.
  RunTestRig fresh;
  const size_t left = fresh.levels->NavigationPrebakesLeft();
  fresh.Frames(1);
  EXPECT_EQ(fresh.levels->NavigationPrebakesLeft(), left - 1);
  // One bake is already done, so this many frames is one more than needed. The extra frame also
  // shows that the count stays at zero.
  fresh.Frames(static_cast<int>(left));
  EXPECT_EQ(fresh.levels->NavigationPrebakesLeft(), 0u);
}

TEST(LevelChoice, NoLevelsLogsAnErrorAndMakesNoLevel) {
  RunTestRig rig({.wireSave = true, .wireLevelList = false});
  eng::LogCapture log;
  rig.run->Restart(true);
  EXPECT_EQ(rig.Level(), nullptr);
  EXPECT_EQ(rig.Data(), nullptr);
  EXPECT_TRUE(log.Contains("no level definition", eng::LogLevel::Error));
  rig.Frames(3);  // and nothing runs into the missing level
  // The run enters GAMEPLAY even without a level, so code that runs in that state has to cope with
  // a null level.
  EXPECT_EQ(rig.State(), eGameState::GAMEPLAY);
}

TEST(LevelTimer, FrozenUntilTheJoystickPassesTheThresholdAndOnlyInGameplay) {
  RunTestRig rig;
  rig.run->Restart(true);
  const float full = rig.Data()->m_TimeLimit;
  rig.Seconds(5.0f);
  EXPECT_FLOAT_EQ(rig.Level()->TimeLeft(), full);
  // 0.05 still counts as rest and 0.06 below starts the clock, so the threshold itself does not
  // start it.
  rig.levels->SetInputMagnitude(0.05f);  // a resting thumb does not start it
  rig.Seconds(1.0f);
  EXPECT_FLOAT_EQ(rig.Level()->TimeLeft(), full);
  int starts = 0;
  rig.Level()->OnLevelStartFeedback.Subscribe([&] { ++starts; });
  rig.levels->SetInputMagnitude(0.06f);
  rig.levels->SetInputMagnitude(0.7f);
  // Both inputs above the threshold together raise the event once: the start belongs to the level,
  // not to each movement.
  EXPECT_EQ(starts, 1);
  rig.Seconds(2.0f);
  EXPECT_NEAR(rig.Level()->TimeLeft(), full - 2.0f, 0.01f);
  rig.run->SetState(eGameState::PAUSED);
  rig.Seconds(2.0f);
  EXPECT_NEAR(rig.Level()->TimeLeft(), full - 2.0f, 0.01f);
  // The delta is the share of time left: with a limit of 120 s it would be 118 / 120, about 0.983.
  EXPECT_NEAR(rig.Level()->TimeDelta(), (full - 2.0f) / full, 1e-4f);
}

TEST(LevelTimer, EndLevelAfterTheEndDoesNothing) {
  RunTestRig rig;
  rig.run->Restart(true);
  rig.CompleteObjectives();
  ASSERT_EQ(rig.State(), eGameState::LEVEL_COMPLETE);
  // A late failure must neither replace the win nor change the progress already counted, so the
  // saved level stays at 1.
  rig.levels->EndLevel(cLevelManager::eLevelEndState::FAIL_TIME);
  EXPECT_EQ(rig.State(), eGameState::LEVEL_COMPLETE);
  EXPECT_EQ(rig.savedLevel, 1);
}

// Leaves level_01 failed on time, with the failure delay over and the state at DEAD. Each test
// sets its own cash before it asks for extra time.
struct ExtraTimeFixture : ::testing::Test {
  RunTestRig rig;
  void SetUp() override {
    rig.savedLevel = 3;  // level_01: 120 s, extra 25 s for 25 cash
    rig.run->Restart(true);
    ASSERT_TRUE(rig.RunOutOfTime());
    rig.Seconds(3.0f);
  }
};

TEST_F(ExtraTimeFixture, RefillsTheTimerWhichWaitsForTheNextMove) {
  rig.cash = 30.0f;
  // Forgets what was recorded up to the failure, so that the single false expected below can only
  // come from the purchase.
  rig.leaderDisabled.clear();
  rig.levels->AddExtraTime();
  EXPECT_FLOAT_EQ(rig.cash, 5.0f);
  EXPECT_EQ(rig.State(), eGameState::GAMEPLAY);
  EXPECT_TRUE(rig.run->IsExtraTime());
  EXPECT_EQ(rig.leaderDisabled, (std::vector<bool>{false}));
  EXPECT_FLOAT_EQ(rig.Level()->TimeLeft(), 25.0f);
  EXPECT_FLOAT_EQ(rig.Level()->m_StartingTime, 120.0f);  // less than the limit: the full scale stays
  rig.Seconds(3.0f);
  EXPECT_FLOAT_EQ(rig.Level()->TimeLeft(), 25.0f);
  rig.Move();
  rig.Seconds(1.0f);
  EXPECT_NEAR(rig.Level()->TimeLeft(), 24.0f, 0.01f);
  // More than the limit grows the full scale.
  rig.Level()->AddExtraTime(200.0f);
  EXPECT_FLOAT_EQ(rig.Level()->m_StartingTime, 200.0f);
}

TEST_F(ExtraTimeFixture, CountdownRunsBeforeGameplay) {
  rig.cash = 25.0f;
  std::function<void()> pending;
  // The callback is kept instead of being called, so the test can look at the state between the
  // purchase and the end of the countdown. Gameplay resumes only when it runs.
  cRunServices::Get().ui.startExtraTimeCountdown = [&](std::function<void()> done) { pending = std::move(done); };
  // Starts at a value no timer shows, so a slider that was never set cannot pass the check.
  glm::vec2 slider{-1.0f};
  cRunServices::Get().ui.setTimeSlider = [&](float t, float full) { slider = {t, full}; };
  rig.levels->AddExtraTime();
  EXPECT_EQ(rig.State(), eGameState::DEAD);
  EXPECT_EQ(rig.pages.back(), "+HUD_SCREEN");
  EXPECT_EQ(slider, glm::vec2(25.0f, 120.0f)) << "the display shows the bought time through the countdown";
  ASSERT_TRUE(pending);
  pending();
  EXPECT_EQ(rig.State(), eGameState::GAMEPLAY);
}

TEST_F(ExtraTimeFixture, RefusedWithoutEnoughCashOrWithoutAnOffer) {
  // One below the price of 25, the closest whole amount that must be refused.
  rig.cash = 24.0f;
  rig.levels->AddExtraTime();
  EXPECT_EQ(rig.State(), eGameState::DEAD);
  EXPECT_FLOAT_EQ(rig.cash, 24.0f);
  // A level that offers no extra time never takes the price.
  rig.cash = 100.0f;
  const float offer = rig.Data()->m_ExtraTimeValue;
  rig.Data()->m_ExtraTimeValue = 0.0f;
  eng::LogCapture log;
  rig.levels->AddExtraTime();
  // Put back right after the call, so the changed definition does not outlast this check.
  rig.Data()->m_ExtraTimeValue = offer;
  EXPECT_EQ(rig.State(), eGameState::DEAD);
  EXPECT_FLOAT_EQ(rig.cash, 100.0f);
  EXPECT_TRUE(log.Contains("offers no extra time", eng::LogLevel::Warning));
}

TEST(FeverMode, OnAndOffWithTheShaderGlobalCameraAndMembers) {
  RunTestRig rig;
  rig.run->Restart(true);
  EXPECT_FLOAT_EQ(cShaderGlobalValues::GetFloat("_FeverOn_Off", -1.0f), 0.0f);  // off at restart
  rig.crowdValue = 8;  // 7 members: the level-up entry at 5
  rig.levels->SetFeverMode(true);
  EXPECT_TRUE(rig.levels->FeverModeActive());
  EXPECT_FLOAT_EQ(cShaderGlobalValues::GetFloat("_FeverOn_Off"), 1.0f);
  EXPECT_FLOAT_EQ(rig.cameraDistance, rig.Data()->m_FeverCameraValue);
  EXPECT_TRUE(rig.cameraFever);
  EXPECT_TRUE(rig.memberFever.back());
  EXPECT_FLOAT_EQ(rig.levels->m_FeverModeRemaining, 10.0f);  // the tuning default
  // 9.5 s is still inside the ten seconds, and the 0.6 s that follow bring it to 10.1 s, just past
  // the end.
  rig.Seconds(9.5f);
  EXPECT_TRUE(rig.levels->FeverModeActive());
  rig.Seconds(0.6f);
  EXPECT_FALSE(rig.levels->FeverModeActive());
  EXPECT_FLOAT_EQ(cShaderGlobalValues::GetFloat("_FeverOn_Off"), 0.0f);
  EXPECT_FALSE(rig.cameraFever);
  EXPECT_FALSE(rig.memberFever.back());
  // The camera returns to the distance for the current crowd, looked up with 7 members, and not to
  // a distance remembered from before fever.
  EXPECT_FLOAT_EQ(rig.cameraDistance, rig.Data()->GetPlayerLevelSettings(7).m_Camera);
}

// With the countdown landing exactly on 0 fever must still switch off.
TEST(FeverMode, EndsWhenTheCountdownLandsExactlyOnZero) {
  RunTestRig rig;
  auto config = std::make_shared<cGameplayConfiguration>();
  config->m_FeverModeDuration = 1.0f;
  Main::Config = config;
  rig.run->Restart(true);
  rig.levels->SetFeverMode(true);
  // 0.25 is exact in binary, so four steps take 1.0 to exactly 0. A step such as 0.1 could miss
  // zero by a rounding error and not test this case.
  for (int i = 0; i < 4; ++i) rig.world.Tick(0.25f);
  EXPECT_FLOAT_EQ(rig.levels->m_FeverModeRemaining, 0.0f);
  EXPECT_FLOAT_EQ(cShaderGlobalValues::GetFloat("_FeverOn_Off"), 0.0f);
  EXPECT_FALSE(rig.cameraFever);
}

TEST(FeverMode, CompletingALevelCutsItToOneSecond) {
  RunTestRig rig;
  rig.run->Restart(true);
  rig.levels->SetFeverMode(true);
  rig.Seconds(5.0f);
  rig.CompleteObjectives();
  // About 5 of the 10 seconds are left when the level is won, so the value of 1 can only come from
  // the cut.
  EXPECT_FLOAT_EQ(rig.levels->m_FeverModeRemaining, 1.0f);
  rig.Seconds(1.1f);
  EXPECT_FALSE(rig.levels->FeverModeActive());
  // Switched on again after the win, so that the restart has a running fever to end.
  rig.levels->SetFeverMode(true);
  rig.run->Restart(false);
  EXPECT_FALSE(rig.levels->FeverModeActive());
}

// A scripted random source, so the 0.66 chance can be steered.
class ScriptedRandom : public eng::RandomSource {
 public:
  // Handed out from the front, one for each Value call.
  std::deque<float> values;
  void Seed(uint32_t) override {}
  float Value() override {
    // Draws beyond the script get 0, so a test needs to list only the values it cares about.
    if (values.empty()) return 0.0f;
    const float v = values.front();
    values.pop_front();
    return v;
  }
  uint32_t Bits() override { return 0; }
};

TEST(Randomisation, NeverBeforeTheFirstCompletionAlwaysAfterItThenTwoInThree) {
  RunTestRig rig;
  rig.savedLevel = 3;
  struct Case {
    int played;
    float roll;
    bool randomised;
  };
  // The roll must be below 0.66: 0.65 randomises and 0.66 does not. With no completion even a roll
  // of 0 is refused, and after exactly one even 0.99 is accepted.
  const Case cases[] = {{0, 0.0f, false}, {1, 0.99f, true}, {2, 0.65f, true}, {2, 0.66f, false}, {5, 0.1f, true}};
  for (const auto& c : cases) {
    auto scripted = std::make_unique<ScriptedRandom>();
    // The roll comes first, and the zeros answer draws made after it.
    scripted->values = {c.roll, 0.0f, 0.0f};
    // The scripted source is in place only for the restart, so nothing else uses up its values,
    // and the previous source is back before the next case.
    auto previous = eng::Random::SetSource(std::move(scripted));
    rig.playedCounts["level_01"] = c.played;
    rig.run->Restart(false);
    eng::Random::SetSource(std::move(previous));
    EXPECT_EQ(rig.levels->RandomisationConfig != nullptr, c.randomised) << c.played << " " << c.roll;
  }
}

TEST(Randomisation, ACompletionCountsTowardsTheNextLoadEvenWithoutASave) {
  // Without the save services the played count and the level number have to come from what the run
  // itself remembers.
  RunTestRig rig({.wireSave = false, .wireLevelList = true});
  rig.run->Restart(true);
  EXPECT_EQ(rig.levels->RandomisationConfig, nullptr);
  EXPECT_EQ(rig.levels->LevelPlayedCount("level_tutorial_01"), 0);
  rig.CompleteObjectives();
  EXPECT_EQ(rig.levels->LevelPlayedCount("level_tutorial_01"), 1);
  EXPECT_EQ(rig.run->GetLevel(), 1);  // the run keeps its own count without a save
  rig.run->Restart(false);
  EXPECT_EQ(rig.Data()->LevelID(), "level_tutorial_02");
}

}  // namespace
