#pragma once
// JoystickPlayerExample: pushes a rigid body with a joystick (a sample; the game
// steers through the player instead).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "gameplay/joystick/VariableJoystick.h"

namespace eng { class Rigidbody; }

class JoystickPlayerExample : public eng::Component {
 public:
  float speed = 1.0f;  // [Unit: m/s per step, per unit of input]
  eng::Ref<VariableJoystick> variableJoystick;
  eng::Ref<eng::Rigidbody> rb;

  // Each physics step: velocity change (forward * Vertical + right * Horizontal) * speed * step.
  void FixedUpdate() override;

  template <class V> void Describe(V& v) {
    v("speed", speed);
    v("variableJoystick", variableJoystick);
    v("rb", rb);
  }
};
