/*
 * Makes a car slow down behind another. The follower does the moving; this code only sets its
 * speed, and each Step either runs down the cooldown or looks ahead, not both.
 */
#include "gameplay/props/Car.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "foundation/config/RegisterConfigurations.h"
#include "gameplay/props/SplinePath.h"

ENG_COMPONENT(cCar);

namespace {
uint32_t CarsMask() {
  // A negative index counts as not set, and the mask is then looked up by layer name.
  if (cHashManager::LAYER_CARS >= 0) return 1u << cHashManager::LAYER_CARS;
  return eng::Layers::Mask({"Cars"});
}
}  // namespace

void cCar::Awake() {
  m_SplineController = GetComponent<cSplineController>();
  if (!m_SplineController) eng::Log::Error(ToString() + ": no cSplineController on the car; it cannot drive");
  // Read once, so the follower must have its full speed before the car wakes; cLevelProps sees to
  // that.
  m_StartingSpeed = m_SplineController ? m_SplineController->Speed() : 0.0f;
}

void cCar::FixedUpdate() { Step(eng::Time::FixedDeltaTime()); }

void cCar::Step(float dt) {
  cSplineController* follower = m_SplineController.Get();
  if (!follower) return;
  if (m_SpeedCooldown > 0.0f) {
    // A starting speed of 4 gives 2 until the step that uses up the cooldown sets 4 again.
    follower->SetSpeed(m_StartingSpeed * 0.5f);
    m_SpeedCooldown -= dt;
    if (m_SpeedCooldown <= 0.0f) follower->SetSpeed(m_StartingSpeed);
    return;
  }
  const eng::Transform& t = GetTransform();
  const glm::vec3 origin = t.TransformPoint(m_RayStart);
  eng::RaycastHit hit;
  if (eng::Physics::Raycast(origin, t.Forward(), hit, RaycastDistance, CarsMask()) && hit.collider &&
      &hit.collider->GetGameObject() != &GetGameObject()) {
    eng::Log::Info("Slowing Car...");
    m_SpeedCooldown = SlowdownTime;
  }
}
