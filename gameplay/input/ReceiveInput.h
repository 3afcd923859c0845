#pragma once
// IReceiveInput: the one object that cInputManager hands its touches to (the
// on-screen joystick in play, the debug finger marker in the developer tools).
//
// The manager asks the first five questions when a finger goes down (and the
// swipe length when the receiver registers), then streams the press:
//   ProcessTapDown once, ProcessTapStay on every move, at most one ProcessSwipe,
//   then ProcessTapUp when the finger lifts or ProcessTapCancel when the manager
//   drops the press (a blocker, a UI press, a reset).
// Positions are screen pixels from the bottom-left; touchID is the finger index.

#include <glm/glm.hpp>

class IReceiveInput {
 public:
  virtual ~IReceiveInput() = default;

  // May a second finger start a press while one is pressed?
  virtual bool AllowMultitouch() = 0;
  // Only this finger index may start a press; -1 = any finger.
  virtual int GetRequiredFingerIndex() = 0;
  // A game press cancels the presses of UI controls.
  virtual bool TouchCancelsUI() = 0;
  // A press on a UI control cancels game presses.
  virtual bool UICancelsTouch() = 0;
  // Swipe threshold before density scaling. [Unit: px at 212 dpi]
  virtual float GetMinimumSwipeLength() = 0;

  virtual void ProcessTapDown(int touchID, glm::vec2 position) = 0;
  virtual void ProcessTapStay(int touchID, glm::vec2 position) = 0;
  virtual void ProcessTapUp(int touchID, glm::vec2 start, glm::vec2 end) = 0;
  virtual void ProcessSwipe(int touchID, glm::vec2 start, glm::vec2 end) = 0;
  virtual void ProcessTapCancel(int touchID, glm::vec2 end) = 0;
};
