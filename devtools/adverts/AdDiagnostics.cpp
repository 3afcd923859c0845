/*
 * Turns the answers of one registered query source into text and colours for the advert read-outs.
 * The stat screen polls fixed test locations on a one-second timer, and a location row polls its
 * own location whenever it is updated; both leave their labels as they are while no source is set.
 * The location screen does not poll: it stores the last reported result of each side separately
 * and copies the chosen side into its labels when a report arrives or the side is switched.
 */
#include "devtools/adverts/AdDiagnostics.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"

ENG_COMPONENT(cAdsTestScreen);
ENG_COMPONENT(cDebugAdLocationScreen);

namespace {
// Not owned: whoever calls SetAdQueries must keep the object alive while it is registered.
IAdPacingQueries* g_queries = nullptr;
const char* Bool(bool b) { return b ? "true" : "false"; }
}  // namespace

void SetAdQueries(IAdPacingQueries* queries) { g_queries = queries; }
IAdPacingQueries* AdQueries() { return g_queries; }

std::string FormatDuration(int seconds) {
  const char* sign = seconds < 0 ? "-" : "";
  // The sign is split off first so that the divisions work on a positive count: -90 gives
  // "-00:01:30" and 93784 gives "1.02:03:04".
  long s = std::labs(long(seconds));
  const long days = s / 86400;
  s %= 86400;
  if (days > 0) return fmt::format("{}{}.{:02}:{:02}:{:02}", sign, days, s / 3600, s % 3600 / 60, s % 60);
  return fmt::format("{}{:02}:{:02}:{:02}", sign, s / 3600, s % 3600 / 60, s % 60);
}

// Unscaled time keeps the read-out refreshing while the game's time scale is 0.
void cAdsTestScreen::Update() { Advance(eng::Time::UnscaledDeltaTime()); }

void cAdsTestScreen::Advance(float dt) {
  m_UpdateTimer += dt;
  if (m_UpdateTimer < 1.0f) return;
  // Set to zero instead of reduced by one second, so a long stall causes one refresh and not a
  // burst of them.
  m_UpdateTimer = 0.0f;
  Refresh();
}

void cAdsTestScreen::Refresh() {
  IAdPacingQueries* q = g_queries;
  if (!q) return;
  const std::string ad = "TestAd", video = "Continue";
  m_StatInfo_Interstitial.text =
      fmt::format("Payment blocked: {}\n", Bool(q->GetInterstitialPaymentBlock())) +
      fmt::format("Skip count; {}\n", q->GetInterstitialSkipCount(ad)) +
      fmt::format("Block time: {}\n", q->GetInterstitialBlockTime()) +
      fmt::format("Available time: {}\n", q->GetInterstitialAvailableTime(ad)) +
      fmt::format("Remaining: {} Cached: {}", q->GetInterstitialsRemaining(ad), Bool(q->HasInterstitialCache()));
  m_StatInfo_Videos.text =
      fmt::format("Can show: {}\n", Bool(q->CanShowRewardedVideo(video))) +
      fmt::format("Available time: {}\n", q->GetRewardedVideoAvailableTime(video)) +
      fmt::format("Remaining: {} Cached: {}", q->GetRewardedVideosRemaining(video), Bool(q->HasRewardedVideoCache()));
  m_StatInfo_Banners.text = fmt::format("Payment blocked: {}\n", Bool(q->GetBannerPaymentBlock())) +
                            fmt::format("Block time: {}", q->GetBannerBlockTime());
  m_StatInfo_Misc.text.clear();
}

void cDebugAdLocationItem::Setup(const std::string& location, bool interstitial) {
  m_Location = location;
  m_LocationText.text = location;
  m_bIntersititial = interstitial;
}

void cDebugAdLocationItem::Update() {
  IAdPacingQueries* q = g_queries;
  if (m_Location.empty() || !q) return;
  // The query interface has no skip count for rewarded videos, so their rows show 0.
  const int skip = m_bIntersititial ? q->GetInterstitialSkipCount(m_Location) : 0;
  const int wait = m_bIntersititial ? q->GetInterstitialAvailableTime(m_Location) : q->GetRewardedVideoAvailableTime(m_Location);
  // Stays on show if the test returns without writing a reason.
  std::string reason = "N/A";
  const bool success = m_bIntersititial ? q->TestCanShowInterstitial(m_Location, reason)
                                        : q->TestCanShowRewardedVideo(m_Location, reason);
  m_SkipCountText.text = std::to_string(skip);
  CheckRules(m_SkipCountText, float(skip), 0.0f);
  m_BlockTimeText.text = FormatDuration(wait);
  // Compares 0 >= wait, so the label is green once no wait is left and red at, say, 30 seconds.
  CheckRules(m_BlockTimeText, 0.0f, float(wait));
  m_ReasonText.text = reason;
  CheckRules(m_ReasonText, success);
}

void cDebugAdLocationScreen::OnAwake() { Main::AdLocationsScreen = eng::Ref<cDebugAdLocationScreen>(this); }

void cDebugAdLocationScreen::OnDestroy() {
  // The pointer is cleared only if it still refers to this screen, so destroying an older one does
  // not unregister its successor.
  if (Main::AdLocationsScreen.Get() == this) Main::AdLocationsScreen = {};
}

void cDebugAdLocationScreen::Toggle() {
  m_bShowingInterstitials = !m_bShowingInterstitials;
  m_bVideoListActive = !m_bShowingInterstitials;
  m_bInterstitialListActive = m_bShowingInterstitials;
  m_PanelTitle.text = m_bShowingInterstitials ? "---Interstitials---" : "---Videos---";
  // The button names the side a press would switch to, hence the opposite of the title.
  m_ButtonText.text = m_bShowingInterstitials ? "Videos" : "Interstitials";
  UpdateLastLocationAndReason();
}

void cDebugAdLocationScreen::UpdateLastLocationAndReason() {
  const bool i = m_bShowingInterstitials;
  m_LastLocation.SetValue(i ? m_LastInterstitialLocation : m_LastVideoLocation);
  m_LastReason.SetValue(i ? m_LastInterstitialReason : m_LastVideoReason);
  m_LastReason.CheckRules(i ? m_LastInterstitialSucceeded : m_LastVideoSucceeded);
}

void cDebugAdLocationScreen::OnShowInterstitial(const std::string& location) {
  m_LastInterstitialLocation = location;
  m_LastInterstitialReason = "YES";
  m_LastInterstitialSucceeded = true;
  UpdateLastLocationAndReason();
}

void cDebugAdLocationScreen::FailedInterstitlial(const std::string& reason) {
  // The stored location is left alone, so after a failure the location label still names the last
  // interstitial that was shown. FailedVideo does the same for its side.
  m_LastInterstitialReason = reason;
  m_LastInterstitialSucceeded = false;
  UpdateLastLocationAndReason();
}

void cDebugAdLocationScreen::OnShowVideo(const std::string& location) {
  m_LastVideoLocation = location;
  m_LastVideoReason = "YES";
  m_LastVideoSucceeded = true;
  UpdateLastLocationAndReason();
}

void cDebugAdLocationScreen::FailedVideo(const std::string& reason) {
  m_LastVideoReason = reason;
  m_LastVideoSucceeded = false;
  UpdateLastLocationAndReason();
}
