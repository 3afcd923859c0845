/*
 * Checks the text helpers for times and numbers, the preference key strings and the layer helpers.
 * Times run through a table in which each input has one expected text per setting of the hours
 * flag. Labels and tree nodes are small local types, which the helpers reach through a SetText
 * method and a traits specialization. The UI layer test swaps the engine's layer table and
 * restores it before it ends.
 */
#include "foundation/text/GlobalData.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TimeCase {
  float seconds;
  // Expected when hours are not asked for. They still appear once the time reaches one hour.
  const char* withoutHours;
  const char* withHours;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TimeCase.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.seconds << " s"; }
class FormatTime : public testing::TestWithParam<TimeCase> {};

TEST_P(FormatTime, Table) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(cGlobalData::GetFormattedTime(c.seconds, false), c.withoutHours) << c.seconds;
  EXPECT_EQ(cGlobalData::GetFormattedTime(c.seconds, true), c.withHours) << c.seconds;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// Fractions round up: 59.2 becomes 60 seconds, and 3599.5 becomes a full hour. The int limit of
// 2147483647 seconds is 596523 hours, 14 minutes and 7 seconds.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatTime,
    testing::Values(TimeCase{0.0f, "00:00", "00:00:00"}, TimeCase{0.1f, "00:01", "00:00:01"},
                    TimeCase{5.0f, "00:05", "00:00:05"}, TimeCase{59.2f, "01:00", "00:01:00"},
                    TimeCase{605.0f, "10:05", "00:10:05"}, TimeCase{3599.5f, "01:00:00", "01:00:00"},
                    TimeCase{3725.0f, "01:02:05", "01:02:05"}, TimeCase{36000.0f, "10:00:00", "10:00:00"},
                    TimeCase{360000.0f, "100:00:00", "100:00:00"},
                    // Times without a clock reading: negative and NaN read as 0, huge as the int limit.
                    TimeCase{-5.0f, "00:00", "00:00:00"}, TimeCase{-0.5f, "00:00", "00:00:00"},
                    TimeCase{std::numeric_limits<float>::quiet_NaN(), "00:00", "00:00:00"},
                    TimeCase{-kInf, "00:00", "00:00:00"}, TimeCase{kInf, "596523:14:07", "596523:14:07"},
                    TimeCase{3e9f, "596523:14:07", "596523:14:07"}));

TEST(GlobalData, FormatNumberGroupsEveryThreeDigits) {
  cSpeedString s(4);
  // Leftover text shows that FormatNumber replaces the content instead of appending to it, which
  // the loop also relies on.
  s.Append("old text");
  const std::pair<int, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-9876543, "-9,876,543"},
      {INT_MIN, "-2,147,483,648"}};
  for (const auto& [n, text] : cases) {
    cGlobalData::FormatNumber(n, s);
    EXPECT_EQ(s.ToString(), text);
  }
}

struct Label {
  std::string text;
  void SetText(const std::string& t) { text = t; }
};

TEST(GlobalData, LabelsReceiveTheSharedText) {
  Label label;
  cGlobalData::SetFormattedNumber(label, 25000);
  EXPECT_EQ(label.text, "25,000");
  cGlobalData::SetFormattedTime(label, 65.0f, false);
  EXPECT_EQ(label.text, "01:05");
}

TEST(GlobalData, PreferenceKeys) {
  EXPECT_STREQ(cGlobalData::PREF_KEY_QUALITY_LEVEL, "prefs_key_quality_level");
  EXPECT_STREQ(cGlobalData::PREFS_KEY_RUNS_PER_SESSION, "prefs_key_runs_per_session");
  EXPECT_STREQ(cGlobalData::PREFS_BOARD_STORE_SCROLL, "prefs_board_store_scroll");
  EXPECT_STREQ(cGlobalData::PREF_KEY_BATTERY_SAVER, "prefs_key_battery_saver");
}

struct Node {
  std::string name;
  int layer = 0;
  std::vector<Node> children;
};
// Points at a local vector during one walk only and is null otherwise, when SetLayer records
// nothing.
std::vector<std::string>* g_visits = nullptr;

}  // namespace

// A specialization belongs to the namespace of its primary template and must come before the first
// use that would instantiate it, so the unnamed namespace closes here and reopens below.
template <>
struct cLayerTreeTraits<Node> {
  static void SetLayer(Node& n, int layer) {
    n.layer = layer;
    if (g_visits) g_visits->push_back(n.name);
  }
  static int ChildCount(const Node& n) { return static_cast<int>(n.children.size()); }
  static Node& Child(Node& n, int i) { return n.children[static_cast<size_t>(i)]; }
};

namespace {

TEST(GlobalData, SetLayerRecursivelyIsDepthFirstParentFirst) {
  Node root{"root", 0, {{"a", 0, {{"a1", 0, {}}, {"a2", 0, {}}}}, {"b", 0, {{"b1", 0, {}}}}}};
  std::vector<std::string> visits;
  g_visits = &visits;
  cGlobalData::SetLayerRecursively(root, 5);
  g_visits = nullptr;
  // Each parent comes before its children, and the whole subtree of "a" before "b".
  EXPECT_EQ(visits, (std::vector<std::string>{"root", "a", "a1", "a2", "b", "b1"}));
  EXPECT_EQ(root.children[1].children[0].layer, 5);
}

}  // namespace

#include "engine/core/Layers.h"

namespace {

TEST(GlobalData, LayerUIIsTheProjectTablesUILayer) {
  eng::Layers::SetTable({"Default", "", "", "Player", "", "Water", "UI"});
  // The layer number is the position in the table, counting the empty names, so "UI" is 6. A table
  // without that name gives -1.
  EXPECT_EQ(cGlobalData::Layer_UI(), 6);
  eng::Layers::SetTable({"Default"});
  EXPECT_EQ(cGlobalData::Layer_UI(), -1);
  eng::Layers::ResetToDefaults();
}

}  // namespace
