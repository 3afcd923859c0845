// The log console's ring, tags, categories and hook; the action history's lines,
// filters and colours.

#include <gtest/gtest.h>

#include <utility>

#include "devtools/console/DebugConsoleManager.h"
#include "devtools/console/EarlyLogRing.h"
#include "devtools/history/UserHistoryManager.h"
#include "engine/core/Log.h"

namespace {

using eng::LogLevel;

// Checks how log lines and user actions are stored, sorted into categories and filtered. The
// Console fixture passes lines straight to HandleLog, which files them at once; the hook tests
// send them through eng::Log, where they wait until DrainPending files them. EarlyLogRing collects
// lines before a console exists and gives them up when one enables capture. In both managers a
// line's index counts the lines currently displayed, so switching a category off shifts the
// indices.
struct Console : ::testing::Test {
  cDebugConsoleManager c;
  // A new manager is disabled and drops what it is given. Passing false makes it accept HandleLog
  // calls; the hook tests pass true to receive eng::Log lines as well.
  void SetUp() override { c.EnableCapture(false); }
};

TEST_F(Console, ShippedConfigurationCapturesNothing) {
  cDebugConsoleManager off;
  EXPECT_TRUE(off.m_bDisabled);
  off.HandleLog("hello", "", LogLevel::Info);
  EXPECT_EQ(off.GetMessageCount(), 0);
  EXPECT_EQ(off.GetLog(0), "Error");
}

TEST_F(Console, ChannelTagsFileLinesUnderTheirCategory) {
  struct Case {
    // In a tagged line the name is the text between the first and the last marker, and anything
    // ahead of the first is dropped: "x$!$AI$!$hello" gives AI and "hello". An untagged line is
    // kept whole and filed under its level, where Info is called "Log".
    const char* line;
    LogLevel level;
    const char* category;
    const char* text;
  } cases[] = {
      {"x$!$AI$!$hello", LogLevel::Info, "AI", "hello"},
      {"$!$Physics$!$ step $!$ ok", LogLevel::Info, "Physics$!$ step ", " ok"},  // first and last marker
      {"one $!$ marker", LogLevel::Warning, "Warning", "one $!$ marker"},
      {"a$!$!$b", LogLevel::Error, "Error", "a$!$!$b"},  // overlapping markers: no name, untagged
      {"$!$$!$empty", LogLevel::Info, "", "empty"},
      {"plain", LogLevel::Info, "Log", "plain"},
  };
  for (int i = 0; i < int(std::size(cases)); ++i) {
    c.HandleLog(cases[i].line, "", cases[i].level);
    EXPECT_EQ(c.GetLog(i), cases[i].text) << cases[i].line;
    const int id = c.GetMessageCategory(i);
    // A message knows its category by ID, but names are looked up by display position, so the
    // position is searched for. The loop relies on the category of a filed message being listed.
    int pos = 0;
    while (c.GetCategoryIDFromDisplayIndex(pos) != id) ++pos;
    EXPECT_EQ(c.GetCategoryNameFromDisplayIndex(pos), cases[i].category) << cases[i].line;
  }
}

TEST_F(Console, TheRingKeepsTheLatest300) {
  int raised = 0, last = 0;
  c.m_Event_OnMessageAdded.Subscribe([&](int n) {
    ++raised;
    last = n;
  });
  // One line more than the ring holds: m0 is pushed out and index 0 moves on to m1, while the
  // event is still raised for every line.
  for (int i = 0; i < 301; ++i) c.HandleLog("m" + std::to_string(i), "", LogLevel::Info);
  EXPECT_EQ(c.GetMessageCount(), 300);
  EXPECT_EQ(c.GetDisplayCount(), 300);
  EXPECT_EQ(c.GetLog(0), "m1");
  EXPECT_EQ(c.GetLog(299), "m300");
  EXPECT_EQ(raised, 301);
  EXPECT_EQ(last, 300);
  // 650 lines in total, so the ring has gone round twice and is part way through a third time. The
  // oldest kept is 650 - 300 = m350.
  for (int i = 301; i < 650; ++i) c.HandleLog("m" + std::to_string(i), "", LogLevel::Info);
  EXPECT_EQ(c.GetLog(0), "m350");
  EXPECT_EQ(c.GetLog(299), "m649");
}

TEST_F(Console, ExceptionsAreLargeAndCarryTheirStack) {
  c.HandleLog("boom", "at Frame()", LogLevel::Exception);
  EXPECT_EQ(c.GetLog(0), "boom\nat Frame()");
  EXPECT_TRUE(c.GetLargeMessage(0));
  // Only index 0 exists. Past the end the getters return harmless values: not large, category 0
  // and grey.
  EXPECT_FALSE(c.GetLargeMessage(1));
  EXPECT_EQ(c.GetMessageCategory(7), 0);
  EXPECT_EQ(c.GetColor(7), glm::vec4(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(Console, CategoriesFilterTheDisplayAndIdsAreNeverReused) {
  c.m_ColourLookups = {{"AI", {1, 0, 0, 1}}, {"AI", {0, 0, 1, 1}}};
  c.HandleLog("$!$AI$!$a1", "", LogLevel::Info);
  c.HandleLog("b1", "", LogLevel::Info);
  c.HandleLog("$!$AI$!$a2", "", LogLevel::Info);
  EXPECT_EQ(c.GetCategoryColorFromDisplayIndex(0), glm::vec4(0, 0, 1, 1));  // the last lookup wins
  // The return value is the new state, so false means the category is now off. Its lines are
  // hidden from the display but stay counted as messages.
  EXPECT_FALSE(c.ToggleCategory(0));
  EXPECT_EQ(c.GetDisplayCount(), 1);
  EXPECT_EQ(c.GetLog(0), "b1");
  EXPECT_EQ(c.GetMessageCount(), 3);
  EXPECT_TRUE(c.ToggleCategory(0));
  // The hidden lines come back in their order of arrival, a1, b1, a2, not at the end.
  EXPECT_EQ(c.GetLog(0), "a1");
  EXPECT_EQ(c.GetLog(2), "a2");
  c.ToggleAllCategories(false);
  EXPECT_EQ(c.GetDisplayCount(), 0);
  EXPECT_FALSE(c.GetCategoryEnabled(1));
  c.ToggleAllCategories(true);
  EXPECT_EQ(c.GetDisplayCount(), 3);
  c.ClearAll();
  EXPECT_EQ(c.GetMessageCount(), 0);
  EXPECT_EQ(c.GetCategoryCount(), 0);
  EXPECT_EQ(std::as_const(c).GetCategoryNameFromDisplayIndex(0), "Error");
  // AI had ID 0 and Log ID 1. Clearing empties the list but not the counter, so an old ID cannot
  // come to mean a new category.
  EXPECT_EQ(c.AddNewCategory("next"), 2);
}

TEST(ConsoleHook, LinesReachTheRingAndASubscriberThatLogsDoesNotRecurse) {
  eng::LogCapture quiet;
  cDebugConsoleManager c;
  c.EnableCapture(true);
  int calls = 0;
  // This subscriber logs from inside the drain that notifies it. Its line has to wait for the next
  // drain; filing it at once would raise the event again without end.
  c.m_Event_OnMessageAdded.Subscribe([&](int) {
    ++calls;
    eng::Log::Info("$!$Echo$!$from a subscriber");
  });
  eng::Log::Info("$!$AI$!$hello");
  c.DrainPending();
  EXPECT_EQ(c.GetMessageCount(), 1);
  EXPECT_EQ(c.GetLog(0), "hello");
  c.DrainPending();  // the subscriber's line, filed on the next drain
  EXPECT_EQ(c.GetMessageCount(), 2);
  EXPECT_EQ(c.GetLog(1), "from a subscriber");
  EXPECT_EQ(calls, 2);
  // The second drain's echo is still pending here. Unhooking keeps it, so the last drain brings
  // the count to 3, while "after" never arrives.
  c.OnDestroy();
  eng::Log::Info("after");
  c.DrainPending();
  EXPECT_EQ(c.GetMessageCount(), 3);  // the echo of the second drain, and nothing after unhooking
}

TEST(ConsoleHook, TheEarlyRingHandsTheLoadingLinesOverWithoutLosingOrDoublingOne) {
  eng::LogCapture quiet;
  devtools::EarlyLogRing::Start();
  // With the warning below this makes 306 lines, so the ring has already lost early 0 to early 5.
  // The line logged after the hand-over pushes early 6 out of the console too, which leaves early
  // 7 at index 0.
  for (int i = 0; i < 305; ++i) eng::Log::Info("early " + std::to_string(i));
  eng::Log::Warning("$!$Loading$!$shaders warmed");
  ASSERT_EQ(devtools::EarlyLogRing::Kept().size(), devtools::EarlyLogRing::kCapacity) << "the latest 300 are kept";
  {
    cDebugConsoleManager c;
    c.EnableCapture(true);
    eng::Log::Info("after the hand-over");
    c.DrainPending();
    ASSERT_EQ(c.GetMessageCount(), 300);
    EXPECT_EQ(c.GetLog(0), "early 7") << "the oldest kept, in order";
    EXPECT_EQ(c.GetLog(298), "shaders warmed");
    // The ID can serve as a display position here because the console is new: Log and Loading were
    // its first two categories, listed as 0 and 1.
    EXPECT_EQ(c.GetCategoryNameFromDisplayIndex(c.GetMessageCategory(298)), "Loading");
    EXPECT_EQ(c.GetLog(299), "after the hand-over") << "once, through the ring's hook";
    EXPECT_TRUE(devtools::EarlyLogRing::Kept().empty());
    // Gives the log back to the early ring, which is still running and starts keeping lines again.
    c.OnDestroy();
  }
  eng::Log::Info("no console now");
  const auto kept = devtools::EarlyLogRing::Kept();
  ASSERT_EQ(kept.size(), 1u) << "the ring keeps lines again once its taker has gone";
  EXPECT_EQ(kept[0].text, "no console now");
  devtools::EarlyLogRing::Stop();
  EXPECT_FALSE(devtools::EarlyLogRing::Running());
  eng::Log::Info("stopped");
  EXPECT_TRUE(devtools::EarlyLogRing::Kept().empty());
}

TEST(UserHistory, LinesReadWithOrWithoutTimeStampsAndFollowTheFilter) {
  cUserHistoryManager h;
  // Duplicate names resolve to the first entry here, the opposite of the console's lookups.
  h.m_ColourLookups = {{"Menu", {0, 0, 1, 1}}, {"Menu", {1, 0, 0, 1}}};
  h.LogMenu("Tap PLAY (Play)");
  h.LogPurchase("no_ads");
  ASSERT_EQ(h.GetHistoryCount(), 2);
  const std::string line = h.GetHistoryLine(0);
  // The time at the front varies from run to run, so just the separator and the text after it are
  // compared.
  EXPECT_NE(line.find(":  > Tap PLAY (Play)"), std::string::npos) << line;
  EXPECT_EQ(h.GetHistoryLineColor(0), glm::vec4(0, 0, 1, 1));  // the first lookup wins
  h.m_bShowTimeStamps = false;
  EXPECT_EQ(h.GetHistoryLine(1), "Purchase: no_ads");
  EXPECT_EQ(h.GetHistoryLine(5), "");
  EXPECT_EQ(h.GetHistoryLineColor(5), glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(h.GetCategoryName(9), "UNKNOWN");
  h.SetCategoryEnabled(0, false);
  EXPECT_EQ(h.GetHistoryCount(), 1);
  // With Menu off, the purchase moves from index 1 to index 0. The category count below ignores
  // the filter.
  EXPECT_EQ(h.GetHistoryLine(0), "Purchase: no_ads");
  EXPECT_EQ(h.GetCategoryCount(), 2);
  h.SetAllCategoriedEnabled(false);
  EXPECT_EQ(h.GetHistoryCount(), 0);
  h.SetAllCategoriedEnabled(true);
  EXPECT_EQ(h.GetHistoryCount(), 2);
  EXPECT_EQ(h.GetCategory("Purchase"), 1);
}

}  // namespace
