#pragma once
// cPageInputBlocker: the page system's one input blocker, `GameEventSystem`
// (65536): set while the transition page shows, so that no UI press lands while
// the app switches state.
//
// The bit is kept here, so it holds even while the touch input manager is not
// there yet, and is forwarded to Main::InputManager (which switches the UI
// event system off while it is set) whenever one exists. An input manager that
// starts later picks the current value up through IsSet().

class cPageInputBlocker {
 public:
  static constexpr int GameEventSystem = 65536;

  static void Set(bool active);
  static bool IsSet() { return s_Active; }
  static void Reset() { s_Active = false; }

 private:
  static inline bool s_Active = false;
};
