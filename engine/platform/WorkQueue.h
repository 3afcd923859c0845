#pragma once
// WorkQueue: one thread of its own that runs tasks in the order they were posted.
//
//   eng::WorkQueue q("the save writer");
//   q.Post([] { WriteTheFile(); });   // any thread
//   q.WaitIdle();                     // every task posted so far has run
//
// The thread starts with the first task. A task that throws is logged (naming the
// queue) and the next one runs. Destroying the queue runs what is still queued,
// then joins the thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class WorkQueue {
 public:
  explicit WorkQueue(std::string name);
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  void Post(std::function<void()> task);
  // Blocks until the queue is empty and no task is running. Not from a task.
  void WaitIdle();

 private:
  void Run();

  std::string m_name;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::deque<std::function<void()>> m_tasks;
  bool m_busy = false;
  bool m_stop = false;
  std::thread m_thread;
};

}  // namespace eng
