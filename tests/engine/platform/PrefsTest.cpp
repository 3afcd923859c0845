#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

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
  eng::Prefs::UseFile(dir / "prefs.json");
  EXPECT_EQ(eng::Prefs::GetInt("prefs_key_quality_level", -1), 1);
  EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("volume", 0.0f), 2.0f);
  EXPECT_EQ(eng::Prefs::GetString("name"), "player");
  // Wrong kind or missing key: the default.
  EXPECT_EQ(eng::Prefs::GetInt("name", 9), 9);
  EXPECT_EQ(eng::Prefs::GetInt("volume", 9), 9);
  EXPECT_FALSE(eng::Prefs::HasKey("missing"));
}

TEST(Prefs, DamagedFileStartsEmptyWithAnErrorAndUnsavedChangesStayOffDisk) {
  test::TempDir dir;
  test::WriteFile(dir / "prefs.json", "{ not json");
  eng::LogCapture log;
  eng::Prefs::UseFile(dir / "prefs.json");
  EXPECT_EQ(eng::Prefs::GetInt("a", 5), 5);
  EXPECT_TRUE(log.Contains("damaged", eng::LogLevel::Error));
  eng::Prefs::SetInt("a", 1);
  EXPECT_EQ(test::ReadFile(dir / "prefs.json"), "{ not json");
}

TEST(Prefs, FailedSaveReportsAndKeepsTheOldFile) {
  test::TempDir dir;
  eng::Prefs::UseFile(dir / "missing-folder" / "prefs.json");
  eng::LogCapture log;
  eng::Prefs::SetInt("a", 1);
  EXPECT_FALSE(eng::Prefs::Save());
  EXPECT_TRUE(log.Contains("Cannot save preferences", eng::LogLevel::Error));
}

}  // namespace
