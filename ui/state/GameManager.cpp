/*
 * Drives the app's states: StartState records the new state and hides the pause or store page
 * being left, then EnterState does the new state's entry work, mostly showing and hiding pages.
 * Update ends the waits that finish by themselves: pools filling, an interstitial closing and a
 * timed transition. The page system reaches the manager through cAppStateLink, bound in Awake and
 * reset in OnDestroy. A second component keeps the free-coins threshold in the player record and
 * returns to the title through the manager.
 */
#include "ui/state/GameManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "foundation/save/SaveDataComponent_Stats.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/pools/PoolManager.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/menu/TitleScreen.h"
#include "ui/pages/AppStateLink.h"
#include "ui/pages/UIManager.h"

ENG_COMPONENT(cGameManager);
ENG_COMPONENT(cFreeCoinsManager);

std::string GameStateName(cGameManager::eState state) {
  const char* name = eng::EnumName(state);
  return name ? name : std::to_string(static_cast<int>(state));
}

namespace {
using eState = cGameManager::eState;

// The 64-bit serialised form of a date-time: 100-ns ticks since 0001-01-01.
int64_t SerialisedDateTime(std::chrono::system_clock::time_point t) {
  // This is 719162 days of 864000000000 ticks, the span from 0001-01-01 to 1970-01-01, where
  // system_clock starts counting. One second after 1970 began gives 621355968010000000.
  constexpr int64_t kTicksTo1970 = 621355968000000000LL;
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
      t.time_since_epoch());
  return kTicksTo1970 + ticks.count();
}
}  // namespace

// ============================================================== life

void cGameManager::Awake() {
  eng::Prefs::SetInt(kRunsPerSessionKey, 0);
  Main::GameManager = this;
  BindAppStateLink(true);
  // The render pipeline's own debug view is a developer's; players never meet it.
  if (eng::RenderSystem* render = eng::RenderSystem::Current()) render->GetRenderer().settings.runtimeDebugDisplay = false;
}

void cGameManager::Start() {
  // A run taken from half-built pools would build the rest inside its first frames.
  if (cPoolManager::ReadyForPlay()) StartState(eState::PLAYING);
  else m_WaitingForPools = true;
}

void cGameManager::OnDestroy() {
  BindAppStateLink(false);
  if (Main::GameManager == this) Main::GameManager = nullptr;
}

void cGameManager::BindAppStateLink(bool bind) {
  if (!bind) {
    // A manager that has been replaced leaves the link alone, since its hooks now belong to the
    // registered one.
    if (Main::GameManager == this || !Main::GameManager) cAppStateLink::Reset();
    return;
  }
  cAppStateLink::Reset();
  eng::Ref<cGameManager> self(this);
  cAppStateLink::GetState = [self] {
    const cGameManager* gm = self.Get();
    return static_cast<int>(gm ? gm->m_State : eState::NONE);
  };
  // This writes m_State directly, without StartState: no page changes and no entry work runs.
  cAppStateLink::SetState = [self](int state) {
    if (cGameManager* gm = self.Get()) gm->m_State = static_cast<eState>(state);
  };
  cAppStateLink::PageTransitionInStarted.Subscribe([self](ePage p) {
    if (cGameManager* gm = self.Get()) gm->PageTransitionInStarted(p);
  });
  cAppStateLink::PageTransitionInEnded.Subscribe([self](ePage p) {
    if (cGameManager* gm = self.Get()) gm->PageTransitionInEnded(p);
  });
  cAppStateLink::PageTransitionOutStarted.Subscribe([self](ePage p) {
    if (cGameManager* gm = self.Get()) gm->PageTransitionOutStarted(p);
  });
  cAppStateLink::PageTransitionOutEnded.Subscribe([self](ePage p) {
    if (cGameManager* gm = self.Get()) gm->PageTransitionOutEnded(p);
  });
}

// ============================================================== states

void cGameManager::ShowPage(ePage page) {
  if (cUIManager* ui = Main::UIManager.Get()) ui->ShowPage(page);
}

void cGameManager::HidePage(ePage page) {
  if (cUIManager* ui = Main::UIManager.Get()) ui->HidePage(page);
}

void cGameManager::StartState(eState newState, bool /*bAfterAds*/) {
  const eState previous = m_State;
  // The state is stored before the entry work because EnterState can call StartState again, and
  // the inner call's state must be the one that remains.
  m_State = newState;
  eng::Log::Info("cGameManager: " + GameStateName(previous) + " -> " + GameStateName(newState));
  // Hiding comes before the entry work, so going from PAUSED to PAUSED closes the pause page and
  // then opens it again.
  if (previous == eState::PAUSED) HidePage(ePage::PAUSE_SCREEN);
  if (previous == eState::STORE) HidePage(ePage::STORE_SCREEN);
  EnterState(newState);
}

void cGameManager::EnterState(eState state) {
  cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  switch (state) {
    case eState::CHARACTER_SELECT_DISPLAY: ShowPage(ePage::CHARACTER_SELECT_SCREEN); break;
    case eState::SHOWING_ADS: ShowPage(ePage::DISABLE_ADS_SCREEN); break;
    // If the offer page was open, the end of its closing transition reaches
    // PageTransitionOutEnded, which asks for the interstitial provided this state is still
    // current.
    case eState::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON: HidePage(ePage::DISABLE_ADS_SCREEN); break;
    // A pass-through state: its entry starts the follow-on state at once. m_AdsFollowOnState must
    // be set before and must not be this state itself, or the two calls would recurse without end.
    case eState::ADS_FOLLOW_ON_STATE:
      HidePage(ePage::DISABLE_ADS_SCREEN);
      StartState(m_AdsFollowOnState);
      break;
    case eState::FREE_GIFT_ENTER: ShowPage(ePage::FREE_GIFT_SCREEN); break;

    case eState::TITLE_SCREEN: {
      ShowPage(ePage::TITLE_SCREEN);
      HidePage(ePage::HUD_SCREEN);
      HidePage(ePage::JOYSTICK_SCREEN);
      if (IButtonSound* sound = cButtonActions::Sound()) sound->PlayMusic(kMainMenuMusic);
      // The first title of the session only uses up its flag and asks for no advert; later ones
      // ask unless m_ReturningFromGame is set, which holds for one title entry.
      if (m_bTitleScreenfirstTimeThisSession) m_bTitleScreenfirstTimeThisSession = false;
      else if (!m_ReturningFromGame) ShowInterstitial(kTitleIdleLocation);
      m_ReturningFromGame = false;
      // A fresh level stands behind the title, waiting for the play press: it is
      // not played yet, so no heads-up display, no normal time, no start report.
      if (run) run->Prepare(true);
      break;
    }

    // Entering this state begins a run afresh: the run's stats are reset, then Restart is called.
    // A paused run therefore cannot be resumed with StartState(PLAYING). The reset comes first so
    // that it cannot wipe what the new run records.
    case eState::PLAYING:
      if (cSaveDataStats* stats = Main::SaveDataStats()) stats->ResetThisRunStats();
      HidePage(ePage::TITLE_SCREEN);
      ShowPage(ePage::HUD_SCREEN);
      ShowPage(ePage::JOYSTICK_SCREEN);
      if (run) run->Restart(true);
      break;

    case eState::LEVEL_COMPLETE:
      HidePage(ePage::CONTINUE_SCREEN);
      ShowPage(ePage::RESULTS_SCREEN);
      ShowPage(ePage::HUD_SCREEN);
      ShowPage(ePage::TITLE_SCREEN);
      break;

    case eState::STORE:
      HidePage(ePage::TITLE_SCREEN);
      ShowPage(ePage::STORE_SCREEN);
      break;

    case eState::PAUSED:
      if (run) run->SetState(cPrototypeGameManager::eState::PAUSED);
      ShowPage(ePage::PAUSE_SCREEN);
      break;

    // No entry work here. Update moves LOADING on when the pools are ready and TRANSITION on when
    // its timer and cleanup are done; the others stay until a caller starts another state.
    case eState::LOADING:
    case eState::SHOWING_POPUP:
    case eState::TRANSITION:
    case eState::LEVEL_STARTING:
    case eState::NONE:
      break;
  }
}

void cGameManager::TransitionToState(eState nextState) {
  // Taken before StartState overwrites m_State with TRANSITION.
  m_TransitionFromState = m_State;
  m_TransitionToState = nextState;
  StartState(eState::TRANSITION);
  m_TransitionTimer = m_TransitionTime;
  ShowPage(ePage::TRANSITION_SCREEN);
}

// ============================================================== adverts

bool cGameManager::ShouldShowAdverts() const {
  // Missing services fall back to neutral values: no stats count as 0 runs, and empty slots as not
  // owned and not blocked. With a threshold of 8, 7 completed runs refuse adverts and 8 go on to
  // the ownership and block-time checks.
  const cSaveDataStats* stats = Main::SaveDataStats();
  const int runs = stats ? stats->GetStatAsInt(cSaveDataStats::eStats::COMPLETED_RUNS, cSaveDataStats::eStatType::ALL_TIME) : 0;
  const int threshold = Main::Config ? Main::Config->m_nNumberOfRunsBeforeFirstInterstitial : 8;
  if (runs < threshold) return false;
  if (m_Adverts.noAdsOwned && m_Adverts.noAdsOwned()) return false;
  const float blocked = m_Adverts.interstitialBlockTime ? m_Adverts.interstitialBlockTime() : 0.0f;
  return blocked <= 0.0f;
}

const std::vector<std::string>& cGameManager::InterstitialLocations() {
  static const std::vector<std::string> names = {kTitleIdleLocation, kSettingsLocation, kCharacterSelectLeaveLocation};
  return names;
}

bool cGameManager::ShowInterstitial(const std::string& location) {
  if (!m_Adverts.showInterstitial) {
    eng::Log::Warning("cGameManager: no advertising bridge; the interstitial at " + location + " is not shown");
    return false;
  }
  return m_Adverts.showInterstitial(location);
}

void cGameManager::StartStateAfterAds(const std::string& adsLocation, eState followOnState) {
  // Both values are stored before any state starts, because EnterState, Update and
  // PageTransitionOutEnded read them later, after this call has returned.
  m_AdsLocation = adsLocation;
  m_AdsFollowOnState = followOnState;
  if (!ShouldShowAdverts()) {
    StartState(followOnState);
    return;
  }
  m_bShowedAds = true;
  const auto now = std::chrono::system_clock::now();
  const int pageTime = Main::Config ? Main::Config->m_DisableAdsPopupTime : 300;
  const cUIManager* ui = Main::UIManager.Get();
  const bool offerSeen = ui && ui->GetPageShownCount(ePage::DISABLE_ADS_SCREEN) > 0;
  // Until the offer page has been closed once, the time is still 1970, so this is false.
  const bool closedRecently = m_BlockAdsPopupShownTime >= now - std::chrono::seconds(pageTime);
  const int skips = m_Adverts.interstitialSkipCount ? m_Adverts.interstitialSkipCount(adsLocation) : 0;
  const int remaining = m_Adverts.interstitialsRemaining ? m_Adverts.interstitialsRemaining(adsLocation) : 0;
  // The offer is made when it is due and an interstitial could follow. With a page time of 300 s,
  // no skips and 2 interstitials remaining, an offer closed 200 s ago leads straight to the
  // interstitial, and one closed 400 s ago is shown again. An empty interstitialsRemaining slot
  // counts as 0 and so takes the interstitial route.
  if ((offerSeen && closedRecently) || skips != 0 || remaining == 0) {
    ShowInterstitial(adsLocation);
    StartState(eState::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON);
  } else {
    StartState(eState::SHOWING_ADS);
  }
}

void cGameManager::SetAdsPageClosedTime() {
  // StartStateAfterAds compares against the member; the preference holds the same moment as a
  // decimal tick count.
  m_BlockAdsPopupShownTime = std::chrono::system_clock::now();
  eng::Prefs::SetString(kLastBlockAdsTimeKey, std::to_string(SerialisedDateTime(m_BlockAdsPopupShownTime)));
}

void cGameManager::Cleanup() {
  // Assets are shared and freed with their last user; the step only keeps the
  // transition's order (unload, collect, done).
  m_UnloadPending = true;
  m_Cleanup = eCleanup::UNLOAD_RESOURCES;
}

void cGameManager::OnRemoveAdsStoreEvent(eRemoveAdsEvent eventType) {
  // Losing advert removal changes nothing here. Either kind of gain reports the payment at the
  // end, whether or not the offer page is open.
  if (eventType == eRemoveAdsEvent::NEWLY_LOST) return;
  cUIManager* ui = Main::UIManager.Get();
  if (ui && ui->TryGetPage(ePage::DISABLE_ADS_SCREEN) && ui->IsPageActive(ePage::DISABLE_ADS_SCREEN)) {
    if (eventType == eRemoveAdsEvent::NEWLY_GAINED && m_Adverts.logAdvertRemovalIAP) m_Adverts.logAdvertRemovalIAP();
    HidePage(ePage::DISABLE_ADS_SCREEN);
    // The title is entered in place of the pending follow-on state. Being in TITLE_SCREEN also
    // keeps PageTransitionOutEnded from asking for an interstitial when the offer page has closed.
    StartState(eState::TITLE_SCREEN);
  }
  if (m_Adverts.setPaymentMade) m_Adverts.setPaymentMade();
}

// ============================================================== per frame

void cGameManager::OnApplicationPause(bool paused) {
  // The pause page is opened when the app comes back, not when it goes: an app that
  // goes away to be closed (the pause before a quit) has no page to open.
  if (paused) {
    // With the time already stopped (the pause page, the countdown back from it)
    // the player comes back to what they left.
    const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
    m_PauseOnReturn = m_State == eState::PLAYING && run &&
                      run->GetState() == cPrototypeGameManager::eState::GAMEPLAY && eng::Time::TimeScale() > 0.0f;
    return;
  }
  if (!m_PauseOnReturn) return;
  m_PauseOnReturn = false;
  // The state is checked again because it may have changed between going away and coming back.
  if (m_State == eState::PLAYING) cButton::RunAction(eButton::GAMEPLAY_PAUSE, nullptr);
}

void cGameManager::Update() {
  // Until the pools are ready, no other per-frame work runs. The flag is cleared before
  // StartState, so the waiting start happens once.
  if (m_WaitingForPools) {
    if (!cPoolManager::ReadyForPlay()) return;
    m_WaitingForPools = false;
    StartState(eState::PLAYING);
    return;
  }
  const cUIManager* ui = Main::UIManager.Get();
  if (m_State == eState::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON) {
    const bool advertActive = m_Adverts.isActive && m_Adverts.isActive();
    // Waiting for page transitions too gives the closing offer page time to request its
    // interstitial before the state moves on. With an empty isActive slot no advert counts as
    // active, and only a page transition can hold this state.
    if (!advertActive && !(ui && ui->IsTransitioning())) StartState(m_AdsFollowOnState);
    return;
  }
  if (m_State != eState::TRANSITION) return;
  // One Update takes at most one step. After Cleanup, the first Update in TRANSITION only clears
  // m_UnloadPending, the second reaches GC_CLEANUP and the third DONE.
  if (m_Cleanup == eCleanup::GC_CLEANUP) m_Cleanup = eCleanup::DONE;
  else if (m_Cleanup == eCleanup::UNLOAD_RESOURCES && !m_UnloadPending) m_Cleanup = eCleanup::GC_CLEANUP;
  m_UnloadPending = false;
  // Real time: a transition started while the game is frozen still ends.
  m_TransitionTimer = std::max(0.0f, m_TransitionTimer - eng::Time::UnscaledDeltaTime());
  // Both conditions must hold. Without a Cleanup call m_Cleanup is already DONE and the timer
  // decides alone: 1 s at 0.25 s a frame ends on the fourth Update. A slow cleanup keeps the
  // transition page up after the timer has reached 0.
  if (m_TransitionTimer <= 0.0f && m_Cleanup == eCleanup::DONE) {
    HidePage(ePage::TRANSITION_SCREEN);
    StartState(m_TransitionToState);
  }
}

// ============================================================== page hooks

void cGameManager::PageTransitionInStarted(ePage) {}
void cGameManager::PageTransitionInEnded(ePage) {}
void cGameManager::PageTransitionOutStarted(ePage) {}

void cGameManager::PageTransitionOutEnded(ePage page) {
  // A purchase may have changed what the title offers (advert removal owned).
  if (page == ePage::PURCHASE_IN_PROGRESS_SCREEN) {
    if (cTitleScreen* title = Main::TitleScreen.Get()) title->Refresh();
    return;
  }
  if (page != ePage::DISABLE_ADS_SCREEN) return;
  // While an advert is on screen, no second one is requested and the closing time is not renewed.
  if (m_Adverts.isActive && m_Adverts.isActive()) return;
  if (m_State == eState::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON && !m_AdsLocation.empty()) ShowInterstitial(m_AdsLocation);
  SetAdsPageClosedTime();
}

// ============================================================== free coins

void cFreeCoinsManager::Awake() { Main::FreeCoinsManager = this; }

void cFreeCoinsManager::OnDestroy() {
  if (Main::FreeCoinsManager == this) Main::FreeCoinsManager = nullptr;
}

void cFreeCoinsManager::Start() {
  // Configured thresholds replace the component's own values; without a configuration those stay.
  if (const cGameplayConfiguration* config = Main::Config.get()) {
    m_FirstThreshold = config->m_FreeCoinsFirstThreshold;
    m_WatchedOneVideoThreshold = config->m_FreeCoinsWatchedOneVideoThreshold;
    m_ContinuingThreshold = config->m_FreeCoinsContinuingThreshold;
  }
  // A threshold of -1 counts as not yet set, so one already in the player record survives later
  // starts.
  if (cSaveDataPlayer* player = Main::SaveDataPlayer(); player && player->GetFreeCoinsThreshold() == -1)
    player->SetFreeCoinsThreshold(m_FirstThreshold);
}

void cFreeCoinsManager::CalculateThreshold(bool bVideoWatched) {
  cSaveDataPlayer* player = Main::SaveDataPlayer();
  if (!player) return;
  // The stored threshold itself tells which step comes next. With 8, 3 and 8, a first watched
  // video moves it from 8 to 3 and the next from 3 to 8; leaving without a video puts it back to
  // the first.
  if (!bVideoWatched) player->SetFreeCoinsThreshold(m_FirstThreshold);
  else if (player->GetFreeCoinsThreshold() == m_FirstThreshold) player->SetFreeCoinsThreshold(m_WatchedOneVideoThreshold);
  else player->SetFreeCoinsThreshold(m_ContinuingThreshold);
}

bool cFreeCoinsManager::CanShowFreeCoins() const {
  const cSaveDataPlayer* player = Main::SaveDataPlayer();
  // Reaching the threshold is enough: 8 games against 8 give true, 7 give false. Without a player
  // record there is no offer.
  return player && player->GetFreeCoinsGameCount() >= player->GetFreeCoinsThreshold();
}

void cFreeCoinsManager::LeavePopup() {
  // The threshold is reset before the title's entry work runs, and also when no manager is there
  // to show the title.
  CalculateThreshold(false);
  if (cGameManager* gm = Main::GameManager.Get()) gm->StartState(cGameManager::eState::TITLE_SCREEN);
}
