/*
 * Turns game events into JSON lines appended to one file. The typed event methods build a name and
 * a fields object and pass both to Write, which alone adds the time, opens the file, appends the
 * line and closes it again. The state is file-level and shared by the whole process. Initialize
 * has to come first, because Write drops whatever arrives before it.
 */
#include "engine/services/AnalyticsSdk.h"

#include <unistd.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

namespace eng {

namespace {
// Set during static initialisation, so event times count from about program load, not from
// Initialize. A steady clock does not jump when the wall clock is changed.
const auto g_processStart = std::chrono::steady_clock::now();
std::filesystem::path g_file;
bool g_initialised = false;
bool g_errors = false, g_fpsAverage = false, g_fpsCritical = false;
int g_lines = 0;
bool g_reportedFailure = false;

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

// The default argument nullptr arrives as JSON null. Null, arrays and plain values become {},
// because setting a named key on an array or a plain value would throw.
nlohmann::json FieldsOrEmpty(const nlohmann::json& fields) {
  return fields.is_object() ? fields : nlohmann::json::object();
}
}  // namespace

void AnalyticsSdk::SetFile(std::filesystem::path file) { g_file = std::move(file); }

std::filesystem::path AnalyticsSdk::File() {
  return g_file.empty() ? Application::PersistentDataPath() / "analytics.jsonl" : g_file;
}

void AnalyticsSdk::Initialize() {
  if (g_initialised) return;
  g_initialised = true;
  Log::Info("Analytics: events go to " + File().string());
}

bool AnalyticsSdk::Initialized() { return g_initialised; }
void AnalyticsSdk::SetEnabledErrorReporting(bool on) { g_errors = on; }
void AnalyticsSdk::SetEnabledSubmitFpsAverage(bool on) { g_fpsAverage = on; }
void AnalyticsSdk::SetEnabledSubmitFpsCritical(bool on) { g_fpsCritical = on; }
bool AnalyticsSdk::ErrorReportingEnabled() { return g_errors; }

void AnalyticsSdk::AddDesignEvent(const std::string& name, const nlohmann::json& fields) {
  Write("design", name, FieldsOrEmpty(fields));
}

void AnalyticsSdk::AddDesignEvent(const std::string& name, float value, const nlohmann::json& fields) {
  nlohmann::json f = FieldsOrEmpty(fields);
  // Set after the caller's fields are copied, so a caller's own "value" entry is overwritten.
  f["value"] = value;
  Write("design", name, std::move(f));
}

void AnalyticsSdk::AddBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                    const std::string& itemId, const std::string& cartType,
                                    const nlohmann::json& fields) {
  nlohmann::json f = FieldsOrEmpty(fields);
  f["currency"] = currency;
  f["amount"] = amount;
  f["itemType"] = itemType;
  f["itemId"] = itemId;
  f["cartType"] = cartType;
  // For example, "USD", "Pack" and "Small" give the name "USD:Pack:Small"; the amount appears only
  // in the fields.
  Write("business", currency + ":" + itemType + ":" + itemId, std::move(f));
}

void AnalyticsSdk::AddResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                    const std::string& itemType, const std::string& itemId,
                                    const nlohmann::json& fields) {
  nlohmann::json f = FieldsOrEmpty(fields);
  const char* flowName = flow == ResourceFlowType::Source ? "Source" : "Sink";
  f["flow"] = flowName;
  f["currency"] = currency;
  f["amount"] = amount;
  f["itemType"] = itemType;
  f["itemId"] = itemId;
  Write("resource", std::string(flowName) + ":" + currency + ":" + itemType + ":" + itemId, std::move(f));
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                       const std::string& p3, std::optional<int> score,
                                       const nlohmann::json& fields) {
  std::string name = status == ProgressionStatus::Start ? "Start" : status == ProgressionStatus::Complete ? "Complete" : "Fail";
  // For example, Complete with "World1", "" and "L4" gives "Complete:World1:L4", without a double
  // colon.
  for (const std::string* p : {&p1, &p2, &p3})
    if (!p->empty()) name += ":" + *p;
  nlohmann::json f = FieldsOrEmpty(fields);
  // Tests for presence, not for the value, so a score of 0 is still written.
  if (score) f["score"] = *score;
  Write("progression", name, std::move(f));
}

void AnalyticsSdk::StartSession() { Write("session", "Session:Start", nlohmann::json::object()); }

void AnalyticsSdk::EndSession(long long seconds) {
  Write("session", "Session:End", nlohmann::json{{"length", seconds}});
}

void AnalyticsSdk::Write(const char* kind, const std::string& name, nlohmann::json fields) {
  if (!g_initialised) return;  // as the real SDK, which drops events before it starts
  // The ordered type keeps the keys as inserted: event, kind, fields, t. The plain json type would
  // sort them by name.
  nlohmann::ordered_json line;
  line["event"] = name;
  line["kind"] = kind;
  line["fields"] = std::move(fields);
  line["t"] = MonotonicSeconds();
  // Names come from game data; an invalid UTF-8 byte must not end the run.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  // Appended only to a regular file of the data folder: a link is not followed,
  // a FIFO not waited on. One write call per line, so lines never interleave.
  const int fd = OpenForAppending(File());
  // A short write counts as a failure too, and a failed open skips the write.
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Closes even after a failed write, so the descriptor does not leak; an error from close also
  // fails the line.
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) {
    // Logged once until ResetStatics, so an unwritable file does not flood the log. Later events
    // still try to write.
    if (!g_reportedFailure) Log::Error("Analytics: cannot write " + File().string());
    g_reportedFailure = true;
    return;
  }
  ++g_lines;
}

int AnalyticsSdk::LinesWritten() { return g_lines; }

void AnalyticsSdk::ResetStatics() {
  g_file.clear();
  g_initialised = false;
  g_errors = g_fpsAverage = g_fpsCritical = false;
  g_lines = 0;
  g_reportedFailure = false;
}

}  // namespace eng
