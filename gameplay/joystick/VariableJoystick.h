#pragma once
// VariableJoystick: a fixed, floating or dynamic stick, switchable at run time.

#include "gameplay/joystick/Joystick.h"

enum class JoystickType { Fixed = 0, Floating = 1, Dynamic = 2 };

class VariableJoystick : public Joystick {
 public:
  float moveThreshold = 1.0f;  // Dynamic mode: magnitude beyond which the base follows [Limit: >= 0]
  JoystickType joystickType = JoystickType::Fixed;

  float MoveThreshold() const { return moveThreshold; }
  void SetMoveThreshold(float v);  // stores |v|
  JoystickType Mode() const { return joystickType; }
  // Fixed puts the base back where it started and shows it; the others hide it
  // until a finger goes down.
  void SetMode(JoystickType type);

  void Start() override;
  void ProcessTapDown(int touchID, glm::vec2 position) override;
  void ProcessTapUp(int touchID, glm::vec2 start, glm::vec2 end) override;
  void ProcessTapCancel(int touchID, glm::vec2 end) override;

  template <class V> void Describe(V& v) {
    Joystick::Describe(v);
    v("moveThreshold", moveThreshold);
    v("joystickType", joystickType);
  }

 protected:
  void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius, const eng::CanvasCamera* cam) override;

 private:
  glm::vec2 fixedPosition{0.0f};  // the background's anchored position at start
};

ENG_ENUM_NAMES(JoystickType, {{JoystickType::Fixed, "Fixed"}, {JoystickType::Floating, "Floating"},
                              {JoystickType::Dynamic, "Dynamic"}});
