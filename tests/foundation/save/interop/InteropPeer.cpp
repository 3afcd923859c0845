// The C++ side of the save-file interop test (see Peer.cs for the .NET side).
//   interop_peer key                 prints the run's key as Base64
//   interop_peer write <dir>         writes cpp_<name>.plain / .enc
//   interop_peer check <dir>         reads cs_<name>.plain / .enc and checks every field;
//                                    foreign_<name>.plain (another library name) must load,
//                                    .enc must fail naming the unknown class; retired_player
//                                    (a class the game no longer has) loads plain with that
//                                    object as null and fails encrypted
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "foundation/runtime/VentrixMain.h"
#include "foundation/save/format/SaveFile.h"
#include "foundation/save/format/SaveFormat.h"
#include "foundation/save/records/SaveDataAchievements.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "foundation/save/records/SaveDataStats.h"
#include "commerce/shop/SaveDataComponent_QuorStore.h"

using Quorvin::SaveData::cSaveDataAchievements;
namespace fs = std::filesystem;

namespace {

// The number is far below 2^63, so the OR only adds the sign bit and the result is negative as an
// int64_t. It checks that all 64 bits survive the trip. The arithmetic is done unsigned because
// 0x8000000000000000 does not fit a signed 64-bit integer.
constexpr int64_t kTrackerTime = static_cast<int64_t>(0x8000000000000000ull | 638400000000000000ull);

// Takes its argument by value, so a named local can be filled in first and then copied into the
// list, while a temporary is moved.
template <class T> std::shared_ptr<T> Make(T t) { return std::make_shared<T>(std::move(t)); }

// This is both what gets written and what files from the other side are compared with, so a value
// changed here has to change there as well. The integer fields set directly on the record all
// differ and are non-zero, so a swapped or lost field shows up as a mismatch.
cSaveDataPlayer Player() {
  cSaveDataPlayer p{save::ForLoading{}};
  // Relies on the loading constructor having already sized the settings to at least four entries.
  // Setting 1 and 3 but not 2 would reveal a shift by one.
  p.m_PlayerSettings[1] = true;
  p.m_PlayerSettings[3] = true;
  p.m_HighScore = 1234;
  p.m_FirstSessionTimeStamp = "01/02/2024 03:04:05";
  p.m_LastFreeGiftGiven = 1700000000;
  p.m_LastFreeGiftIndex = 2;
  p.m_FreeGiftsRecieved = 3;
  p.m_nFreeCoinsThreshold = 7;
  p.m_nFreeCoinsGameCount = 4;
  p.m_nOfferWallGems = 5;
  p.m_sCurrentStoreUnlockItem = "hat_red";
  cStoreUnlockSaveData red("hat_red");
  red.m_bUnlocked = true;
  red.m_iVideosWatched = 2;
  p.m_StoreItemSaves = {Make(red), Make(cStoreUnlockSaveData("hat_blue"))};
  // The id is deliberately left as constructed, and the negative number checks that the sign is
  // kept.
  cSaveDataResource unnamed;
  unnamed.m_SecondaryValue = -8;
  cSaveDataResource wood("wood", 12.5f);
  wood.m_SecondaryValue = 3;
  // The null in the middle must keep its place. The retired-class check depends on it too: there
  // an unknown object becomes null and has to land at exactly this index.
  p.m_Resources = {Make(wood), nullptr, Make(unnamed)};
  cSaveDataQuest q1("q1"), q2("q2");
  q1.m_State = cSaveDataQuest::eState::ACTIVE;
  q1.m_Count = 4;
  q1.m_RewardCollected = true;
  q2.m_State = cSaveDataQuest::eState::COMPLETE;
  p.m_Quests = {Make(q1), Make(q2)};
  // As the game writes them: the balance, an upgrade with its steps, a quest not yet started.
  cSaveDataResource upgrade("resource_speed", 2.5f);
  upgrade.m_SecondaryValue = 2;
  // 16777216 is 2 to the 24th, the end of the range in which a float holds every whole number. It
  // is exact, so it can be compared with ==.
  p.m_Resources.push_back(Make(cSaveDataResource("resource_cash", 16777216.0f)));
  p.m_Resources.push_back(Make(upgrade));
  p.m_Quests.push_back(Make(cSaveDataQuest("quest_reach_level_5")));
  cSaveDataLevel level("level_1");
  level.m_LevelPlayedCount = 9;
  p.m_LevelSaveData = {Make(level)};
  p.m_iCurrency = 999;
  p.m_Level = 6;
  p.m_bSeenStoreCTA = true;
  cSaveDataTimeTracker tracker;
  tracker.m_TrackerID = "session";
  tracker.m_MinutesInTracker = 42;
  tracker.m_LastTimeOpened = kTrackerTime;
  p.m_TimeTrackers = {Make(tracker)};
  return p;
}

// Marks the first entry of each array and entry 49 of the last one, so the arrays must come with
// at least that many. The values are exact in binary and need no tolerance when compared.
cSaveDataStats Stats() {
  cSaveDataStats s;
  s.m_fThisRunStats[0] = 1.0f;
  s.m_fThisSessionStats[0] = 2.0f;
  s.m_SaveStats[0] = 3.5f;
  s.m_SaveStats[49] = -1.25f;
  return s;
}

// Index 127 needs an array of at least 128 entries; a shorter or shifted array would lose or move
// that value.
cSaveDataAchievements Achievements() {
  cSaveDataAchievements a;
  a.m_AchievementProgressData[0] = 100.0f;
  a.m_AchievementProgressData[2] = 33.5f;
  a.m_AchievementProgressData[127] = 1.0f;
  return a;
}

// The store's own record, built without its defaults so both sides agree on every entry.
cSaveDataQuorStore Store() {
  cSaveDataQuorStore s{save::ForLoading{}};
  s.m_QuorStoreInventory["coin_pack"] = 1;
  s.m_QuorStoreInventory["skin_a"] = 2;
  s.m_QuorStoreCurrencies["currency_coins"] = 250;
  s.m_QuorStoreCategories["hats"] = "hat_red";
  // A key whose value is null, which must not come back as a missing key or as an empty string.
  s.m_QuorStoreCategories["none"] = std::nullopt;
  // The same id twice: the list has to keep repeats, not merge them.
  s.m_QuorStorePendingPurchases = {"p1", "p1"};
  return s;
}

// Counts mismatches over the whole run. Checks compare it with a value noted beforehand to tell
// whether their own file failed, and the exit status is taken from it at the end.
int g_failures = 0;
// Reports and carries on, so that one run lists the differences in a record instead of stopping at
// the first. It needs only operator==, and floats are compared exactly.
template <class A, class B> void Same(const A& got, const B& want, const std::string& what) {
  if (!(got == want)) {
    std::cerr << "MISMATCH: " << what << "\n";
    ++g_failures;
  }
}

std::string Show(const save::NString& s) { return s ? *s : "(null)"; }

void Check(const cSaveDataPlayer& g) {
  cSaveDataPlayer e = Player();
  Same(g.m_PlayerSettings, e.m_PlayerSettings, "m_PlayerSettings");
  Same(g.m_HighScore, e.m_HighScore, "m_HighScore");
  Same(g.m_FirstSessionTimeStamp, e.m_FirstSessionTimeStamp, "m_FirstSessionTimeStamp");
  // Player() does not set this field, so the file has to hold the same value that the loading
  // constructor leaves.
  Same(g.m_TimeStamp, e.m_TimeStamp, "m_TimeStamp");
  Same(g.m_LastFreeGiftGiven, e.m_LastFreeGiftGiven, "m_LastFreeGiftGiven");
  Same(g.m_LastFreeGiftIndex, e.m_LastFreeGiftIndex, "m_LastFreeGiftIndex");
  Same(g.m_FreeGiftsRecieved, e.m_FreeGiftsRecieved, "m_FreeGiftsRecieved");
  Same(g.m_nFreeCoinsThreshold, e.m_nFreeCoinsThreshold, "m_nFreeCoinsThreshold");
  Same(g.m_nFreeCoinsGameCount, e.m_nFreeCoinsGameCount, "m_nFreeCoinsGameCount");
  Same(g.m_nOfferWallGems, e.m_nOfferWallGems, "m_nOfferWallGems");
  Same(g.m_sCurrentStoreUnlockItem, e.m_sCurrentStoreUnlockItem, "m_sCurrentStoreUnlockItem");
  Same(g.m_StoreItemSaves.size(), e.m_StoreItemSaves.size(), "m_StoreItemSaves.size");
  // The sizes were compared just above, so a different length is already counted. Stopping at the
  // shorter list keeps the index valid in both while still comparing the entries they share.
  for (size_t i = 0; i < std::min(g.m_StoreItemSaves.size(), e.m_StoreItemSaves.size()); ++i) {
    Same(g.m_StoreItemSaves[i]->m_bUnlocked, e.m_StoreItemSaves[i]->m_bUnlocked, "unlock.m_bUnlocked");
    Same(g.m_StoreItemSaves[i]->m_iVideosWatched, e.m_StoreItemSaves[i]->m_iVideosWatched, "unlock.m_iVideosWatched");
    Same(g.m_StoreItemSaves[i]->m_sID, e.m_StoreItemSaves[i]->m_sID, "unlock.m_sID");
  }
  Same(g.m_Resources.size(), e.m_Resources.size(), "m_Resources.size");
  for (size_t i = 0; i < std::min(g.m_Resources.size(), e.m_Resources.size()); ++i) {
    // When either side is null only the nullness is compared: null against null passes, null
    // against a record is one mismatch. The continue keeps the lines below from dereferencing a
    // null.
    if (!e.m_Resources[i] || !g.m_Resources[i]) {
      Same(!g.m_Resources[i], !e.m_Resources[i], "resource null " + std::to_string(i));
      continue;
    }
    Same(g.m_Resources[i]->m_SaveDataID, e.m_Resources[i]->m_SaveDataID, "resource.m_SaveDataID " + Show(g.m_Resources[i]->m_SaveDataID));
    Same(g.m_Resources[i]->m_Value, e.m_Resources[i]->m_Value, "resource.m_Value");
    Same(g.m_Resources[i]->m_SecondaryValue, e.m_Resources[i]->m_SecondaryValue, "resource.m_SecondaryValue");
  }
  // Player() adds no entries here, so the expected size is written out as zero.
  Same(g.m_InteractableData.size(), size_t{0}, "m_InteractableData.size");
  Same(g.m_Quests.size(), e.m_Quests.size(), "m_Quests.size");
  for (size_t i = 0; i < std::min(g.m_Quests.size(), e.m_Quests.size()); ++i) {
    Same(g.m_Quests[i]->m_SaveDataID, e.m_Quests[i]->m_SaveDataID, "quest.m_SaveDataID");
    Same(g.m_Quests[i]->m_State, e.m_Quests[i]->m_State, "quest.m_State");
    Same(g.m_Quests[i]->m_Count, e.m_Quests[i]->m_Count, "quest.m_Count");
    Same(g.m_Quests[i]->m_RewardCollected, e.m_Quests[i]->m_RewardCollected, "quest.m_RewardCollected");
  }
  Same(g.m_LevelSaveData.size(), size_t{1}, "m_LevelSaveData.size");
  // A wrong size has been reported already; the guard only keeps index 0 from being read in an
  // empty list.
  if (g.m_LevelSaveData.size() == 1) {
    Same(g.m_LevelSaveData[0]->m_LevelID, save::NString("level_1"), "level.m_LevelID");
    Same(g.m_LevelSaveData[0]->m_LevelPlayedCount, 9, "level.m_LevelPlayedCount");
  }
  Same(g.m_iCurrency, e.m_iCurrency, "m_iCurrency");
  Same(g.m_Level, e.m_Level, "m_Level");
  Same(g.m_bSeenStoreCTA, e.m_bSeenStoreCTA, "m_bSeenStoreCTA");
  Same(g.m_TimeTrackers.size(), size_t{1}, "m_TimeTrackers.size");
  if (g.m_TimeTrackers.size() == 1) {
    Same(g.m_TimeTrackers[0]->m_TrackerID, save::NString("session"), "tracker.m_TrackerID");
    Same(g.m_TimeTrackers[0]->m_MinutesInTracker, 42, "tracker.m_MinutesInTracker");
    Same(g.m_TimeTrackers[0]->m_LastTimeOpened, kTrackerTime, "tracker.m_LastTimeOpened");
  }
}

void Check(const cSaveDataStats& g) {
  cSaveDataStats e = Stats();
  Same(g.m_fThisRunStats, e.m_fThisRunStats, "m_fThisRunStats");
  Same(g.m_fThisSessionStats, e.m_fThisSessionStats, "m_fThisSessionStats");
  Same(g.m_SaveStats, e.m_SaveStats, "m_SaveStats");
}

void Check(const cSaveDataAchievements& g) {
  Same(g.m_AchievementProgressData, Achievements().m_AchievementProgressData, "m_AchievementProgressData");
}

void Check(const cSaveDataQuorStore& g) {
  cSaveDataQuorStore e = Store();
  Same(g.m_QuorStoreInventory, e.m_QuorStoreInventory, "m_QuorStoreInventory");
  Same(g.m_QuorStoreUpgrades.size(), size_t{0}, "m_QuorStoreUpgrades");
  Same(g.m_QuorStoreCurrencies, e.m_QuorStoreCurrencies, "m_QuorStoreCurrencies");
  Same(g.m_QuorStoreCategories, e.m_QuorStoreCategories, "m_QuorStoreCategories");
  // Both are viewed as the plain vector, so its == decides: order and repeats count, and p1, p1
  // does not equal a single p1.
  Same(static_cast<const std::vector<save::NString>&>(g.m_QuorStorePendingPurchases),
       static_cast<const std::vector<save::NString>&>(e.m_QuorStorePendingPurchases), "m_QuorStorePendingPurchases");
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& b) {
  // Binary mode matters on Windows, where text mode would turn each 0x0A byte into two and spoil
  // the file. The stream is a temporary, so the file is closed when the statement ends.
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// No key is passed, so the encrypted copy uses the writer's default one. The reading side has to
// use the same key.
template <class T> void WriteBoth(const fs::path& dir, const std::string& name, const T& record) {
  WriteBytes(dir / ("cpp_" + name + ".plain"), save::SaveFormat::WriteRecord(record, false));
  WriteBytes(dir / ("cpp_" + name + ".enc"), save::SaveFormat::WriteRecord(record, true));
}

template <class T> void CheckBoth(const fs::path& dir, const std::string& name) {
  for (bool enc : {false, true}) {
    fs::path p = dir / ("cs_" + name + (enc ? ".enc" : ".plain"));
    // Noted before the file is read, since the counter keeps growing over the run. A file with
    // three wrong fields adds three to it but still gets a single FAIL line.
    int before = g_failures;
    try {
      // The type of the decoded record picks the matching Check overload. An exception while
      // reading is caught below and counted as one failure, so the remaining files are still
      // checked.
      Check(save::SaveFormat::DecodeRecord<T>(save::SaveFile::ReadAll(p), enc));
    } catch (const std::exception& e) {
      std::cerr << "FAILED to read " << p << ": " << e.what() << "\n";
      ++g_failures;
    }
    std::cout << (g_failures == before ? "ok   " : "FAIL ") << p.string() << "\n";
  }
}

// A file that must fail to load, with a message holding `expected`.
template <class T> void CheckRefused(const fs::path& p, bool enc, const std::string& expected) {
  int before = g_failures;
  try {
    // The decoded record is not needed: reaching the next statement at all means the file loaded,
    // which is the failure here.
    save::SaveFormat::DecodeRecord<T>(save::SaveFile::ReadAll(p), enc);
    std::cerr << "LOADED " << p << " which must fail\n";
    ++g_failures;
  } catch (const std::exception& e) {
    // Failing is not enough; the message must also give the expected reason. A file refused for
    // another cause, such as a wrong key, is counted as a failure.
    if (std::string(e.what()).find(expected) == std::string::npos) {
      std::cerr << "WRONG ERROR for " << p << ": " << e.what() << " (expected " << expected << ")\n";
      ++g_failures;
    }
  }
  std::cout << (g_failures == before ? "ok   " : "FAIL ") << p.string() << " (refused)\n";
}

// Plain files under another library name load; encrypted ones fail as a whole.
template <class T> void CheckForeign(const fs::path& dir, const std::string& name, const std::string& rootClass) {
  fs::path p = dir / ("foreign_" + name + ".plain");
  int before = g_failures;
  try {
    Check(save::SaveFormat::DecodeRecord<T>(save::SaveFile::ReadAll(p), false));
  } catch (const std::exception& e) {
    std::cerr << "FAILED to read " << p << ": " << e.what() << "\n";
    ++g_failures;
  }
  std::cout << (g_failures == before ? "ok   " : "FAIL ") << p.string() << "\n";
  // The expected text names the outermost class, because under another library name the record's
  // own class is already unknown.
  CheckRefused<T>(dir / ("foreign_" + name + ".enc"), true, "unknown class, " + rootClass);
}

// Handles two sets of files, told apart by the prefix. The plain ones behave alike, but the
// encrypted ones are refused for different classes, so the caller supplies the expected text.
void CheckRetired(const fs::path& dir, const std::string& prefix, const std::string& encryptedError) {
  fs::path p = dir / (prefix + "retired_player.plain");
  int before = g_failures;
  // Has to exist before the decode, since the unknown-type message is logged during it.
  eng::LogCapture log;
  try {
    cSaveDataPlayer g = save::SaveFormat::DecodeRecord<cSaveDataPlayer>(save::SaveFile::ReadAll(p), false);
    // A missing log entry is counted, but the fields are still compared afterwards, so both
    // problems can show in one run.
    if (!log.Contains("SaveData unknown type: cRetiredResource", eng::LogLevel::Error)) {
      std::cerr << "MISMATCH: no \"SaveData unknown type: cRetiredResource\" logged for " << p << "\n";
      ++g_failures;
    }
    Check(g);  // the retired object sits where the expected record has a null
  } catch (const std::exception& e) {
    std::cerr << "FAILED to read " << p << ": " << e.what() << "\n";
    ++g_failures;
  }
  std::cout << (g_failures == before ? "ok   " : "FAIL ") << p.string() << "\n";
  CheckRefused<cSaveDataPlayer>(dir / (prefix + "retired_player.enc"), true, encryptedError);
}

}  // namespace

int main(int argc, char** argv) {
  using Ventrix::Base::Runtime::VentrixMain;
  // Without an argument the mode is empty, matches nothing and ends in the usage text with status
  // 2.
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "key") {
    std::cout << VentrixMain::GetUniqueGameID() << "\n";
    return 0;
  }
  // The key mode has returned by now, so what remains needs exactly a mode and a directory. An
  // unknown mode is refused here, which lets the code below treat anything but write as check.
  if (argc != 3 || (mode != "write" && mode != "check")) {
    std::cerr << "usage: interop_peer key | write <dir> | check <dir>\n";
    return 2;
  }
  fs::path dir = argv[2];
  if (mode == "write") {
    WriteBoth(dir, "player", Player());
    WriteBoth(dir, "stats", Stats());
    WriteBoth(dir, "achievements", Achievements());
    WriteBoth(dir, "store", Store());
    return 0;
  }
  CheckBoth<cSaveDataPlayer>(dir, "player");
  CheckBoth<cSaveDataStats>(dir, "stats");
  CheckBoth<cSaveDataAchievements>(dir, "achievements");
  CheckBoth<cSaveDataQuorStore>(dir, "store");
  // The names use the .NET form for nested classes, outer and inner joined by a plus sign, with
  // the namespace in front where there is one. They have to match the text in the error message
  // exactly.
  CheckForeign<cSaveDataPlayer>(dir, "player", "cSaveDataComponent_Player+cSaveDataPlayer");
  CheckForeign<cSaveDataStats>(dir, "stats", "cSaveDataComponent_Stats+cSaveDataStats");
  CheckForeign<cSaveDataAchievements>(dir, "achievements", "Quorvin.SaveData.cSaveDataComponent_Achievements+cSaveDataAchievements");
  CheckForeign<cSaveDataQuorStore>(dir, "store", "cSaveDataComponent_QuorStore+cSaveDataQuorStore");
  // In this set the record's own class is known, so the refusal comes from the retired class
  // nested inside it.
  CheckRetired(dir, "cs_", "unknown class, cRetiredResource");
  // Encrypted, the foreign library already makes the record's own class unknown.
  CheckRetired(dir, "foreign_", "unknown class, cSaveDataComponent_Player+cSaveDataPlayer");
  // Status 1 means that at least one check failed, which keeps it apart from the 2 for wrong
  // arguments.
  return g_failures == 0 ? 0 : 1;
}
