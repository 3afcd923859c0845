#include "engine/platform/BackgroundWriter.h"

#include <deque>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/WorkQueue.h"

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
  Writer() { MainThread::Pending(); }
  ~Writer() {
    // At exit every queued file is still written; call-backs can no longer
    // run, so failures are logged here.
    {
      std::lock_guard l(m_mutex);
      m_stopping = true;
    }
    m_queue.WaitIdle();
    for (const Batch& b : m_finished)
      if (b.error) Log::Error("Cannot write " + b.jobs[b.failed].path.string() + ": " + b.error.message());
  }

  void Submit(Batch b) {
    {
      std::lock_guard l(m_mutex);
      ++m_pending;
    }
    m_queue.Post([this, b = std::make_shared<Batch>(std::move(b))] { Write(std::move(*b)); });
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
    m_queue.WaitIdle();
    // A call-back may submit again (a full save commits the preferences).
    while (Poll() > 0) m_queue.WaitIdle();
  }

  size_t Pending() {
    std::lock_guard l(m_mutex);
    return m_pending;
  }

 private:
  void Write(Batch b) {
    b.failed = b.jobs.size();
    for (size_t i = 0; i < b.jobs.size(); ++i) {
      if (std::error_code ec = WriteFileAtomically(b.jobs[i].path, b.jobs[i].bytes, b.jobs[i].keepBackup)) {
        b.failed = i;
        b.error = ec;
        break;
      }
    }
    std::lock_guard l(m_mutex);
    m_finished.push_back(std::move(b));
    if (!m_stopping) MainThread::Post([] { BackgroundWriter::Poll(); });
  }

  std::mutex m_mutex;
  std::deque<Batch> m_finished;
  size_t m_pending = 0;
  bool m_stopping = false;
  WorkQueue m_queue{"the background writer"};  // last: its thread goes first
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
