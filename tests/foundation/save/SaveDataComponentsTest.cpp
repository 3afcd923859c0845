// The concrete save components: the Main accessors, the player record's hooks
// (store unlocks, level preference, saves on setting writes), repair after load,
// and the statistics and achievements components.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataComponent_Achievements.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "foundation/save/SaveDataComponent_Stats.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/format/RecordFile.h"
#include "tests/foundation/save/SaveTestSupport.h"

// Stand-in for the cosmetic unlock store, which lives in a room above this one.
class cStoreManager : public eng::Component, public IStoreUnlockSource {
 public:
  std::vector<std::string> m_Ids;
  void Awake() override { Main::StoreManager = this; }
  std::vector<std::string> GetStoreUnlockIds() const override { return m_Ids; }
  // Names the field for the scene loader, which is how the ids in kStore reach m_Ids.
  template <class V> void Describe(V& v) { v("m_Ids", m_Ids); }
};
ENG_COMPONENT(cStoreManager);

namespace {

using Strings = std::vector<std::string>;
using eStats = cSaveDataComponent_Stats::eStats;
using eStatType = cSaveDataComponent_Stats::eStatType;
using eAchievements = cSaveDataComponent_Achievements::eAchievements;
using ePlayerSettings = cSaveDataComponent_Player::ePlayerSettings;

// Five ids in a fixed order; the tests compare the unlock list against this order.
constexpr const char* kStore = R"({"name": "Store", "components": [{"type": "cStoreManager", "m_Ids": ["a", "b", "c", "d", "e"]}]})";
// Only the player record is encrypted, which matters when a test reads or writes a file directly.
// The storeManager value names an object and the component on it, so the Store object has to be in
// the same scene for the reference to resolve.
constexpr const char* kSaveData = R"({"name": "SaveData", "components": [
    {"type": "cSaveDataComponent_Player", "m_SaveKey": "player", "m_UseEncryption": true, "storeManager": "Store#cStoreManager"},
    {"type": "cSaveDataComponent_Stats", "m_SaveKey": "stats"},
    {"type": "cSaveDataComponent_Achievements", "m_SaveKey": "achievements"},
    {"type": "cSaveDataManager"}]})";

// An entry without an id shows up as a marker text, so it makes a comparison fail visibly and is
// not skipped.
Strings UnlockIds(cSaveDataPlayer& p) {
  Strings out;
  for (const auto& e : p.GetStoreUnlockList()) out.push_back(e->m_sID.value_or("<null>"));
  return out;
}

class SaveDataComponentsTest : public savetest::SaveFixture {
 protected:
  // The store comes before the save data in the default scene. The counter gives each load its own
  // scene name, since some tests load twice, and the Tick is the manager's first frame, in which
  // the files are loaded and repaired.
  void Start(eng::World& world, const std::string& objects = std::string("[") + kStore + ", " + kSaveData + "]") {
    LoadObjects(world, objects, "Scene" + std::to_string(m_scene++));
    world.Tick(0.016f);
  }
  // Saves are written in the background: what a test looks at is the state
  // after every save asked for so far has finished.
  cSaveDataManager& Manager() {
    Main::SaveDataManager->FlushSaves();
    return *Main::SaveDataManager.Get();
  }
  // Decodes the file on disk and not the record in memory, so it proves that a save really
  // happened. Call Manager() first, because this does not wait for the writer.
  cSaveDataPlayer ReadPlayer() { return savetest::ReadRecordAt<cSaveDataPlayer>(File("player"), true); }
  int m_scene = 0;
};

TEST_F(SaveDataComponentsTest, AccessorsAreNullWithoutComponentsAndFollowThemOnceCreated) {
  EXPECT_EQ(Main::SaveDataPlayer(), nullptr);
  EXPECT_EQ(Main::SaveDataStats(), nullptr);
  EXPECT_EQ(Main::SaveDataAchievements(), nullptr);
  eng::World world;
  Start(world);
  ASSERT_NE(Main::SaveDataPlayer(), nullptr);
  // The accessors hand out the record owned by the live component, not a copy.
  EXPECT_EQ(Main::SaveDataPlayer(), Main::SaveDataComponentPlayer->GetSaveData());
  EXPECT_EQ(Main::SaveDataStats(), Main::SaveDataComponentStats->GetSaveData());
  EXPECT_EQ(Main::SaveDataAchievements(), Main::SaveDataComponentAchievements->GetSaveData());
  EXPECT_EQ(Main::SaveDataAchievements()->m_AchievementProgressData.size(), 128u);
  world.DestroyImmediate(world.Find("SaveData"));
  EXPECT_EQ(Main::SaveDataPlayer(), nullptr) << "a destroyed component reads as absent";
}

TEST_F(SaveDataComponentsTest, PlayerRecordGetsTheStoreUnlocksAndLoadRepairAppendsMissingOnes) {
  {
    eng::World world;
    Start(world);
    EXPECT_EQ(UnlockIds(*Main::SaveDataPlayer()), (Strings{"a", "b", "c", "d", "e"})) << "built after the store registered";
    // An older file: three entries, one unknown to the store, level 3.
    cSaveDataPlayer& p = *Main::SaveDataPlayer();
    // Keeps a and b, then the next line adds an id that the store does not know, so the saved list
    // is a, b, retired.
    p.GetStoreUnlockList().erase(p.GetStoreUnlockList().begin() + 2, p.GetStoreUnlockList().end());
    p.GetStoreUnlockList().push_back(std::make_shared<cStoreUnlockSaveData>("retired"));
    p.GetStoreUnlockList()[1]->m_bUnlocked = true;
    p.SetLevel(3);
    p.m_TimeTrackers.clear();
    Manager().SaveGame(Main::SaveDataComponentPlayer.Get());
  }
  // Drops what the first world registered, so that the second load starts as a new run of the game
  // would.
  Main::Reset();
  // The level is 3 in the file and 0 here, so a 3 read back later can only come from the load.
  eng::Prefs::SetInt("prefs_saved_player_level", 0);
  eng::World world;
  Start(world);
  cSaveDataPlayer& p = *Main::SaveDataPlayer();
  // The repair keeps the saved entries in their order, the unknown one included, and appends the
  // store's missing ids c, d and e at the end.
  EXPECT_EQ(UnlockIds(p), (Strings{"a", "b", "retired", "c", "d", "e"}));
  EXPECT_TRUE(p.GetStoreUnlockList()[1]->m_bUnlocked);
  EXPECT_EQ(p.GetLevel(), 3);
  EXPECT_EQ(eng::Prefs::GetInt("prefs_saved_player_level"), 3) << "the load repair mirrors the level";
}

TEST_F(SaveDataComponentsTest, PlayerRecordWithoutAStoreReferenceLogsAndStaysUsable) {
  eng::LogCapture log;
  eng::World world;
  std::string saveData = kSaveData;
  // Cuts only the reference out of the scene text. The store object is still there, so the test
  // shows that the record does not go looking for it by another way.
  saveData.replace(saveData.find(R"(, "storeManager": "Store#cStoreManager")"), std::string(R"(, "storeManager": "Store#cStoreManager")").size(), "");
  Start(world, std::string("[") + kStore + ", " + saveData + "]");
  EXPECT_TRUE(log.Contains("storeManager is not set", eng::LogLevel::Error));
  EXPECT_TRUE(Main::SaveDataPlayer()->GetStoreUnlockList().empty());
}

TEST_F(SaveDataComponentsTest, SettingAndFreeGiftWritesSaveTheGameOutOfRangeSettingsDoNot) {
  eng::World world;
  Start(world);
  cSaveDataPlayer& p = *Main::SaveDataPlayer();
  p.SetPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_SFX, true);
  // Writing a setting asks for a full save, which raises the version from 0 to 1.
  EXPECT_EQ(Manager().GetSaveDataVersion(), 1);
  EXPECT_TRUE(ReadPlayer().GetPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_SFX));

  eng::LogCapture log;  // the next saves come quickly: the warning is expected
  // The count value is one past the last setting and -1 lies before the first. Both writes are
  // ignored and ask for no save, and reading out of range gives false.
  p.SetPlayerSetting(ePlayerSettings::PLAYER_SETTINGS_COUNT, true);
  p.SetPlayerSetting(static_cast<ePlayerSettings>(-1), true);
  EXPECT_EQ(Manager().GetSaveDataVersion(), 1);
  EXPECT_FALSE(p.GetPlayerSetting(ePlayerSettings::PLAYER_SETTINGS_COUNT));

  p.SetLastFreeGiftData(2);
  EXPECT_EQ(Manager().GetSaveDataVersion(), 2);
  EXPECT_EQ(ReadPlayer().m_LastFreeGiftIndex, 2);
}

TEST_F(SaveDataComponentsTest, LevelPreferenceFollowsTheRecordAndIsCommittedByTheNextFullSave) {
  eng::World world;
  Start(world);
  Main::SaveDataPlayer()->SetLevel(4);
  EXPECT_EQ(eng::Prefs::GetInt("prefs_saved_player_level"), 4);
  // The level reaches the preferences in memory at once but not the stored copy; -1 means that the
  // key has not been committed yet.
  EXPECT_EQ(CommittedPref("prefs_saved_player_level"), -1);
  Manager().SaveGame();
  EXPECT_EQ(CommittedPref("prefs_saved_player_level"), 4);

  // Deleting the save resets the records (the store-call-to-action flag stays).
  Main::SaveDataPlayer()->SetSeenStoreCTA(true);
  Main::SaveDataPlayer()->SetCurrency(90);
  Main::SaveDataStats()->SetStat(eStats::COMPLETED_RUNS, 6, true);
  // The file goes and the records in memory are reset too. The unlock list is filled from the
  // store again, and the level preference is brought back to 0 with the record.
  Manager().DeleteSave();
  EXPECT_EQ(Main::SaveDataPlayer()->GetLevel(), 0);
  EXPECT_EQ(Main::SaveDataPlayer()->GetCurrency(), 0);
  EXPECT_TRUE(Main::SaveDataPlayer()->SeenStoreCTA());
  EXPECT_EQ(UnlockIds(*Main::SaveDataPlayer()), (Strings{"a", "b", "c", "d", "e"}));
  // The default of -1 tells a preference written as 0 from one that was removed.
  EXPECT_EQ(eng::Prefs::GetInt("prefs_saved_player_level", -1), 0);
  EXPECT_EQ(Main::SaveDataStats()->GetStatAsInt(eStats::COMPLETED_RUNS, eStatType::ALL_TIME), 0);
  EXPECT_FALSE(std::filesystem::exists(File("player")));
}

TEST_F(SaveDataComponentsTest, DamagedPlayerFileKeepsTheBuiltRecordAndStillRunsTheRepair) {
  // Forty equal bytes do not form a valid record file, so the load fails and the record built at
  // creation stays in use.
  test::WriteFile(File("player"), std::string(40, '\x11'));
  eng::LogCapture log;
  eng::World world;
  // Start is not used here because it would tick at once; the preference has to be changed between
  // the creation of the record and the load.
  LoadObjects(world, std::string("[") + kStore + ", " + kSaveData + "]");
  eng::Prefs::SetInt("prefs_saved_player_level", 9);  // after the record was built: only the repair can reset it
  world.Tick(0.016f);
  EXPECT_TRUE(log.Contains("qvsvg01_player.qvg", eng::LogLevel::Error));
  EXPECT_EQ(Main::SaveDataPlayer()->GetLevel(), 0);
  EXPECT_EQ(UnlockIds(*Main::SaveDataPlayer()), (Strings{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(eng::Prefs::GetInt("prefs_saved_player_level"), 0) << "the repair ran on the built record";
}

TEST_F(SaveDataComponentsTest, StatsAfterLoadRepairsShortArraysKeepsAllTimeAndClearsSessionAndRun) {
  cSaveDataStats old;
  // Only slots 0 to 2 are in the file. The load fills the array up to 50 with zeros, so slot 0
  // stays 7 and slot 49 reads 0.
  old.m_SaveStats = {7.0f, 1.0f, 1.0f};  // cut short, as an older or damaged file may be
  // This array already has the right length, so it shows that the session values are cleared on
  // load and not merely resized.
  old.m_fThisSessionStats.assign(50, 5.0f);
  old.m_fThisRunStats.clear();
  save::SaveRecordFile(File("stats"), old, false);
  eng::World world;
  Start(world);
  cSaveDataStats& s = *Main::SaveDataStats();
  EXPECT_EQ(s.m_SaveStats.size(), 50u);
  EXPECT_EQ(s.m_fThisSessionStats.size(), 50u);
  EXPECT_EQ(s.m_fThisRunStats.size(), 50u);
  EXPECT_EQ(s.m_SaveStats[0], 7.0f);
  EXPECT_EQ(s.m_SaveStats[49], 0.0f);
  EXPECT_EQ(s.GetStatAsInt(eStats::COMPLETED_RUNS, eStatType::THIS_SESSION), 0);

  // The last argument decides whether the all-time value grows as well. Three increases give a run
  // count of 3, but only two of them reach the all-time count: 7 + 2 = 9.
  s.IncreaseStat(eStats::COMPLETED_RUNS, 1, true);
  s.IncreaseStat(eStats::COMPLETED_RUNS, 1, true);
  s.IncreaseStat(eStats::COMPLETED_RUNS, 1, false);
  EXPECT_EQ(s.GetStatAsInt(eStats::COMPLETED_RUNS, eStatType::THIS_RUN), 3);
  EXPECT_EQ(s.GetStatAsInt(eStats::COMPLETED_RUNS, eStatType::ALL_TIME), 9);

  eng::LogCapture log;
  // Both indices lie outside the array. Each call logs one error and writes nothing, so slot 1
  // keeps the 1 from the file.
  s.SetStat(eStats::STAT_COUNT, 4, true);
  s.IncreaseStat(static_cast<eStats>(-1), 1, true);
  EXPECT_EQ(log.Texts(eng::LogLevel::Error), (Strings{"Trying to access an out of bounds stat", "Trying to access an out of bounds stat"}));
  EXPECT_EQ(s.m_SaveStats[1], 1.0f);
}

TEST_F(SaveDataComponentsTest, AchievementsTrackChangesAndRepairAShortFile) {
  Quorvin::SaveData::cSaveDataAchievements old;
  // Two of the 128 slots are present; the load adds the rest and keeps the 40.
  old.m_AchievementProgressData = {40.0f, 2.0f};
  save::SaveRecordFile(File("achievements"), old, false);
  eng::World world;
  Start(world);
  cSaveDataComponent_Achievements& a = *Main::SaveDataComponentAchievements.Get();
  ASSERT_EQ(a.GetSaveData()->m_AchievementProgressData.size(), 128u);
  EXPECT_EQ(a.GetSaveData()->m_AchievementProgressData[0], 40.0f);

  // Progress is passed as a fraction and stored as a percentage, limited to 100, so 1.5 is stored
  // as 100. The third achievement is slot 2.
  EXPECT_TRUE(a.SetAchievementProgress(eAchievements::ACHIEVEMENT_3, 1.5f, false));
  EXPECT_EQ(a.GetSaveData()->m_AchievementProgressData[2], 100.0f);
  EXPECT_TRUE(a.AchievementChanged(eAchievements::ACHIEVEMENT_3));
  // The stored value is already 100, so the call reports no change. It must not clear the flag
  // left by the first call, or the progress would never be submitted.
  EXPECT_FALSE(a.SetAchievementProgress(eAchievements::ACHIEVEMENT_3, 1.5f, false));
  EXPECT_TRUE(a.AchievementChanged(eAchievements::ACHIEVEMENT_3)) << "still waiting to be submitted";
  // The last argument submits at once, and that clears the waiting flags of all achievements, not
  // just this one.
  EXPECT_TRUE(a.SetAchievementProgress(eAchievements::ACHIEVEMENT_1, 0.25f, true));
  EXPECT_FALSE(a.AchievementChanged(eAchievements::ACHIEVEMENT_1));
  EXPECT_FALSE(a.AchievementChanged(eAchievements::ACHIEVEMENT_3)) << "submitting clears every flag";

  eng::LogCapture log;
  // Values outside the range return false and log one error each, without touching the array.
  EXPECT_FALSE(a.SetAchievementProgress(eAchievements::ACHIEVEMENT_COUNT, 0.5f, false));
  EXPECT_FALSE(a.SetAchievementProgress(static_cast<eAchievements>(200), 0.5f, false));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
}

}  // namespace
