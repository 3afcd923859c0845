/*
 * Checks ranges that put their own ends in order, the values drawn from them, and a weighted draw
 * by running sum. ScriptedRandom replaces the draws with fixed ones, floats in its first list and
 * integers in its second, so exact results can be compared. The weightings are static and shared,
 * so each weighted test resets them before it adds its own and again when it ends.
 */
#include "foundation/values/MinMaxRangeAttribute.h"
#include "foundation/values/RandomWeightedValue.h"
#include "foundation/values/RangedFloat.h"
#include "foundation/values/RangedInt.h"

#include "tests/support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

TEST(RangedFloat, OrdersItsEndsAndInterpolates) {
  const RangedFloat r(5.0f, 2.0f);
  EXPECT_EQ(r.minValue, 2.0f);
  EXPECT_EQ(r.maxValue, 5.0f);
  EXPECT_FLOAT_EQ(r.Lerp(1.5f), 5.0f);
  EXPECT_FLOAT_EQ(r.Lerp(-1.0f), 2.0f);
  // Unclamped, the value runs past the top: 2 + 3 x 1.5 = 6.5.
  EXPECT_FLOAT_EQ(r.LerpUnclamped(1.5f), 6.5f);
  EXPECT_FLOAT_EQ(r.SmoothStep(0.5f), 3.5f);
  EXPECT_FLOAT_EQ(r.SmoothStep(2.0f), 5.0f);
  // The curve is 3t^2 - 2t^3: at 0.25 it is 0.1875 - 0.03125 = 0.15625, giving 2.46875.
  EXPECT_FLOAT_EQ(r.SmoothStep(0.25f), 2.0f + 3.0f * (3 * 0.0625f - 2 * 0.015625f));
}

TEST(RangedFloat, RandomCoversBothEnds) {
  const RangedFloat r(2.0f, 5.0f);
  test::ScriptedRandom random({0.0f, 1.0f, 0.5f});
  EXPECT_FLOAT_EQ(r.Random(), 2.0f);
  EXPECT_FLOAT_EQ(r.Random(), 5.0f);
  EXPECT_FLOAT_EQ(r.Random(), 3.5f);
}

TEST(RangedInt, RandomRespectsInclusiveTop) {
  const RangedInt r(3, 1);
  EXPECT_EQ(r.minValue, 1);
  std::set<int> exclusive, inclusive;
  // These draws are not scripted; 200 of them make missing one of two or three values practically
  // impossible.
  for (int i = 0; i < 200; ++i) {
    exclusive.insert(r.Random(false));
    inclusive.insert(r.Random(true));
  }
  EXPECT_EQ(exclusive, (std::set<int>{1, 2}));
  EXPECT_EQ(inclusive, (std::set<int>{1, 2, 3}));

  // The top of the int range is reachable without overflowing maxValue + 1.
  const RangedInt top(INT_MAX - 1, INT_MAX);
  test::ScriptedRandom random({}, {0u, 1u, 2u});
  // The range holds two values, so the scripted 0, 1 and 2 wrap round to offsets 0, 1 and 0.
  EXPECT_EQ(top.Random(true), INT_MAX - 1);
  EXPECT_EQ(top.Random(true), INT_MAX);
  EXPECT_EQ(top.Random(true), INT_MAX - 1);
  const RangedInt whole(INT_MIN, INT_MAX);
  // The full range holds 2^32 values, one more than 32 bits can express, so a 32-bit count of them
  // would wrap to zero. The result must still be a plain offset from the bottom.
  EXPECT_EQ(whole.Random(true), INT_MIN + 2);
}

TEST(MinMaxRangeAttribute, OrdersLimits) {
  const MinMaxRangeAttribute f(50.0f, 0.0f, 0.5f);
  EXPECT_EQ(f.Min, 0.0f);
  EXPECT_EQ(f.Max, 50.0f);
  EXPECT_EQ(f.Increment, 0.5f);
  const MinMaxRangeAttribute i(0, 50, 5);
  EXPECT_EQ(i.Max, 50.0f);
  EXPECT_EQ(i.Increment, 5.0f);
}

TEST(RandomWeightedValue, DrawsByRunningSum) {
  cRandomWeightedValue::Reset();
  // With no weightings there is no index to give, so the result is -1.
  EXPECT_EQ(cRandomWeightedValue::GetRandomItem(), -1);
  cRandomWeightedValue::AddWeighting(1.0f);
  cRandomWeightedValue::AddWeighting(3.0f);
  EXPECT_FLOAT_EQ(cRandomWeightedValue::m_fTotalWeighting, 4.0f);
  // The total is 4, so 0.2 gives 0.8, below the first sum of 1. 0.25 gives exactly 1, which is not
  // below it and moves on to item 1. A draw of 1 gives 4 and still ends on the last item.
  const std::pair<float, int> cases[] = {{0.0f, 0}, {0.2f, 0}, {0.25f, 1}, {0.3f, 1}, {1.0f, 1}};
  for (const auto& [u, expected] : cases) {
    test::ScriptedRandom random({u});
    EXPECT_EQ(cRandomWeightedValue::GetRandomItem(), expected) << u;
  }
  cRandomWeightedValue::Reset();
}

TEST(RandomWeightedValue, TrailingZeroWeightIsNeverDrawn) {
  cRandomWeightedValue::Reset();
  cRandomWeightedValue::AddWeighting(2.0f);
  cRandomWeightedValue::AddWeighting(0.0f);
  // The draw equals the whole total of 2, where running off the end would pick the weightless
  // second item.
  test::ScriptedRandom random({1.0f});
  EXPECT_EQ(cRandomWeightedValue::GetRandomItem(), 0);
  cRandomWeightedValue::Reset();
  cRandomWeightedValue::AddWeighting(0.0f);
  cRandomWeightedValue::AddWeighting(0.0f);
  EXPECT_EQ(cRandomWeightedValue::GetRandomItem(), 1);  // nothing has weight: the last index
  cRandomWeightedValue::Reset();
}

}  // namespace
