/*
 * Takes a rewarded video from the button press to the payout, one at a time. AttemptToWatchVideo
 * records the advert type, the follow-on state and the page, asks AdFrameworkManager for the video
 * and enables the component. Update then waits until neither an advert nor a fallback is active
 * and takes the pending reward of that type's currency. It pays a positive amount, tries a
 * fallback after an error, or brings the page back. A request that cannot be served ends at the
 * no-advert pop-up.
 */
#include "commerce/ads/VideoAdsManager.h"

#include <algorithm>

#include "commerce/ads/AdFrameworkManager.h"
#include "commerce/ads/NoAdScreen.h"
#include "commerce/analytics/AnalyticsManager.h"
#include "commerce/shop/QuorStoreMonitors.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "foundation/runtime/VentrixManager.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/pages/Page.h"
#include "ui/pages/UIManager.h"
#include "ui/popups/PopupManager.h"

ENG_COMPONENT(cVideoAdsManager);

namespace {
// Returns false when there is no dealer, which tells GiveVideoReward to keep the reward pending.
bool DepositWithCoinDealer(int amount, const std::string& reason) {
  cCurrencyDealer* coins = Main::Coins.get();
  if (!coins) return false;
  coins->DepositReward(amount, reason);
  return true;
}

std::string Localised(const char* term, const char* english) {
  return Ventrix::Base::Runtime::LocalisationBridge::Get().Translate(term).value_or(english);
}
}  // namespace

// Rows are found by the numeric value of eAdType, so their order must follow the enum. Row 0 is
// the empty entry that out-of-range types fall back to.
const std::array<cVideoAdsManager::sAdsData, 9>& cVideoAdsManager::AdsData() {
  static const std::array<sAdsData, 9> table = {
      sAdsData{"", ""},
      sAdsData{"AdsPopup", "DisableAds"},
      sAdsData{"FreeGems", "FreeGems"},
      sAdsData{"Continue", "Continue"},
      sAdsData{"Lockers", "Lockers"},
      sAdsData{"FreeGift", "FreeGift"},
      sAdsData{"InvalidLoc", "InvalidLoc"},
      sAdsData{"FallbackTest", "FallbackTest"},
      sAdsData{"Continue", "Test"},
  };
  return table;
}

std::vector<std::string> cVideoAdsManager::Locations() {
  std::vector<std::string> out;
  // The empty location is left out, and one shared by several rows is listed once, at its first
  // place.
  for (const sAdsData& d : AdsData())
    if (!d.m_Location.empty() && std::find(out.begin(), out.end(), d.m_Location) == out.end()) out.push_back(d.m_Location);
  return out;
}

const std::string& cVideoAdsManager::GetLocation(eAdType type) {
  // A negative enum value becomes a huge size_t, so this one comparison guards both ends of the
  // table.
  const size_t i = static_cast<size_t>(type);
  return AdsData()[i < AdsData().size() ? i : 0].m_Location;
}

const std::string& cVideoAdsManager::GetCurrency(eAdType type) {
  const size_t i = static_cast<size_t>(type);
  return AdsData()[i < AdsData().size() ? i : 0].m_Currency;
}

void cVideoAdsManager::Awake() {
  Main::VideoAdsManager = this;
  SetEnabled(false);
  m_AudioToken = AdFrameworkManager::AdvertsHaveAudio.Subscribe([this](bool hasAudio) {
    // The video is playing now: its loading page has done its work.
    if (hasAudio)
      if (cUIManager* ui = Main::UIManager.Get()) ui->HidePage(ePage::VIDEO_LOADING_SCREEN);
  });
  eng::Ref<cVideoAdsManager> self(this);
  cButtonActions::Register(eButton::ADS_WATCH_AD, [self](cButton*) {
    if (cVideoAdsManager* m = self.Get())
      m->AttemptToWatchVideo(eAdType::DISABLE_ADS, eState::ADS_FOLLOW_ON_STATE, ePage::DISABLE_ADS_SCREEN);
  });
  cButtonActions::Register(eButton::STORE_WATCH_VIDEO_AD, [self](cButton*) {
    if (cVideoAdsManager* m = self.Get()) m->AttemptToWatchVideo(eAdType::FREE_GEMS, eState::NONE, ePage::NOT_SET);
  });
}

void cVideoAdsManager::OnDestroy() {
  // The subscribed lambda holds a bare this, so the subscription has to end before the object
  // does.
  AdFrameworkManager::AdvertsHaveAudio.Unsubscribe(m_AudioToken);
  cButtonActions::Unregister(eButton::ADS_WATCH_AD);
  cButtonActions::Unregister(eButton::STORE_WATCH_VIDEO_AD);
  if (Main::VideoAdsManager == this) Main::VideoAdsManager = nullptr;
}

void cVideoAdsManager::SendDesignEvent(const std::string& name) {
  if (cAnalyticsManager* analytics = Main::AnalyticsManager()) analytics->NewDesignEvent(name);
}

bool cVideoAdsManager::IsBusy() const {
  const AdFrameworkManager* ads = Main::AdFrameworkManager.Get();
  // m_ViewAttempted covers the gap between the end of the advert and the Update that hands out its
  // reward.
  return (ads && ads->IsActive(true)) || m_ViewAttempted;
}

void cVideoAdsManager::AttemptToWatchVideo(eAdType type, eState onSuccessState, ePage controllingPage) {
  AdFrameworkManager* ads = Main::AdFrameworkManager.Get();
  if ((ads && ads->IsActive(true)) || m_ViewAttempted) return;
  SendDesignEvent("Video:Requested:" + GetLocation(type));
  // Set before the request, because ShowNoAdAvailable needs the type when the request is refused.
  m_CurrentAdType = type;
  m_OnSuccessState = onSuccessState;
  m_ControllingPage = controllingPage;
  // No completion is passed: Update polls for the end of the advert and reads the result from the
  // pending rewards.
  m_ViewAttempted = ads && ads->ShowRewardedVideo(GetLocation(type), GetCurrency(type), nullptr);
  if (!m_ViewAttempted) {
    ShowNoAdAvailable();
    return;
  }
  m_WasFallback = ads->IsFallbackActive();
  cUIManager* ui = Main::UIManager.Get();
  if (m_WasFallback) ShowFallback();
  else if (ui) ui->ShowPage(ePage::VIDEO_LOADING_SCREEN);
  if (ui && m_ControllingPage != ePage::NOT_SET) ui->HidePage(m_ControllingPage);
  SetEnabled(true);
}

void cVideoAdsManager::Update() {
  AdFrameworkManager* ads = Main::AdFrameworkManager.Get();
  if (!m_ViewAttempted) return;
  // The true includes the fallback, so a countdown is waited for in the same way as a video.
  if (ads && ads->IsActive(true)) return;
  cUIManager* ui = Main::UIManager.Get();
  if (ui && ui->IsPageActive(ePage::VIDEO_LOADING_SCREEN)) ui->HidePage(ePage::VIDEO_LOADING_SCREEN);
  int amount = 0, error = 0;
  if (ads) ads->GetLastReward(GetCurrentCurrency(), amount, error);
  const std::string& location = GetCurrentLocation();

  // A negative amount with an error is as much a failure as 0 with one.
  if (amount <= 0 && error != 0) {
    // On success m_ViewAttempted stays true, so later Updates wait for the fallback to end and
    // then read the reward afresh.
    m_WasFallback = ads && ads->AttemptFallback(location, GetCurrentCurrency()) && ads->IsFallbackActive();
    if (m_WasFallback) {
      ShowFallback();
      return;
    }
    // The player pressed on a page that the video hid: it comes back, so the
    // player is not left without one.
    if (ui && m_ControllingPage != ePage::NOT_SET) ui->ShowPage(m_ControllingPage);
    ShowNoAdAvailable();
    m_ViewAttempted = false;
    return;
  }
  // A positive amount is paid even when an error came with it: 10 with error 5 pays 10. An amount
  // of 0 without an error goes to the else branch, which logs the video as not completed.
  if (amount >= 1) {
    GiveVideoReward(m_CurrentAdType, amount);
    // Fallback rewards are paid like any other but are not logged as watched videos.
    if (!m_WasFallback)
      if (cAnalyticsManager* analytics = Main::AnalyticsManager()) analytics->LogVideoWatched(location);
    if (m_OnSuccessState != eState::NONE) {
      // The StartState hook, when set, takes the place of the game manager.
      if (StartState) StartState(m_OnSuccessState);
      else if (cGameManager* game = Main::GameManager.Get()) game->StartState(m_OnSuccessState, false);
    }
  } else {
    if (!m_WasFallback)
      if (cAnalyticsManager* analytics = Main::AnalyticsManager()) analytics->LogVideoNotComplete(location);
    if (ui && m_ControllingPage != ePage::NOT_SET) ui->ShowPage(m_ControllingPage);
  }
  Finish();
}

void cVideoAdsManager::Finish() {
  m_ViewAttempted = false;
  SetEnabled(false);
}

void cVideoAdsManager::GiveVideoReward(eAdType, int nReward) {
  switch (m_CurrentAdType) {
    case eAdType::FREE_GEMS:
      if (!(DepositCoins ? DepositCoins(nReward, "Video Reward") : DepositWithCoinDealer(nReward, "Video Reward"))) {
        // Kept with the advertising front so that it is not lost; the coin dealer
        // collects it once it exists.
        eng::Log::Error("cVideoAdsManager: no coin dealer to pay a video reward of " + std::to_string(nReward) +
                        "; it stays pending under " + GetCurrentCurrency());
        // Update has already taken the entry out through GetLastReward, so it is put back here
        // under the same currency.
        if (AdFrameworkManager* ads = Main::AdFrameworkManager.Get())
          ads->m_Rewards[GetCurrentCurrency()] = AdFrameworkManager::sRewardData{nReward, 0};
      }
      break;
    case eAdType::DISABLE_ADS: {
      AdFrameworkManager* ads = Main::AdFrameworkManager.Get();
      // Minutes; saturated so a huge reward blocks for a long time, not a negative one.
      const int seconds = nReward > 35791394 ? 2147483647 : nReward * 60;
      if (ads) {
        ads->SetInterstitialBlockTime(seconds);
        ads->SetBannerBlockTime(seconds);
      }
      if (cAnalyticsManager* analytics = Main::AnalyticsManager())
        analytics->LogAdvertRemovalScreen(cAnalyticsManager::eAdvertRemoval::Video);
      break;
    }
    // Other types deposit nothing here; Update still logs the view and starts the follow-on state.
    default: break;
  }
}

void cVideoAdsManager::ShowNoAdAvailable() {
  if (cPopupManager* popups = Main::PopupManager.Get())
    popups->TryShowPopup(cPopupManager::ePopup::NO_AD_POPUP, true, true);
  if (cNoAdScreen* screen = Main::NoAdScreen.Get())
    screen->SetupPopup(m_CurrentAdType, Localised(cNoAdScreen::kUnavailableTerm, cNoAdScreen::kUnavailableText));
  if (cAnalyticsManager* analytics = Main::AnalyticsManager()) analytics->LogVideoUnavailable(GetCurrentLocation());
  // The free gift page gets its buttons back only while it is the active page.
  if (cUIManager* ui = Main::UIManager.Get())
    if (cPage* page = ui->TryGetPage(ePage::FREE_GIFT_SCREEN); page && ui->IsPageActive(ePage::FREE_GIFT_SCREEN))
      page->SetButtonsInteractable(true);
  SetEnabled(false);
}

// Uses the same pop-up as ShowNoAdAvailable but does not disable the component, since Update must
// go on running to notice the end of the fallback.
void cVideoAdsManager::ShowFallback() {
  if (cPopupManager* popups = Main::PopupManager.Get())
    popups->TryShowPopup(cPopupManager::ePopup::NO_AD_POPUP, true, true);
  if (cNoAdScreen* screen = Main::NoAdScreen.Get())
    screen->SetupPopup(m_CurrentAdType, Localised("UI/Video/Fallback/Default", "Watch the countdown for your reward"));
}
