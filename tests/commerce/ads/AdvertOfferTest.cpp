// The app state machine's advert step over a connected advertising layer: the
// developer's simulated layer, set up by its file in the data folder, answers for
// the native side. The advert-removal offer page, its three choices, the 300 s rule,
// the pending skips and the interstitials left.

#include <fstream>

#include "commerce/ads/VideoAdsManager.h"
#include "engine/platform/Prefs.h"
#include "engine/services/SimulatedAdvertLayer.h"
#include "foundation/save/SaveDataComponent_Stats.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "tests/commerce/CommerceTestRig.h"
#include "tests/ui/UiTestRig.h"
#include "ui/buttons/Button.h"
#include "ui/popups/PopupManager.h"
#include "ui/state/GameManager.h"

namespace {

using Ventrix::AdFramework::AdFrameworkInterface;
using Ventrix::AdFramework::SimulatedAdvertLayer;
using S = cGameManager::eState;

// A whole UI world with the advert, pop-up, video and state managers, brought to the title screen
// before the test body starts. The game and stats pointers do not own anything and are valid only
// while ui exists.
struct OfferRig {
  // Declared first and so destroyed last: the prefs, analytics and layer files lie in it while the
  // world is still alive.
  test::TempDir dir;
  std::unique_ptr<uitest::UiRig> ui;
  cGameManager* game = nullptr;
  cSaveDataStats* stats = nullptr;

  explicit OfferRig(const std::string& layerSettings) {
    commercetest::ResetAll();
    eng::Application::SetPersistentDataPath(dir.Path());
    eng::Prefs::UseFile(dir / "prefs.json");
    eng::Prefs::DeleteAll();
    eng::AnalyticsSdk::SetFile(dir / "analytics.jsonl");
    // Written before the managers are made, so the settings are there when the layer is set up.
    // The temporary stream closes at the end of this statement, which puts the text on disk. An
    // empty string writes no file at all.
    if (!layerSettings.empty()) std::ofstream(dir / SimulatedAdvertLayer::kFileName) << layerSettings;
    // Only the offer page is loaded from a template file by path; the others come from
    // uitest::PageTemplate.
    ui = std::make_unique<uitest::UiRig>(std::vector<cUIManager::sPageResource>{
        {ePage::JOYSTICK_SCREEN, uitest::PageTemplate(ePage::JOYSTICK_SCREEN)},
        {ePage::HUD_SCREEN, uitest::PageTemplate(ePage::HUD_SCREEN)},
        {ePage::TITLE_SCREEN, uitest::PageTemplate(ePage::TITLE_SCREEN)},
        {ePage::DISABLE_ADS_SCREEN, "templates/ui/pages/DisableAdsPage.json"},
        {ePage::NO_ADVERTS_SCREEN, uitest::PageTemplate(ePage::NO_ADVERTS_SCREEN)},
        {ePage::TRANSITION_SCREEN, uitest::PageTemplate(ePage::TRANSITION_SCREEN)}});
    eng::World& w = ui->world;
    stats = w.CreateGameObject("Stats")->AddComponent<cSaveDataComponent_Stats>()->GetSaveData();
    w.CreateGameObject("Adverts")->AddComponent<AdFrameworkManager>();
    w.CreateGameObject("Popups")->AddComponent<cPopupManager>();
    w.CreateGameObject("VideoAds")->AddComponent<cVideoAdsManager>();
    w.CreateGameObject("Game")->AddComponent<cPrototypeGameManager>();
    game = w.CreateGameObject("GameManager")->AddComponent<cGameManager>();
    Settle();
    stats->SetStat(cSaveDataStats::eStats::COMPLETED_RUNS, 8, true);
    // Uses up the session's first title entry here, so the title entries a test causes are later
    // ones, which ask for an interstitial of their own.
    game->StartState(S::TITLE_SCREEN);
    Settle();
  }
  ~OfferRig() {
    // The world goes first, so that no manager is alive when the static state is reset.
    ui.reset();
    commercetest::ResetAll();
  }
  SimulatedAdvertLayer* Layer() const { return AdFrameworkManager::SimulatedLayer(); }
  void Settle() { ui->SettleTransitions(); }
  // Runs 60 frames for each second. Adding 0.5 rounds to the nearest frame, so 1.2 s gives 72 even
  // if the float product falls just below it.
  void Seconds(float s) { ui->Tick(static_cast<int>(s * 60.0f + 0.5f)); }
  // A closing page still counts as active until its transition ends, so that case is left out. The
  // page is looked up only after it is known to be active.
  bool OfferUp() const {
    return ui->manager->IsPageActive(ePage::DISABLE_ADS_SCREEN) &&
           !ui->manager->TryGetPage(ePage::DISABLE_ADS_SCREEN)->IsTransitioningOut();
  }
  // Asks for the advert step at the location "Settings", with the title screen as the state to go
  // on to.
  void LeaveSettings() {
    game->StartStateAfterAds("Settings", S::TITLE_SCREEN);
    Settle();
  }
};

// The interstitial count holds for each location by itself: after one at "Settings" and one at the
// title, both have 2 left. Adverts last 1 s, so the 1.2 s waits below outlast one.
constexpr const char* kLayer = R"({"interstitials_remaining": 3, "rewarded_videos_remaining": 1,
                                   "reward_value": 4, "advert_seconds": 1.0})";

TEST(AdvertOffer, NoThanksShowsTheInterstitialAtTheCloseAndTheNextStepWithin300sShowsNoOffer) {
  OfferRig rig(kLayer);
  ASSERT_NE(rig.Layer(), nullptr) << "the data folder's settings connect the simulated layer";
  EXPECT_EQ(&AdFrameworkInterface::Layer(), rig.Layer());
  rig.LeaveSettings();
  EXPECT_EQ(rig.game->GetState(), S::SHOWING_ADS);
  EXPECT_TRUE(rig.OfferUp());
  // Showing the offer does not start the 300 s; closing it does.
  EXPECT_FALSE(eng::Prefs::HasKey(cGameManager::kLastBlockAdsTimeKey));

  // The state changes at once, but the interstitial waits for the page to close, which is why
  // Settle comes before the layer is checked.
  cButton::RunAction(eButton::ADS_NO_THANKS, nullptr);
  EXPECT_EQ(rig.game->GetState(), S::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON);
  rig.Settle();
  // The page's close showed the interstitial and noted when it closed.
  EXPECT_FALSE(rig.OfferUp());
  EXPECT_TRUE(rig.Layer()->IsActive());
  EXPECT_EQ(rig.Layer()->GetInterstitialsRemaining("Settings"), 2);
  EXPECT_TRUE(eng::Prefs::HasKey(cGameManager::kLastBlockAdsTimeKey));
  EXPECT_EQ(rig.game->GetState(), S::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON) << "held while the advert shows";
  rig.Seconds(1.2f);
  EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN);
  // That title entry, not the session's first, asked for its own interstitial.
  EXPECT_EQ(rig.Layer()->GetInterstitialsRemaining(cGameManager::kTitleIdleLocation), 2);
  // The title's interstitial has to end too, or the layer would still be busy at the next advert
  // step.
  rig.Seconds(1.2f);
  EXPECT_FALSE(rig.Layer()->IsActive());

  // Within 300 s of the close: straight to an interstitial, never the offer.
  rig.LeaveSettings();
  EXPECT_FALSE(rig.OfferUp());
  EXPECT_EQ(rig.game->GetState(), S::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON);
  EXPECT_EQ(rig.Layer()->GetInterstitialsRemaining("Settings"), 1);
  rig.Seconds(1.2f);
  EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN);
  rig.Seconds(1.2f);

  // Once the close is more than 300 s ago the offer is made again.
  rig.game->m_BlockAdsPopupShownTime = std::chrono::system_clock::now() - std::chrono::seconds(301);
  rig.LeaveSettings();
  EXPECT_EQ(rig.game->GetState(), S::SHOWING_ADS);
  EXPECT_TRUE(rig.OfferUp());
}

TEST(AdvertOffer, PendingSkipsOrNoInterstitialsLeftGiveTheInterstitialInsteadOfTheOffer) {
  // The first row has interstitials left but a skip pending, so one is shown without the offer.
  // The second has none left, so there is neither offer nor advert, and the game must still reach
  // the title.
  struct Case {
    const char* settings;
    bool shown;  // the layer had one to show
  };
  const Case cases[] = {
      {R"({"interstitials_remaining": 3, "interstitial_skip_count": 1})", true},
      {R"({"interstitials_remaining": 0})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    OfferRig rig(c.settings);
    ASSERT_NE(rig.Layer(), nullptr);
    rig.LeaveSettings();
    EXPECT_FALSE(rig.OfferUp());
    EXPECT_EQ(rig.Layer()->IsActive(), c.shown);
    // Neither row sets advert_seconds, so this wait has to outlast the layer's default length.
    rig.Seconds(1.6f);
    EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN);
  }
}

TEST(AdvertOffer, WatchingTheVideoPaysAndGoesOnToTheFollowOnState) {
  OfferRig rig(kLayer);
  rig.LeaveSettings();
  ASSERT_TRUE(rig.OfferUp());
  cButton::RunAction(eButton::ADS_WATCH_AD, nullptr);
  EXPECT_TRUE(rig.Layer()->IsActive());
  // The single video from kLayer is counted as used when it starts, not when it ends.
  EXPECT_EQ(rig.Layer()->GetRewardedVideosRemaining(cVideoAdsManager::GetLocation(cVideoAdsManager::eAdType::DISABLE_ADS)), 0);
  // The 1 s video ends first, and then Settle lets the offer page finish closing.
  rig.Seconds(1.5f);
  rig.Settle();
  EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN);
  EXPECT_FALSE(rig.OfferUp());
  EXPECT_EQ(rig.Layer()->GetInterstitialsRemaining("Settings"), 3) << "the video took the interstitial's place";
}

TEST(AdvertOffer, BuyingAdvertRemovalWhileTheOfferIsUpClosesItAndTellsTheLayer) {
  OfferRig rig(kLayer);
  rig.LeaveSettings();
  ASSERT_TRUE(rig.OfferUp());
  // Called directly while the state machine is waiting on the offer. It has to close the page and
  // carry on itself, since no button is pressed.
  rig.game->OnRemoveAdsStoreEvent(cGameManager::eRemoveAdsEvent::NEWLY_GAINED);
  rig.Settle();
  EXPECT_FALSE(rig.OfferUp());
  EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN);
  EXPECT_TRUE(rig.Layer()->PaymentMade());
  // The layer began with three interstitials for this location, so it is the payment that refuses
  // one, not the count.
  EXPECT_FALSE(rig.Layer()->CanShowInterstitial("Settings"));
}

TEST(SimulatedAdvertLayer, ItsFileIsInputAndABadOneConnectsNothing) {
  // The error is a part of the expected message: for a bad value the quoted key, so whoever edits
  // the file can find it. Unknown keys are refused, which keeps a slip such as "interstitial" from
  // being passed over in silence.
  struct Case {
    const char* text;
    const char* error;  // nullptr: accepted
  };
  const Case cases[] = {
      {R"({})", nullptr},
      {R"({"interstitials_remaining": 2, "advert_seconds": 0.5})", nullptr},
      {R"([1, 2])", "is not a JSON object"},
      {R"({"interstitials_remaining": -1})", "\"interstitials_remaining\""},
      {R"({"reward_value": 1.5})", "\"reward_value\""},
      {R"({"advert_seconds": 1e9})", "\"advert_seconds\""},
      {R"({"interstitial": 1})", "unknown key"},
      {"{\"interstitials_remaining\": ", "is not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto s = SimulatedAdvertLayer::ParseSettings(c.text, error);
    EXPECT_EQ(s.has_value(), c.error == nullptr);
    if (c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  // Starts before the rig, because the error is logged while the rig is being built.
  eng::LogCapture log;
  OfferRig rig(R"({"interstitials_remaining": "many"})");
  EXPECT_EQ(rig.Layer(), nullptr);
  EXPECT_TRUE(log.Contains("no layer is connected", eng::LogLevel::Error));
  // Without a layer the build answers as before: no interstitial left, so no offer.
  rig.LeaveSettings();
  EXPECT_FALSE(rig.OfferUp());
  // A tenth of a second is enough, as there is no advert to wait for.
  rig.Seconds(0.1f);
  EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN);
}

}  // namespace
