/*
 * Covers the text builder: how its buffer grows, how numbers are written, when the cached string
 * is rebuilt, and how replacing and change detection behave. Many builders start with a tiny
 * capacity, so that ordinary writes also go through the growth path. Calls that return the builder
 * are chained, and ToString is read after each change to catch a stale cache.
 */
#include "foundation/text/SpeedString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

TEST(SpeedString, GrowsToTheLargerOfNeedAndDouble) {
  cSpeedString small(4);
  small.Append("abcdef");
  EXPECT_EQ(small.Capacity(), 10);  // 4 + 6 beats 2 * 4
  EXPECT_EQ(small.ToString(), "abcdef");

  cSpeedString big(64);
  big.Append(std::string(64, 'x'));
  // Filling the buffer exactly does not grow it. The next character needs 65, and doubling to 128
  // is the larger choice.
  EXPECT_EQ(big.Capacity(), 64);
  big.Append("y");
  EXPECT_EQ(big.Capacity(), 128);
  EXPECT_EQ(big.Length(), 65);

  cSpeedString none(0);  // a builder with no room still grows
  none.Append(7).Append("!");
  EXPECT_EQ(none.ToString(), "7!");
}

struct IntCase {
  int value;
  const char* plain;
  const char* grouped;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.value; }
class SpeedStringInt : public testing::TestWithParam<IntCase> {};

// Grouping counts digits and not the sign, so -305 gets no comma. INT_MIN is in the table because
// its positive counterpart does not fit in an int.
TEST_P(SpeedStringInt, WritesDecimalAndGroupsOfThree) {
  const IntCase& c = GetParam();
  cSpeedString s(2);  // small on purpose: each write must make its own room
  EXPECT_EQ(s.Append(c.value).ToString(), c.plain);
  // Clearing first matters, as the plain form is still in the builder.
  EXPECT_EQ(s.Clear().Append(c.value, ',').ToString(), c.grouped);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpeedStringInt,
    testing::Values(IntCase{0, "0", "0"}, IntCase{7, "7", "7"}, IntCase{-305, "-305", "-305"},
                    IntCase{999, "999", "999"}, IntCase{1000, "1000", "1,000"}, IntCase{-1234, "-1234", "-1,234"},
                    IntCase{123456, "123456", "123,456"}, IntCase{1234567, "1234567", "1,234,567"},
                    IntCase{INT_MAX, "2147483647", "2,147,483,647"},
                    IntCase{INT_MIN, "-2147483648", "-2,147,483,648"},
                    IntCase{INT_MIN + 1, "-2147483647", "-2,147,483,647"}));

TEST(SpeedString, CacheFollowsChanges) {
  cSpeedString s(8);
  s.Append("ab");
  const std::string& first = s.ToString();
  // ToString returns a reference to the cached string, so equal addresses mean that nothing was
  // copied between the two calls.
  EXPECT_EQ(&first, &s.ToString());
  s.Append("c");
  EXPECT_EQ(s.ToString(), "abc");  // the append invalidated the cache
  s.Clear();
  EXPECT_EQ(s.ToString(), "");
  EXPECT_TRUE(s.IsEmpty());

  s.Set(std::string("hello"));
  EXPECT_EQ(s.ToString(), "hello");
  EXPECT_EQ(s.Length(), 5);
  // Set discards the old text and then appends its arguments in turn, with a bool written as
  // "True".
  s.Set("n=", 5, ' ', true, 1.5f);
  EXPECT_EQ(s.ToString(), "n=5 True1.5");
  s.Set({"a", "b", "c"});
  EXPECT_EQ(s.ToString(), "abc");
  s.Set(42);
  EXPECT_EQ(s.ToString(), "42");
}

TEST(SpeedString, AppendsNonFiniteFloatsAsText) {
  cSpeedString s(4);
  s.Append(std::numeric_limits<float>::quiet_NaN()).Append(" ").Append(std::numeric_limits<float>::infinity());
  s.Append(" ").Append(-std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.ToString(), "NaN Infinity -Infinity");
}

struct ReplaceCase {
  const char* text;
  const char* oldStr;
  const char* newStr;  // nullptr: remove
  const char* expected;
};
// The search resumes after each match: "aaaa" matches "aa" at 0 and 2, which gives "bb". Inserted
// text is not searched again, or "longer text" in place of "b" could be matched in turn.
TEST(SpeedString, ReplaceIsLeftToRightWithoutOverlaps) {
  const ReplaceCase cases[] = {
      {"aabab", "ab", "x", "axx"},  {"abcab", "ab", nullptr, "c"}, {"aaaa", "aa", "b", "bb"},
      {"abc", "abcd", "x", "abc"},  {"xyz", "q", "r", "xyz"},      {"ab", "b", "longer text", "alonger text"},
      {"", "a", "b", ""},
  };
  for (const auto& c : cases) {
    cSpeedString s(1);
    s.Append(c.text);
    if (c.newStr)
      s.Replace(c.oldStr, c.newStr);
    else
      s.Replace(c.oldStr, nullptr);
    EXPECT_EQ(s.ToString(), c.expected) << c.text << " / " << c.oldStr;
  }
  cSpeedString s(4);
  s.Append("abc");
  // Empty search text is refused with an exception.
  EXPECT_THROW(s.Replace("", "x"), std::invalid_argument);
}

TEST(SpeedString, IsModifiedRemembersTheLastValue) {
  cSpeedString s(4);
  EXPECT_TRUE(s.IsModified(5));
  EXPECT_FALSE(s.IsModified(5));
  EXPECT_TRUE(s.IsModified(6));
  cSpeedString fresh(4);
  // A new builder already remembers INT_MIN, so a first call with that value reports no change.
  EXPECT_FALSE(fresh.IsModified(INT_MIN));  // the starting control value

  EXPECT_TRUE(s.IsModified(std::string("gold")));
  // Text is compared by content, so a literal matches the std::string stored before.
  EXPECT_FALSE(s.IsModified("gold"));
  EXPECT_TRUE(s.IsModified(2.5));
  EXPECT_FALSE(s.IsModified(2.5));
}

TEST(SpeedString, NullTextIsRefused) {
  cSpeedString s(4);
  // The variable gives the null a const char* type, so the text overload is the one called.
  const char* none = nullptr;
  EXPECT_THROW(s.Append(none), std::invalid_argument);
  EXPECT_THROW(s.Set(none), std::invalid_argument);
}

}  // namespace
