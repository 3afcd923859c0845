#pragma once
// MainThread: hands work from other threads (the stand-in Android UI thread, the
// display service, tests) to the engine's main thread.
//
//   eng::MainThread::Post([] { ... });        // any thread
//   eng::MainThread::Install(world);          // once: drains before each Update pass
//
// Posted tasks run in post order, on the main thread, in the PreUpdate phase of
// the next frame of a world the dispatcher is installed in (or when Drain() is
// called by hand). A task that throws is logged and the rest still run.

#include <cstddef>
#include <functional>

namespace eng {

class World;

struct MainThread {
  // Thread-safe.
  static void Post(std::function<void()> task);
  // Runs every task posted so far (tasks posted meanwhile wait for the next drain).
  // Main thread only. Returns the number of tasks run.
  static size_t Drain();
  // Adds the dispatcher to the world's frame (idempotent). Main thread only.
  static void Install(World& world);
  // Tasks waiting (thread-safe).
  static size_t Pending();
  // Drops every waiting task (tests, a new world).
  static void Clear();
};

}  // namespace eng
