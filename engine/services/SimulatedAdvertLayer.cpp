/*
 * Plays the part of an advertising layer from a small settings file, with no real adverts.
 * ReadSettings loads the file and ParseSettings checks it in full before a layer can be built from
 * the result. A Show call counts the advert against its location and marks it as on screen;
 * Update, called with a running clock, then times it, takes it down and pays for a video. One
 * advert at a time is on screen, and without Update calls it would stay there and block the next.
 */
#include "engine/services/SimulatedAdvertLayer.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

namespace Ventrix::AdFramework {

namespace {
constexpr int kMaxCount = 1000000;
constexpr double kMaxSeconds = 600.0;
}  // namespace

std::optional<SimulatedAdvertLayer::Settings> SimulatedAdvertLayer::ParseSettings(const std::string& text,
                                                                                  std::string& error) {
  // The false argument turns exceptions off, so broken text comes back as a discarded value and is
  // reported through error like other bad input.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "is not a JSON object";
    return std::nullopt;
  }
  Settings s;
  // An absent key succeeds and leaves the default in place. The type test must come before get,
  // which throws on a value that is not a number. 3.0 is refused because it is stored as a float,
  // and a number too big for int64_t turns negative in the conversion and fails the lower bound.
  const auto count = [&](const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > kMaxCount) {
      error = fmt::format("has \"{}\" that is not a whole number from 0 to {}", key, kMaxCount);
      return false;
    }
    out = static_cast<int>(it->get<int64_t>());
    return true;
  };
  // A misspelt key would otherwise be ignored and its setting would quietly stay at the default. A
  // new setting must be added to this list as well as read below.
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const char* known[] = {"interstitials_remaining", "interstitial_skip_count", "interstitial_block_time",
                                  "rewarded_videos_remaining", "reward_value", "advert_seconds"};
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) {
      error = "has the unknown key \"" + eng::Log::Escape(it.key()) + "\"";
      return std::nullopt;
    }
  }
  // The chain stops at the first bad value, so error describes that one.
  if (!count("interstitials_remaining", s.interstitialsRemaining) ||
      !count("interstitial_skip_count", s.interstitialSkipCount) ||
      !count("interstitial_block_time", s.interstitialBlockTime) ||
      !count("rewarded_videos_remaining", s.rewardedVideosRemaining) || !count("reward_value", s.rewardValue))
    return std::nullopt;
  if (auto it = j.find("advert_seconds"); it != j.end()) {
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 ||
        it->get<double>() > kMaxSeconds) {
      error = fmt::format("has \"advert_seconds\" that is not a number of seconds from 0 to {}", kMaxSeconds);
      return std::nullopt;
    }
    s.advertSeconds = it->get<double>();
  }
  return s;
}

std::optional<SimulatedAdvertLayer::Settings> SimulatedAdvertLayer::ReadSettings(const std::filesystem::path& file) {
  const eng::BoundedRead read = eng::ReadBoundedFile(file, kMaxFileBytes);
  // A missing file is the normal case without simulated adverts, so it is not logged; the failures
  // below are.
  if (read.missing) return std::nullopt;
  if (!read.bytes) {
    eng::Log::Error(fmt::format("Simulated advertising layer: {} cannot be read ({}); no layer is connected",
                                eng::Log::Escape(file.string()), read.error));
    return std::nullopt;
  }
  std::string error;
  auto s = ParseSettings(*read.bytes, error);
  if (!s)
    eng::Log::Error(fmt::format("Simulated advertising layer: {} {}; no layer is connected",
                                eng::Log::Escape(file.string()), error));
  return s;
}

int SimulatedAdvertLayer::GetInterstitialsRemaining(const std::string& location) {
  // find is used rather than operator[], so that asking about a location adds no entry to the map.
  // With 3 allowed and 1 shown here, 2 remain; another location still has its own 3.
  auto it = m_interstitialsShown.find(location);
  return std::max(0, m_settings.interstitialsRemaining - (it == m_interstitialsShown.end() ? 0 : it->second));
}

int SimulatedAdvertLayer::GetRewardedVideosRemaining(const std::string& location) {
  auto it = m_videosShown.find(location);
  return std::max(0, m_settings.rewardedVideosRemaining - (it == m_videosShown.end() ? 0 : it->second));
}

bool SimulatedAdvertLayer::CanShowInterstitial(const std::string& location) {
  // A payment stops interstitials only; the rewarded video test below does not look at it.
  return !m_showing && !m_paymentMade && GetInterstitialsRemaining(location) > 0;
}

bool SimulatedAdvertLayer::CanShowRewardedVideo(const std::string& location) {
  return !m_showing && GetRewardedVideosRemaining(location) > 0;
}

// Leaves the end time unset, since no clock is at hand here; the cleared m_started makes the next
// Update set it.
void SimulatedAdvertLayer::Begin() {
  m_showing = true;
  m_started = false;
}

bool SimulatedAdvertLayer::ShowInterstitial(const std::string& location) {
  if (!CanShowInterstitial(location)) return false;
  // The advert is used up when it is shown, not when it ends.
  ++m_interstitialsShown[location];
  // An empty currency is how Update knows that this advert pays nothing.
  m_rewardCurrency.reset();
  Begin();
  eng::Log::Info("Simulated advertising layer: interstitial at " + location);
  return true;
}

bool SimulatedAdvertLayer::ShowRewardedVideo(const std::string& location, const std::string& currency) {
  if (!CanShowRewardedVideo(location)) return false;
  ++m_videosShown[location];
  m_rewardCurrency = currency;
  Begin();
  eng::Log::Info("Simulated advertising layer: rewarded video at " + location);
  return true;
}

void SimulatedAdvertLayer::Update(double now) {
  m_lastNow = now;
  if (!m_showing) return;
  if (!m_started) {
    // The advert's time counts from the first frame it is on screen.
    m_started = true;
    // With 1.5 seconds and a first Update at 10.0, the advert ends at the first Update at or after
    // 11.5. Even a length of 0 needs a second Update to end.
    m_endsAt = now + m_settings.advertSeconds;
    return;
  }
  if (now < m_endsAt) return;
  // Cleared before the call-back, so code run by it sees no active advert and may show the next
  // one.
  m_showing = false;
  if (m_rewardCurrency) {
    // The currency is moved out and the member emptied before the call-back; a video started from
    // within it sets its own currency, which a later reset would wipe.
    const std::string currency = std::move(*m_rewardCurrency);
    m_rewardCurrency.reset();
    // Without an attached name the reward is dropped. The message is an object with the currency
    // as its key, such as {"coins":5}.
    if (const auto& method = AdFrameworkInterface::AttachedNames().RewardGiven)
      AdFrameworkInterface::Callback(*method, nlohmann::json{{currency, m_settings.rewardValue}}.dump());
  }
}

}  // namespace Ventrix::AdFramework
