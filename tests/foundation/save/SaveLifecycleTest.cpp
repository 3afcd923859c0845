// A running world with the main scene's save set-up: the game is saved when the
// app is paused (cSaveDataSaver) and when it quits (the time manager stamps the
// player record first), and the next run finds it.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/format/SaveFile.h"
#include "foundation/save/records/SaveTime.h"
#include "foundation/time/TimeManager.h"
#include "tests/foundation/save/SaveTestSupport.h"

namespace {

// The objects the main scene needs, in creation order: the save components before
// anything that reads a record at its creation (the time manager does).
constexpr const char* kMainSceneObjects = R"([
  {"name": "SaveData", "components": [
    {"type": "cSaveDataComponent_Player", "m_SaveKey": "player", "m_UseEncryption": true},
    {"type": "cSaveDataComponent_Stats", "m_SaveKey": "stats"},
    {"type": "cSaveDataComponent_Achievements", "m_SaveKey": "achievements"},
    {"type": "cSaveDataManager"},
    {"type": "cSaveDataSaver"}]},
  {"name": "TimeManager", "components": [{"type": "cTimeManager"}]}
])";

class SaveLifecycleTest : public savetest::SaveFixture {
 protected:
  void Run(eng::World& world) {
    LoadObjects(world, kMainSceneObjects, "Main" + std::to_string(m_run++));
    world.Tick(0.016f);
    Main::SaveDataManager->m_iSecondsBeforeWarning = 0;  // saves come quickly here
  }
  cSaveDataPlayer ReadPlayer() { return savetest::ReadRecordAt<cSaveDataPlayer>(File("player"), true); }
  int Version() {
    Main::SaveDataManager->FlushSaves();  // saves finish in the background
    return Main::SaveDataManager->GetSaveDataVersion();
  }
  int m_run = 0;
};

TEST_F(SaveLifecycleTest, PauseSavesOnceResumeDoesNotQuitStampsAndSaves) {
  const std::string firstStamp = "01/02/2020 03:04:05";
  {
    eng::World world;
    Run(world);
    cSaveDataPlayer& p = *Main::SaveDataPlayer();
    EXPECT_TRUE(p.ParsedFirstSessionTimeStamp().has_value()) << "stamped at the time manager's creation";
    EXPECT_FALSE(p.GetTimeStamp().has_value());
    p.SetCurrency(55);
    p.m_FirstSessionTimeStamp = firstStamp;

    world.ApplicationPause(true);
    EXPECT_EQ(Version(), 1) << "one full save: the time manager is off and does not save on pause";
    EXPECT_EQ(ReadPlayer().GetCurrency(), 55);
    EXPECT_FALSE(ReadPlayer().GetTimeStamp().has_value());
    world.ApplicationPause(false);
    EXPECT_EQ(Version(), 1);

    p.SetCurrency(60);
    world.ApplicationQuit();
    EXPECT_EQ(Version(), 2);
    const cSaveDataPlayer saved = ReadPlayer();
    EXPECT_EQ(saved.GetCurrency(), 60);
    EXPECT_TRUE(saved.ParsedTimeStamp().has_value()) << "the quit stamp reached the file";
    EXPECT_EQ(CommittedPref("savedata_ver"), 2);
    EXPECT_TRUE(std::filesystem::exists(File("stats")));
    EXPECT_TRUE(std::filesystem::exists(File("achievements")));
  }
  Main::Reset();
  eng::World world;
  Run(world);
  EXPECT_EQ(Version(), 2) << "the counter carries over through the preference store";
  EXPECT_EQ(Main::SaveDataPlayer()->GetCurrency(), 60);
  EXPECT_EQ(Main::SaveDataPlayer()->GetFirstSessionTimeStamp(), firstStamp) << "a loaded record keeps its own first stamp";
}

TEST_F(SaveLifecycleTest, SaveFailingOnPauseOrQuitIsLoggedAndTheOldFileStays) {
  eng::World world;
  Run(world);
  world.ApplicationPause(true);
  const std::string old = test::ReadFile(File("player"));
  std::filesystem::create_directory(save::SaveFile::TempPath(File("player")));
  Main::SaveDataPlayer()->SetCurrency(77);

  eng::LogCapture log;
  EXPECT_NO_THROW(world.ApplicationPause(true));
  EXPECT_NO_THROW(world.ApplicationQuit());
  Main::SaveDataManager->FlushSaves();  // as the app does last at quit
  // Written in the background, each failure is logged when the writer is done
  // (at the latest when the manager flushes at quit).
  std::vector<std::string> failures;
  for (const auto& line : log.Texts(eng::LogLevel::Error))
    if (line.find("cSaveDataManager: saving qvsvg01_player.qvg failed: ") != std::string::npos) failures.push_back(line);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(test::ReadFile(File("player")), old);
  EXPECT_EQ(Version(), 1);
}

}  // namespace
