// cTimeManager switched on and off, away time from the player record's stamp, and
// cTimeTracker's minute counting.

#include "foundation/time/TimeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/records/SaveTime.h"
#include "foundation/time/TimeTracker.h"
#include "tests/foundation/save/SaveTestSupport.h"

namespace {

// Registered with the manager under all three interfaces at once. The vectors keep the seconds
// passed to each call in call order, so a test can check both how often a call came and with what
// value.
struct Recorder : IResumeComponent, IUpdateComponent, ISaveComponent {
  std::vector<float> resumed, updated;
  int saves = 0;
  void ResumeGame(float s) override { resumed.push_back(s); }
  void UpdateGame(float s) override { updated.push_back(s); }
  void SaveGame() override { ++saves; }
};

// The save object is listed before the manager because a cTimeManager created without a player
// record logs an error. The multiplier of 2 makes scaled frame times differ from raw ones.
constexpr const char* kObjects = R"([
  {"name": "SaveData", "components": [
    {"type": "cSaveDataComponent_Player", "m_SaveKey": "player"}, {"type": "cSaveDataManager"}]},
  {"name": "TimeManager", "components": [{"type": "cTimeManager", "m_TimeMultiplier": 2}]}
])";

class TimeManagerTest : public savetest::SaveFixture {
 protected:
  // Runs one frame before registering rec, so that frame leaves no trace in it. The manager comes
  // back still off: a test that wants frames delivered must call StartGame itself.
  cTimeManager& Start(eng::World& world) {
    LoadObjects(world, kObjects);
    world.Tick(0.016f);
    Main::SaveDataManager->m_iSecondsBeforeWarning = 0;
    cTimeManager& tm = *Main::TimeManager.Get();
    // The manager is given the address of rec, which as a fixture member outlives the world that
    // each test declares locally.
    tm.RegisterResumeComponent(&rec);
    tm.RegisterUpdateComponent(&rec);
    tm.RegisterSaveComponent(&rec);
    return tm;
  }
  int Version() {
    Main::SaveDataManager->FlushSaves();  // saves finish in the background
    return Main::SaveDataManager->GetSaveDataVersion();
  }
  Recorder rec;
};

TEST_F(TimeManagerTest, OffItIgnoresFramesAndPausesButStillSavesOnQuit) {
  eng::World world;
  cTimeManager& tm = Start(world);
  EXPECT_FALSE(tm.IsOn());
  EXPECT_TRUE(tm.Enabled()) << "kept enabled in the engine so the quit call-back arrives";
  // Asks for a save while the manager is off, so the frame that follows has something to ignore;
  // the version of 0 below shows that it did.
  tm.MarkSaveDirty();
  world.Tick(0.5f);
  world.ApplicationPause(true);
  world.ApplicationPause(false);
  EXPECT_TRUE(rec.updated.empty());
  EXPECT_TRUE(rec.resumed.empty());
  EXPECT_EQ(Version(), 0);

  // Quitting saves although the manager was never started: the component is called once, one
  // version is written and the player record gets a readable stamp.
  world.ApplicationQuit();
  EXPECT_EQ(rec.saves, 1);
  EXPECT_EQ(Version(), 1);
  EXPECT_TRUE(Main::SaveDataPlayer()->ParsedTimeStamp().has_value());
}

TEST_F(TimeManagerTest, OnItDrivesFramesSavesOnPauseAndReportsTheTimeAway) {
  eng::World world;
  cTimeManager& tm = Start(world);
  tm.StartGame();
  ASSERT_EQ(rec.resumed.size(), 1u) << "no stamp yet: stamped now, so about nothing passed";
  EXPECT_NEAR(rec.resumed[0], 0.0f, 2.0f);

  world.Tick(0.25f);
  ASSERT_EQ(rec.updated.size(), 1u);
  EXPECT_FLOAT_EQ(rec.updated[0], 0.5f) << "frame time x m_TimeMultiplier";
  // The request is served by the next frame, which writes version 1. The frame after it writes
  // nothing, and the pause then saves without any request, giving version 2 and a second SaveGame
  // call.
  tm.MarkSaveDirty();
  world.Tick(0.25f);
  EXPECT_EQ(Version(), 1);
  world.Tick(0.25f);
  EXPECT_EQ(Version(), 1) << "the request is used up";

  world.ApplicationPause(true);
  EXPECT_EQ(Version(), 2);
  EXPECT_EQ(rec.saves, 2);

  rec.resumed.clear();
  // Set after the pause has saved, so resuming has to read the 90 seconds from the record;
  // measuring the pause itself would give about 0. The tolerance of 2 covers whole-second stamps.
  Main::SaveDataPlayer()->m_TimeStamp = save::FormatTimeStamp(std::time(nullptr) - 90);
  world.ApplicationPause(false);
  ASSERT_EQ(rec.resumed.size(), 1u);
  EXPECT_NEAR(rec.resumed[0], 90.0f, 2.0f);
}

TEST_F(TimeManagerTest, StampsThatAreNotTimesAreLoggedAndReportNothing) {
  eng::World world;
  cTimeManager& tm = Start(world);
  // In turn: plain words, fields out of range, a well-formed date that does not exist, and a valid
  // stamp with text after it, which a parser that stops early would accept.
  for (const char* bad : {"yesterday", "13/45/2020 25:61:00", "02/30/2021 10:00:00", "01/01/2020 10:00:00 extra"}) {
    SCOPED_TRACE(bad);
    rec.resumed.clear();
    Main::SaveDataPlayer()->m_TimeStamp = std::string(bad);
    // A new capture for each stamp, so an error logged for an earlier one cannot satisfy the
    // check.
    eng::LogCapture log;
    tm.ResumeGame();
    EXPECT_TRUE(rec.resumed.empty());
    EXPECT_TRUE(log.Contains(bad, eng::LogLevel::Error));
  }
}

TEST_F(TimeManagerTest, CreatedBeforeThePlayerRecordItLogsInsteadOfCrashing) {
  // Capturing starts before the component is added, because the error is logged during creation.
  eng::LogCapture log;
  eng::World world;
  world.CreateGameObject("TimeManager")->AddComponent<cTimeManager>();
  EXPECT_TRUE(log.Contains("created before the player save component", eng::LogLevel::Error));
  // The quit call has no player record to stamp here and must still return normally.
  EXPECT_NO_THROW(world.ApplicationQuit());
}

class TimeTrackerTest : public savetest::SaveFixture {
 protected:
  // The base fixture is set up first, then the player record is loaded, since trackers keep their
  // data in it. No time manager is needed: the tests call the tracker directly.
  void SetUp() override {
    SaveFixture::SetUp();
    LoadObjects(world, R"([{"name": "SaveData", "components": [{"type": "cSaveDataComponent_Player", "m_SaveKey": "player"}]}])");
  }
  eng::World world;
};

TEST_F(TimeTrackerTest, FramesSummingPastAMinuteCountOneAndRestartAtZero) {
  cTimeTracker t("play");
  // No world frame runs in this test, so the frame time is set by hand. 0.5 is exact in binary,
  // which makes 120 frames sum to exactly 60.
  eng::Time::s.unscaledDeltaTime = 0.5f;
  for (int i = 0; i < 123; ++i) t.UpdateTracker();  // 61.5 s
  EXPECT_EQ(t.MinutesInTracker(), 1);
  // The three frames after the 120th add 1.5 seconds, read back as the whole number 1.
  EXPECT_EQ(t.SecondsInTracker(), 1) << "counting restarted at 0 at the 120th frame";
  t.ClearSeconds();
  EXPECT_EQ(t.SecondsInTracker(), 0);
  // The tracker writes through to the player record, found by identifier.
  cTimeTracker again("play");
  // A second tracker with the same identifier finds the existing entry, so the minute is already
  // there and the list does not grow.
  EXPECT_EQ(again.MinutesInTracker(), 1);
  EXPECT_EQ(Main::SaveDataPlayer()->m_TimeTrackers.size(), 1u);
}

TEST_F(TimeTrackerTest, StartSessionAddsWholeMinutesAwayAndIgnoresUnreadableTimes) {
  using namespace std::chrono;
  cTimeTracker t("play");
  t.SetMinutesInTracker(10);
  // Two and a half minutes: whole minutes stay 2 however slowly the test runs.
  t.TrackerData()->m_LastTimeOpened = save::ToBinaryDateTimeLocal(system_clock::now() - seconds(150));
  // The clock is read on both sides of the call, so the stamp can be bounded without knowing the
  // exact time it was taken.
  const auto before = system_clock::now();
  t.StartSession();
  const auto after = system_clock::now();
  // 10 minutes already counted plus 2 whole minutes away; the remaining half minute is dropped.
  EXPECT_EQ(t.MinutesInTracker(), 12);
  ASSERT_TRUE(t.LastPlayed().has_value());
  EXPECT_GE(*t.LastPlayed(), before - seconds(1)) << "stamped at the start of the session";
  EXPECT_LE(*t.LastPlayed(), after + seconds(1));

  t.TrackerData()->m_LastTimeOpened = -1;  // not a date-time any runtime writes
  t.StartSession();
  // An unreadable time adds nothing to the 12 minutes, yet the session is still stamped, which
  // gives the next one a valid time to count from.
  EXPECT_EQ(t.MinutesInTracker(), 12);
  EXPECT_TRUE(t.LastPlayed().has_value()) << "stamped now";
}

}  // namespace
