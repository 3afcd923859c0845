/*
 * Picks the behaviour of the base from joystickType at each tap and drag, so a mode change needs
 * no other object. Fixed mode leaves the base where it is and visible, while the other two place
 * it on a press and hide it afterwards. The position saved in Start lets SetMode bring the base
 * back.
 */
#include "gameplay/joystick/VariableJoystick.h"

#include <cmath>

ENG_COMPONENT(VariableJoystick);

void VariableJoystick::SetMoveThreshold(float v) { moveThreshold = std::fabs(v); }

void VariableJoystick::SetMode(JoystickType type) {
  joystickType = type;
  if (type == JoystickType::Fixed) {
    if (eng::RectTransform* bg = background.Get()) bg->SetAnchoredPosition(fixedPosition);
    SetBackgroundVisible(true);
  } else {
    SetBackgroundVisible(false);
  }
}

void VariableJoystick::Start() {
  // Taken before the base start: its clearing tap moves a floating or dynamic
  // base to the screen's corner, which is not where the designer put it.
  if (eng::RectTransform* bg = background.Get()) fixedPosition = bg->AnchoredPosition();
  Joystick::Start();
  // Follows the base start because its clearing tap hides the base in the two moving modes;
  // SetMode then settles position and visibility for the chosen mode.
  SetMode(joystickType);
}

void VariableJoystick::ProcessTapDown(int touchID, glm::vec2 position) {
  if (joystickType != JoystickType::Fixed) {
    if (eng::RectTransform* bg = background.Get()) bg->SetAnchoredPosition(ScreenPointToAnchoredPosition(position));
    SetBackgroundVisible(true);
  }
  Joystick::ProcessTapDown(touchID, position);
}

void VariableJoystick::ProcessTapUp(int touchID, glm::vec2 start, glm::vec2 end) {
  if (joystickType != JoystickType::Fixed) SetBackgroundVisible(false);
  Joystick::ProcessTapUp(touchID, start, end);
}

void VariableJoystick::ProcessTapCancel(int touchID, glm::vec2 end) {
  if (joystickType != JoystickType::Fixed) SetBackgroundVisible(false);
  Joystick::ProcessTapCancel(touchID, end);
}

void VariableJoystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius,
                                   const eng::CanvasCamera* cam) {
  // Only Dynamic shifts the base: at threshold 1, magnitude 1.25 and radius 80 it moves 20 canvas
  // units. The input itself is still limited by the base class below.
  if (joystickType == JoystickType::Dynamic && magnitude > moveThreshold)
    if (eng::RectTransform* bg = background.Get())
      bg->SetAnchoredPosition(bg->AnchoredPosition() + normalised * (magnitude - moveThreshold) * radius);
  Joystick::HandleInput(magnitude, normalised, radius, cam);
}
