/*
 * Wraps the tap handling of Joystick so that the base is shown only between a press and its
 * release or cancel.
 */
#include "gameplay/joystick/FloatingJoystick.h"

ENG_COMPONENT(FloatingJoystick);

void FloatingJoystick::Start() {
  Joystick::Start();
  SetBackgroundVisible(false);
}

void FloatingJoystick::ProcessTapDown(int touchID, glm::vec2 position) {
  // Comes before the base call, because ProcessDrag measures the finger from the background's
  // position.
  if (eng::RectTransform* bg = background.Get()) bg->SetAnchoredPosition(ScreenPointToAnchoredPosition(position));
  SetBackgroundVisible(true);
  Joystick::ProcessTapDown(touchID, position);
}

void FloatingJoystick::ProcessTapUp(int touchID, glm::vec2 start, glm::vec2 end) {
  SetBackgroundVisible(false);
  Joystick::ProcessTapUp(touchID, start, end);
}

void FloatingJoystick::ProcessTapCancel(int touchID, glm::vec2 end) {
  SetBackgroundVisible(false);
  Joystick::ProcessTapCancel(touchID, end);
}
