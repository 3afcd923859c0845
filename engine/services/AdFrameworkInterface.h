#pragma once
// AdFrameworkInterface: the boundary between the game's advertising front and a
// native advertising layer (advert networks, caching, pacing).
//
// No native layer ships with this build, so every call is answered by
// NativeAdvertLayer's defaults: nothing can show, every count and time is 0,
// location lists are empty and the test queries say "no sdk". A layer that is
// connected (a test's scripted layer, a real one later) overrides what it knows
// and reports results by calling back the attached component by method name
// with one text argument (see Callback).
//
//   AdFrameworkInterface::Attach(this, names);                 // the manager, at creation
//   bool shown = AdFrameworkInterface::ShowInterstitial("LevelEnd");
//   AdFrameworkInterface::Callback("RewardGivenCallback", "{\"Coins\":5}");   // native side

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace eng { class Component; }

namespace Ventrix::AdFramework {

// Method names the native side calls back; nullopt = no handler for that slot.
struct CallbackMethodNames {
  std::optional<std::string> RewardQueued;
  std::optional<std::string> RewardGiven;
  std::optional<std::string> RewardOfferWallGiven;
  std::optional<std::string> AdvertPurchase;
  std::optional<std::string> AdvertHasAudio;
  std::optional<std::string> BannerAdShowing;
  std::optional<std::string> BannerClickedFunction;
  std::optional<std::string> HaveAdInfoFunction;
};

// The native advertising layer. The defaults are the answers of a build without
// one; a connected layer overrides them.
class NativeAdvertLayer {
 public:
  virtual ~NativeAdvertLayer() = default;

  virtual int GetTimeSinceInterstitial() { return 0; }       // [Unit: s]
  virtual int GetInterstitialBlockTime() { return 0; }       // [Unit: s]
  virtual int GetTimeSinceRewardedVideo() { return 0; }      // [Unit: s]
  virtual int GetBannerBlockTime() { return 0; }             // [Unit: s]
  virtual int CalculateBannerHeight() { return 0; }          // [Unit: px]
  virtual int GetInterstitialSkipCount(const std::string&) { return 0; }
  virtual int GetInterstitialAvailableTime(const std::string&) { return 0; }
  virtual int GetInterstitialsRemaining(const std::string&) { return 0; }
  virtual int GetRewardedVideoAvailableTime(const std::string&) { return 0; }
  virtual int GetRewardedVideosRemaining(const std::string&) { return 0; }
  virtual int GetRewardValueForLocation(const std::string&) { return 0; }
  virtual bool CanShowInterstitial(const std::string&) { return false; }
  virtual bool ShowInterstitial(const std::string&) { return false; }
  virtual bool CanShowRewardedVideo(const std::string&) { return false; }
  virtual bool ShowBanner(const std::string&) { return false; }
  virtual bool CanShowOfferWall(const std::string&) { return false; }
  virtual bool ShowOfferWall(const std::string&) { return false; }
  virtual bool HasInterstitialCache() { return false; }
  virtual bool HasRewardedVideoCache() { return false; }
  virtual bool IsActive() { return false; }
  virtual bool GetInterstitialPaymentBlock() { return false; }
  virtual bool GetBannerPaymentBlock() { return false; }
  virtual bool ShowRewardedVideo(const std::string& /*location*/, const std::string& /*currency*/) { return false; }
  // JSON text ({"time", "cost", "currency"}); nullopt = no fallback.
  virtual std::optional<std::string> GetRewardFallbackForLocation(const std::string&) { return std::nullopt; }
  virtual void SetInterstitialBlockTime(int /*seconds*/) {}
  virtual void SetBannerBlockTime(int /*seconds*/) {}
  virtual void SetPaymentMade(int) {}
  virtual void SetBorderForBanners(float, float) {}
  virtual void HideBanner() {}
  virtual std::string GetInterstitialLocations() { return kNoLocations; }
  virtual std::string GetRewardedVideoLocations() { return kNoLocations; }
  virtual std::string GetBannerLocations() { return kNoLocations; }
  virtual std::string GetOfferWallLocations() { return kNoLocations; }
  virtual std::string TestCanShowInterstitial(const std::string&) { return kNoSdk; }
  virtual std::string TestCanShowRewardedVideo(const std::string&) { return kNoSdk; }
  virtual std::string TestCanShowBanner(const std::string&) { return kNoSdk; }
  virtual std::string TestCanShowOfferWall(const std::string&) { return kNoSdk; }

  static constexpr const char* kNoLocations = "{\"locations\":[]}";
  static constexpr const char* kNoSdk = "{\"canshow\":0, \"msg\":\"no sdk\"}";
};

// Advert happenings that rooms below the advertising front listen to (the audio
// manager pauses while an advert plays sound, the page system keeps the interface
// clear of a banner). The front raises them.
struct AdvertEvents {
  static inline eng::Event<bool> AdvertsHaveAudio;  // hasAudio
  static inline eng::Event<bool, bool, int> BannerAdvertOpened;  // showing, top, height [Unit: px]
};

class AdFrameworkInterface {
 public:
  // Remembers who the native side calls back and under which names.
  static void Attach(eng::Component* manager, const CallbackMethodNames& names);
  static const CallbackMethodNames& AttachedNames();

  // Connects a native layer (not owned; it must outlive the connection); null
  // goes back to the build without one.
  static void Connect(NativeAdvertLayer* layer);
  static NativeAdvertLayer& Layer();

  // The native side's call-back: `argument` to `method` of the attached
  // component's object. False when nothing is attached (or it is gone) or no
  // component takes the message.
  static bool Callback(std::string_view method, std::string_view argument);

  static int GetTimeSinceInterstitial() { return Layer().GetTimeSinceInterstitial(); }
  static int GetInterstitialBlockTime() { return Layer().GetInterstitialBlockTime(); }
  static int GetTimeSinceRewardedVideo() { return Layer().GetTimeSinceRewardedVideo(); }
  static int GetBannerBlockTime() { return Layer().GetBannerBlockTime(); }
  static int CalculateBannerHeight() { return Layer().CalculateBannerHeight(); }
  static int GetInterstitialSkipCount(const std::string& l) { return Layer().GetInterstitialSkipCount(l); }
  static int GetInterstitialAvailableTime(const std::string& l) { return Layer().GetInterstitialAvailableTime(l); }
  static int GetInterstitialsRemaining(const std::string& l) { return Layer().GetInterstitialsRemaining(l); }
  static int GetRewardedVideoAvailableTime(const std::string& l) { return Layer().GetRewardedVideoAvailableTime(l); }
  static int GetRewardedVideosRemaining(const std::string& l) { return Layer().GetRewardedVideosRemaining(l); }
  static int GetRewardValueForLocation(const std::string& l) { return Layer().GetRewardValueForLocation(l); }
  static bool CanShowInterstitial(const std::string& l) { return Layer().CanShowInterstitial(l); }
  static bool ShowInterstitial(const std::string& l) { return Layer().ShowInterstitial(l); }
  static bool CanShowRewardedVideo(const std::string& l) { return Layer().CanShowRewardedVideo(l); }
  static bool ShowBanner(const std::string& l) { return Layer().ShowBanner(l); }
  static bool CanShowOfferWall(const std::string& l) { return Layer().CanShowOfferWall(l); }
  static bool ShowOfferWall(const std::string& l) { return Layer().ShowOfferWall(l); }
  static bool HasInterstitialCache() { return Layer().HasInterstitialCache(); }
  static bool HasRewardedVideoCache() { return Layer().HasRewardedVideoCache(); }
  static bool IsActive() { return Layer().IsActive(); }
  static bool GetInterstitialPaymentBlock() { return Layer().GetInterstitialPaymentBlock(); }
  static bool GetBannerPaymentBlock() { return Layer().GetBannerPaymentBlock(); }
  static bool ShowRewardedVideo(const std::string& l, const std::string& c) { return Layer().ShowRewardedVideo(l, c); }
  static std::optional<std::string> GetRewardFallbackForLocation(const std::string& l) {
    return Layer().GetRewardFallbackForLocation(l);
  }
  static void SetInterstitialBlockTime(int s) { Layer().SetInterstitialBlockTime(s); }
  static void SetBannerBlockTime(int s) { Layer().SetBannerBlockTime(s); }
  static void SetPaymentMade(int v) { Layer().SetPaymentMade(v); }
  static void SetBorderForBanners(float a, float b) { Layer().SetBorderForBanners(a, b); }
  static void HideBanner() { Layer().HideBanner(); }
  static std::string GetInterstitialLocations() { return Layer().GetInterstitialLocations(); }
  static std::string GetRewardedVideoLocations() { return Layer().GetRewardedVideoLocations(); }
  static std::string GetBannerLocations() { return Layer().GetBannerLocations(); }
  static std::string GetOfferWallLocations() { return Layer().GetOfferWallLocations(); }
  static std::string TestCanShowInterstitial(const std::string& l) { return Layer().TestCanShowInterstitial(l); }
  static std::string TestCanShowRewardedVideo(const std::string& l) { return Layer().TestCanShowRewardedVideo(l); }
  static std::string TestCanShowBanner(const std::string& l) { return Layer().TestCanShowBanner(l); }
  static std::string TestCanShowOfferWall(const std::string& l) { return Layer().TestCanShowOfferWall(l); }

  // Nothing attached, no layer connected (tests).
  static void ResetStatics();
};

}  // namespace Ventrix::AdFramework
