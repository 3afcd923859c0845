/*
 * Checks three services on a machine with no phone behind them: the analytics writer, the
 * advertising interface and the vibrator. The analytics tests write events to a file in a
 * temporary directory and read it back as one JSON object per line. The advertising test pins the
 * fixed replies given when no native layer is attached. The vibrator tests work on the pure
 * conversion from waveform to rumble, so they need no device. The analytics and advertising
 * classes keep static state, which is reset before use.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/AdFrameworkInterface.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/Vibrator.h"
#include "tests/support/TestSupport.h"

using eng::AnalyticsSdk;

namespace {

// A line that is not valid JSON makes parse throw and so fails the test. A file that cannot be
// opened gives an empty vector, so callers check the count before they index.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

class AnalyticsSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file is set but Initialize is left to each test, since one of them checks what happens
    // without it.
    AnalyticsSdk::ResetStatics();
    AnalyticsSdk::SetFile(dir / "analytics.jsonl");
  }
  void TearDown() override { AnalyticsSdk::ResetStatics(); }
  test::TempDir dir;
};

}  // namespace

TEST_F(AnalyticsSdkTest, NothingIsWrittenBeforeInitialisation) {
  AnalyticsSdk::AddDesignEvent("Video:Requested:AdsPopup");
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
  EXPECT_EQ(AnalyticsSdk::LinesWritten(), 0);
}

TEST_F(AnalyticsSdkTest, EachEventIsOneObjectPerLineWithNameFieldsAndMonotonicTime) {
  AnalyticsSdk::Initialize();
  AnalyticsSdk::AddDesignEvent("AppTime:Loading:Time", 2.5f);
  AnalyticsSdk::AddProgressionEvent(AnalyticsSdk::ProgressionStatus::Start, "Level_01", "", "", std::nullopt);
  AnalyticsSdk::AddProgressionEvent(AnalyticsSdk::ProgressionStatus::Complete, "World", "Level_02", "", 40);
  AnalyticsSdk::AddBusinessEvent("IAP", 1, "zodazidav_noads", "IAP", "nonconsumable");
  AnalyticsSdk::AddResourceEvent(AnalyticsSdk::ResourceFlowType::Source, "coins", 100.0f, "IAP", "pack");
  AnalyticsSdk::StartSession();
  AnalyticsSdk::EndSession(42);
  const auto lines = ReadLines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0]["event"], "AppTime:Loading:Time");
  EXPECT_EQ(lines[0]["kind"], "design");
  EXPECT_FLOAT_EQ(lines[0]["fields"]["value"].get<float>(), 2.5f);
  // Empty parts are left out of the joined name: "Level_01" with two empty strings gives
  // "Start:Level_01", with no trailing colons.
  EXPECT_EQ(lines[1]["event"], "Start:Level_01");
  EXPECT_EQ(lines[2]["event"], "Complete:World:Level_02");
  EXPECT_EQ(lines[2]["fields"]["score"], 40);
  EXPECT_EQ(lines[3]["kind"], "business");
  EXPECT_EQ(lines[3]["fields"]["itemType"], "zodazidav_noads");
  EXPECT_EQ(lines[4]["fields"]["flow"], "Source");
  EXPECT_EQ(lines[5]["event"], "Session:Start");
  EXPECT_EQ(lines[6]["fields"]["length"], 42);
  // Equal times are allowed, as several events can fall on the same clock reading.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_GE(lines[i]["t"].get<double>(), lines[i - 1]["t"].get<double>());
}

TEST_F(AnalyticsSdkTest, AnUnwritableFileIsReportedAndTheGameGoesOn) {
  // The parent folder is never created, so opening the file fails. Two events follow, but one
  // error is expected: the failure is reported once and not per event, which keeps the log
  // readable over a long session.
  AnalyticsSdk::SetFile(dir / "missing-folder" / "analytics.jsonl");
  AnalyticsSdk::Initialize();
  eng::LogCapture log;
  AnalyticsSdk::AddDesignEvent("A");
  AnalyticsSdk::AddDesignEvent("B");
  EXPECT_EQ(AnalyticsSdk::LinesWritten(), 0);
  int errors = 0;
  for (const auto& l : log.Lines()) errors += l.level == eng::LogLevel::Error;
  EXPECT_EQ(errors, 1);
}

TEST(AdFrameworkInterfaceTest, WithoutANativeLayerEveryAnswerIsTheFixedOne) {
  using Ventrix::AdFramework::AdFrameworkInterface;
  AdFrameworkInterface::ResetStatics();
  EXPECT_FALSE(AdFrameworkInterface::ShowInterstitial("X"));
  EXPECT_FALSE(AdFrameworkInterface::ShowRewardedVideo("X", "Coins"));
  EXPECT_FALSE(AdFrameworkInterface::IsActive());
  EXPECT_EQ(AdFrameworkInterface::GetInterstitialSkipCount("X"), 0);
  // An empty optional means there is no fallback, which a caller can tell apart from any real
  // value.
  EXPECT_EQ(AdFrameworkInterface::GetRewardFallbackForLocation("X"), std::nullopt);
  EXPECT_EQ(AdFrameworkInterface::GetBannerLocations(), "{\"locations\":[]}");
  EXPECT_EQ(AdFrameworkInterface::TestCanShowOfferWall("X"), "{\"canshow\":0, \"msg\":\"no sdk\"}");
  // Nothing is attached: the native side has no one to call back.
  EXPECT_FALSE(AdFrameworkInterface::Callback("RewardGivenCallback", "{}"));
}

// Strength is the mean amplitude weighted by time and scaled from 0..255 to 0..65535. In the
// looping case, 20 ms at 77 and 62 ms at 153 add up to 11026; divided by 82 ms that is about
// 134.46, and times 257 it gives 34557. Segments of zero length have no weight, so their
// amplitudes do not matter.
TEST(VibratorTest, RumbleFollowsAPatternsLengthAndMeanStrength) {
  using R = eng::SdlRumbleVibrator;
  struct Case {
    std::vector<int64_t> timings;
    std::vector<int> amps;
    int repeat;
    uint16_t strength;
    uint32_t ms;
  } cases[] = {
      {{0, 0, 1, 80, 1, 0}, {1, 1, 255, 255, 255, 1}, -1, 65535, 82},  // a sharp full tap
      {{0, 20, 1, 40, 1, 20}, {0, 0, 0, 0, 0, 0}, -1, 0, 82},
      {{0, 10, 1, 60, 1, 10}, {77, 77, 153, 153, 153, 77}, 0, 34557, 0},  // a loop: until cancelled
      {{}, {}, -1, 0, 0},
      {{-5, 10}, {255, 255}, -1, 65535, 10},  // negative segments count as nothing
  };
  for (const Case& c : cases) {
    const R::Rumble r = R::FromWaveform(c.timings, c.amps, c.repeat);
    EXPECT_EQ(r.strength, c.strength);
    EXPECT_EQ(r.milliseconds, c.ms);
  }
  // Timings without amplitudes alternate between off and on, starting with off. The pauses are 1 +
  // 1 + 1 and the pulses 25 + 30 + 25, so the motor is on for 80 of 83 ms and the strength is
  // 63166.
  const R::Rumble on = R::FromTimings({1, 25, 1, 30, 1, 25}, -1);
  EXPECT_EQ(on.milliseconds, 83u);
  EXPECT_EQ(on.strength, 65535 * 80 / 83);
}

TEST(VibratorTest, HeadlessRunsHaveNoVibrator) {
  // The result is dereferenced directly: a headless run still gets an object, one that reports no
  // vibrator.
  EXPECT_FALSE(eng::OpenDeviceVibrator(true)->HasVibrator());
}
