/*
 * Runs posted tasks one at a time on a thread that the first Post() starts. One mutex guards the
 * deque and both flags; m_wake tells the thread about work or stopping, and m_idle tells waiters
 * that the deque is empty and no task runs. The destructor sets m_stop, but the loop drains the
 * deque before it returns.
 */
#include "engine/platform/WorkQueue.h"

#include "engine/core/Log.h"

namespace eng {

WorkQueue::WorkQueue(std::string name) : m_name(std::move(name)) {
  Log::StderrLevel();  // the log outlives a queue held in a static
}

WorkQueue::~WorkQueue() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void WorkQueue::Post(std::function<void()> task) {
  {
    std::lock_guard lock(m_mutex);
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_tasks.push_back(std::move(task));
  }
  m_wake.notify_all();
}

void WorkQueue::WaitIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
}

void WorkQueue::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
    if (m_tasks.empty()) return;  // stopping, nothing left
    auto task = std::move(m_tasks.front());
    m_tasks.pop_front();
    m_busy = true;
    // Unlocked while the task runs, so the task itself can call Post() without deadlocking.
    lock.unlock();
    try {
      task();
    } catch (const std::exception& e) {
      Log::Exception("A task on " + m_name + " failed: " + e.what());
    } catch (...) {
      Log::Exception("A task on " + m_name + " failed with an unknown error");
    }
    task = nullptr;  // what it holds goes before the queue counts as idle
    lock.lock();
    m_busy = false;
    if (m_tasks.empty()) m_idle.notify_all();
  }
}

}  // namespace eng
