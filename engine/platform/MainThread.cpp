/*
 * Collects tasks in one mutex-guarded queue shared by the whole process. Post appends from
 * whichever thread calls it; Drain, run by the dispatcher's PreUpdate or by hand, takes the whole
 * queue out under the lock and then runs it unlocked, in order.
 */
#include "engine/platform/MainThread.h"

#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

namespace {
struct Dispatcher final : WorldSystem {
  std::mutex mutex;
  std::vector<std::function<void()>> queue;
  std::vector<std::function<void()>> running;  // reused between drains
  void PreUpdate() override { MainThread::Drain(); }
};
Dispatcher& D() {
  static Dispatcher d;
  return d;
}
}  // namespace

void MainThread::Post(std::function<void()> task) {
  // Calling an empty std::function would throw in Drain, so it is dropped here.
  if (!task) return;
  Dispatcher& d = D();
  std::lock_guard lock(d.mutex);
  d.queue.push_back(std::move(task));
}

size_t MainThread::Drain() {
  Dispatcher& d = D();
  {
    std::lock_guard lock(d.mutex);
    if (d.queue.empty()) return 0;
    d.running.swap(d.queue);
  }
  // Swapped out first so a task may post again without deadlock or re-entry.
  std::vector<std::function<void()>> batch = std::move(d.running);
  d.running.clear();
  for (auto& task : batch) {
    try {
      task();
    } catch (const std::exception& e) {
      Log::Exception(std::string("A task posted to the main thread failed: ") + e.what());
    } catch (...) {
      Log::Exception("A task posted to the main thread failed with an unknown error");
    }
  }
  return batch.size();
}

void MainThread::Install(World& world) { world.AddSystem(&D()); }

size_t MainThread::Pending() {
  Dispatcher& d = D();
  std::lock_guard lock(d.mutex);
  return d.queue.size();
}

// Reaches only tasks still queued; a batch that Drain has already taken out runs to its end.
void MainThread::Clear() {
  Dispatcher& d = D();
  std::lock_guard lock(d.mutex);
  d.queue.clear();
}

}  // namespace eng
