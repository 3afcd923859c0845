#pragma once
// The advert read-outs' source in the game: the pacing queries answered by the
// advertising front (Main::AdFrameworkManager). devtools::Install registers it.
// Without a front every answer is neutral (0, false, reason "no advertising front").

#include "devtools/adverts/AdDiagnostics.h"

class cAdFrameworkPacingQueries final : public IAdPacingQueries {
 public:
  int GetInterstitialAvailableTime(const std::string& location) override;
  int GetInterstitialBlockTime() override;
  bool GetInterstitialPaymentBlock() override;
  int GetInterstitialSkipCount(const std::string& location) override;
  int GetInterstitialsRemaining(const std::string& location) override;
  bool HasInterstitialCache() override;
  bool CanShowRewardedVideo(const std::string& location) override;
  int GetRewardedVideoAvailableTime(const std::string& location) override;
  int GetRewardedVideosRemaining(const std::string& location) override;
  bool HasRewardedVideoCache() override;
  int GetBannerBlockTime() override;
  bool GetBannerPaymentBlock() override;
  // The native answer's message replaces the reason; a message that is not text
  // leaves it empty.
  bool TestCanShowInterstitial(const std::string& location, std::string& reason) override;
  bool TestCanShowRewardedVideo(const std::string& location, std::string& reason) override;
  std::vector<std::string> NamedLocations(bool interstitial) override;
};
