#pragma once
// cGameManager (Main::GameManager): the app state machine. It chooses the pages
// (title, heads-up display and joystick, results, store, character select,
// advert-removal offer, free gift, pause, transition), starts runs through the
// run state machine, and paces interstitial adverts between states.
//
//   start -> LOADING until the pools are full -> PLAYING (heads-up display,
//                                                joystick, a run)
//   title's play -----------------> PLAYING
//   pause page's quit -> TRANSITION (1 s of real time) -> TITLE_SCREEN
//   settings' leave -> advert step -> TITLE_SCREEN
//   store enter / leave ----------> STORE / TITLE_SCREEN
//
// The title state prepares a fresh level behind the title page without playing
// it: the run waits in RESTART (no heads-up display, no time-scale change, no
// progression start) until the play press enters GAMEPLAY on that same level.
//
// Advert step (StartStateAfterAds): with fewer completed runs than the tuning's
// threshold, advert removal owned, or the bridge's block time running, the
// follow-on state is entered at once; otherwise an interstitial is asked for
// (or the advert-removal offer made) and the follow-on state comes once no
// advert is active. The bridge lives in a higher room and fills m_Adverts; with
// it empty, an interstitial request is refused with a warning and the follow-on
// state comes the next frame.
//
// Contents: states | advert services | fields | operations | page hooks

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "ui/pages/PageId.h"

class cGameManager : public eng::Component {
 public:
  // ---- states (numbers are data: the pop-up manager stores them)
  enum class eState : int {
    LOADING = 0,
    SHOWING_POPUP = 1,
    CHARACTER_SELECT_DISPLAY = 2,
    SHOWING_ADS = 3,
    ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON = 4,
    ADS_FOLLOW_ON_STATE = 5,
    TRANSITION = 6,
    FREE_GIFT_ENTER = 7,
    TITLE_SCREEN = 8,
    LEVEL_STARTING = 9,
    PLAYING = 10,
    LEVEL_COMPLETE = 11,
    STORE = 12,
    PAUSED = 13,
    NONE = 14,
  };
  enum class eCleanup : int { DONE = 0, UNLOAD_RESOURCES = 1, GC_CLEANUP = 2 };
  // The advert-removal item's events as its store monitor reports them.
  enum class eRemoveAdsEvent : int { ALREADY_GAINED = 0, NEWLY_GAINED = 1, NEWLY_LOST = 2 };

  static constexpr const char* kRunsPerSessionKey = "prefs_key_runs_per_session";
  static constexpr const char* kLastBlockAdsTimeKey = "LastBlockAdsTime";
  // The interstitial locations the game names (the title's idle advert and the
  // routes back to the title); the advert page lists them.
  static constexpr const char* kTitleIdleLocation = "Title_Idle_Int";
  static constexpr const char* kSettingsLocation = "Settings";
  static constexpr const char* kCharacterSelectLeaveLocation = "CharacterSelectLeave";
  static const std::vector<std::string>& InterstitialLocations();
  static constexpr int kMainMenuMusic = 0;  // cAudioManager::eMusic MAIN_MENU

  // ---- advert services: filled by the advertising bridge and the store, which
  // live above the UI. Every slot may be empty (the neutral answer is given).
  struct sAdverts {
    std::function<bool(const std::string& location)> showInterstitial;  // true: an advert is showing
    std::function<bool()> isActive;                                      // an advert is on screen
    std::function<float()> interstitialBlockTime;                        // [Unit: s] <= 0: not blocked
    std::function<int(const std::string& location)> interstitialSkipCount;
    std::function<int(const std::string& location)> interstitialsRemaining;
    std::function<bool()> noAdsOwned;                                    // advert removal bought
    std::function<void()> setPaymentMade;
    std::function<void()> logAdvertRemovalIAP;                           // the offer's choice "IAP"
  };
  static inline sAdverts m_Adverts;

  // ---- fields
  eState m_State = eState::LOADING;
  std::chrono::system_clock::time_point m_BlockAdsPopupShownTime{};  // 1970-01-01
  std::string m_AdsLocation;
  eState m_AdsFollowOnState = eState::NONE;
  bool m_bShowedAds = false;
  bool m_bTitleScreenfirstTimeThisSession = true;
  float m_TransitionTime = 1.0f;  // [Unit: s, real time]
  float m_TransitionTimer = 0.0f;
  eState m_TransitionToState = eState::NONE;
  eState m_TransitionFromState = eState::NONE;
  eCleanup m_Cleanup = eCleanup::DONE;
  bool m_ReturningFromGame = false;
  bool m_WaitingForPools = false;  // started; PLAYING once the pools are full
  bool m_PauseOnReturn = false;    // the app went away during play

  // ---- operations
  // Enters a state: leaves PAUSED / STORE (their pages hide), then the entry
  // action of newState. bAfterAds is carried for the callers; nothing reads it.
  void StartState(eState newState, bool bAfterAds = false);
  // The advert step before followOnState, at an advert location.
  void StartStateAfterAds(const std::string& adsLocation, eState followOnState);
  // TRANSITION for m_TransitionTime seconds of real time, then nextState.
  void TransitionToState(eState nextState);
  bool IsTransitioning() const { return m_TransitionTimer > 0.0f; }
  bool ShouldShowAdverts() const;
  bool HasShownAds() const { return m_bShowedAds; }
  void SetAdsPageClosedTime();
  void Cleanup();
  void OnRemoveAdsStoreEvent(eRemoveAdsEvent eventType);
  eState GetState() const { return m_State; }

  // ---- page hooks (the page system reports every transition)
  void PageTransitionInStarted(ePage page);
  void PageTransitionInEnded(ePage page);
  void PageTransitionOutStarted(ePage page);
  void PageTransitionOutEnded(ePage page);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Sent away in play (a phone's home button, a desktop window minimised or left),
  // the game comes back on its pause page, as the pause button would leave it.
  void OnApplicationPause(bool paused) override;

  template <class V> void Describe(V& v) { v("m_TransitionTime", m_TransitionTime); }

 private:
  void EnterState(eState state);
  void ShowPage(ePage page);
  void HidePage(ePage page);
  void BindAppStateLink(bool bind);
  bool ShowInterstitial(const std::string& location);

  bool m_UnloadPending = false;
};

// "PLAYING"; the number for a value outside the list.
std::string GameStateName(cGameManager::eState state);

ENG_ENUM_NAMES(cGameManager::eState,
               {{cGameManager::eState::LOADING, "LOADING"},
                {cGameManager::eState::SHOWING_POPUP, "SHOWING_POPUP"},
                {cGameManager::eState::CHARACTER_SELECT_DISPLAY, "CHARACTER_SELECT_DISPLAY"},
                {cGameManager::eState::SHOWING_ADS, "SHOWING_ADS"},
                {cGameManager::eState::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON, "ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON"},
                {cGameManager::eState::ADS_FOLLOW_ON_STATE, "ADS_FOLLOW_ON_STATE"},
                {cGameManager::eState::TRANSITION, "TRANSITION"},
                {cGameManager::eState::FREE_GIFT_ENTER, "FREE_GIFT_ENTER"},
                {cGameManager::eState::TITLE_SCREEN, "TITLE_SCREEN"},
                {cGameManager::eState::LEVEL_STARTING, "LEVEL_STARTING"},
                {cGameManager::eState::PLAYING, "PLAYING"},
                {cGameManager::eState::LEVEL_COMPLETE, "LEVEL_COMPLETE"},
                {cGameManager::eState::STORE, "STORE"},
                {cGameManager::eState::PAUSED, "PAUSED"},
                {cGameManager::eState::NONE, "NONE"}});

// cFreeCoinsManager (Main::FreeCoinsManager): the thresholds of the free-coins
// offer, kept in the player record. Nothing in the game offers free coins yet.
class cFreeCoinsManager : public eng::Component {
 public:
  int m_FirstThreshold = 8;
  int m_WatchedOneVideoThreshold = 3;
  int m_ContinuingThreshold = 8;

  void CalculateThreshold(bool bVideoWatched);
  bool CanShowFreeCoins() const;
  void LeavePopup();
  void WatchedVideo() { CalculateThreshold(true); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_FirstThreshold", m_FirstThreshold);
    v("m_WatchedOneVideoThreshold", m_WatchedOneVideoThreshold);
    v("m_ContinuingThreshold", m_ContinuingThreshold);
  }
};
