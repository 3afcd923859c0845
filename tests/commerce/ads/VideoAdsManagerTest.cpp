/*
 * Follows a rewarded video from the request to its outcome. The request passes from
 * cVideoAdsManager through AdFrameworkManager to the connected layer, and the reward comes back as
 * a native message that is stored under its currency. The video manager settles an accepted
 * request in a frame that finds the layer idle, so the tests keep to one order: request, reward,
 * active = false, Frame(). Refused and failed videos end in NO_AD_POPUP, and the analytics events
 * show which way a request went.
 */
#include "commerce/ads/VideoAdsManager.h"

#include "commerce/ads/NoAdScreen.h"
#include "tests/commerce/CommerceTestRig.h"
#include "ui/buttons/Button.h"
#include "ui/popups/PopupManager.h"

using commercetest::ScriptedLayer;
using Type = cVideoAdsManager::eAdType;
using Ventrix::AdFramework::AdFrameworkInterface;

namespace {

class VideoAdsTest : public commercetest::Rig {
 protected:
  void SetUp() override {
    Rig::SetUp();
    // Made before the managers that report to it, so that none of their events are missed.
    analytics = AddAnalytics();
    ads = Add<AdFrameworkManager>("AdFramework");
    popups = Add<cPopupManager>("Popups");
    videos = Add<cVideoAdsManager>("VideoAds");
    // Records the state asked for, so these tests need no real state machine. The hook is static
    // but holds this fixture's address, so TearDown has to clear it.
    cVideoAdsManager::StartState = [this](cGameManager::eState s) { started.push_back(static_cast<int>(s)); };
    Frame();
  }
  void TearDown() override {
    cVideoAdsManager::StartState = nullptr;
    // A test's deposit hook refers to locals that are already gone by now, so it must not be
    // called again.
    cVideoAdsManager::DepositCoins = nullptr;
    AdFrameworkInterface::Connect(nullptr);
    Rig::TearDown();
  }
  cAnalyticsManager* analytics = nullptr;
  AdFrameworkManager* ads = nullptr;
  cPopupManager* popups = nullptr;
  cVideoAdsManager* videos = nullptr;
  std::vector<int> started;
};

}  // namespace

TEST(VideoAdsTableTest, LocationsAndCurrencies) {
  EXPECT_EQ(cVideoAdsManager::GetLocation(Type::DISABLE_ADS), "AdsPopup");
  EXPECT_EQ(cVideoAdsManager::GetCurrency(Type::DISABLE_ADS), "DisableAds");
  EXPECT_EQ(cVideoAdsManager::GetLocation(Type::TEST_VIDEO), "Continue");
  EXPECT_EQ(cVideoAdsManager::GetCurrency(Type::TEST_VIDEO), "Test");
  // A value outside the table gives an empty location.
  EXPECT_EQ(cVideoAdsManager::GetLocation(static_cast<Type>(42)), "");
}

TEST_F(VideoAdsTest, ARefusedVideoShowsTheNoAdvertPopUpWithPriorityAndReportsIt) {
  // Puts another pop-up on screen first, since without one a pop-up shown with priority would look
  // like any other.
  popups->TryShowPopup(cPopupManager::ePopup::ALLOW_NOTIFICATIONS_SCREEN, false, false);
  videos->AttemptToWatchVideo(Type::DISABLE_ADS, cGameManager::eState::ADS_FOLLOW_ON_STATE, ePage::DISABLE_ADS_SCREEN);
  // With priority: it interrupts the pop-up on screen.
  EXPECT_TRUE(popups->IsPopupShown(cPopupManager::ePopup::NO_AD_POPUP));
  // With no layer connected the refusal is settled inside the call: no frame has run, yet nothing
  // is left pending.
  EXPECT_FALSE(videos->m_ViewAttempted);
  EXPECT_FALSE(videos->Enabled());
  const auto events = Events();
  EXPECT_TRUE(Has(events, "Video:Requested:AdsPopup"));
  EXPECT_TRUE(Has(events, "Video:Unavailable:AdsPopup:Offline"));
}

TEST_F(VideoAdsTest, APaidVideoGivesItsRewardAndStartsTheNextState) {
  ScriptedLayer layer;
  layer.showVideo = true;
  AdFrameworkInterface::Connect(&layer);
  videos->AttemptToWatchVideo(Type::DISABLE_ADS, cGameManager::eState::ADS_FOLLOW_ON_STATE, ePage::DISABLE_ADS_SCREEN);
  EXPECT_TRUE(videos->IsBusy());
  EXPECT_TRUE(videos->ViewAttempted(Type::DISABLE_ADS));
  Frame();  // still playing
  // The reward arrives while the layer is still active, so it is already stored when the idle
  // frame looks for it.
  AdFrameworkInterface::Callback("RewardGivenCallback", R"({"DisableAds":3})");
  layer.active = false;
  Frame();
  // The reward of 3 leads to one block of 180 for interstitials and one of the same length for
  // banners.
  EXPECT_EQ(layer.interstitialBlocks, std::vector<int>{180});
  EXPECT_EQ(layer.bannerBlocks, std::vector<int>{180});
  EXPECT_EQ(started, std::vector<int>{static_cast<int>(cGameManager::eState::ADS_FOLLOW_ON_STATE)});
  EXPECT_FALSE(videos->IsBusy());
  const auto events = Events();
  EXPECT_TRUE(Has(events, "Video:Watched:AdsPopup"));
  EXPECT_TRUE(Has(events, "AdsPopup:Choice:Video"));
}

TEST_F(VideoAdsTest, AFailedVideoAfterAcceptanceBringsItsPageBackAndCountsNegativeAmountsAsFailure) {
  ScriptedLayer layer;
  layer.showVideo = true;
  AdFrameworkInterface::Connect(&layer);
  videos->AttemptToWatchVideo(Type::FREE_GEMS, cGameManager::eState::NONE, ePage::NOT_SET);
  // Put straight into the store as amount -2 and error 5. Sent as a message, a negative amount
  // would be stored as 0 and this case would not be reached.
  ads->m_Rewards["FreeGems"] = {-2, 5};  // the native side's failure, with a stray negative amount
  layer.active = false;
  Frame();
  EXPECT_TRUE(popups->IsPopupShown(cPopupManager::ePopup::NO_AD_POPUP));
  EXPECT_FALSE(videos->m_ViewAttempted);
  EXPECT_TRUE(started.empty());
}

TEST_F(VideoAdsTest, AFreeGemsRewardWithoutACoinDealerIsKeptNotLost) {
  ScriptedLayer layer;
  layer.showVideo = true;
  AdFrameworkInterface::Connect(&layer);
  eng::LogCapture log;
  videos->AttemptToWatchVideo(Type::FREE_GEMS, cGameManager::eState::NONE, ePage::NOT_SET);
  AdFrameworkInterface::Callback("RewardGivenCallback", R"({"FreeGems":25})");
  layer.active = false;
  // DepositCoins is not set here, so there is nobody to pay the 25 to. The amount must still be in
  // the store after this frame.
  Frame();
  int amount = 0, error = 0;
  ads->GetLastReward("FreeGems", amount, error);
  EXPECT_EQ(amount, 25);

  std::vector<int> deposits;
  cVideoAdsManager::DepositCoins = [&](int a, const std::string& reason) {
    EXPECT_EQ(reason, "Video Reward");
    deposits.push_back(a);
    return true;
  };
  layer.showVideo = true;
  videos->AttemptToWatchVideo(Type::FREE_GEMS, cGameManager::eState::NONE, ePage::NOT_SET);
  AdFrameworkInterface::Callback("RewardGivenCallback", R"({"FreeGems":10})");
  layer.active = false;
  Frame();
  // The read above took the 25 out of the store, so only the new 10 is paid.
  EXPECT_EQ(deposits, std::vector<int>{10});
}

TEST_F(VideoAdsTest, AnUnfinishedVideoReportsNotCompleteAndAFallbackSendsNoWatchedEvent) {
  ScriptedLayer layer;
  layer.showVideo = true;
  AdFrameworkInterface::Connect(&layer);
  videos->AttemptToWatchVideo(Type::CONTINUE_GAME, cGameManager::eState::TITLE_SCREEN, ePage::NOT_SET);
  // Going idle without a reward message is what makes a video unfinished: it is reported as not
  // complete and no state is started.
  layer.active = false;
  Frame();
  EXPECT_TRUE(Has(Events(), "Video:NotComplete:Continue"));
  EXPECT_TRUE(started.empty());

  // The layer now refuses the video but offers fallback settings, so the request is accepted as a
  // fallback instead of failing.
  layer.showVideo = false;
  layer.fallback = R"({"time":5})";
  layer.rewardValue = 2;
  videos->AttemptToWatchVideo(Type::CONTINUE_GAME, cGameManager::eState::TITLE_SCREEN, ePage::NOT_SET);
  EXPECT_TRUE(videos->m_WasFallback);
  EXPECT_TRUE(popups->IsPopupShown(cPopupManager::ePopup::NO_AD_POPUP));
  Frame();
  // The layer has been idle throughout, so an idle layer alone must not settle a request that runs
  // as a fallback.
  EXPECT_TRUE(videos->IsBusy());  // waits for the fallback's end
  ads->CompleteFallback(true);
  Frame();
  EXPECT_EQ(started, std::vector<int>{static_cast<int>(cGameManager::eState::TITLE_SCREEN)});
  const auto events = Events();
  // The fallback pays and starts the next state just as a watched video does; only the event is
  // held back, as no advert was seen.
  EXPECT_FALSE(Has(events, "Video:Watched:Continue"));
}

TEST_F(VideoAdsTest, ARequestWhileAnotherRunsIsIgnored) {
  ScriptedLayer layer;
  layer.showVideo = true;
  AdFrameworkInterface::Connect(&layer);
  videos->AttemptToWatchVideo(Type::CONTINUE_GAME, cGameManager::eState::TITLE_SCREEN, ePage::NOT_SET);
  videos->AttemptToWatchVideo(Type::FREE_GEMS, cGameManager::eState::TITLE_SCREEN, ePage::NOT_SET);
  // The second request changes nothing: it neither replaces the running type nor reports itself as
  // requested.
  EXPECT_EQ(videos->m_CurrentAdType, Type::CONTINUE_GAME);
  const auto events = Events();
  EXPECT_FALSE(Has(events, "Video:Requested:FreeGems"));
}

TEST_F(VideoAdsTest, TheWatchAdButtonAsksForTheAdvertRemovalVideoThroughTheRouter) {
  cButton::RunAction(eButton::ADS_WATCH_AD, nullptr);
  EXPECT_TRUE(popups->IsPopupShown(cPopupManager::ePopup::NO_AD_POPUP));
  // The pop-up was shown directly and left nothing queued, so the OK button below leaves the
  // screen free of pop-ups.
  EXPECT_TRUE(popups->m_PopupQueue.empty());
  const auto events = Events();
  EXPECT_TRUE(Has(events, "Video:Requested:AdsPopup"));
  EXPECT_TRUE(Has(events, "Video:Unavailable:AdsPopup:Offline"));
  cButton::RunAction(eButton::NO_ADS_OK, nullptr);
  EXPECT_FALSE(popups->IsAnyPopupShown());
}
