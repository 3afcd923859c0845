/*
 * Posts numbered tasks to a WorkQueue and checks their order, their thread and the logging of a
 * throwing task. The vectors have no lock: the test reads them only after WaitIdle or after the
 * queue is destroyed, and they are declared outside its block so they outlive it.
 */
#include "engine/platform/WorkQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"

namespace {

TEST(WorkQueue, RunsInOrderOnOneThreadAndGoesOnAfterAThrow) {
  eng::LogCapture log;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  {
    eng::WorkQueue q("the test queue");
    for (int i = 0; i < 50; ++i) {
      // The number is captured by value because the loop moves on before the task runs.
      q.Post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
        if (i == 10) throw std::runtime_error("disk full");
      });
    }
    q.WaitIdle();
    EXPECT_EQ(order.size(), 50u);
    // Posted before the queue goes: still run.
    for (int i = 50; i < 60; ++i) q.Post([&, i] { order.push_back(i); });
  }
  ASSERT_EQ(order.size(), 60u);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  for (const auto& t : threads) EXPECT_EQ(t, threads.front());
  EXPECT_NE(threads.front(), std::this_thread::get_id());
  EXPECT_TRUE(log.Contains("A task on the test queue failed: disk full", eng::LogLevel::Exception));
}

}  // namespace
