#pragma once
// EarlyLogRing: the log lines written before the console exists (the app's set-up
// and the whole loading scene), kept for it. The app starts it first thing; the
// console manager, once it captures, takes the kept lines in order and from then
// on every line the ring's hook sees goes to the console instead, so no line is
// lost or filed twice across the hand-over. While no console takes them, the ring
// keeps the latest kCapacity lines (the console's own capacity).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace devtools {

class EarlyLogRing {
 public:
  static constexpr size_t kCapacity = 300;
  struct Line {
    eng::LogLevel level;
    std::string text;
  };
  using Sink = std::function<void(eng::LogLevel, std::string_view)>;

  // Starts keeping lines (again a no-op while running).
  static void Start();
  // Stops and forgets everything; a taker is dropped (tests, the end of the app).
  static void Stop();
  static bool Running();
  // Hands the kept lines to `sink` (oldest first) and sends it every later line.
  // false when the ring is not running (the taker then hooks the log itself).
  // A later taker replaces an earlier one.
  static bool HandOver(const void* taker, Sink sink);
  // The taker is going: lines are kept in the ring again (unless another took over).
  static void Release(const void* taker);
  // The kept lines, oldest first (tests).
  static std::vector<Line> Kept();
};

}  // namespace devtools
