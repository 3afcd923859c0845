#pragma once
// SimulatedAdvertLayer: a stand-in native advertising layer for developers, so the
// game's advert pacing (interstitials, the advert-removal offer, rewarded videos)
// can be met in a run on a desktop. It is connected only when the data folder
// holds "advert_layer.json"; without that file the build has no layer, as before.
//
//   {"interstitials_remaining": 3,    // per location, used up by each interstitial shown
//    "interstitial_skip_count": 0,    // what the layer reports as pending skips
//    "interstitial_block_time": 0,    // [Unit: s] the block time it reports
//    "rewarded_videos_remaining": 3,  // per location
//    "reward_value": 5,               // what a watched video pays, in its currency
//    "advert_seconds": 1.5}           // [Unit: s, real time] how long an advert stays up
//
// Every key is optional (0 by default, 1.5 s for advert_seconds). A shown advert is
// active for advert_seconds; a rewarded video then pays its reward through the
// attached front's "RewardGiven" call-back. After a payment (SetPaymentMade) no
// interstitial shows.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/services/AdFrameworkInterface.h"

namespace Ventrix::AdFramework {

class SimulatedAdvertLayer final : public NativeAdvertLayer {
 public:
  struct Settings {
    int interstitialsRemaining = 0;
    int interstitialSkipCount = 0;
    int interstitialBlockTime = 0;
    int rewardedVideosRemaining = 0;
    int rewardValue = 0;
    double advertSeconds = 1.5;
  };
  static constexpr const char* kFileName = "advert_layer.json";
  static constexpr size_t kMaxFileBytes = 64 * 1024;

  // The settings in that file; nullopt when it is missing, or (logged) unreadable,
  // malformed or out of range: a bad file connects no layer.
  static std::optional<Settings> ReadSettings(const std::filesystem::path& file);
  static std::optional<Settings> ParseSettings(const std::string& text, std::string& error);

  explicit SimulatedAdvertLayer(Settings settings) : m_settings(settings) {}

  // [Unit: s] the real-time clock; ends the advert on screen once its time is up.
  void Update(double now);
  const Settings& GetSettings() const { return m_settings; }
  bool PaymentMade() const { return m_paymentMade; }

  int GetInterstitialBlockTime() override { return m_settings.interstitialBlockTime; }
  int GetInterstitialSkipCount(const std::string&) override { return m_settings.interstitialSkipCount; }
  int GetInterstitialsRemaining(const std::string& location) override;
  int GetRewardedVideosRemaining(const std::string& location) override;
  int GetRewardValueForLocation(const std::string&) override { return m_settings.rewardValue; }
  bool CanShowInterstitial(const std::string& location) override;
  bool ShowInterstitial(const std::string& location) override;
  bool CanShowRewardedVideo(const std::string& location) override;
  bool ShowRewardedVideo(const std::string& location, const std::string& currency) override;
  bool HasInterstitialCache() override { return true; }
  bool HasRewardedVideoCache() override { return true; }
  bool IsActive() override { return m_showing; }
  bool GetInterstitialPaymentBlock() override { return m_paymentMade; }
  void SetPaymentMade(int) override { m_paymentMade = true; }

 private:
  void Begin();

  Settings m_settings;
  std::map<std::string, int> m_interstitialsShown, m_videosShown;
  bool m_showing = false;
  bool m_started = false;  // the clock has been read since the advert began
  double m_endsAt = 0.0;
  std::optional<std::string> m_rewardCurrency;  // a video on screen pays this
  double m_lastNow = 0.0;
  bool m_paymentMade = false;
};

}  // namespace Ventrix::AdFramework
