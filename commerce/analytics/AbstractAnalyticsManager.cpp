/*
 * Measures play sessions, adds them to a stored total, and passes analytics events to the SDK
 * according to the player's consent. The event wrappers all go through Forward, which sends,
 * queues or drops, and SetConsented later empties that queue. Start and the pause callback open
 * and close sessions; both session and consent code share the flag saying whether the SDK heard
 * the session start, so starts and ends stay paired. Awake must run before Start, because it sets
 * the times from which the first session is measured.
 */
#include "commerce/analytics/AbstractAnalyticsManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace Ventrix::Analytics {

using Sdk = eng::AnalyticsSdk;

// Indexed by the number of boundaries in kTimeBoundaries that a time has reached, so this list
// needs one name more than there are boundaries, in the same order.
const std::array<const char*, 24> AbstractAnalyticsManager::kTimeRangeNames = {
    "< 15 seconds", "15-30 seconds", "30-60 seconds", "1-2 mins",    "2-3 mins",    "3-4 mins",
    "4-5 mins",     "5-10 mins",     "10-15 mins",    "15-20 mins",  "20-30 mins",  "30-45 mins",
    "45-60 mins",   "1-2 hours",     "2-4 hours",     "4-6 hours",   "6-8 hours",   "8-10 hours",
    "10-15 hours",  "15-20 hours",   "20-24 hours",   "1-2 days",    "2-3 days",    "3+ days"};

// A set Clock takes priority. The epoch of steady_clock is arbitrary, so only differences between
// two results mean anything.
double AbstractAnalyticsManager::Now() {
  if (Clock) return Clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void AbstractAnalyticsManager::Awake() {
  if (s_Instance) eng::Log::Error("AnalyticsManager already initialised");
  s_Instance = this;
  // Equal start and stop times let the first StartSession treat the time since Awake as a short
  // gap: with Awake at 5.0 and Start at 5.2, the session counts from 5.0.
  m_StartSessionTime = m_StopSessionTime = Now();
  // Listening from creation on: the scene's other components report from their
  // own starts, and a consent already given must not drop those reports.
  Ventrix::Privacy::PrivacyHelper::RegisterListener(this);
  m_Registered = true;
}

void AbstractAnalyticsManager::Start() {
  // The app has just come to the front: the first session starts.
  StartSession();
}

// The instance pointer is cleared only if it still points here, so destroying an older manager
// does not unhook a newer one.
void AbstractAnalyticsManager::OnDestroy() {
  if (m_Registered) Ventrix::Privacy::PrivacyHelper::UnregisterListener(this);
  m_Registered = false;
  if (s_Instance == this) s_Instance = nullptr;
}

void AbstractAnalyticsManager::OnApplicationPause(bool paused) {
  if (paused) EndSession();
  else StartSession();
}

// While consent is off, an event is queued only before the privacy helper has started and while
// there is room; otherwise it is dropped. When the queue is full the newest event is lost and the
// older ones stay.
void AbstractAnalyticsManager::Forward(std::function<void()> send) {
  if (m_AnalyticsSdkEnabled) send();
  else if (!Ventrix::Privacy::PrivacyHelper::Started() && m_Waiting.size() < kMaxWaitingEvents) m_Waiting.push_back(std::move(send));
}

void AbstractAnalyticsManager::SetConsented(bool consented) {
  // The SDK is initialised once, at the first consent. Refusing and consenting again later only
  // switches the enabled flag.
  if (consented && !m_AnalyticsSdkInitialised) {
    m_AnalyticsSdkInitialised = true;
    Sdk::Initialize();
  }
  // Must be set before the queue is sent, since anything that calls Forward from here on goes by
  // this flag.
  m_AnalyticsSdkEnabled = consented;
  // A session that began while consent was pending is reported once it comes.
  if (consented && m_SessionInProgress && !m_SessionStartSent) {
    // The start goes out ahead of the queued events, so that they follow the session they happened
    // in.
    m_SessionStartSent = true;
    Sdk::StartSession();
  }
  Sdk::SetEnabledErrorReporting(consented);
  Sdk::SetEnabledSubmitFpsAverage(consented);
  Sdk::SetEnabledSubmitFpsCritical(consented);
  // The queue is moved to a local first, so the loop does not depend on m_Waiting staying
  // unchanged while events are sent. A refusal takes the same path without the loop, which
  // discards the events.
  std::vector<std::function<void()>> waiting = std::move(m_Waiting);
  m_Waiting.clear();
  if (consented)
    for (const auto& send : waiting) send();
}

// ---------------------------------------------------------------- sessions

void AbstractAnalyticsManager::StartSession() {
  // A second start during a running session must not reset its start time, or the play time so far
  // would be lost.
  if (m_SessionInProgress) return;
  const double now = Now();
  // Stopping at 100 and returning at 130 is a gap of 30 s, below the 60 s limit, so the new
  // session counts from 100 and the gap is included. Returning at 160 or later starts from the
  // present time. The earlier session was stored only up to 100, so nothing is counted twice.
  m_StartSessionTime = now;
  // A short trip away from the app counts as play.
  if (now > m_StopSessionTime && now - m_StopSessionTime < MinimumStopInterval) m_StartSessionTime = m_StopSessionTime;
  m_SessionInProgress = true;
  m_SessionStartSent = m_AnalyticsSdkEnabled;
  if (m_AnalyticsSdkEnabled) Sdk::StartSession();
}

// The total is stored whether or not there is consent; only the SDK report depends on it. The
// report also needs a start that the SDK has heard, so it gets no end without a beginning.
void AbstractAnalyticsManager::EndSession() {
  if (!m_SessionInProgress) return;
  // Keeps the length from going negative if a replaced Clock steps back. The cast below then drops
  // the fraction: 59.9 s counts as 59.
  m_StopSessionTime = std::max(Now(), m_StartSessionTime);
  const long long seconds = static_cast<long long>(m_StopSessionTime - m_StartSessionTime);
  const long long stored = RestoreLong(PlayTimeBackupKey, 0);
  // Saturates: a corrupt huge total must not wrap into a negative one.
  const long long total =
      stored > std::numeric_limits<long long>::max() - seconds ? std::numeric_limits<long long>::max() : stored + seconds;
  BackupLong(PlayTimeBackupKey, total);
  m_SessionInProgress = false;
  if (m_AnalyticsSdkEnabled && m_SessionStartSent) Sdk::EndSession(seconds);
}

long long AbstractAnalyticsManager::SessionPlayTime() const {
  if (!m_SessionInProgress) return 0;
  return static_cast<long long>(std::max(0.0, Now() - m_StartSessionTime));
}

// The stored total holds ended sessions only, so adding the running one counts no second twice.
long long AbstractAnalyticsManager::TotalPlayTime() const {
  const long long stored = RestoreLong(PlayTimeBackupKey, 0);
  const long long session = SessionPlayTime();
  return stored > std::numeric_limits<long long>::max() - session ? std::numeric_limits<long long>::max()
                                                                   : stored + session;
}

// Accepts plain digits only: a sign, a space or a decimal point gives the default. These checks
// also mean that stoll below cannot throw.
long long AbstractAnalyticsManager::RestoreLong(const std::string& key, long long defaultValue) {
  if (!eng::Prefs::HasKey(key)) return defaultValue;
  const std::string text = eng::Prefs::GetString(key);
  if (text.empty() || text.size() > 18) return defaultValue;  // 18 digits always fit
  for (char c : text)
    if (c < '0' || c > '9') return defaultValue;
  return std::stoll(text);
}

void AbstractAnalyticsManager::BackupLong(const std::string& key, long long value) {
  eng::Prefs::SetString(key, std::to_string(value));
}

// A time equal to a boundary belongs to the range above it: 14 gives "< 15 seconds", 15 gives
// "15-30 seconds", and 259200 passes all the boundaries and gives "3+ days". Negative times fall
// in the first range.
std::string AbstractAnalyticsManager::GetTimeRangeName(long long seconds) {
  size_t i = 0;
  while (i < kTimeBoundaries.size() && kTimeBoundaries[i] <= seconds) ++i;
  return kTimeRangeNames[i];
}

// Works byte by byte, so a UTF-8 character of two bytes yields the replacement twice. "Gem Pack"
// becomes "gem_pack" with "_" and "gempack" with an empty replacement.
std::string AbstractAnalyticsManager::SanitiseName(const std::string& name, const std::string& replacement) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) out += static_cast<char>(std::tolower(u));
    else out += replacement;
  }
  // The replacement may hold capitals too; the whole name is lower case.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char u) {
    // Plain ASCII arithmetic, so other bytes brought in by the replacement pass through unchanged.
    return (u >= 'A' && u <= 'Z') ? static_cast<char>(u - 'A' + 'a') : static_cast<char>(u);
  });
  return out;
}

std::string AbstractAnalyticsManager::GetOnlineStatusString(eng::NetworkReachability reachability) {
  switch (reachability) {
    case eng::NetworkReachability::CarrierData: return "3G";
    case eng::NetworkReachability::LocalAreaNetwork: return "Wifi";
    default: return "Offline";
  }
}

// ---------------------------------------------------------------- wrappers

void AbstractAnalyticsManager::NewDesignEvent(const std::string& eventName, const Fields& fields) {
  // Captures by value, as in the other wrappers: the call may wait in the queue long after the
  // caller's strings are gone.
  Forward([=] { Sdk::AddDesignEvent(eventName, fields); });
}
void AbstractAnalyticsManager::NewDesignEvent(const std::string& eventName, float eventValue, const Fields& fields) {
  Forward([=] { Sdk::AddDesignEvent(eventName, eventValue, fields); });
}
void AbstractAnalyticsManager::NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                                const std::string& itemId, const std::string& cartType,
                                                const Fields& fields) {
  Forward([=] { Sdk::AddBusinessEvent(currency, amount, itemType, itemId, cartType, fields); });
}
void AbstractAnalyticsManager::NewResourceEvent(FlowType flowType, const std::string& currency, float amount,
                                                const std::string& itemType, const std::string& itemId,
                                                const Fields& fields) {
  Forward([=] { Sdk::AddResourceEvent(flowType, currency, amount, itemType, itemId, fields); });
}
void AbstractAnalyticsManager::NewProgressionEvent(ProgressionStatus s, const std::string& p1, const Fields& f) {
  // Levels that are not given go as empty strings and a missing score as nullopt, which keeps "no
  // score" distinct from a score of 0.
  Forward([=] { Sdk::AddProgressionEvent(s, p1, {}, {}, std::nullopt, f); });
}
void AbstractAnalyticsManager::NewProgressionEvent(ProgressionStatus s, const std::string& p1, const std::string& p2,
                                                   const Fields& f) {
  Forward([=] { Sdk::AddProgressionEvent(s, p1, p2, {}, std::nullopt, f); });
}
void AbstractAnalyticsManager::NewProgressionEvent(ProgressionStatus s, const std::string& p1, const std::string& p2,
                                                   const std::string& p3, const Fields& f) {
  Forward([=] { Sdk::AddProgressionEvent(s, p1, p2, p3, std::nullopt, f); });
}
void AbstractAnalyticsManager::NewProgressionEvent(ProgressionStatus s, const std::string& p1, int score,
                                                   const Fields& f) {
  Forward([=] { Sdk::AddProgressionEvent(s, p1, {}, {}, score, f); });
}
void AbstractAnalyticsManager::NewProgressionEvent(ProgressionStatus s, const std::string& p1, const std::string& p2,
                                                   int score, const Fields& f) {
  Forward([=] { Sdk::AddProgressionEvent(s, p1, p2, {}, score, f); });
}
void AbstractAnalyticsManager::NewProgressionEvent(ProgressionStatus s, const std::string& p1, const std::string& p2,
                                                   const std::string& p3, int score, const Fields& f) {
  Forward([=] { Sdk::AddProgressionEvent(s, p1, p2, p3, score, f); });
}

}  // namespace Ventrix::Analytics
