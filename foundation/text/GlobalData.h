#pragma once
// cGlobalData: shared number and time formatting, the layer walk over an object tree,
// and the names of the app's preference keys.
//
// The formatting calls write into one shared cSpeedString, so the text they return is
// valid until the next formatting call; they are meant for the main thread.
//
//   cGlobalData::GetFormattedTime(605.0f, false)  -> "10:05"
//   cGlobalData::GetFormattedTime(605.0f, true)   -> "00:10:05"
//   cGlobalData::FormatNumber(1234567, text)      -> "1,234,567"

#include "foundation/text/SpeedString.h"

#include <string>
#include <vector>

// The object-tree walk of SetLayerRecursively reaches the tree through this traits
// class, so the utility layer does not depend on the scene classes. A node type
// specialises it with:
//   static void SetLayer(TNode& node, int layer);
//   static int ChildCount(const TNode& node);
//   static TNode& Child(TNode& node, int index);
template <class TNode>
struct cLayerTreeTraits;

class cGlobalData {
 public:
  static constexpr const char* PREF_KEY_QUALITY_LEVEL = "prefs_key_quality_level";
  static constexpr const char* PREFS_KEY_RUNS_PER_SESSION = "prefs_key_runs_per_session";
  static constexpr const char* PREFS_BOARD_STORE_SCROLL = "prefs_board_store_scroll";
  static constexpr const char* PREF_KEY_BATTERY_SAVER = "prefs_key_battery_saver";

  // The index of the layer named "UI" in the project's layer table (-1 without one).
  // Read from the table when asked: the app replaces the table at start, after
  // statics are made.
  static int Layer_UI();

  // The shared builder of the formatting calls (capacity 64).
  static cSpeedString m_SpeedString;

  // Clears the builder and writes the number with a group separator every three
  // digits. The separator is that of the current C++ locale, ',' when it has none.
  static void FormatNumber(int number, cSpeedString& speedString);
  static void SetFormattedNumber(cSpeedString& speedString, int number) { FormatNumber(number, speedString); }
  // TLabel: any text label with SetText(const std::string&).
  template <class TLabel>
  static void SetFormattedNumber(TLabel& label, int number) {
    FormatNumber(number, m_SpeedString);
    label.SetText(m_SpeedString.ToString());
  }

  // mm:ss below an hour (hh:mm:ss with bIncludeHours), hh:mm:ss from an hour on.
  // [Unit: s] rounded up to whole seconds. Negative and NaN times read as 0, times
  // beyond 2^31 - 1 s (and +infinity) as 2^31 - 1 s.
  static void FormatTime(float seconds, bool bIncludeHours);
  static const std::string& GetFormattedTime(float seconds, bool bIncludeHours);
  template <class TLabel>
  static void SetFormattedTime(TLabel& label, float seconds, bool bIncludeHours) {
    FormatTime(seconds, bIncludeHours);
    label.SetText(m_SpeedString.ToString());
  }

  // Sets the layer of the node, then of every node below it: depth first, a parent
  // before its children, children in index order. Iterative, so deep trees are safe.
  template <class TNode>
  static void SetLayerRecursively(TNode& root, int newLayer) {
    using Traits = cLayerTreeTraits<TNode>;
    std::vector<TNode*> pending{&root};
    while (!pending.empty()) {
      TNode* node = pending.back();
      pending.pop_back();
      Traits::SetLayer(*node, newLayer);
      for (int i = Traits::ChildCount(*node) - 1; i >= 0; --i) pending.push_back(&Traits::Child(*node, i));
    }
  }

  // The separator FormatNumber uses.
  static char GroupSeparator();
};
