/*
 * Adds the stick's reading, mapped to world X and Z, to a body's velocity.
 */
#include "gameplay/joystick/JoystickPlayerExample.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

ENG_COMPONENT(JoystickPlayerExample);

void JoystickPlayerExample::FixedUpdate() {
  VariableJoystick* stick = variableJoystick.Get();
  eng::Rigidbody* body = rb.Get();
  if (!stick || !body) return;
  const glm::vec3 forward(0.0f, 0.0f, 1.0f), right(1.0f, 0.0f, 0.0f);
  const glm::vec3 direction = forward * stick->Vertical() + right * stick->Horizontal();
  // The velocity accumulates: speed 10, full stick and a 0.02 s step add 0.2 each step.
  body->SetVelocity(body->Velocity() + direction * speed * eng::Time::FixedDeltaTime());
}
