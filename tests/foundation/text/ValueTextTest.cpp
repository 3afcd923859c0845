/*
 * Pins the text of a number through a table of exact outputs, covering zero, negatives, both
 * suffix thresholds and the largest long long.
 */
#include <gtest/gtest.h>

#include "foundation/text/ValueText.h"

namespace {

TEST(GetValueText, ShortensThousandsAndMillionsByCuttingToTwoDecimals) {
  struct Case { long long value; const char* text; };
  // Digits are cut, so 12345 gives 12.34 and 999999 stays below 1000 K; trailing zeros go, so 1500
  // gives 1.5.
  const Case cases[] = {
      {0, "0"},           {999, "999"},           {-5, "-5"},           {-25000, "-25000"},
      {1000, "1 K"},      {1150, "1.15 K"},       {1500, "1.5 K"},      {1005, "1 K"},
      {1010, "1.01 K"},   {12345, "12.34 K"},     {999999, "999.99 K"}, {1000000, "1 M"},
      {1234567, "1.23 M"}, {1999999, "1.99 M"},   {9223372036854775807LL, "9223372036854.77 M"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetValueText(c.value), c.text) << c.value;
}

}  // namespace
