// The advert read-outs through the game's advertising front: the fixed bridge's
// answers after one second, and a connected layer's pacing reaching the rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "commerce/ads/AdFrameworkManager.h"
#include "devtools/DevTools.h"
#include "devtools/adverts/AdDiagnostics.h"
#include "devtools/adverts/AdFrameworkQueries.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/AdFrameworkInterface.h"
#include "foundation/Main.h"
#include "ui/buttons/ButtonActions.h"
#include "tests/support/Globals.h"

namespace {

using Ventrix::AdFramework::AdFrameworkInterface;

// Runs the same read-outs through the route the game uses: devtools::Install registers the
// queries, these ask the AdFrameworkManager component in the world, and that component gets its
// answers from the layer handed to AdFrameworkInterface::Connect. Leaving out the layer, or the
// front itself, gives the fallback answers. Layer, queries and the ShouldShowAdverts hook are
// static state shared between tests, so the fixture and the tests set them and put them back. A
// test connects its layer first and adds the front afterwards.
struct AdvertFront : ::testing::Test {
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  void SetUp() override {
    test::ResetGlobals();
    AdFrameworkInterface::ResetStatics();
    devtools::Install();  // registers the front's queries for the read-outs
  }
  void TearDown() override {
    world.reset();
    // The layers are locals of the test bodies, so the static connection must not carry one over
    // into the next test. The same goes for the queries on the next line.
    AdFrameworkInterface::Connect(nullptr);
    SetAdQueries(nullptr);
    test::ResetGlobals();
  }
  // Kept out of SetUp so that a test can connect its layer first, or run with no front at all. The
  // world owns the component.
  void AddFront() { world->CreateGameObject("Adverts")->AddComponent<AdFrameworkManager>(); }
};

TEST_F(AdvertFront, TheReadOutShowsTheFixedBridgeOneSecondAfterEnabling) {
  AddFront();
  ASSERT_NE(AdQueries(), nullptr);
  cAdsTestScreen screen;
  screen.Advance(0.6f);
  EXPECT_EQ(screen.m_StatInfo_Interstitial.text, "");  // not yet a second
  screen.Advance(0.4f);
  EXPECT_EQ(screen.m_StatInfo_Interstitial.text,
            "Payment blocked: false\nSkip count; 0\nBlock time: 0\nAvailable time: 0\nRemaining: 0 Cached: false");
  EXPECT_EQ(screen.m_StatInfo_Videos.text, "Can show: false\nAvailable time: 0\nRemaining: 0 Cached: false");
  EXPECT_EQ(screen.m_StatInfo_Banners.text, "Payment blocked: false\nBlock time: 0");
  EXPECT_EQ(screen.m_StatInfo_Misc.text, "");

  cDebugAdLocationItem row;
  row.Setup("TestAd", true);
  row.Update();
  // With no layer connected, the refusal comes with the fixed answer's own reason, while the wait
  // is 0 and therefore green: the two colours are decided separately.
  EXPECT_EQ(row.m_ReasonText.text, "no sdk");
  EXPECT_EQ(row.m_ReasonText.colour, kDebugRed);
  EXPECT_EQ(row.m_BlockTimeText.text, "00:00:00");
  EXPECT_EQ(row.m_BlockTimeText.colour, kDebugGreen);
}

// Overrides part of the layer and leaves the rest to the base class, whose answers show up below
// as the banner's block time of 0 and the videos' remaining count of 0. The two can-show tests
// answer in JSON text, which has to be parsed before a row can show it.
struct PacedLayer : Ventrix::AdFramework::NativeAdvertLayer {
  // Only LevelEnd has a wait, so 00:01:30 in the row proves that the location's name travelled the
  // whole way to the layer.
  int GetInterstitialAvailableTime(const std::string& l) override { return l == "LevelEnd" ? 90 : 0; }
  int GetInterstitialSkipCount(const std::string&) override { return 2; }
  int GetInterstitialBlockTime() override { return 45; }
  bool GetBannerPaymentBlock() override { return true; }
  bool CanShowRewardedVideo(const std::string&) override { return true; }
  bool HasRewardedVideoCache() override { return true; }
  std::string TestCanShowInterstitial(const std::string&) override { return R"({"canshow":0,"msg":"blocked"})"; }
  // The message is a number on purpose: the reason ends up empty, yet canshow is still honoured
  // and the row is green.
  std::string TestCanShowRewardedVideo(const std::string&) override { return R"({"canshow":1,"msg":7})"; }
};

TEST_F(AdvertFront, AConnectedLayersPacingReachesTheRowsThroughTheFront) {
  PacedLayer layer;
  AdFrameworkInterface::Connect(&layer);
  AddFront();
  cDebugAdLocationItem blocked, video;
  blocked.Setup("LevelEnd", true);
  video.Setup("Continue", false);
  blocked.Update();
  video.Update();
  EXPECT_EQ(blocked.m_SkipCountText.text, "2");
  EXPECT_EQ(blocked.m_BlockTimeText.text, "00:01:30");
  EXPECT_EQ(blocked.m_BlockTimeText.colour, kDebugRed);
  EXPECT_EQ(blocked.m_ReasonText.text, "blocked");
  EXPECT_EQ(blocked.m_ReasonText.colour, kDebugRed);
  EXPECT_EQ(video.m_BlockTimeText.text, "00:00:00");
  EXPECT_EQ(video.m_ReasonText.text, "");  // a message that is not text
  EXPECT_EQ(video.m_ReasonText.colour, kDebugGreen);

  cAdsTestScreen screen;
  screen.Advance(1.0f);
  EXPECT_EQ(screen.m_StatInfo_Banners.text, "Payment blocked: true\nBlock time: 0");
  // Just this line is searched for, so the check does not depend on the other values in the text.
  EXPECT_NE(screen.m_StatInfo_Interstitial.text.find("Block time: 45\n"), std::string::npos);
  EXPECT_EQ(screen.m_StatInfo_Videos.text, "Can show: true\nAvailable time: 0\nRemaining: 0 Cached: true");
}

// The test flips show between requests to make the layer accept or refuse. A refused interstitial
// takes its reason from the can-show test, hence "capped".
struct AnsweringLayer : Ventrix::AdFramework::NativeAdvertLayer {
  bool show = true;
  bool ShowInterstitial(const std::string&) override { return show; }
  bool ShowRewardedVideo(const std::string&, const std::string&) override { return show; }
  std::string TestCanShowInterstitial(const std::string&) override { return R"({"canshow":0,"msg":"capped"})"; }
};

TEST_F(AdvertFront, TheLocationPageHearsEveryRequestTheFrontReports) {
  AnsweringLayer layer;
  AdFrameworkInterface::Connect(&layer);
  AddFront();
  AdFrameworkManager::ShouldShowAdverts = [] { return true; };
  auto* screen = world->CreateGameObject("AdLocations")->AddComponent<cDebugAdLocationScreen>();
  AdFrameworkManager& front = *Main::AdFrameworkManager.Get();

  // One request and what the page should read after it. The steps build on each other, because
  // lastLocation depends on the requests before.
  struct Step { bool interstitial, show; const char* location; const char* lastLocation; const char* reason; bool green; };
  const Step steps[] = {
      {true, true, "Title_Idle_Int", "Title_Idle_Int", "YES", true},
      {true, false, "Settings", "Title_Idle_Int", "capped", false},  // a failure keeps the last location
      {false, false, "Continue", "", "no sdk", false},                // the layer has no video test: the fixed answer
      {false, true, "FreeGems", "FreeGems", "YES", true},
  };
  for (const Step& st : steps) {
    layer.show = st.show;
    // The page shows one side at a time and each side keeps its own last request. That is why the
    // third step, the first video, expects an empty location although Title_Idle_Int was shown
    // earlier.
    if (screen->m_bShowingInterstitials != st.interstitial) screen->Toggle();
    if (st.interstitial) front.ShowInterstitial(st.location, nullptr);
    else front.ShowRewardedVideo(st.location, "Coins", nullptr);
    // Nothing here finishes an advert, so the completion slots are emptied by hand and the next
    // request starts with none pending.
    front.m_OnInterstitialComplete = nullptr;
    front.m_OnRewardedVideoComplete = nullptr;
    EXPECT_EQ(screen->m_LastLocation.m_Value.text, st.lastLocation) << st.location;
    EXPECT_EQ(screen->m_LastReason.m_Value.text, st.reason) << st.location;
    EXPECT_EQ(screen->m_LastReason.m_Value.colour, st.green ? kDebugGreen : kDebugRed) << st.location;
  }
  AdFrameworkManager::ShouldShowAdverts = [] { return false; };
  // The layer would accept this one, since show is still true from the last step; the refusal
  // comes from the hook. The page is on videos at this point, so the toggle is needed to bring up
  // the interstitial side where the reason was recorded.
  front.ShowInterstitial("CharacterSelectLeave", nullptr);
  screen->Toggle();
  EXPECT_EQ(screen->m_LastReason.m_Value.text, "interstitials currently blocked");
  // The hook is static and would otherwise still be set when the next test runs.
  AdFrameworkManager::ShouldShowAdverts = nullptr;

  // The rows name the game's locations.
  EXPECT_EQ(AdQueries()->NamedLocations(true), (std::vector<std::string>{"Title_Idle_Int", "Settings", "CharacterSelectLeave"}));
  const std::vector<std::string> videos = AdQueries()->NamedLocations(false);
  EXPECT_EQ(videos.front(), "AdsPopup");
  EXPECT_EQ(std::count(videos.begin(), videos.end(), "Continue"), 1) << "two table entries share it: one row";
}

// Install has registered the queries, but no component stands behind them. They still have to
// answer, with a zero count and a reason that tells this case from the missing layer's "no sdk".
TEST_F(AdvertFront, WithoutAFrontTheAnswersAreNeutral) {
  cDebugAdLocationItem row;
  row.Setup("TestAd", true);
  row.Update();
  EXPECT_EQ(row.m_ReasonText.text, "no advertising front");
  EXPECT_EQ(row.m_SkipCountText.text, "0");
}

}  // namespace
