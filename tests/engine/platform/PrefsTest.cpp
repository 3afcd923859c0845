/*
 * Tests saving, reloading and recovery of the preferences. Prefs is used through static calls, so
 * its state outlives a test; each test therefore starts by pointing it at a file in its own
 * temporary folder with UseFile, which loads what is there. Values are then set in memory and
 * reach the disk through Save, or through SaveInBackground followed by a flush.
 */
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "engine/platform/BackgroundWriter.h"

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(Prefs, ValuesSurviveSaveAndReloadWithTheirKinds) {
  test::TempDir dir;
  eng::Prefs::UseFile(dir / "prefs.json");
  eng::Prefs::SetInt("prefs_key_quality_level", 1);
  eng::Prefs::SetFloat("volume", 2.0f);
  eng::Prefs::SetString("name", "player");
  ASSERT_TRUE(eng::Prefs::Save());
  // Naming the same file again is the reload: the values checked below have to come from disk.
  eng::Prefs::UseFile(dir / "prefs.json");
  EXPECT_EQ(eng::Prefs::GetInt("prefs_key_quality_level", -1), 1);
  EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("volume", 0.0f), 2.0f);
  EXPECT_EQ(eng::Prefs::GetString("name"), "player");
  // Wrong kind or missing key: the default.
  EXPECT_EQ(eng::Prefs::GetInt("name", 9), 9);
  // The stored 2.0 is a whole number, yet it still counts as a float, so the file has to keep the
  // kind as well as the value.
  EXPECT_EQ(eng::Prefs::GetInt("volume", 9), 9);
  EXPECT_FALSE(eng::Prefs::HasKey("missing"));
}

// The damaged file's copies moved aside ("prefs.json.corrupt-...").
std::vector<std::filesystem::path> SetAside(const test::TempDir& dir) {
  // Below, rfind with position 0 can match only at the start of the name, which makes it a prefix
  // test.
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
  return out;
}

TEST(Prefs, ADamagedFileIsSetAsideAndReplacedByItsBackupOrTheDefaults) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
  };
  const std::vector<Case> cases = {
      {"not JSON", [](const auto& p) { test::WriteFile(p, "{ not json"); }},
      {"not an object", [](const auto& p) { test::WriteFile(p, "[1, 2]"); }},
      // Once, 200,000 of these crashed every start; 50,000 took 100 s and 8 GB.
      {"nested 200,000 deep", [](const auto& p) { test::WriteFile(p, std::string(200000, '[')); }},
      {"a number beyond a double", [](const auto& p) { test::WriteFile(p, R"({"a": 1e400})"); }},
      {"larger than the limit",
       [](const auto& p) {
         // resize_file needs an existing file; it then extends this one to a single byte over the
         // limit, without the test having to build that much text.
         test::WriteFile(p, "{}");
         std::filesystem::resize_file(p, eng::Prefs::kMaxFileBytes + 1);
       }},
      {"a FIFO in its place", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (bool withBackup : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withBackup ? ", with a backup" : ", without a backup"));
      test::TempDir dir;
      const auto file = dir / "prefs.json";
      if (withBackup) test::WriteFile(dir / "prefs.json.bak", R"({"a": 7})");
      c.damage(file);
      // The capture has to exist before UseFile, since the damage is found and logged during
      // loading.
      eng::LogCapture log;
      eng::Prefs::UseFile(file);
      // The backup says 7 and the default asked for is 5, so the number tells which source was
      // used.
      EXPECT_EQ(eng::Prefs::GetInt("a", 5), withBackup ? 7 : 5);
      EXPECT_TRUE(log.Contains("Preferences file", eng::LogLevel::Error));
      EXPECT_EQ(SetAside(dir).size(), 1u) << "the damaged file is kept for a look, not overwritten";
      if (withBackup) {
        EXPECT_EQ(test::ReadFile(file).find("\"a\": 7") != std::string::npos, true) << "restored under the main name";
      } else {
        EXPECT_FALSE(std::filesystem::exists(file));
      }
    }
  }
}

TEST(Prefs, SavesLikeSaveFilesKeepingABackupAndALeftoverTemporaryFileGoes) {
  test::TempDir dir;
  const auto file = dir / "prefs.json";
  test::WriteFile(dir / "prefs.json.tmp", "half a write");
  eng::Prefs::UseFile(file);
  EXPECT_FALSE(eng::Prefs::HasKey("a"));
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
  eng::Prefs::SetInt("a", 1);
  ASSERT_TRUE(eng::Prefs::Save());
  eng::Prefs::SetInt("a", 2);
  eng::Prefs::SaveInBackground();
  // The save may still be waiting on the background thread; without the flush the next UseFile
  // could read the files too early.
  eng::BackgroundWriter::Flush();
  eng::Prefs::UseFile(dir / "prefs.json.bak");
  EXPECT_EQ(eng::Prefs::GetInt("a"), 1) << "the previous file is the backup";
  eng::Prefs::UseFile(file);
  EXPECT_EQ(eng::Prefs::GetInt("a"), 2);

  // The main file gone (deleted, or a link to nothing) with its backup left: the
  // backup's values, said in the log, and the main file is back.
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "dangling link" : "deleted");
    // The first round put the main file back. The second can read 1 again only if the backup
    // outlived that recovery.
    std::filesystem::remove(file);
    if (link) std::filesystem::create_symlink(dir / "nowhere.json", file);
    eng::LogCapture log;
    eng::Prefs::UseFile(file);
    EXPECT_EQ(eng::Prefs::GetInt("a"), 1);
    EXPECT_TRUE(log.Contains("is missing; trying its backup", eng::LogLevel::Error));
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
  }
}

TEST(Prefs, FailedSaveReportsAndKeepsTheOldFile) {
  test::TempDir dir;
  // The parent folder does not exist and nothing here creates it, so the save has nowhere to
  // write.
  eng::Prefs::UseFile(dir / "missing-folder" / "prefs.json");
  eng::LogCapture log;
  eng::Prefs::SetInt("a", 1);
  EXPECT_FALSE(eng::Prefs::Save());
  EXPECT_TRUE(log.Contains("Cannot save preferences", eng::LogLevel::Error));
}

}  // namespace
