/*
 * Drives the advert manager from both ends: requests go in through its public calls, and native
 * answers come back as text through AdFrameworkInterface::Callback, picked out by method name.
 * Tests that need a native side to accept something connect a ScriptedLayer, whose fields decide
 * its answers; the others run with none connected. The connected layer and the manager's events
 * are static, so they are shared beyond one test's objects. An accepted interstitial completes in
 * the frames after the layer goes idle, a video when its reward message arrives, and a refused
 * request inside the call itself.
 */
#include "commerce/ads/AdFrameworkManager.h"

#include "tests/commerce/CommerceTestRig.h"

using commercetest::Logged;
using commercetest::ScriptedLayer;
using Ventrix::AdFramework::AdFrameworkInterface;

namespace {

class AdFrameworkTest : public commercetest::Rig {
 protected:
  void SetUp() override {
    Rig::SetUp();
    ads = Add<AdFrameworkManager>("AdFramework");
  }
  void TearDown() override {
    // The connected layers are locals of the test bodies and are already destroyed when this runs,
    // so the pointer has to go before the rig's own teardown runs any more manager code.
    AdFrameworkInterface::Connect(nullptr);
    Rig::TearDown();
  }
  AdFrameworkManager* ads = nullptr;
};

}  // namespace

TEST_F(AdFrameworkTest, TheFixedBridgeRefusesAnInterstitialAndCompletesItOnce) {
  eng::LogCapture log;
  int calls = 0;
  EXPECT_FALSE(ads->ShowInterstitial("X", [&] { ++calls; }));
  // No frame has run yet, so the completion was called from inside ShowInterstitial. A caller may
  // not count on it coming later.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Logged(log, "Skip location for X = 0"));
  EXPECT_TRUE(Logged(log, "Interstitial block time = 0"));
  // Cleared after the call: later frames do not call it again, and the next
  // request is not refused as "in progress".
  Frame();
  Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ads->ShowInterstitial("Y", [&] { ++calls; }));
  EXPECT_EQ(calls, 2);
}

TEST_F(AdFrameworkTest, BlockedInterstitialsCompleteAtOnce) {
  // The hook is replaced after SetUp has built the manager, so it has to be consulted at the time
  // of the request, not once at start-up.
  AdFrameworkManager::ShouldShowAdverts = [] { return false; };
  eng::LogCapture log;
  int calls = 0;
  EXPECT_FALSE(ads->ShowInterstitial("X", [&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Logged(log, "AdFramework - Show Interstitial failed - interstitials currently blocked"));
}

TEST_F(AdFrameworkTest, WithoutANativeLayerVideosFailAndQueriesAreEmpty) {
  // A list instead of a single bool, so that a completion called twice would fail the comparison.
  std::vector<bool> results;
  EXPECT_FALSE(ads->ShowRewardedVideo("AdsPopup", "DisableAds", [&](bool r) { results.push_back(r); }));
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(ads->m_OnRewardedVideoComplete);  // a refused completion is not kept
  EXPECT_TRUE(ads->GetRewardedVideoLocations().empty());
  EXPECT_TRUE(ads->GetInterstitialLocations().empty());
  std::optional<std::string> msg;
  EXPECT_FALSE(ads->TestCanShowRewardedVideo("AdsPopup", msg));
  EXPECT_EQ(msg, "no sdk");
  EXPECT_FALSE(ads->TestCanShowBanner("Top", msg));
  // True counts a running fallback as well as the layer's own advert, so this rules out both.
  EXPECT_FALSE(ads->IsActive(true));
}

TEST_F(AdFrameworkTest, RewardMessagesByMethodNameGiveTheirRewards) {
  // An error is kept under the empty currency with amount 0, so {"error":3} reads back as amount
  // 0, error 3. With two currencies the last one is used, and fractions are cut off:
  // {"A":1,"B":2.9} pays 2 of "B".
  struct Case {
    const char* message;
    std::string currency;
    int amount, error;
    std::optional<bool> completion;  // nullopt: not a reward message, nothing happens
  } cases[] = {
      {R"({"error":3})", "", 0, 3, false},
      {R"({"A":1,"B":2.9})", "B", 2, 0, true},
      {R"({"extra":"x"})", "", 0, 0, false},
      {R"({"Coins":-4})", "Coins", 0, 0, false},     // a negative reward pays nothing
      {"not json", "", 0, 0, std::nullopt},
      {R"([1,2])", "", 0, 0, std::nullopt},
      {R"({"Coins":"5"})", "", 0, 0, std::nullopt},   // text amounts are refused before anything is stored
      {R"({"Coins":1e300})", "", 0, 0, std::nullopt}, // so are amounts no int can hold
      {R"({"error":2.5})", "", 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The rows share one manager. A reward left over from one row would spoil the check that a
    // refused message stores nothing.
    ads->m_Rewards.clear();
    std::vector<std::pair<std::string, int>> received;
    const auto token = AdFrameworkManager::RewardReceived.Subscribe(
        [&](const std::string& cur, int amount) { received.emplace_back(cur, amount); });
    std::optional<bool> completed;
    // Set by hand in place of an accepted video request, so the message alone is what has to
    // complete it.
    ads->m_OnRewardedVideoComplete = [&](bool r) { completed = r; };
    eng::LogCapture log;
    // True for the unusable rows too: the result does not tell the caller whether the message
    // could be read.
    EXPECT_TRUE(AdFrameworkInterface::Callback("RewardGivenCallback", c.message));
    // The listener refers to this row's received, so it must be gone before the row ends, or the
    // next message would write to a dead object.
    AdFrameworkManager::RewardReceived.Unsubscribe(token);
    EXPECT_EQ(completed, c.completion);
    if (!c.completion) {
      EXPECT_TRUE(ads->m_Rewards.empty());
      EXPECT_TRUE(received.empty());
      // This completion was not called and refers to the row's local completed, so it is dropped
      // before that goes out of scope.
      ads->m_OnRewardedVideoComplete = nullptr;
      continue;
    }
    // A failed video raises the event as well, once and with amount 0, so listeners cannot take
    // the event itself as proof of a payment.
    EXPECT_EQ(received, (std::vector<std::pair<std::string, int>>{{c.currency, c.amount}}));
    // Starting at -1 shows that GetLastReward writes both outputs, even when there is nothing to
    // report.
    int amount = -1, error = -1;
    ads->GetLastReward(c.currency, amount, error);
    EXPECT_EQ(amount, c.amount);
    EXPECT_EQ(error, c.error);
    ads->GetLastReward(c.currency, amount, error);  // taken: the second read is empty
    EXPECT_EQ(amount, 0);
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(ads->m_OnRewardedVideoComplete);
  }
}

TEST_F(AdFrameworkTest, AudioAndBannerMessagesRaiseTheirEvents) {
  std::vector<bool> audio;
  AdFrameworkManager::AdvertsHaveAudio.Subscribe([&](bool a) { audio.push_back(a); });
  // The same event, heard from below the commerce room.
  int heardBelow = 0;
  Ventrix::AdFramework::AdvertEvents::AdvertsHaveAudio.Subscribe([&](bool) { ++heardBelow; });
  AdFrameworkInterface::Callback("AdvertHasAudioCallback", "1");
  EXPECT_TRUE(ads->DoesAdvertHaveAudio());
  // "1" reads as true and "yes" as false. Both messages raise the event, the second one with
  // false.
  AdFrameworkInterface::Callback("AdvertHasAudioCallback", "yes");
  EXPECT_EQ(audio, (std::vector<bool>{true, false}));
  EXPECT_EQ(heardBelow, 2);

  // Unlike an unreadable reward message, an unreadable banner message still raises its event, as
  // not showing with height 0. A negative height such as -20 is raised to 0.
  struct Case {
    const char* message;
    bool showing, top;
    int height;
  } cases[] = {
      {R"({"banners":{"showing":1}})", true, false, 0},
      {R"({"banners":{"showing":1,"top":1,"height":150}})", true, true, 150},
      {R"({"banners":{"showing":0,"height":-20}})", false, false, 0},
      {R"({"banners":3})", false, false, 0},
      {"garbage", false, false, 0},
  };
  for (const Case& c : cases) {
    // Stays empty if the event is not raised, and an empty optional never equals the expected
    // tuple.
    std::optional<std::tuple<bool, bool, int>> got;
    const auto token = AdFrameworkManager::BannerAdvertOpened.Subscribe(
        [&](bool s, bool t, int h) { got = std::make_tuple(s, t, h); });
    AdFrameworkInterface::Callback("BannerAdvertOpenedCallback", c.message);
    AdFrameworkManager::BannerAdvertOpened.Unsubscribe(token);
    EXPECT_EQ(got, std::make_tuple(c.showing, c.top, c.height)) << c.message;
  }
  AdFrameworkInterface::Callback("RewardQueuedCallback", "queued!");
  EXPECT_EQ(ads->GetQueuedString(), "queued!");
}

TEST_F(AdFrameworkTest, APendingCompletionIsNeverOverwritten) {
  ScriptedLayer layer;
  layer.showInterstitial = true;
  AdFrameworkInterface::Connect(&layer);
  int first = 0, second = 0;
  EXPECT_TRUE(ads->ShowInterstitial("A", [&] { ++first; }));
  // Refused because "A" is still pending. "B" gets its own completion at once, and the one for "A"
  // is left alone.
  EXPECT_FALSE(ads->ShowInterstitial("B", [&] { ++second; }));
  EXPECT_EQ(second, 1);
  Frame();
  EXPECT_EQ(first, 0);  // still showing
  layer.active = false;
  Frame();
  Frame();
  // Two idle frames have run, and the completion was called in one of them only.
  EXPECT_EQ(first, 1);

  layer.showVideo = true;
  std::vector<bool> v1, v2;
  EXPECT_TRUE(ads->ShowRewardedVideo("L", "C", [&](bool r) { v1.push_back(r); }));
  layer.active = false;  // the native side went idle without its reward message yet
  // The layer is idle, so the refusal comes from the completion that is still held. Accepting here
  // would lose the first caller's answer.
  EXPECT_FALSE(ads->ShowRewardedVideo("L", "C", [&](bool r) { v2.push_back(r); }));
  EXPECT_EQ(v2, std::vector<bool>{false});
  AdFrameworkInterface::Callback("RewardGivenCallback", R"({"C":5})");
  EXPECT_EQ(v1, std::vector<bool>{true});
}

TEST_F(AdFrameworkTest, FallbackSettingsAreReadAndChecked) {
  ScriptedLayer layer;
  layer.rewardValue = 7;
  AdFrameworkInterface::Connect(&layer);
  // A missing or out-of-range number takes its default, 30 for the time and -1 for the cost. A
  // currency of the wrong type becomes null, while a missing one is empty. A time that is text
  // refuses the settings as a whole.
  struct Case {
    std::optional<std::string> settings;
    bool ok;
    int time, cost;
    std::optional<std::string> currency;
  } cases[] = {
      {std::nullopt, false, 0, 0, {}},
      {"", false, 0, 0, {}},
      {"[]", false, 0, 0, {}},
      {R"({})", true, 30, -1, ""},
      {R"({"time":12,"cost":5,"currency":"Gems"})", true, 12, 5, "Gems"},
      {R"({"time":-3,"cost":-9,"currency":4})", true, 30, -1, std::nullopt},
      {R"({"time":"soon"})", false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    layer.fallback = c.settings;
    // Cleared so that a fallback accepted in an earlier row does not count as running in this one.
    ads->m_FallbackActive = false;
    EXPECT_EQ(ads->AttemptFallback("L", "Coins"), c.ok) << c.settings.value_or("null");
    if (!c.ok) continue;
    EXPECT_EQ(ads->m_FallbackTime, c.time);
    EXPECT_EQ(ads->m_FallbackSkipCost, c.cost);
    EXPECT_EQ(ads->m_FallbackSkipCurrency, c.currency);
    EXPECT_EQ(ads->m_FallbackReward, 7);
    EXPECT_TRUE(ads->IsActive(true));
    EXPECT_FALSE(ads->IsActive(false));
  }
  std::vector<bool> done;
  ads->m_OnRewardedVideoComplete = [&](bool r) { done.push_back(r); };
  // No native message takes part here: CompleteFallback itself stores the layer's reward of 7
  // under "Coins" and calls the completion.
  ads->CompleteFallback(true);
  EXPECT_EQ(done, std::vector<bool>{true});
  int amount = 0, error = 0;
  ads->GetLastReward("Coins", amount, error);
  EXPECT_EQ(amount, 7);
  EXPECT_FALSE(ads->IsFallbackActive());
}

TEST_F(AdFrameworkTest, AShownAdvertBlocksInputUntilTheNativeSideIsIdle) {
  ScriptedLayer layer;
  layer.showInterstitial = true;
  AdFrameworkInterface::Connect(&layer);
  cInputManager* input = Add<cInputManager>("Input");
  Frame();
  // A null completion is allowed. The input blocker is set during the call, before the next frame,
  // so no input slips in between.
  ads->ShowInterstitial("A", nullptr);
  EXPECT_TRUE(input->IsInputBlockerActive(cInputManager::InputBlocker::AdFramework));
  Frame();
  EXPECT_TRUE(input->IsInputBlockerActive(cInputManager::InputBlocker::AdFramework));
  layer.active = false;
  // The blocker is lifted by a frame that finds the layer idle; changing the layer alone does
  // nothing.
  Frame();
  EXPECT_FALSE(input->IsInputBlockerActive(cInputManager::InputBlocker::AdFramework));
}
