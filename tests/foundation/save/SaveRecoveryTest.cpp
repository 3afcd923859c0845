// Files that cannot be used: every kind is logged with the file's name, moved
// aside, replaced by its backup when that is good (else defaults), and the
// after-load hook still runs. A later save does not overwrite the damaged copy.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/format/RecordFile.h"
#include "foundation/save/records/SaveDataAchievements.h"
#include "tests/foundation/save/SaveTestSupport.h"

namespace {

using savetest::Calls;
using savetest::cProbeSave;
constexpr auto RUNS = cSaveDataStats::eStats::COMPLETED_RUNS;
constexpr auto ALL_TIME = cSaveDataStats::eStatType::ALL_TIME;

std::string Text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// `encrypted` is what the component in the scene expects, and the same flag is passed to `bytes`.
// A case built on a mismatch ignores that argument: "plain where encrypted is expected" has true
// here but writes its record with false.
struct DamageCase {
  const char* name;
  bool encrypted;
  std::function<std::string(bool encrypted)> bytes;
};

const DamageCase kCases[] = {
    {"garbage", false, [](bool) { return std::string("this is not a save file"); }},
    {"garbage, encrypted", true, [](bool) { return std::string(64, '\x5a'); }},
    {"empty", false, [](bool) { return std::string(); }},
    {"cut in half", false,
     [](bool e) {
       // A valid record is written first and its second half dropped, so the opening bytes are
       // genuine and only the missing end makes it unusable.
       std::string s = Text(save::SaveFormat::WriteRecord(savetest::StatsWithRuns(2), e));
       return s.substr(0, s.size() / 2);
     }},
    {"cut in half, encrypted", true,
     [](bool e) {
       std::string s = Text(save::SaveFormat::WriteRecord(savetest::StatsWithRuns(2), e));
       return s.substr(0, s.size() / 2);
     }},
    {"shorter than the vector", true, [](bool) { return std::string(10, '\x01'); }},
    {"another record class", false,
     [](bool e) { return Text(save::SaveFormat::WriteRecord(Quorvin::SaveData::cSaveDataAchievements(), e)); }},
    {"another record class, encrypted", true,
     [](bool e) { return Text(save::SaveFormat::WriteRecord(Quorvin::SaveData::cSaveDataAchievements(), e)); }},
    {"another key", true,
     [](bool) {
       // The record is complete and encrypted, but under a key passed in here that the component
       // is never given, so its load has to fail.
       const std::vector<uint8_t> key(32, 7);
       return Text(save::SaveFormat::WriteRecord(savetest::StatsWithRuns(2), true, key));
     }},
    {"plain where encrypted is expected", true,
     [](bool) { return Text(save::SaveFormat::WriteRecord(savetest::StatsWithRuns(2), false)); }},
    {"encrypted where plain is expected", false,
     [](bool) { return Text(save::SaveFormat::WriteRecord(savetest::StatsWithRuns(2), true)); }},
};

class SaveRecoveryTest : public savetest::SaveFixture {};

TEST_F(SaveRecoveryTest, DamagedFilesAreLoggedMovedAsideAndReplacedByBackupOrDefaults) {
  int n = 0;
  for (const DamageCase& c : kCases) {
    for (bool withBackup : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (withBackup ? ", with backup" : ", no backup"));
      // All rounds share one data folder, so each gets its own key: k0, k1 and so on. Otherwise
      // copies moved aside in earlier rounds would spoil the count of one below.
      const std::string key = "k" + std::to_string(n++);
      const std::string fileName = File(key).filename().string();
      if (withBackup) {
        // The record with 3 runs is pushed into the backup by the one with 4, and the damage then
        // overwrites the 4. That leaves 3 as the only value to recover.
        save::SaveRecordFile(File(key), savetest::StatsWithRuns(3), c.encrypted);  // becomes the backup
        save::SaveRecordFile(File(key), savetest::StatsWithRuns(4), c.encrypted);
      }
      const std::string bad = c.bytes(c.encrypted);
      test::WriteFile(File(key), bad);

      Main::Reset();
      // SetUp ran once for the whole test, so entries from the previous round are still in the
      // list and would break the exact comparison below.
      Calls().clear();
      eng::LogCapture log;
      eng::World world;
      LoadScene(world,
                fmt::format(R"([{{"type": "cProbeSave", "m_SaveKey": "{}", "m_UseEncryption": {}}}, {{"type": "cSaveDataManager"}}])",
                            key, c.encrypted),
                "", key);
      world.Tick(0.016f);
      auto* probe = world.FindObjectOfType<cProbeSave>();
      ASSERT_NE(probe, nullptr);

      EXPECT_TRUE(log.Contains("cSaveDataComponent.LoadFile( " + fileName + " ) failed with: ", eng::LogLevel::Error));
      // The list must match exactly. FileNotFound is absent even without a backup: a damaged file
      // is not treated as a missing one, and both events still follow AfterLoad.
      EXPECT_EQ(Calls(), (std::vector<std::string>{key + ".BeforeLoad", key + ".AfterLoad", "Loaded", "Start"}));
      EXPECT_EQ(probe->Stats().GetStatAsInt(RUNS, ALL_TIME), withBackup ? 3 : 0);
      // Exactly one copy is expected in both variants: a good backup is used, not quarantined.
      const auto moved = Quarantined(key);
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_EQ(test::ReadFile(moved[0]), bad);

      // The next save writes a good file beside the damaged copy, never over it.
      Main::SaveDataManager->SaveGame();
      // ReadRecordAt flushes the background writer first, so this sees the finished save. Without
      // a backup, the record now on disk holds the default of 0.
      EXPECT_EQ(savetest::ReadRecordAt<cSaveDataStats>(File(key), c.encrypted).GetStatAsInt(RUNS, ALL_TIME), withBackup ? 3 : 0);
      ASSERT_EQ(Quarantined(key).size(), 1u);
      EXPECT_EQ(test::ReadFile(moved[0]), bad);
    }
  }
}

TEST_F(SaveRecoveryTest, MissingMainFileLoadsItsBackupAndSaysSo) {
  // A kill in the middle of a recovery, a deleted file or a link to nothing: the
  // backup is the last good save, and it comes back under the main name.
  const std::function<void(const std::filesystem::path&)> kGone[] = {
      [](const std::filesystem::path& p) { std::filesystem::remove(p); },
      [](const std::filesystem::path& p) {
        std::filesystem::remove(p);
        // The link itself exists but its target does not, so a check that follows links finds no
        // file here.
        std::filesystem::create_symlink(p.string() + ".nowhere", p);
      },
  };
  int n = 0;
  for (const auto& gone : kGone) {
    SCOPED_TRACE(n);
    const std::string key = "a" + std::to_string(n++);
    save::SaveRecordFile(File(key), savetest::StatsWithRuns(3), false);
    save::SaveRecordFile(File(key), savetest::StatsWithRuns(4), false);
    gone(File(key));
    Main::Reset();
    Calls().clear();
    eng::LogCapture log;
    eng::World world;
    LoadScene(world, R"([{"type": "cProbeSave", "m_SaveKey": ")" + key + R"("}, {"type": "cSaveDataManager"}])", "", key);
    world.Tick(0.016f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{key + ".BeforeLoad", key + ".AfterLoad", "Loaded", "Start"}));
    // The 4 went with the main file, so 3 proves that the value came from the backup.
    EXPECT_EQ(world.FindObjectOfType<cProbeSave>()->Stats().GetStatAsInt(RUNS, ALL_TIME), 3);
    EXPECT_TRUE(log.Contains("is missing; trying its backup", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("The backup was loaded instead.", eng::LogLevel::Error));
    // The restored save must take the link's place, not be written through it to the target.
    EXPECT_FALSE(std::filesystem::is_symlink(File(key)));
    EXPECT_EQ(savetest::ReadRecordAt<cSaveDataStats>(File(key), false).GetStatAsInt(RUNS, ALL_TIME), 3);
  }
}

}  // namespace
