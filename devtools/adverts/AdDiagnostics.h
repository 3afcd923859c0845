#pragma once
// Developer read-outs of the advert pacing: cAdsTestScreen (a once-a-second text of
// the interstitial, rewarded-video and banner state) and the location page
// (cDebugAdLocationScreen with its cDebugAdLocationItem rows). They only ask; they
// change nothing.
//
// The advertising bridge answers through IAdPacingQueries (set with SetAdQueries);
// without one the read-outs stay empty.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "ui/pages/IAwake.h"

class IAdPacingQueries {
 public:
  virtual ~IAdPacingQueries() = default;
  // Times are whole seconds.
  virtual int GetInterstitialAvailableTime(const std::string& location) = 0;
  virtual int GetInterstitialBlockTime() = 0;
  virtual bool GetInterstitialPaymentBlock() = 0;
  virtual int GetInterstitialSkipCount(const std::string& location) = 0;
  virtual int GetInterstitialsRemaining(const std::string& location) = 0;
  virtual bool HasInterstitialCache() = 0;
  virtual bool CanShowRewardedVideo(const std::string& location) = 0;
  virtual int GetRewardedVideoAvailableTime(const std::string& location) = 0;
  virtual int GetRewardedVideosRemaining(const std::string& location) = 0;
  virtual bool HasRewardedVideoCache() = 0;
  virtual int GetBannerBlockTime() = 0;
  virtual bool GetBannerPaymentBlock() = 0;
  virtual bool TestCanShowInterstitial(const std::string& location, std::string& reason) = 0;
  virtual bool TestCanShowRewardedVideo(const std::string& location, std::string& reason) = 0;
  // The locations the game names, one row each on the location page.
  virtual std::vector<std::string> NamedLocations(bool /*interstitial*/) { return {}; }
};

void SetAdQueries(IAdPacingQueries* queries);
IAdPacingQueries* AdQueries();

// A label of these pages: its text and colour.
struct cDebugLabelText {
  std::string text;
  glm::vec4 colour{1.0f};
};

inline constexpr glm::vec4 kDebugYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr glm::vec4 kDebugRed{1, 0, 0, 1};
inline constexpr glm::vec4 kDebugGreen{0, 1, 0, 1};

// "hh:mm:ss", with "d." ahead from a day on (negative: a leading "-").
std::string FormatDuration(int seconds);

class cAdsTestScreen : public eng::Component {
 public:
  cDebugLabelText m_StatInfo_Interstitial, m_StatInfo_Videos, m_StatInfo_Banners, m_StatInfo_Misc;
  float m_UpdateTimer = 0.0f;  // [Unit: s, real time]

  // Per frame with the real frame time; the texts are rebuilt once a second.
  void Advance(float unscaledDt);
  void Refresh();
  void Update() override;
  template <class V> void Describe(V&) {}
};

class cDebugFPSScreenItem {
 public:
  cDebugLabelText m_Label, m_Value;
  void SetLabel(const std::string& s) { m_Label.text = s; }
  void SetValue(const std::string& s) { m_Value.text = s; }
  void SetValue(int v) { m_Value.text = std::to_string(v); }
  void SetValue(int v1, int v2) { m_Value.text = std::to_string(v1) + "/" + std::to_string(v2); }
  void CheckRules(bool success) { m_Value.colour = success ? kDebugGreen : kDebugRed; }
  void CheckRules(float current, float required) { CheckRules(current >= required); }
  void SetRed() { m_Value.colour = kDebugRed; }
  void SetYellow() { m_Value.colour = kDebugYellow; }
  void SetGreen() { m_Value.colour = kDebugGreen; }
};

class cDebugAdLocationItem {
 public:
  cDebugLabelText m_LocationText, m_SkipCountText, m_BlockTimeText, m_ReasonText;
  std::string m_Location;
  bool m_bIntersititial = true;

  void Setup(const std::string& location, bool interstitial);
  // Per frame: asks the bridge for this location.
  void Update();
  static void CheckRules(cDebugLabelText& label, float current, float required) {
    label.colour = current >= required ? kDebugGreen : kDebugRed;
  }
  static void CheckRules(cDebugLabelText& label, bool success) { label.colour = success ? kDebugGreen : kDebugRed; }
};

// Wakes with its page's set-up (IAwake), while the page is still hidden, so the
// reports of requests made before the page was first opened reach it.
class cDebugAdLocationScreen : public eng::Component, public IAwake {
 public:
  cDebugLabelText m_PanelTitle{"---Interstitials---"}, m_ButtonText{"Videos"};
  cDebugFPSScreenItem m_LastLocation, m_LastReason;
  bool m_bInterstitialListActive = true, m_bVideoListActive = false;
  bool m_LastInterstitialSucceeded = true, m_LastVideoSucceeded = true;
  std::string m_LastInterstitialLocation, m_LastInterstitialReason, m_LastVideoLocation, m_LastVideoReason;
  bool m_bShowingInterstitials = true;

  void OnAwake() override;
  void Awake() override { OnAwake(); }
  void OnDestroy() override;
  void Toggle();
  void OnShowInterstitial(const std::string& location);
  void FailedInterstitlial(const std::string& reason);
  void OnShowVideo(const std::string& location);
  void FailedVideo(const std::string& reason);
  void UpdateLastLocationAndReason();
  template <class V> void Describe(V&) {}
};
