/*
 * Moves and shows the base before Joystick measures the finger against it, and hides it again on
 * release or cancel.
 */
#include "gameplay/joystick/DynamicJoystick.h"

#include <cmath>

ENG_COMPONENT(DynamicJoystick);

void DynamicJoystick::SetMoveThreshold(float v) { moveThreshold = std::fabs(v); }

void DynamicJoystick::Start() {
  // Needed before Joystick::Start, whose ClearInput already runs HandleInput and so reads the
  // threshold.
  moveThreshold = std::fabs(moveThreshold);
  Joystick::Start();
  SetBackgroundVisible(false);
}

void DynamicJoystick::ProcessTapDown(int touchID, glm::vec2 position) {
  if (eng::RectTransform* bg = background.Get()) bg->SetAnchoredPosition(ScreenPointToAnchoredPosition(position));
  SetBackgroundVisible(true);
  Joystick::ProcessTapDown(touchID, position);
}

void DynamicJoystick::ProcessTapUp(int touchID, glm::vec2 start, glm::vec2 end) {
  SetBackgroundVisible(false);
  Joystick::ProcessTapUp(touchID, start, end);
}

void DynamicJoystick::ProcessTapCancel(int touchID, glm::vec2 end) {
  SetBackgroundVisible(false);
  Joystick::ProcessTapCancel(touchID, end);
}

void DynamicJoystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius,
                                  const eng::CanvasCamera* cam) {
  // Only the excess is followed: at threshold 1, magnitude 1.5 and radius 100 the base moves 50
  // canvas units towards the finger.
  if (magnitude > moveThreshold)
    if (eng::RectTransform* bg = background.Get())
      bg->SetAnchoredPosition(bg->AnchoredPosition() + normalised * (magnitude - moveThreshold) * radius);
  Joystick::HandleInput(magnitude, normalised, radius, cam);
}
