/*
 * Keeps log lines from one log hook in a single static state under a mutex. OnLine sends a line to
 * the sink when a taker has set one and into the ring otherwise; HandOver and Release switch
 * between the two.
 */
#include "devtools/console/EarlyLogRing.h"

#include <deque>
#include <mutex>

namespace devtools {

namespace {

struct State {
  std::mutex mutex;  // taken inside the log's lock (hooks run under it), never around a log call
  std::deque<EarlyLogRing::Line> lines;
  EarlyLogRing::Sink sink;
  const void* taker = nullptr;
  int hook = -1;
};

State& S() {
  static State s;
  return s;
}

void OnLine(eng::LogLevel level, std::string_view text) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  if (s.lines.size() == EarlyLogRing::kCapacity) s.lines.pop_front();
  s.lines.push_back({level, std::string(text)});
}

}  // namespace

void EarlyLogRing::Start() {
  State& s = S();
  if (s.hook >= 0) return;
  s.hook = eng::Log::AddHook(OnLine);
}

void EarlyLogRing::Stop() {
  State& s = S();
  // The hook is removed before the mutex is taken, since holding the mutex around a log call would
  // reverse the lock order.
  if (s.hook >= 0) eng::Log::RemoveHook(s.hook);
  s.hook = -1;
  std::lock_guard lock(s.mutex);
  s.lines.clear();
  s.sink = nullptr;
  s.taker = nullptr;
}

bool EarlyLogRing::Running() { return S().hook >= 0; }

bool EarlyLogRing::HandOver(const void* taker, Sink sink) {
  State& s = S();
  if (s.hook < 0 || !sink) return false;
  std::lock_guard lock(s.mutex);
  // Replay and switch share one lock, so no new line slips in between; the sink must not call back
  // into this class.
  for (const Line& l : s.lines) sink(l.level, l.text);
  s.lines.clear();
  s.sink = std::move(sink);
  s.taker = taker;
  return true;
}

void EarlyLogRing::Release(const void* taker) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.taker != taker) return;
  s.sink = nullptr;
  s.taker = nullptr;
}

std::vector<EarlyLogRing::Line> EarlyLogRing::Kept() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

}  // namespace devtools
