#pragma once
// AdFrameworkManager (Main::AdFrameworkManager): the game's one front to the
// native advertising layer (engine/services/AdFrameworkInterface.h). It forwards
// requests and queries, keeps the completion of the advert in progress, turns the
// native side's call-back messages into state and events, keeps pending rewards
// per currency and runs a rewarded video's reward fallback.
//
// Without a native layer every request is refused and completes at once:
//   manager->ShowInterstitial("LevelEnd", [] { /* go on */ });   // false
//
// Values from the native side are checked: a reward that is not a finite number
// in range is refused with an error, negative amounts count as 0.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/services/AdFrameworkInterface.h"
#include "engine/services/SimulatedAdvertLayer.h"

class AdFrameworkManager : public eng::Component {
 public:
  struct sRewardData {
    int m_Amount = 0;
    int m_Error = 0;  // 0 = none
  };

  // Raised with whether the advert now showing has audio. The event lives with
  // the advertising boundary so that the rooms below this one can hear it.
  static inline eng::Event<bool>& AdvertsHaveAudio = Ventrix::AdFramework::AdvertEvents::AdvertsHaveAudio;
  static inline eng::Event<bool, bool, int>& BannerAdvertOpened =  // showing, top, height [Unit: px]
      Ventrix::AdFramework::AdvertEvents::BannerAdvertOpened;
  static inline eng::Event<const std::string&, int> RewardReceived;  // currency, amount
  // Every request's outcome: shown (the fallback page counts) or refused, with
  // the reason (the native test's message, or why the front refused).
  struct sAdvertReport {
    bool m_Interstitial = true;
    std::string m_Location;
    bool m_Shown = false;
    std::string m_Reason;
  };
  static inline eng::Event<const sAdvertReport&> AdvertReported;
  // The locations the game asks adverts for: the app state machine's
  // interstitials, the rewarded videos' table.
  static std::vector<std::string> NamedLocations(bool interstitial);

  // "May an advert show now?"; unset: the app state machine's answer (yes
  // without one).
  static inline std::function<bool()> ShouldShowAdverts;

  // ---- fields (declaration order is the native layer's record)
  std::optional<std::string> m_QueuedString;
  bool m_AdHasAudio = false;
  bool m_BannerAdShowing = false;
  bool m_FallbackActive = false;
  std::string m_FallbackCurrency;
  int m_FallbackReward = 1;
  int m_FallbackTime = 30;       // [Unit: s]
  int m_FallbackSkipCost = 0;    // -1 = no skip
  std::optional<std::string> m_FallbackSkipCurrency;
  std::map<std::string, sRewardData> m_Rewards;
  std::function<void()> m_OnInterstitialComplete;
  std::function<void(bool)> m_OnRewardedVideoComplete;
  int m_RewardValue = 0;

  // ---- requests
  // False when refused; then `onComplete` has already run.
  bool ShowInterstitial(const std::string& location, std::function<void()> onComplete);
  // False when refused; then `onComplete` has already run with false.
  bool ShowRewardedVideo(const std::string& location, const std::string& currency,
                         std::function<void(bool rewarded)> onComplete);
  bool AttemptFallback(const std::string& location, const std::string& currency);
  void CompleteFallback(bool giveReward);
  // Takes the pending reward of the currency (0 and 0 when none).
  void GetLastReward(const std::string& currency, int& amount, int& error);
  bool ShowOfferWall(const std::string& location);
  void SetPaymentMade();

  // ---- queries
  bool IsActive(bool checkFallback) const;
  bool IsFallbackActive() const { return m_FallbackActive; }
  bool DoesAdvertHaveAudio() const { return m_AdHasAudio; }
  bool IsBannerAdvertShowing() const { return m_BannerAdShowing; }
  const std::optional<std::string>& GetQueuedString() const { return m_QueuedString; }
  bool ShouldEnableRewardedVideoButtons() const;
  std::vector<std::optional<std::string>> GetInterstitialLocations() const;
  std::vector<std::optional<std::string>> GetRewardedVideoLocations() const;
  std::vector<std::optional<std::string>> GetBannerLocations() const;
  std::vector<std::optional<std::string>> GetOfferWallLocations() const;
  bool TestCanShowInterstitial(const std::string& location, std::optional<std::string>& message) const;
  bool TestCanShowRewardedVideo(const std::string& location, std::optional<std::string>& message) const;
  bool TestCanShowBanner(const std::string& location, std::optional<std::string>& message) const;
  bool TestCanShowOfferWall(const std::string& location, std::optional<std::string>& message) const;

  // ---- pass-through
  using Native = Ventrix::AdFramework::AdFrameworkInterface;
  void SetInterstitialBlockTime(int seconds) { Native::SetInterstitialBlockTime(seconds); }
  void SetBannerBlockTime(int seconds) { Native::SetBannerBlockTime(seconds); }
  bool CanShowInterstitial(const std::string& l) const { return Native::CanShowInterstitial(l); }
  bool HasInterstitialCache() const { return Native::HasInterstitialCache(); }
  int GetTimeSinceInterstitial() const { return Native::GetTimeSinceInterstitial(); }
  int GetInterstitialBlockTime() const { return Native::GetInterstitialBlockTime(); }
  int GetInterstitialSkipCount(const std::string& l) const { return Native::GetInterstitialSkipCount(l); }
  int GetInterstitialsRemaining(const std::string& l) const { return Native::GetInterstitialsRemaining(l); }
  int GetInterstitialAvailableTime(const std::string& l) const { return Native::GetInterstitialAvailableTime(l); }
  bool CanShowRewardedVideo(const std::string& l) const { return Native::CanShowRewardedVideo(l); }
  bool HasRewardedVideoCache() const { return Native::HasRewardedVideoCache(); }
  int GetTimeSinceRewardedVideo() const { return Native::GetTimeSinceRewardedVideo(); }
  int GetRewardedVideoAvailableTime(const std::string& l) const { return Native::GetRewardedVideoAvailableTime(l); }
  int GetRewardedVideosRemaining(const std::string& l) const { return Native::GetRewardedVideosRemaining(l); }
  bool ShowBanner(const std::string& l) { return Native::ShowBanner(l); }
  void HideBanner() { Native::HideBanner(); }
  int GetBannerBlockTime() const { return Native::GetBannerBlockTime(); }
  bool CanShowOfferWall(const std::string& l) const { return Native::CanShowOfferWall(l); }
  bool GetInterstitialPaymentBlock() const { return Native::GetInterstitialPaymentBlock(); }
  bool GetBannerPaymentBlock() const { return Native::GetBannerPaymentBlock(); }

  // ---- call-backs of the native side (by method name, see OnMessage)
  void RewardQueuedCallback(std::string_view message);
  void RewardGivenCallback(std::string_view message);
  void AdvertHasAudioCallback(std::string_view message);
  void BannerAdvertOpenedCallback(std::string_view message);

  template <class V> void Describe(V&) {}

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view method, std::string_view argument) override;

  static Ventrix::AdFramework::CallbackMethodNames CallbackNames();
  // The developer's simulated layer, connected at creation when the data folder
  // has its settings file; null otherwise.
  static Ventrix::AdFramework::SimulatedAdvertLayer* SimulatedLayer() { return s_SimulatedLayer.get(); }

 private:
  static inline std::unique_ptr<Ventrix::AdFramework::SimulatedAdvertLayer> s_SimulatedLayer;

  void SetupReward(const std::string& currency, int amount, int error);
  void BlockInputForAdvert();
  void Report(bool interstitial, const std::string& location, bool shown, std::string reason) const;
};
