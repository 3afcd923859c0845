/*
 * Checks the string helpers at their limits and the exact lines that the debug channels write. Bad
 * ranges must throw, while a null pointer is accepted both by Clear and by the log calls.
 */
#include "foundation/debug/DebugExtensions.h"
#include "foundation/text/ExtensionMethods.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(ExtensionMethods, Truncate) {
  EXPECT_EQ(ExtensionMethods::Truncate("hello", 3), "hel");
  EXPECT_EQ(ExtensionMethods::Truncate("hi", 3), "hi");
  EXPECT_EQ(ExtensionMethods::Truncate("", 0), "");
  EXPECT_EQ(ExtensionMethods::Truncate("abc", 0), "");
  // "é" is two bytes: a cut inside it backs off to the character start.
  EXPECT_EQ(ExtensionMethods::Truncate("caf\xC3\xA9!", 4), "caf");
  // Lengths count bytes: three letters and the two bytes of the accent fit in five.
  EXPECT_EQ(ExtensionMethods::Truncate("caf\xC3\xA9!", 5), "caf\xC3\xA9");
  EXPECT_THROW(ExtensionMethods::Truncate("abc", -1), std::out_of_range);
}

TEST(ExtensionMethods, ReplaceRange) {
  EXPECT_EQ(ExtensionMethods::Replace("hello world", 6, 5, "there"), "hello there");
  EXPECT_EQ(ExtensionMethods::Replace("abc", 0, 0, "x"), "xabc");
  // A start equal to the length is valid when nothing is removed, and it appends.
  EXPECT_EQ(ExtensionMethods::Replace("abc", 3, 0, "x"), "abcx");
  EXPECT_EQ(ExtensionMethods::Replace("abc", 1, 2, ""), "a");
  EXPECT_THROW(ExtensionMethods::Replace("abc", 2, 2, "x"), std::out_of_range);
  EXPECT_THROW(ExtensionMethods::Replace("abc", -1, 1, "x"), std::out_of_range);
  // Adding 1 to INT_MAX overflows an int, so the range check cannot rely on that sum.
  EXPECT_THROW(ExtensionMethods::Replace("abc", 1, INT_MAX, "x"), std::out_of_range);

  std::string sb = "text";
  ExtensionMethods::Clear(&sb);
  EXPECT_TRUE(sb.empty());
  ExtensionMethods::Clear(nullptr);
}

// Each line is a channel tag followed by the value as text. Null text leaves the tag alone, and
// store items go out under the Themes tag.
TEST(DebugExtensions, ChannelLinesAtInfoLevel) {
  eng::LogCapture capture;
  DebugExtensions::LogSpam(nullptr);
  DebugExtensions::LogQuality("fps 58");
  DebugExtensions::LogStoreItems(std::string("unlocks: 3"));
  DebugExtensions::LogPhysics(12);
  // The cast gives the null a text type, unlike the bare nullptr passed to the first call.
  DebugExtensions::LogAI(static_cast<const char*>(nullptr));
  DebugExtensions::LogCrossPromo(true);
  DebugExtensions::LogNotification(1.5f);
  EXPECT_EQ(capture.Texts(eng::LogLevel::Info),
            (std::vector<std::string>{"$!$Spam$!$", "$!$Quality$!$fps 58", "$!$Themes$!$unlocks: 3",
                                      "$!$Physics$!$12", "$!$AI$!$", "$!$CrossPromo$!$True",
                                      "$!$Notification$!$1.5"}));
}

}  // namespace
