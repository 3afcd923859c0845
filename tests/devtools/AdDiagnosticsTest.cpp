// The advert read-outs over a fixed bridge: the once-a-second texts, the location
// rows' colours and durations, and the location page's toggle and last request.

#include <gtest/gtest.h>

#include "devtools/adverts/AdDiagnostics.h"

namespace {

// Drives the diagnostic screens by hand, with no world or layout: FixedBridge answers each query
// with a constant, the fixture registers it through SetAdQueries, and the screens and rows fetch
// those answers when Advance or Update is called. The tests then read the public text and colour
// fields. Because the answers never change, any difference in a text comes from the formatting or
// from the one-second timer. The bridge has to be registered before a screen or row is advanced or
// updated.
struct FixedBridge : IAdPacingQueries {
  int GetInterstitialAvailableTime(const std::string&) override { return 90; }
  int GetInterstitialBlockTime() override { return 30; }
  bool GetInterstitialPaymentBlock() override { return false; }
  int GetInterstitialSkipCount(const std::string&) override { return 2; }
  int GetInterstitialsRemaining(const std::string&) override { return 5; }
  bool HasInterstitialCache() override { return true; }
  bool CanShowRewardedVideo(const std::string&) override { return true; }
  int GetRewardedVideoAvailableTime(const std::string&) override { return 0; }
  int GetRewardedVideosRemaining(const std::string&) override { return 3; }
  bool HasRewardedVideoCache() override { return false; }
  int GetBannerBlockTime() override { return 12; }
  bool GetBannerPaymentBlock() override { return true; }
  bool TestCanShowInterstitial(const std::string&, std::string& reason) override {
    reason = "Blocked by time";
    return false;
  }
  bool TestCanShowRewardedVideo(const std::string&, std::string&) override { return true; }
};

struct AdDiagnostics : ::testing::Test {
  FixedBridge bridge;
  void SetUp() override { SetAdQueries(&bridge); }
  // The registered pointer outlives a single test while the bridge is a fixture member, so it is
  // cleared before the bridge goes.
  void TearDown() override { SetAdQueries(nullptr); }
};

TEST_F(AdDiagnostics, TheReadOutRefreshesOnceASecond) {
  cAdsTestScreen s;
  s.m_StatInfo_Misc.text = "old";
  s.Advance(0.6f);
  EXPECT_EQ(s.m_StatInfo_Interstitial.text, "");
  // 0.6 and 0.4 make up the full second, so this call fills the texts; the previous one left them
  // untouched.
  s.Advance(0.4f);
  EXPECT_EQ(s.m_StatInfo_Interstitial.text,
            "Payment blocked: false\nSkip count; 2\nBlock time: 30\nAvailable time: 90\nRemaining: 5 Cached: true");
  EXPECT_EQ(s.m_StatInfo_Videos.text, "Can show: true\nAvailable time: 0\nRemaining: 3 Cached: false");
  EXPECT_EQ(s.m_StatInfo_Banners.text, "Payment blocked: true\nBlock time: 12");
  EXPECT_EQ(s.m_StatInfo_Misc.text, "");
  EXPECT_EQ(s.m_UpdateTimer, 0.0f);
}

TEST_F(AdDiagnostics, LocationRowsColourWhatTheBridgeSays) {
  cDebugAdLocationItem interstitial, video;
  interstitial.Setup("LevelEnd", true);
  video.Setup("Continue", false);
  interstitial.Update();
  video.Update();
  // The bridge's 90 seconds become one minute thirty. A wait still to run is red, while the
  // video's 0 seconds below is green.
  EXPECT_EQ(interstitial.m_BlockTimeText.text, "00:01:30");
  EXPECT_EQ(interstitial.m_BlockTimeText.colour, kDebugRed);
  EXPECT_EQ(interstitial.m_SkipCountText.text, "2");
  EXPECT_EQ(interstitial.m_SkipCountText.colour, kDebugGreen);
  EXPECT_EQ(interstitial.m_ReasonText.text, "Blocked by time");
  EXPECT_EQ(interstitial.m_ReasonText.colour, kDebugRed);
  EXPECT_EQ(video.m_BlockTimeText.text, "00:00:00");
  EXPECT_EQ(video.m_BlockTimeText.colour, kDebugGreen);
  // The bridge allows the video without writing to its reason argument, and the row then reads
  // N/A.
  EXPECT_EQ(video.m_ReasonText.text, "N/A");
  EXPECT_EQ(video.m_ReasonText.colour, kDebugGreen);
  // 90061 is 86400 + 3600 + 60 + 1, one of each unit. The day stands before a dot and is left out
  // when there is none, as in the rows above.
  EXPECT_EQ(FormatDuration(90061), "1.01:01:01");
}

TEST_F(AdDiagnostics, TheLocationPageTogglesAndKeepsTheLastLocationOnAFailure) {
  cDebugAdLocationScreen page;
  // A new page starts on interstitials, so the first toggle lands on videos. The title names the
  // side shown, the button the side a tap would bring.
  page.Toggle();
  EXPECT_EQ(page.m_PanelTitle.text, "---Videos---");
  EXPECT_EQ(page.m_ButtonText.text, "Interstitials");
  EXPECT_TRUE(page.m_bVideoListActive);
  page.Toggle();
  EXPECT_EQ(page.m_PanelTitle.text, "---Interstitials---");
  EXPECT_EQ(page.m_ButtonText.text, "Videos");
  EXPECT_TRUE(page.m_bInterstitialListActive);
  EXPECT_FALSE(page.m_bVideoListActive);
  page.OnShowInterstitial("LevelEnd");
  EXPECT_EQ(page.m_LastReason.m_Value.text, "YES");
  EXPECT_EQ(page.m_LastReason.m_Value.colour, kDebugGreen);
  // A failure carries a reason but no location, which is why the location of the request before it
  // stays.
  page.FailedInterstitlial("No fill");
  EXPECT_EQ(page.m_LastLocation.m_Value.text, "LevelEnd");
  EXPECT_EQ(page.m_LastReason.m_Value.text, "No fill");
  EXPECT_EQ(page.m_LastReason.m_Value.colour, kDebugRed);
}

}  // namespace
