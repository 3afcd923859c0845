#pragma once
// Log: levelled lines to stderr, plus hooks (the developer console listens through one).
//
// Hooks get lines unchanged, so a channel tag such as "$!$Physics$!$" at the front
// of a line survives for the console to sort by; stderr shows it as a prefix
// ("[info] [Physics] text"). Every call is safe from any thread; hooks run on the
// thread that logged.

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Exception = 4, Off = 5 };

const char* LogLevelName(LogLevel level);
// Parses "debug", "info", "warning", "error", "exception" or "off"; false when unknown.
bool ParseLogLevel(std::string_view text, LogLevel& out);

namespace Log {

using Hook = std::function<void(LogLevel level, std::string_view line)>;

void Write(LogLevel level, std::string_view line);

inline constexpr std::string_view kChannelMarker = "$!$";
// The channel of a line that starts with a "$!$Channel$!$" tag ("Channel"), else empty.
std::string_view LeadingChannel(std::string_view line);
inline void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
inline void Info(std::string_view line) { Write(LogLevel::Info, line); }
inline void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
inline void Error(std::string_view line) { Write(LogLevel::Error, line); }
inline void Exception(std::string_view line) { Write(LogLevel::Exception, line); }

template <class... A> void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

// Text read from a file, made safe for one log line: control bytes and bytes
// that are not valid UTF-8 become \xNN; valid UTF-8 stays as it is.
std::string Escape(std::string_view text);

// Lines below this level are not printed to stderr (hooks still see every line).
void SetStderrLevel(LogLevel level);
LogLevel StderrLevel();

// Returns a token for RemoveHook. Hooks may not add or remove hooks.
int AddHook(Hook hook);
void RemoveHook(int token);

}  // namespace Log

// Records every line logged while it lives. Used by tests and tools.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit LogCapture(bool quiet = true);  // quiet: silence stderr meanwhile
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  // Lines of exactly this level (any level when level is Off).
  std::vector<std::string> Texts(LogLevel level = LogLevel::Off) const;
  bool Contains(std::string_view fragment, LogLevel level = LogLevel::Off) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex m_mutex;
  std::vector<Line> m_lines;
  int m_token;
  LogLevel m_previousStderr;
  bool m_quiet;
};

}  // namespace eng
