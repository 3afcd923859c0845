#pragma once
// AnalyticsSdk: stand-in for the analytics service SDK. Events become lines of a
// JSON-lines file, one object a line:
//
//   {"event":"Video:Requested:AdsPopup","kind":"design","fields":{},"t":12.5}
//
// "event" is the event's name (progression: status and parts joined by ':'),
// "kind" one of design, business, resource, progression, session, "fields" what
// else the event carries, "t" seconds on a monotonic clock since the process
// started. Nothing is written before Initialize(); the file is appended to and
// flushed line by line, so a crash leaves whole lines.
//
//   AnalyticsSdk::Initialize();                        // once consent is given
//   AnalyticsSdk::AddDesignEvent("AppTime:Loading:Time", 2.5);

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class AnalyticsSdk {
 public:
  enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };
  enum class ResourceFlowType { Source = 1, Sink = 2 };

  // Where events go; default "analytics.jsonl" in the data folder at the moment
  // of the first write.
  static void SetFile(std::filesystem::path file);
  static std::filesystem::path File();

  static void Initialize();
  static bool Initialized();
  static void SetEnabledErrorReporting(bool on);
  static void SetEnabledSubmitFpsAverage(bool on);
  static void SetEnabledSubmitFpsCritical(bool on);
  static bool ErrorReportingEnabled();

  static void AddDesignEvent(const std::string& name, const nlohmann::json& fields = nullptr);
  static void AddDesignEvent(const std::string& name, float value, const nlohmann::json& fields = nullptr);
  static void AddBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                               const std::string& itemId, const std::string& cartType,
                               const nlohmann::json& fields = nullptr);
  static void AddResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId,
                               const nlohmann::json& fields = nullptr);
  // Empty parts after the first are left out of the name.
  static void AddProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                  const std::string& p3, std::optional<int> score,
                                  const nlohmann::json& fields = nullptr);
  // "Session:Start"; "Session:End" with the session's length [Unit: s].
  static void StartSession();
  static void EndSession(long long seconds);

  // Lines written since the last reset (tests).
  static int LinesWritten();
  // Not initialised, default file, switches off (tests).
  static void ResetStatics();

 private:
  static void Write(const char* kind, const std::string& name, nlohmann::json fields);
};

}  // namespace eng
