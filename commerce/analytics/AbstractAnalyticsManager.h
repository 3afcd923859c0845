#pragma once
// AbstractAnalyticsManager: the framework's analytics base. A singleton that
// keeps the session and total play time, names play-time buckets, sanitises
// names, and forwards events to the analytics SDK (engine/services/AnalyticsSdk.h)
// only while the player's consent is given; events before consent are dropped.
//
// Events that come before the consent question has even been asked (the privacy
// helper starts a frame after the scene) wait, at most kMaxWaitingEvents of them,
// and are sent once consent is given or dropped when it is refused. Once the
// question has been asked, events while consent is not given are dropped.
//
// Session times run on a monotonic clock, so a change of the wall clock can
// neither lose play time nor make it negative. The total across runs is kept in
// the preference "PLAY_TIME" (decimal seconds).

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/platform/Reachability.h"
#include "engine/services/AnalyticsSdk.h"
#include "foundation/privacy/PrivacyHelper.h"

namespace Ventrix::Analytics {

class AbstractAnalyticsManager : public eng::Component, public Ventrix::Privacy::IPrivacyListener {
 public:
  using Fields = nlohmann::json;  // an object, or null
  using ProgressionStatus = eng::AnalyticsSdk::ProgressionStatus;
  using FlowType = eng::AnalyticsSdk::ResourceFlowType;

  static AbstractAnalyticsManager* Instance() { return s_Instance; }
  static constexpr const char* PlayTimeBackupKey = "PLAY_TIME";
  static constexpr double MinimumStopInterval = 60.0;  // [Unit: s]
  static constexpr size_t kMaxWaitingEvents = 256;

  bool AnalyticsSdkEnabled() const { return m_AnalyticsSdkEnabled; }

  // ---- event wrappers: forwarded only while consent is given
  void NewDesignEvent(const std::string& eventName, const Fields& fields = nullptr);
  void NewDesignEvent(const std::string& eventName, float eventValue, const Fields& fields = nullptr);
  void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                        const std::string& itemId, const std::string& cartType, const Fields& fields = nullptr);
  void NewResourceEvent(FlowType flowType, const std::string& currency, float amount, const std::string& itemType,
                        const std::string& itemId, const Fields& fields = nullptr);
  void NewProgressionEvent(ProgressionStatus status, const std::string& p1, const Fields& fields = nullptr);
  void NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                           const Fields& fields = nullptr);
  void NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                           const std::string& p3, const Fields& fields = nullptr);
  void NewProgressionEvent(ProgressionStatus status, const std::string& p1, int score, const Fields& fields = nullptr);
  void NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2, int score,
                           const Fields& fields = nullptr);
  void NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                           const std::string& p3, int score, const Fields& fields = nullptr);

  // ---- play time [Unit: s]
  long long SessionPlayTime() const;
  long long TotalPlayTime() const;
  std::string TimePlayedCategory() const { return GetTimeRangeName(TotalPlayTime()); }
  static std::string GetTimeRangeName(long long seconds);
  bool SessionInProgress() const { return m_SessionInProgress; }

  static std::string SanitiseName(const std::string& name, const std::string& replacement);
  static std::string GetOnlineStatusString(eng::NetworkReachability reachability);
  void LogNotificationsAllowed(bool, bool) {}
  void SetConsented(bool consented);

  // ---- IPrivacyListener
  void OnConsentWaiting() override {}
  void OnConsentGiven(bool bConsented) override { SetConsented(bConsented); }
  void OnConsentBypassed() override { SetConsented(true); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // The monotonic clock sessions are measured with [Unit: s]; tests replace it.
  static inline std::function<double()> Clock;
  // Reads "PLAY_TIME": digits only, else the default.
  static long long RestoreLong(const std::string& key, long long defaultValue);
  static void BackupLong(const std::string& key, long long value);

  static constexpr std::array<long long, 23> kTimeBoundaries = {
      15, 30, 60, 120, 180, 240, 300, 600, 900, 1200, 1800, 2700,
      3600, 7200, 14400, 21600, 28800, 36000, 54000, 72000, 86400, 172800, 259200};
  static const std::array<const char*, 24> kTimeRangeNames;

 protected:
  void StartSession();
  void EndSession();
  static double Now();
  // Sends now, keeps for the consent answer, or drops (see above).
  void Forward(std::function<void()> send);

 private:
  static inline AbstractAnalyticsManager* s_Instance = nullptr;
  bool m_AnalyticsSdkInitialised = false;
  bool m_AnalyticsSdkEnabled = false;
  bool m_SessionInProgress = false;
  bool m_SessionStartSent = false;  // the SDK heard this session start
  double m_StartSessionTime = 0.0;
  double m_StopSessionTime = 0.0;
  bool m_Registered = false;
  std::vector<std::function<void()>> m_Waiting;
};

}  // namespace Ventrix::Analytics
