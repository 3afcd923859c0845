#pragma once
// cVideoAdsManager (Main::VideoAdsManager): one rewarded video from the player's
// request to its reward. It names each purpose's advert location and reward
// currency, asks the advertising front to show the video, shows the loading page
// meanwhile, polls each frame until the front is idle, then pays the reward,
// reports analytics and moves the app on, or shows the no-advert pop-up.
//
// With the advertising boundary of this build every request is refused: a press
// of a watch button sends "Video:Requested:" and "Video:Unavailable:" and shows
// the no-advert pop-up.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "ui/pages/PageId.h"
#include "ui/state/GameManager.h"

class cVideoAdsManager : public eng::Component {
 public:
  enum class eAdType : int {
    NONE = 0, DISABLE_ADS = 1, FREE_GEMS = 2, CONTINUE_GAME = 3, LOCKERS = 4,
    DOUBLE_REWARD = 5, INVALID_LOCATION = 6, FALLBACK_VIDEO = 7, TEST_VIDEO = 8,
  };
  struct sAdsData {
    sAdsData(std::string location, std::string currency) : m_Location(std::move(location)), m_Currency(std::move(currency)) {}
    std::string m_Location;
    std::string m_Currency;
  };
  static const std::array<sAdsData, 9>& AdsData();
  // The table's locations, each once, in table order (the advert page lists them).
  static std::vector<std::string> Locations();

  using eState = cGameManager::eState;

  // StartState: starts the state after a paid reward (unset: the app state
  // machine's StartState(state, false)). DepositCoins: pays a FREE_GEMS reward
  // (unset: Main::Coins' DepositReward); false when there is no dealer, and the
  // reward is then kept with the advertising front.
  static inline std::function<void(eState state)> StartState;
  static inline std::function<bool(int amount, const std::string& reason)> DepositCoins;

  bool m_ViewAttempted = false;
  eState m_OnSuccessState = eState::NONE;
  eAdType m_CurrentAdType = eAdType::NONE;
  ePage m_ControllingPage = ePage::NOT_SET;
  bool m_WasFallback = false;

  void AttemptToWatchVideo(eAdType type, eState onSuccessState, ePage controllingPage);
  bool IsBusy() const;
  bool ViewAttempted(eAdType type) const { return m_ViewAttempted && m_CurrentAdType == type; }
  static const std::string& GetLocation(eAdType type);
  static const std::string& GetCurrency(eAdType type);
  const std::string& GetCurrentLocation() const { return GetLocation(m_CurrentAdType); }
  const std::string& GetCurrentCurrency() const { return GetCurrency(m_CurrentAdType); }
  // Pays by the current type (the argument is kept for callers' symmetry).
  void GiveVideoReward(eAdType type, int nReward);

  template <class V> void Describe(V&) {}

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowNoAdAvailable();
  void ShowFallback();
  void Finish();
  static void SendDesignEvent(const std::string& name);
  eng::EventToken m_AudioToken = 0;
};

ENG_ENUM_NAMES(cVideoAdsManager::eAdType,
               {{cVideoAdsManager::eAdType::NONE, "NONE"},
                {cVideoAdsManager::eAdType::DISABLE_ADS, "DISABLE_ADS"},
                {cVideoAdsManager::eAdType::FREE_GEMS, "FREE_GEMS"},
                {cVideoAdsManager::eAdType::CONTINUE_GAME, "CONTINUE_GAME"},
                {cVideoAdsManager::eAdType::LOCKERS, "LOCKERS"},
                {cVideoAdsManager::eAdType::DOUBLE_REWARD, "DOUBLE_REWARD"},
                {cVideoAdsManager::eAdType::INVALID_LOCATION, "INVALID_LOCATION"},
                {cVideoAdsManager::eAdType::FALLBACK_VIDEO, "FALLBACK_VIDEO"},
                {cVideoAdsManager::eAdType::TEST_VIDEO, "TEST_VIDEO"}});
