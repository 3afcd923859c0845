#pragma once
// cAppStateLink: how the page system and the pop-up manager reach the app state
// machine (cGameManager), which lives in a room below the UI and may be absent.
//
// The state machine subscribes to the four page reports and fills the two state
// slots while it lives (Reset() empties everything: tests, a new world). With no
// subscriber the reports go nowhere; with empty slots the pop-up manager keeps the
// state it would have written to itself.
//
// Header only, so the state machine can include it without linking the UI.

#include <functional>

#include "engine/core/Event.h"
#include "ui/pages/PageId.h"

struct cAppStateLink {
  // cGameManager::eState values the pop-up manager writes and remembers; they
  // must stay equal to the state machine's.
  static constexpr int SHOWING_POPUP = 1;
  static constexpr int NONE = 14;

  // Raised by cUIManager when a page's show or hide starts a transition, and by
  // the page when the transition comes to rest.
  static inline eng::Event<ePage> PageTransitionInStarted;
  static inline eng::Event<ePage> PageTransitionInEnded;
  static inline eng::Event<ePage> PageTransitionOutStarted;
  static inline eng::Event<ePage> PageTransitionOutEnded;

  // cGameManager::m_State, read and written directly (no state-machine
  // transition runs).
  static inline std::function<int()> GetState;
  static inline std::function<void(int state)> SetState;

  static bool HasStateMachine() { return GetState && SetState; }

  static void Reset() {
    PageTransitionInStarted.Clear();
    PageTransitionInEnded.Clear();
    PageTransitionOutStarted.Clear();
    PageTransitionOutEnded.Clear();
    GetState = nullptr;
    SetState = nullptr;
  }
};
