/*
 * Exercises the saved player, stats and achievements records, their time stamps and the install
 * identifier, in memory and through the binary save format. The player tests share a fixture that
 * plugs its own fields into the class-wide hooks, so a test steers the store through `store` and
 * reads effects back from `levels` and `saves`. Repair tests build a record with the ForLoading
 * tag, damage it by hand and then call FixSaveData, the same call that follows reading an older
 * file. Round trips encode and decode with one encryption flag, and the last test reads stored
 * fixture files instead of bytes written here.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "foundation/runtime/VentrixMain.h"
#include "foundation/save/format/SaveFormat.h"
#include "foundation/save/records/SaveDataAchievements.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "foundation/save/records/SaveDataStats.h"
#include "foundation/save/records/SaveTime.h"
#include "tests/support/TestSupport.h"

using Quorvin::SaveData::cAchievements;
using Quorvin::SaveData::cSaveDataAchievements;
using save::SaveFormat;

namespace {

// Installs player hooks for one test and counts what they see.
class PlayerHooks : public ::testing::Test {
 protected:
  // The hooks are reached through a static accessor and capture this fixture, so they are valid
  // only while the current test runs.
  void SetUp() override {
    auto& h = cSaveDataPlayer::GetHooks();
    // Hands out a copy of the field at call time, so a test can register or change the store
    // halfway through.
    h.storeUnlockIds = [this]() -> std::optional<std::vector<std::string>> { return store; };
    h.levelStored = [this](int32_t level) { levels.push_back(level); };
    h.saveGame = [this] { ++saves; };
  }
  // Dropping the lambdas here keeps a later test from calling into a destroyed fixture.
  void TearDown() override { cSaveDataPlayer::GetHooks() = {}; }

  // No value means that no store is registered yet, which differs from a registered store with an
  // empty list.
  std::optional<std::vector<std::string>> store;
  std::vector<int32_t> levels;
  int saves = 0;
};

// Dereferences each element, so the list must hold no null pointers. A null identifier becomes
// visible text, which makes it show up in a failed comparison.
std::vector<std::string> Ids(const cSaveDataPlayer& p) {
  std::vector<std::string> out;
  for (const auto& e : p.m_StoreItemSaves) out.push_back(e->m_sID.value_or("(null)"));
  return out;
}

template <class T> T RoundTrip(const T& record, bool encrypt) {
  auto bytes = SaveFormat::WriteRecord(record, encrypt);
  return SaveFormat::DecodeRecord<T>(bytes, encrypt);
}

// An older player file: the same class without the tracker list.
struct OldPlayer {
  // Sharing the player's class name lets these bytes be read back as a cSaveDataPlayer.
  static constexpr std::string_view kNrbfName = cSaveDataPlayer::kNrbfName;
  std::vector<bool> m_PlayerSettings = std::vector<bool>(50);
  // Differs from the reset value of 0, so the test can tell a loaded score from a default one.
  int32_t m_HighScore = 5;
  std::vector<std::shared_ptr<cSaveDataLevel>> m_LevelSaveData;
  // Self is deduced, so one member list accepts both a const record and a mutable one.
  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_PlayerSettings", s.m_PlayerSettings);
    v("m_HighScore", s.m_HighScore);
    v("m_LevelSaveData", s.m_LevelSaveData);
  }
};

}  // namespace

// Without a store the current unlock item is null and the unlock list is empty. Once the store
// answers, ResetToDefault sets the item to empty text and makes one entry per identifier, in store
// order.
TEST_F(PlayerHooks, DefaultsDependOnWhetherTheStoreIsRegistered) {
  cSaveDataPlayer built;  // no store yet
  EXPECT_EQ(built.m_PlayerSettings.size(), 50u);
  EXPECT_EQ(built.m_LastFreeGiftGiven, -1);
  EXPECT_EQ(built.m_LastFreeGiftIndex, -1);
  EXPECT_EQ(built.m_nFreeCoinsThreshold, -1);
  EXPECT_FALSE(built.m_sCurrentStoreUnlockItem.has_value());
  EXPECT_TRUE(built.m_StoreItemSaves.empty());
  EXPECT_TRUE(levels.empty());

  store = std::vector<std::string>{"a", "b"};
  built.m_HighScore = 9;
  built.m_Level = 4;
  built.SetSeenStoreCTA(true);
  built.ResetToDefault();
  EXPECT_EQ(built.m_HighScore, 0);
  EXPECT_EQ(built.m_sCurrentStoreUnlockItem, save::NString(""));
  EXPECT_EQ(Ids(built), (std::vector<std::string>{"a", "b"}));
  // The seen flag outlives the reset, unlike the high score set beside it.
  EXPECT_TRUE(built.SeenStoreCTA());
  // Only the reset reports a level, as 0. Construction reported none, which the earlier check on
  // the empty list pins down.
  EXPECT_EQ(levels, std::vector<int32_t>{0});
}

// Repair keeps the file's entries in their order, even those the store does not know, and appends
// the store's missing ones. With a, c, e in the file and a to e in the store, b and d go last.
// Comparing counts would not be enough: a, b, x, y, z has five entries like the store, yet still
// gains c, d and e.
TEST_F(PlayerHooks, UnlockRepairReconcilesByIdentifier) {
  struct Case {
    const char* name;
    std::vector<std::string> file;
    std::optional<std::vector<std::string>> store;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"missing ones appended in store order", {"a", "c", "e"}, {{"a", "b", "c", "d", "e"}}, {"a", "c", "e", "b", "d"}},
      {"equal count, other ids", {"a", "b", "x", "y", "z"}, {{"a", "b", "c", "d", "e"}}, {"a", "b", "x", "y", "z", "c", "d", "e"}},
      {"same set is left alone", {"b", "a"}, {{"a", "b"}}, {"b", "a"}},
      {"no store yet keeps the list", {"a"}, std::nullopt, {"a"}},
      {"empty list (no file) is filled", {}, {{"a", "b"}}, {"a", "b"}},
  };
  for (const auto& c : cases) {
    store = c.store;
    cSaveDataPlayer p{save::ForLoading{}};
    for (const auto& id : c.file) p.m_StoreItemSaves.push_back(std::make_shared<cStoreUnlockSaveData>(id));
    // Each case also starts with a null element, which the repair has to remove before Ids can
    // walk the list.
    p.m_StoreItemSaves.insert(p.m_StoreItemSaves.begin(), nullptr);
    p.FixSaveData();
    EXPECT_EQ(Ids(p), c.expected) << c.name;
  }
}

TEST_F(PlayerHooks, RepairRestoresSettingsAndDropsNullElements) {
  cSaveDataPlayer p{save::ForLoading{}};
  // Three stored values are padded to 50. Index 2 is the last one that was present, so it shows
  // that padding keeps what was there.
  p.m_PlayerSettings.assign(3, true);
  p.m_Quests = {nullptr, std::make_shared<cSaveDataQuest>("q"), nullptr};
  p.m_Level = 7;
  p.FixSaveData();
  EXPECT_EQ(p.m_PlayerSettings.size(), 50u);
  EXPECT_TRUE(p.m_PlayerSettings[2]);
  ASSERT_EQ(p.m_Quests.size(), 1u);
  EXPECT_EQ(p.GetQuest("q"), p.m_Quests[0]);
  // Repair passes the loaded level to the hook, exactly once.
  EXPECT_EQ(levels, std::vector<int32_t>{7});
}

// The values 5 and 49 fit in the 50 slots but are refused all the same, so the limit is not the
// array size. A refused value reads back as false and asks for no save.
TEST_F(PlayerHooks, SettingsOutsideTheReachableRangeAreIgnored) {
  cSaveDataPlayer p{save::ForLoading{}};
  struct Case {
    int32_t value;
    bool stored;
  };
  for (Case c : {Case{1, true}, Case{4, true}, Case{0, true}, Case{5, false}, Case{-1, false}, Case{49, false}}) {
    // The counter runs on through the loop, so each case compares the difference.
    int before = saves;
    p.SetPlayerSetting(static_cast<ePlayerSettings>(c.value), true);
    EXPECT_EQ(p.GetPlayerSetting(static_cast<ePlayerSettings>(c.value)), c.stored) << c.value;
    EXPECT_EQ(saves - before, c.stored ? 1 : 0) << c.value;
  }
  // Looks at the slot itself, because the getter would return false even if the refused write had
  // landed.
  EXPECT_FALSE(p.m_PlayerSettings[49]);
}

// Level, tracker and interactable lookups create a missing record and return that same one
// afterwards, while resource and quest lookups return null for an unknown name.
TEST_F(PlayerHooks, LookupsCreateOnceAndKeepHandedOutRecordsValid) {
  cSaveDataPlayer p{save::ForLoading{}};
  auto first = p.GetLevelData("l1");
  // A hundred additions make the list grow past its first allocation, and the record handed out
  // before must survive that. With "l1" the total is 101.
  for (int i = 0; i < 100; ++i) p.GetLevelData("other" + std::to_string(i));
  EXPECT_EQ(p.GetLevelData("l1"), first);
  EXPECT_EQ(p.m_LevelSaveData.size(), 101u);
  // Writing through the early pointer and reading through the list proves that both name one
  // object, not a copy.
  first->m_LevelPlayedCount = 3;
  EXPECT_EQ(p.m_LevelSaveData[0]->m_LevelPlayedCount, 3);
  EXPECT_EQ(p.GetResource("nope"), nullptr);
  EXPECT_EQ(p.GetQuest("nope"), nullptr);
  EXPECT_EQ(p.GetTimeTracker("t"), p.GetTimeTracker("t"));
  EXPECT_EQ(p.GetInteractable("i"), p.GetInteractable("i"));
  // A negative starting amount is raised to zero.
  EXPECT_EQ(cSaveDataResource("r", -3.0f).m_Value, 0.0f);
}

TEST_F(PlayerHooks, HighScoreUnlocksAndCounters) {
  cSaveDataPlayer p{save::ForLoading{}};
  // Only a strictly higher score counts, so an equal one returns false.
  EXPECT_TRUE(p.TrySetHighScore(10));
  EXPECT_FALSE(p.TrySetHighScore(10));
  EXPECT_FALSE(p.TrySetHighScore(9));
  EXPECT_EQ(p.GetHighScore(), 10);

  p.m_StoreItemSaves = {std::make_shared<cStoreUnlockSaveData>("hat")};
  p.UnlockStoreItem("hat");
  p.m_StoreItemSaves[0]->m_iVideosWatched = 2;
  p.UnlockStoreItem("hat");
  // An unknown identifier must not add an entry, hence the size check below.
  p.UnlockStoreItem("none");
  EXPECT_TRUE(p.m_StoreItemSaves[0]->m_bUnlocked);
  EXPECT_EQ(p.m_StoreItemSaves.size(), 1u);

  p.AddOfferWallGems(3);
  p.AddOfferWallGems(4);
  // Consuming returns the sum, 3 + 4 = 7, and empties the counter in the same call.
  EXPECT_EQ(p.ConsumeOfferWallGems(), 7);
  EXPECT_EQ(p.GetOfferWallGemCount(), 0);
  p.SetLevel(12);
  EXPECT_EQ(levels.back(), 12);
  p.SetLastFreeGiftData(3);
  int32_t given, since, index;
  p.GetLastFreeGiftData(given, since, index);
  EXPECT_EQ(index, 3);
  // The elapsed time is read from a running clock, so a small range is accepted instead of exactly
  // zero.
  EXPECT_GE(since, 0);
  EXPECT_LE(since, 5);
  // The whole sequence above asks for a single save. A save added to any other of these calls
  // changes this total.
  EXPECT_EQ(saves, 1);
}

// Members get values unlike their defaults, so one that is lost on the way shows up.
TEST_F(PlayerHooks, EveryRecordSurvivesARoundTrip) {
  for (bool encrypt : {false, true}) {
    cSaveDataPlayer p{save::ForLoading{}};
    p.m_PlayerSettings[2] = true;
    p.CreateFirstSessionTimeStamp();
    p.m_sCurrentStoreUnlockItem = "hat";
    p.m_StoreItemSaves = {std::make_shared<cStoreUnlockSaveData>("hat")};
    p.AddResource(std::make_shared<cSaveDataResource>("wood", 2.5f));
    p.GetInteractable("door");
    auto q = std::make_shared<cSaveDataQuest>("q");
    q->SetState(cSaveDataQuest::eState::ACTIVE);
    q->SetCount(3);
    p.AddQuest(q);
    p.GetLevelData("l")->m_LevelPlayedCount = 8;
    p.GetTimeTracker("t")->m_MinutesInTracker = 5;
    p.m_iCurrency = -20;
    p.m_bSeenStoreCTA = true;
    cSaveDataPlayer r = RoundTrip(p, encrypt);
    // Compares the two records by their encoded bytes, which covers every member that Describe
    // lists without naming it here. Both are written plain so that encryption plays no part in the
    // comparison.
    EXPECT_EQ(SaveFormat::WriteRecord(r, false), SaveFormat::WriteRecord(p, false)) << encrypt;
    EXPECT_EQ(r.GetQuest("q")->State(), cSaveDataQuest::eState::ACTIVE);
    // A null text has to come back as null, not as empty text.
    EXPECT_FALSE(r.m_TimeStamp.has_value());

    cSaveDataStats s;
    s.m_SaveStats[0] = 4.5f;
    // Index 49 is the last slot, as 127 is for achievements below, so an array cut short by one
    // would be noticed.
    s.m_fThisRunStats[49] = -1.0f;
    cSaveDataStats sr = RoundTrip(s, encrypt);
    EXPECT_EQ(sr.m_SaveStats, s.m_SaveStats);
    EXPECT_EQ(sr.m_fThisRunStats, s.m_fThisRunStats);

    cSaveDataAchievements a;
    a.m_AchievementProgressData[127] = 50.0f;
    EXPECT_EQ(RoundTrip(a, encrypt).m_AchievementProgressData, a.m_AchievementProgressData);
  }
}

// Members absent from the file must not fail the read. They keep usable values: an empty tracker
// list and -1 for the last gift, while the score of 5 comes from the file.
TEST_F(PlayerHooks, OlderFileWithoutNewerMembersLoadsWithEmptyContainers) {
  OldPlayer old;
  old.m_LevelSaveData = {std::make_shared<cSaveDataLevel>("l")};
  auto r = SaveFormat::ReadRecord<cSaveDataPlayer>(SaveFormat::WriteRecord(old, false), false);
  ASSERT_TRUE(r) << r.error;
  r.record->FixSaveData();
  EXPECT_EQ(r.record->m_HighScore, 5);
  EXPECT_TRUE(r.record->m_TimeTrackers.empty());
  EXPECT_EQ(r.record->m_LastFreeGiftGiven, -1);
  EXPECT_EQ(r.record->m_LevelSaveData.size(), 1u);
}

TEST(StatsRecord, ScopesBoundsAndRepair) {
  using S = cSaveDataStats::eStats;
  using T = cSaveDataStats::eStatType;
  // The last argument decides whether an increase also reaches the all-time total. Three increases
  // give 3 for the run and the session, but only two of them add to the starting 10, which makes
  // 12.
  cSaveDataStats s;
  s.m_SaveStats[0] = 10;
  s.IncreaseStat(S::COMPLETED_RUNS, 1, true);
  s.IncreaseStat(S::COMPLETED_RUNS, 1, true);
  s.IncreaseStat(S::COMPLETED_RUNS, 1, false);
  EXPECT_EQ(s.GetStatAsInt(S::COMPLETED_RUNS, T::THIS_RUN), 3);
  EXPECT_EQ(s.GetStatAsInt(S::COMPLETED_RUNS, T::THIS_SESSION), 3);
  EXPECT_EQ(s.GetStatAsInt(S::COMPLETED_RUNS, T::ALL_TIME), 12);

  // Conversion to int drops the fraction toward zero, so -2.9 gives -2, and a value too large for
  // an int stops at INT32_MAX.
  for (auto [value, expected] : {std::pair{2.9f, 2}, {-2.9f, -2}, {1e20f, INT32_MAX}}) {
    s.SetStat(S::COMPLETED_RUNS, value, true);
    EXPECT_EQ(s.GetStatAsInt(S::COMPLETED_RUNS, T::ALL_TIME), expected) << value;
  }

  eng::LogCapture log;
  s.SetStat(S::STAT_COUNT, 5.0f, true);
  s.IncreaseStat(static_cast<S>(-1), 1, true);
  // One error for each of the two bad indices, one past the end and one below zero.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("Trying to access an out of bounds stat"));
  EXPECT_EQ(s.m_SaveStats[1], 0.0f);
  // COUNT is no real scope, so the read returns zero and logs the number of the stat asked for.
  EXPECT_EQ(s.GetStatAsFloat(S::COMPLETED_RUNS, T::COUNT), 0.0f);
  EXPECT_TRUE(log.Contains("Trying to access an undefined stat: 0"));

  // A file whose arrays are cut short or missing must not be read past its end.
  s.m_SaveStats = {7.0f};
  s.m_fThisRunStats.clear();
  // Repair pads both arrays to 50 and keeps the 7 that was present.
  s.FixSaveData();
  EXPECT_EQ(s.m_SaveStats.size(), 50u);
  EXPECT_EQ(s.m_fThisRunStats.size(), 50u);
  EXPECT_EQ(s.GetStatAsFloat(S::COMPLETED_RUNS, T::ALL_TIME), 7.0f);
  // False reports the end of a pause, after which the session count reads zero.
  s.OnApplicationPause(false);
  EXPECT_EQ(s.GetStatAsFloat(S::COMPLETED_RUNS, T::THIS_SESSION), 0.0f);
}

// Callers pass a fraction and the record keeps a percentage, so 1.5 is clamped to 1 and stored as
// 100. The result tells whether the stored value changed: repeating the call returns false, and so
// does -0.3, which clamps to the 0 already there.
TEST(AchievementsRecord, ProgressIsClampedPercent) {
  using A = cAchievements::eAchievements;
  cSaveDataAchievements a;
  EXPECT_TRUE(a.SetAchievementProgress(A::ACHIEVEMENT_1, 1.5f));
  EXPECT_EQ(a.GetAchievementProgress(0), 100.0f);
  EXPECT_FALSE(a.SetAchievementProgress(A::ACHIEVEMENT_1, 1.5f));
  EXPECT_FALSE(a.SetAchievementProgress(A::ACHIEVEMENT_2, -0.3f));
  eng::LogCapture log;
  EXPECT_FALSE(a.SetAchievementProgress(A::ACHIEVEMENT_COUNT, 0.5f));
  EXPECT_EQ(a.GetAchievementProgress(500), 0.0f);
  EXPECT_EQ(cAchievements::GetName(0), "ACHIEVEMENT_1");
  a.m_AchievementProgressData.clear();
  a.FixSaveData();
  EXPECT_EQ(a.m_AchievementProgressData.size(), 128u);
}

TEST(SaveTimeValues, BadStampsAreNeutral) {
  // Fields are month, day, year, so 13 is a bad month. February 29 fails because 2023 is no leap
  // year, and trailing text spoils an otherwise valid stamp.
  for (const char* bad : {"", "garbage", "13/01/2024 00:00:00", "02/30/2024 10:00:00", "02/29/2023 10:00:00",
                          "01/01/2024 24:00:00", "01/01/2024 10:00:00 extra", "1/1/-5 1:1:1"})
    EXPECT_FALSE(save::ParseTimeStamp(std::string(bad)).has_value()) << bad;
  EXPECT_FALSE(save::ParseTimeStamp(std::nullopt).has_value());
  std::time_t now = std::time(nullptr);
  std::string stamp = save::FormatTimeStamp(now);
  // Ten characters of date, one space and eight of time.
  EXPECT_EQ(stamp.size(), 19u);
  EXPECT_EQ(save::ParseTimeStamp(stamp).value_or(0), now);

  auto t = std::chrono::system_clock::now();
  auto back = save::FromBinaryDateTime(save::ToBinaryDateTimeLocal(t));
  ASSERT_TRUE(back.has_value());
  // Allows a loss below one microsecond, since the binary form need not keep the clock's finest
  // digits.
  EXPECT_LT(std::chrono::abs(*back - t), std::chrono::microseconds(1));
  for (int64_t bad : {int64_t(-1), INT64_MIN, int64_t(0x3FFFFFFFFFFFFFFF), int64_t(1)})
    EXPECT_FALSE(save::FromBinaryDateTime(bad).has_value()) << bad;
}

TEST(InstallIdentifier, UnparsableFileIsReplaced) {
  using Ventrix::Base::Runtime::VentrixMain;
  test::TempDir dir;
  // The data path is shared by the whole process, so it is put back at the end for the tests that
  // follow.
  auto previous = eng::Application::PersistentDataPath();
  eng::Application::SetPersistentDataPath(dir.Path());
  test::WriteFile(dir / "qauid.txt", "not a guid\n");
  eng::LogCapture log;
  std::string id = VentrixMain::GetUniqueIdentifier();
  // 32 hexadecimal digits and four hyphens.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(test::ReadFile(dir / "qauid.txt"), id + "\n");
  EXPECT_EQ(VentrixMain::GetUniqueIdentifier(), id);
  // Braces and capitals are accepted on reading, but the identifier is returned bare and in lower
  // case.
  test::WriteFile(dir / "qauid.txt", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\n");
  EXPECT_EQ(VentrixMain::GetUniqueIdentifier(), "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
  // A link to an endless device and a link to a file outside that does not exist
  // yet: neither is read without bound nor written through.
  for (const std::filesystem::path& target : {std::filesystem::path("/dev/zero"), dir / "outside.txt"}) {
    // Creating a link fails if the name exists, and the step before left a file there.
    std::filesystem::remove(dir / "qauid.txt");
    std::filesystem::create_symlink(target, dir / "qauid.txt");
    EXPECT_EQ(VentrixMain::GetUniqueIdentifier().size(), 36u);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "qauid.txt"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "outside.txt"));
  eng::Application::SetPersistentDataPath(previous);
}

// Files written by the .NET runtime's BinaryFormatter (Mono), kept as fixtures so
// the reader is held to the real peer's output even where mono is not installed.
TEST(DotNetFiles, PlayerWrittenByTheRuntimeLoads) {
  for (auto [name, encrypt] : {std::pair{"dotnet_player.plain", false}, {"dotnet_player.enc", true}}) {
    std::string raw = test::ReadFile(test::FixturesDir() / "save" / name);
    std::vector<uint8_t> bytes(raw.begin(), raw.end());
    auto r = SaveFormat::ReadRecord<cSaveDataPlayer>(bytes, encrypt);
    ASSERT_TRUE(r) << name << ": " << r.error;
    const cSaveDataPlayer& p = *r.record;
    EXPECT_EQ(p.m_HighScore, 1234);
    EXPECT_EQ(p.m_FirstSessionTimeStamp, save::NString("01/02/2024 03:04:05"));
    EXPECT_FALSE(p.m_TimeStamp.has_value());
    // The null element is still in place because no repair has run on this record.
    ASSERT_EQ(p.m_Resources.size(), 3u);
    EXPECT_EQ(p.m_Resources[1], nullptr);
    EXPECT_FALSE(p.m_Resources[2]->m_SaveDataID.has_value());
    ASSERT_EQ(p.m_Quests.size(), 2u);
    EXPECT_EQ(p.m_Quests[1]->m_State, cSaveDataQuest::eState::COMPLETE);
    EXPECT_TRUE(p.m_InteractableData.empty());
    EXPECT_EQ(p.m_TimeTrackers.at(0)->m_MinutesInTracker, 42);
  }
}
