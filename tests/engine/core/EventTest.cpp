/*
 * Checks that handlers may add and remove handlers, themselves included, while Raise is running.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Event, RaiseOnEmptyIsHarmless) {
  eng::Event<int> e;
  e.Raise(3);
  EXPECT_TRUE(e.Empty());
}

TEST(Event, ChangesDuringRaiseApplyFromTheNextHandlerOn) {
  eng::Event<> e;
  std::vector<int> calls;
  eng::EventToken second = 0, added = 0;
  e.Subscribe([&] {
    calls.push_back(1);
    e.Unsubscribe(second);                               // removed before it runs
    added = e.Subscribe([&] { calls.push_back(3); });    // first runs next raise
  });
  second = e.Subscribe([&] { calls.push_back(2); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  calls.clear();
  EXPECT_TRUE(e.Unsubscribe(added));
  EXPECT_FALSE(e.Unsubscribe(added));
  // The first handler adds yet another handler here, which again has to wait for a later raise.
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(Event, HandlerMayRemoveItself) {
  eng::Event<int> e;
  int sum = 0;
  eng::EventToken self = 0;
  // The token is captured by reference because it is assigned only after Subscribe returns.
  self = e.Subscribe([&](int v) { sum += v; e.Unsubscribe(self); });
  e.Raise(5);
  e.Raise(5);
  EXPECT_EQ(sum, 5);
  EXPECT_EQ(e.Count(), 0u);
}

}  // namespace
