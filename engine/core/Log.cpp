/*
 * Sends each log line to stderr and to the registered hooks, all under one mutex, so lines from
 * different threads do not mix. The level set for stderr filters only the printing; hooks get
 * every line. LogCapture is built on such a hook: it copies lines into its own list, guarded by a
 * second mutex, and its queries read that list.
 */
#include "engine/core/Log.h"

#include "engine/core/Utf8.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>

namespace eng {

namespace {
struct LogState {
  // Held while hooks run and not recursive, so a hook that logs, adds or removes hooks would
  // deadlock.
  std::mutex mutex;
  std::vector<std::pair<int, Log::Hook>> hooks;
  int nextToken = 1;
  std::atomic<LogLevel> stderrLevel{LogLevel::Info};
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    case LogLevel::Off: return "off";
  }
  return "?";
}

// Tries each level's own name, so names are spelt in one place; this needs the enum values to run
// from 0 to Off without gaps. Matching is case-sensitive, and out is left alone on failure.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
  for (int i = 0; i <= static_cast<int>(LogLevel::Off); ++i) {
    if (text == LogLevelName(static_cast<LogLevel>(i))) {
      out = static_cast<LogLevel>(i);
      return true;
    }
  }
  return false;
}

namespace Log {

std::string_view LeadingChannel(std::string_view line) {
  if (!line.starts_with(kChannelMarker)) return {};
  // In "$!$Physics$!$Hit" the search starts at 3 and finds the closing marker at 10, which gives
  // the 7 characters "Physics". A missing closing marker or an empty name counts as no channel.
  const size_t end = line.find(kChannelMarker, kChannelMarker.size());
  if (end == std::string_view::npos || end == kChannelMarker.size()) return {};
  return line.substr(kChannelMarker.size(), end - kChannelMarker.size());
}

void Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (level >= s.stderrLevel.load()) {
    // A reader of the terminal sees the channel as a word; the hooks (the
    // developer console) still get the tagged line to sort by.
    const std::string_view channel = LeadingChannel(line);
    if (!channel.empty()) {
      // Skips the name and both markers: 7 + 2 * 3 = 13 in the example of LeadingChannel, leaving
      // "Hit".
      const std::string_view text = line.substr(channel.size() + 2 * kChannelMarker.size());
      std::fprintf(stderr, "[%s] [%.*s] %.*s\n", LogLevelName(level), static_cast<int>(channel.size()), channel.data(),
                   static_cast<int>(text.size()), text.data());
    } else {
      std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
    }
  }
  for (auto& [token, hook] : s.hooks) hook(level, line);
}

std::string Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  auto escapeByte = [&out](unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  };
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F) escapeByte(b);
      else out += static_cast<char>(b);
      ++i;
      continue;
    }
    const Utf8Char c = DecodeUtf8(text, i);
    // Only the one bad byte is escaped and decoding restarts at the next, so valid text after it
    // is kept. A lone 0xFF becomes the four characters \xFF.
    if (!c.valid) {
      escapeByte(b);
      ++i;
      continue;
    }
    out.append(text.substr(i, c.length));
    i += c.length;
  }
  return out;
}

void SetStderrLevel(LogLevel level) { State().stderrLevel = level; }
LogLevel StderrLevel() { return State().stderrLevel; }

int AddHook(Hook hook) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int token = s.nextToken++;
  s.hooks.emplace_back(token, std::move(hook));
  return token;
}

// Waits for the mutex that Write holds during hook calls, so on return the hook is no longer
// running on another thread.
void RemoveHook(int token) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.hooks, [token](const auto& h) { return h.first == token; });
}

}  // namespace Log

// The old stderr level is saved before it is changed. Nested quiet captures must end in reverse
// order, or the level left at the end is the wrong one.
LogCapture::LogCapture(bool quiet) : m_previousStderr(Log::StderrLevel()), m_quiet(quiet) {
  if (m_quiet) Log::SetStderrLevel(LogLevel::Off);
  m_token = Log::AddHook([this](LogLevel level, std::string_view line) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back({level, std::string(line)});
  });
}

LogCapture::~LogCapture() {
  // The hook captures this, so it must go before the members it writes to are destroyed.
  Log::RemoveHook(m_token);
  if (m_quiet) Log::SetStderrLevel(m_previousStderr);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(m_mutex);
  return m_lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> out;
  for (const auto& l : m_lines)
    if (level == LogLevel::Off || l.level == level) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  std::lock_guard lock(m_mutex);
  return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& l) {
    return (level == LogLevel::Off || l.level == level) && l.text.find(fragment) != std::string::npos;
  });
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& l) { return l.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(m_mutex);
  m_lines.clear();
}

}  // namespace eng
