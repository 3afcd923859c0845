#pragma once
// FloatingJoystick: the base appears where the finger goes down and stays there;
// hidden while no finger is on it.

#include "gameplay/joystick/Joystick.h"

class FloatingJoystick : public Joystick {
 public:
  void Start() override;
  void ProcessTapDown(int touchID, glm::vec2 position) override;
  void ProcessTapUp(int touchID, glm::vec2 start, glm::vec2 end) override;
  void ProcessTapCancel(int touchID, glm::vec2 end) override;

  template <class V> void Describe(V& v) { Joystick::Describe(v); }
};
