#pragma once
// Per-frame latches over the input room: whatever arrives during one frame is
// exposed, all at once, for the whole of the next frame, and gone after it.
//
//   InputStringLatch: characters typed while the application has focus.
//   InputActionLatch: whether an action started / was performed.
//
// The owner calls Next() once per frame, before it feeds the frame's input.

#include <string>

#include "engine/core/Event.h"

class InputStringLatch {
 public:
  // The text typed during the previous frame.
  const std::string& Current() const { return m_Current; }

  // One typed character; ignored while the application is not focused, so
  // keystrokes meant for another window never reach the game.
  void OnTextInput(char c);
  // Makes what was collected current and starts collecting afresh.
  void Next();

 private:
  std::string m_Current;
  std::string _collected;
};

class InputActionLatch {
 public:
  enum class ePhase { STARTED = 0, PERFORMED = 1, CANCELED = 2 };

  InputActionLatch() = default;
  // Listens to an action's phase changes until destroyed. The action must
  // outlive the latch.
  explicit InputActionLatch(eng::Event<ePhase>& action);
  ~InputActionLatch();
  InputActionLatch(const InputActionLatch&) = delete;
  InputActionLatch& operator=(const InputActionLatch&) = delete;

  bool WasStartedThisFrame() const { return m_WasStartedThisFrame; }
  bool WasPerformedThisFrame() const { return m_WasPerformedThisFrame; }

  void OnAction(ePhase phase);
  void Next();

 private:
  eng::Event<ePhase>* m_Action = nullptr;
  eng::EventToken m_Token = 0;
  bool _started = false;
  bool _performed = false;
  bool m_WasStartedThisFrame = false;
  bool m_WasPerformedThisFrame = false;
};
