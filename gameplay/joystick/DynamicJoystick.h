#pragma once
// DynamicJoystick: the base appears where the finger goes down and is dragged
// along behind the finger once it is further than moveThreshold radii away.

#include "gameplay/joystick/Joystick.h"

class DynamicJoystick : public Joystick {
 public:
  float moveThreshold = 1.0f;  // input magnitude beyond which the base follows [Limit: >= 0]

  float MoveThreshold() const { return moveThreshold; }
  void SetMoveThreshold(float v);  // stores |v|

  void Start() override;
  void ProcessTapDown(int touchID, glm::vec2 position) override;
  void ProcessTapUp(int touchID, glm::vec2 start, glm::vec2 end) override;
  void ProcessTapCancel(int touchID, glm::vec2 end) override;

  template <class V> void Describe(V& v) {
    Joystick::Describe(v);
    v("moveThreshold", moveThreshold);
  }

 protected:
  void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius, const eng::CanvasCamera* cam) override;
};
