#pragma once
// cAnalyticsManager (Main::AnalyticsManager()): the game's analytics, one
// operation per game happening (adverts, the advert-removal choice, load time,
// store purchases, cross-promotion). It also takes the run's level progression
// reports (cRunServices analytics slot) and sends them as progression events.
//
// Store purchases reach it through the store's OnStorePurchaseCompleted.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commerce/analytics/AbstractAnalyticsManager.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

class cAnalyticsManager : public Ventrix::Analytics::AbstractAnalyticsManager {
 public:
  enum class eAdvertRemoval : int { Enable = 0, Video = 1, IAP = 2 };

  // What a purchase report needs of a store item.
  struct sStoreItemInfo {
    std::string m_Currency;     // reward currency; empty = none
    int m_Reward = 0;
    std::string m_ProductType;  // "Consumable", "NonConsumable" or "Subscription"
  };
  // The store's item of an id; nullopt when the store has none (or no store).
  // Unset: the running store's (Main::QuorStore).
  static inline std::function<std::optional<sStoreItemInfo>(const std::string& id)> FindStoreItem;
  static std::optional<sStoreItemInfo> StoreItemInfo(const std::string& id);

  bool m_DebugLogging = false;
  std::string m_Screen;

  void LogVideoWatched(const std::string& location);
  void LogVideoNotComplete(const std::string& location);
  void LogVideoFailed(const std::string& location);
  void LogVideoUnavailable(const std::string& location, const std::string& fallback = {}, int fallbackCost = 0);
  void LogAdvertRemovalScreen(eAdvertRemoval choice);
  // Once per run; later calls are ignored.
  void LogAppLoadTime(bool firstLaunch);
  bool AppLoadTimeLogged() const { return m_LoadTimeLogged; }
  void LogCrossPromoVideoShown(const std::string& video, const std::string& location);
  void LogCrossPromoVideoPressed(const std::string& video, const std::string& location);
  // bRealIAP: bought with real money. Virtual purchases (paid in game currency)
  // are no business of the money reports: only their resource event is sent.
  void onMarketPurchase(const std::string& strID, const std::string& strStoreID, int nAmount, bool bRestored,
                        bool bRealIAP);
  void onFailedMarketPurchase(const std::string& strID, const std::string& reason);
  void LogInfirstTimeNativeService();
  void OnLogInSocialFirstTime(const std::string&) {}
  void OnShareSuccess() {}
  void LogEvent(const std::string&, int, const std::vector<std::string>&) {}
  void LogEvent(const std::string& name, const std::vector<std::string>& args);
  void SetCurrentScreen(const std::string& name) { m_Screen = name; }
  const std::string& GetCurrentScreen() const { return m_Screen; }
  static std::string GetScoreRange(int score);
  static std::string AdvertRemovalName(eAdvertRemoval choice);

  template <class V> void Describe(V& v) { v("m_DebugLogging", m_DebugLogging); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool m_LoadTimeLogged = false;
  bool m_Subscribed = false;
  eng::EventToken m_AuthToken = 0, m_VideoShownToken = 0, m_PurchaseToken = 0, m_FailedToken = 0;
};

ENG_ENUM_NAMES(cAnalyticsManager::eAdvertRemoval, {{cAnalyticsManager::eAdvertRemoval::Enable, "Enable"},
                                                   {cAnalyticsManager::eAdvertRemoval::Video, "Video"},
                                                   {cAnalyticsManager::eAdvertRemoval::IAP, "IAP"}});
