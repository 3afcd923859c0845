#include "gameplay/run/PrototypeGameManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/gameplay/run/RunTestRig.h"

namespace {

using test::RunTestRig;

struct NameCase {
  int level;
  bool extra;
  const char* name;
};

TEST(ProgressionName, FollowsTheTwoDigitRule) {
  const NameCase cases[] = {
      {0, false, "Level_01"},  {8, false, "Level_09"},  {9, false, "Level_10"},
      {100, false, "Level_101"}, {2, true, "Level_03_ExtraTime"}, {9, true, "Level_10_ExtraTime"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cPrototypeGameManager::ProgressionName(c.level, c.extra), c.name) << c.level << " " << c.extra;
}

TEST(RunStateMachine, RestartRunsTheManagersInOrderAndEntersGameplay) {
  RunTestRig rig;
  rig.run->Restart(true);
  EXPECT_EQ(rig.State(), eGameState::GAMEPLAY);
  EXPECT_EQ(rig.restartOrder, (std::vector<std::string>{"pools", "ai", "player"}));
  ASSERT_NE(rig.Level(), nullptr);
  EXPECT_EQ(rig.Data()->LevelID(), "level_tutorial_01");
  EXPECT_EQ(rig.progression, (std::vector<std::string>{"Start:Level_01"}));
  EXPECT_EQ(rig.pages, (std::vector<std::string>{"-RESULTS_SCREEN", "+HUD_SCREEN"}));
}

// The save is loaded after the run machine is created and may change between
// attempts; every restart must play the level the save holds now.
TEST(RunStateMachine, ReadsTheSavedLevelAtEveryRestart) {
  RunTestRig rig;
  rig.run->Restart(true);
  EXPECT_EQ(rig.run->GetLevel(), 0);
  rig.savedLevel = 4;  // e.g. the save file finished loading
  rig.run->Restart(false);
  EXPECT_EQ(rig.run->GetLevel(), 4);
  EXPECT_EQ(rig.Data()->LevelID(), "level_02");
  EXPECT_EQ(rig.progression.back(), "Start:Level_05");
}

TEST(RunStateMachine, AWonLevelKeepsItsNumberUntilTheNextAttemptIsPrepared) {
  RunTestRig rig;
  rig.savedLevel = 2;
  rig.run->Restart(true);
  rig.CompleteObjectives();
  ASSERT_EQ(rig.State(), eGameState::LEVEL_COMPLETE);
  EXPECT_EQ(rig.run->GetLevel(), 3);        // saved with the win
  EXPECT_EQ(rig.run->GetPlayedLevel(), 2);  // what the results page names
  rig.run->Restart(false);
  EXPECT_EQ(rig.run->GetPlayedLevel(), 3);
}

TEST(RunStateMachine, NegativeSavedLevelPlaysTheFirstLevel) {
  RunTestRig rig;
  rig.savedLevel = -3;
  eng::LogCapture log;
  rig.run->Restart(true);
  EXPECT_EQ(rig.run->GetLevel(), 0);
  EXPECT_EQ(rig.Data()->LevelID(), "level_tutorial_01");
  EXPECT_EQ(rig.progression.back(), "Start:Level_01");
  EXPECT_TRUE(log.Contains("negative", eng::LogLevel::Warning));
}

TEST(RunStateMachine, GoalsCompleteRaisesAndSavesTheLevelThenShowsResultsAfterFourSeconds) {
  RunTestRig rig;
  rig.savedLevel = 2;
  rig.run->Restart(true);
  rig.pages.clear();
  rig.CompleteObjectives();
  EXPECT_EQ(rig.State(), eGameState::LEVEL_COMPLETE);
  EXPECT_EQ(rig.savedLevel, 3);  // written before the results page, so a quit keeps it
  EXPECT_EQ(rig.saves, 1);
  EXPECT_EQ(rig.playedCounts["level_tutorial_03"], 1);
  EXPECT_EQ(rig.progression.back(), "Complete:Level_03");
  EXPECT_EQ(rig.completedRuns, 0);  // only failures bank a run
  rig.Seconds(3.8f);
  EXPECT_TRUE(rig.pages.empty());
  EXPECT_EQ(rig.winsShown, 1);  // the win is shown a second after completion
  rig.Seconds(0.4f);
  EXPECT_EQ(rig.pages, (std::vector<std::string>{"-HUD_SCREEN", "+RESULTS_SCREEN"}));
  // The next restart plays the next level.
  rig.run->Restart(false);
  EXPECT_EQ(rig.Data()->LevelID(), "level_01");
}

TEST(RunStateMachine, FailTimeFreezesTimeAfterTwoAndAHalfSecondsAndBanksTheRun) {
  RunTestRig rig;
  rig.run->Restart(true);
  rig.run->AddCurrency(7);
  ASSERT_TRUE(rig.RunOutOfTime());
  EXPECT_EQ(rig.timesUp, 1);
  rig.pages.clear();
  rig.Seconds(2.3f);
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);  // the game still runs during the delay
  EXPECT_EQ(rig.completedRuns, 0);
  rig.Seconds(0.3f);
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.0f);
  EXPECT_EQ(rig.completedRuns, 1);
  EXPECT_EQ(rig.saves, 1);
  EXPECT_EQ(rig.highScoreOffers, 1);
  EXPECT_EQ(rig.savedCurrency, 7);
  EXPECT_EQ(rig.run->GetCurrentRunCurrency(), 0);
  EXPECT_EQ(rig.savedLevel, 0);  // a failure does not advance
  EXPECT_EQ(rig.progression.back(), "Fail:Level_01");
  EXPECT_EQ(rig.pages, (std::vector<std::string>{"-HUD_SCREEN", "+RESULTS_SCREEN"}));
  rig.run->Restart(false);
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);
}

// A restart during a pending results delay must not open the results page over the
// new attempt, freeze its time or bank a run the player did not finish.
TEST(RunStateMachine, RestartCancelsPendingResultDelays) {
  {
    RunTestRig rig;
    rig.run->Restart(true);
    rig.CompleteObjectives();
    rig.Seconds(0.5f);  // before the win sequence (1 s) and the results page (4 s)
    rig.run->Restart(false);
    rig.pages.clear();
    rig.Seconds(5.0f);
    EXPECT_EQ(rig.State(), eGameState::GAMEPLAY);
    EXPECT_TRUE(rig.pages.empty());
    EXPECT_EQ(rig.winsShown, 0);  // the old win sequence is cancelled as well
  }
  {
    RunTestRig rig;
    rig.run->Restart(true);
    ASSERT_TRUE(rig.RunOutOfTime());
    rig.Seconds(1.0f);
    rig.run->Restart(false);
    rig.pages.clear();
    rig.Seconds(3.0f);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_EQ(rig.completedRuns, 0);
    EXPECT_TRUE(rig.pages.empty());
    EXPECT_EQ(rig.State(), eGameState::GAMEPLAY);
  }
}

TEST(RunStateMachine, ProgressionNamesThroughAContinueAndItsSuccess) {
  RunTestRig rig;
  rig.savedLevel = 2;
  rig.cash = 100.0f;
  rig.run->Restart(true);
  ASSERT_TRUE(rig.RunOutOfTime());
  rig.Seconds(3.0f);
  rig.levels->AddExtraTime();  // no countdown wired: GAMEPLAY at once
  ASSERT_EQ(rig.State(), eGameState::GAMEPLAY);
  EXPECT_TRUE(rig.run->IsExtraTime());
  ASSERT_TRUE(rig.RunOutOfTime());
  rig.Seconds(3.0f);
  rig.levels->AddExtraTime();
  rig.CompleteObjectives();
  EXPECT_EQ(rig.progression, (std::vector<std::string>{
                                 "Start:Level_03", "Fail:Level_03",
                                 "Start:Level_03_ExtraTime", "Fail:Level_03_ExtraTime",
                                 "Start:Level_03_ExtraTime", "Complete:Level_03"}));
  EXPECT_FALSE(rig.run->IsExtraTime());
}

TEST(RunStateMachine, ResumingFromPauseSendsAnotherStart) {
  RunTestRig rig;
  rig.run->Restart(true);
  rig.run->SetState(eGameState::PAUSED);
  rig.run->SetState(eGameState::GAMEPLAY);
  EXPECT_EQ(rig.Count(rig.progression, "Start:Level_01"), 2);
}

// Same seed and the same inputs give the same end state, replays with
// randomisation included.
TEST(RunStateMachine, SameSeedAndInputsGiveTheSameEndState) {
  auto play = [](uint32_t seed) {
    eng::Random::InitState(seed);
    RunTestRig rig;
    rig.savedLevel = 3;
    rig.playedCounts["level_01"] = 2;  // replays of a completed level may randomise
    std::string trace;
    for (int attempt = 0; attempt < 6; ++attempt) {
      rig.run->Restart(attempt == 0);
      trace += rig.Data()->LevelID() + "/" + (rig.levels->RandomisationConfig ? rig.levels->RandomisationConfig->AssetName() : "-") + ";";
      for (const auto& o : rig.Data()->Objectives) trace += o.m_CharacterUnit->CharacterID() + ",";
      rig.Move();
      rig.Seconds(3.0f + attempt);
      if (attempt % 2 == 0) rig.CompleteObjectives();
      else rig.Seconds(rig.Data()->m_TimeLimit);
      rig.Seconds(5.0f);
      trace += std::to_string(static_cast<int>(rig.State())) + ":" + std::to_string(rig.Level()->TimeLeft()) + ";";
    }
    trace += "L" + std::to_string(rig.savedLevel) + "R" + std::to_string(rig.completedRuns);
    for (const auto& p : rig.progression) trace += p;
    return trace;
  };
  const std::string a = play(1234);
  const std::string b = play(1234);
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<std::string>{}(a), std::hash<std::string>{}(b));
}

}  // namespace
