/*
 * Answers the advert pacing questions by forwarding each one to the advertising front that Main
 * holds at that moment. Plain getters go through Ask, which supplies a neutral value when there is
 * no front, and the two can-show tests go through Reason, which also turns the front's optional
 * message into a plain string. No front is cached, so one that appears or goes away is noticed at
 * the next question.
 */
#include "devtools/adverts/AdFrameworkQueries.h"

#include "commerce/ads/AdFrameworkManager.h"
#include "foundation/Main.h"

namespace {

constexpr const char* kNoFront = "no advertising front";

const AdFrameworkManager* Front() { return Main::AdFrameworkManager.Get(); }

// R is deduced from the neutral value and fixes the return type, so a caller's 0 or false also
// decides what the result of f is converted to. f runs only when a front exists.
template <class F, class R> R Ask(F&& f, R neutral) {
  const AdFrameworkManager* m = Front();
  return m ? f(*m) : neutral;
}

// Taking the test as a member pointer lets both sides share the null check and the message
// handling. The reason is overwritten on every return path, so a default the caller put there,
// such as the row's "N/A", does not survive.
bool Reason(bool (AdFrameworkManager::*test)(const std::string&, std::optional<std::string>&) const,
            const std::string& location, std::string& reason) {
  const AdFrameworkManager* m = Front();
  if (!m) {
    reason = kNoFront;
    return false;
  }
  std::optional<std::string> message;
  const bool can = (m->*test)(location, message);
  reason = message.value_or("");
  return can;
}

}  // namespace

int cAdFrameworkPacingQueries::GetInterstitialAvailableTime(const std::string& l) {
  // Capturing the location by reference is fine because Ask runs the lambda before it returns.
  return Ask([&](const AdFrameworkManager& m) { return m.GetInterstitialAvailableTime(l); }, 0);
}
int cAdFrameworkPacingQueries::GetInterstitialBlockTime() {
  return Ask([](const AdFrameworkManager& m) { return m.GetInterstitialBlockTime(); }, 0);
}
bool cAdFrameworkPacingQueries::GetInterstitialPaymentBlock() {
  return Ask([](const AdFrameworkManager& m) { return m.GetInterstitialPaymentBlock(); }, false);
}
int cAdFrameworkPacingQueries::GetInterstitialSkipCount(const std::string& l) {
  return Ask([&](const AdFrameworkManager& m) { return m.GetInterstitialSkipCount(l); }, 0);
}
int cAdFrameworkPacingQueries::GetInterstitialsRemaining(const std::string& l) {
  return Ask([&](const AdFrameworkManager& m) { return m.GetInterstitialsRemaining(l); }, 0);
}
bool cAdFrameworkPacingQueries::HasInterstitialCache() {
  return Ask([](const AdFrameworkManager& m) { return m.HasInterstitialCache(); }, false);
}
bool cAdFrameworkPacingQueries::CanShowRewardedVideo(const std::string& l) {
  // The neutral false agrees with Reason, which also answers false without a front.
  return Ask([&](const AdFrameworkManager& m) { return m.CanShowRewardedVideo(l); }, false);
}
int cAdFrameworkPacingQueries::GetRewardedVideoAvailableTime(const std::string& l) {
  return Ask([&](const AdFrameworkManager& m) { return m.GetRewardedVideoAvailableTime(l); }, 0);
}
int cAdFrameworkPacingQueries::GetRewardedVideosRemaining(const std::string& l) {
  return Ask([&](const AdFrameworkManager& m) { return m.GetRewardedVideosRemaining(l); }, 0);
}
bool cAdFrameworkPacingQueries::HasRewardedVideoCache() {
  return Ask([](const AdFrameworkManager& m) { return m.HasRewardedVideoCache(); }, false);
}
int cAdFrameworkPacingQueries::GetBannerBlockTime() {
  return Ask([](const AdFrameworkManager& m) { return m.GetBannerBlockTime(); }, 0);
}
bool cAdFrameworkPacingQueries::GetBannerPaymentBlock() {
  return Ask([](const AdFrameworkManager& m) { return m.GetBannerPaymentBlock(); }, false);
}
bool cAdFrameworkPacingQueries::TestCanShowInterstitial(const std::string& l, std::string& reason) {
  return Reason(&AdFrameworkManager::TestCanShowInterstitial, l, reason);
}
bool cAdFrameworkPacingQueries::TestCanShowRewardedVideo(const std::string& l, std::string& reason) {
  return Reason(&AdFrameworkManager::TestCanShowRewardedVideo, l, reason);
}

std::vector<std::string> cAdFrameworkPacingQueries::NamedLocations(bool interstitial) {
  // A static call that needs no front, so rows can be set up before one exists; their answers stay
  // neutral until it does.
  return AdFrameworkManager::NamedLocations(interstitial);
}
