#include "engine/platform/BackgroundWriter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/MainThread.h"

namespace eng {

namespace {

struct Batch {
  std::vector<BackgroundWriter::Job> jobs;
  BackgroundWriter::Done done;
  size_t failed = 0;
  std::error_code error;
};

class Writer {
 public:
  // What the worker and the destructor use is built first, so it outlives us.
  Writer() {
    MainThread::Pending();
    Log::StderrLevel();
  }
  ~Writer() {
    // At exit every queued file is still written; call-backs can no longer
    // run, so failures are logged here.
    {
      std::lock_guard l(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    for (const Batch& b : m_finished)
      if (b.error) Log::Error("Cannot write " + b.jobs[b.failed].path.string() + ": " + b.error.message());
  }

  void Submit(Batch b) {
    {
      std::lock_guard l(m_mutex);
      if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
      m_queue.push_back(std::move(b));
      ++m_pending;
    }
    m_wake.notify_all();
  }

  size_t Poll() {
    std::deque<Batch> finished;
    {
      std::lock_guard l(m_mutex);
      finished.swap(m_finished);
    }
    for (Batch& b : finished) {
      {
        std::lock_guard l(m_mutex);
        --m_pending;
      }
      if (b.done) b.done(b.failed, b.error);
    }
    return finished.size();
  }

  void Flush() {
    {
      std::unique_lock l(m_mutex);
      m_idle.wait(l, [this] { return m_queue.empty() && !m_busy; });
    }
    // A call-back may submit again (a full save commits the preferences).
    while (Poll() > 0) {
      std::unique_lock l(m_mutex);
      m_idle.wait(l, [this] { return m_queue.empty() && !m_busy; });
    }
  }

  size_t Pending() {
    std::lock_guard l(m_mutex);
    return m_pending;
  }

 private:
  void Run() {
    std::unique_lock l(m_mutex);
    for (;;) {
      m_wake.wait(l, [this] { return m_stop || !m_queue.empty(); });
      if (m_queue.empty()) return;  // stopping, nothing left
      Batch b = std::move(m_queue.front());
      m_queue.pop_front();
      m_busy = true;
      l.unlock();
      b.failed = b.jobs.size();
      for (size_t i = 0; i < b.jobs.size(); ++i) {
        if (std::error_code ec = WriteFileAtomically(b.jobs[i].path, b.jobs[i].bytes, b.jobs[i].keepBackup)) {
          b.failed = i;
          b.error = ec;
          break;
        }
      }
      l.lock();
      m_finished.push_back(std::move(b));
      m_busy = false;
      m_idle.notify_all();
      if (!m_stop) MainThread::Post([] { BackgroundWriter::Poll(); });
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::deque<Batch> m_queue, m_finished;
  size_t m_pending = 0;
  bool m_busy = false;
  bool m_stop = false;
  std::thread m_thread;
};

Writer& W() {
  static Writer w;
  return w;
}

}  // namespace

void BackgroundWriter::Submit(std::vector<Job> jobs, Done done) {
  Batch b;
  b.jobs = std::move(jobs);
  b.done = std::move(done);
  W().Submit(std::move(b));
}
size_t BackgroundWriter::Poll() { return W().Poll(); }
void BackgroundWriter::Flush() { W().Flush(); }
size_t BackgroundWriter::Pending() { return W().Pending(); }

}  // namespace eng
