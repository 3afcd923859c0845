#pragma once
// cCar: a car driving round the island on a spline path (cSplineController on the same
// object). On each physics step it looks RaycastDistance ahead on layer "Cars"; a car there
// makes it drive at half its starting speed for SlowdownTime seconds, then at full speed
// again.
//
// The look-ahead starts m_RayStart in front of the car's position, outside its own body (a
// ray from inside a body does not report that body, and must not report it either).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class cSplineController;

class cCar : public eng::Component {
 public:
  static constexpr float RaycastDistance = 5.0f;  // [Unit: m]
  static constexpr float SlowdownTime = 10.0f;    // [Unit: s]

  // ---- editor-set
  glm::vec3 m_RayStart{0.0f, 0.5f, 1.2f};  // [Unit: m] local: up and ahead of the car's origin

  cSplineController* SplineController() const { return m_SplineController.Get(); }
  float SpeedCooldown() const { return m_SpeedCooldown; }
  float StartingSpeed() const { return m_StartingSpeed; }
  // One physics step of dt seconds.
  void Step(float dt);

  void Awake() override;
  void FixedUpdate() override;

  template <class V> void Describe(V& v) { v("m_RayStart", m_RayStart); }

 private:
  eng::Ref<cSplineController> m_SplineController;
  float m_SpeedCooldown = 0.0f;  // [Unit: s]
  float m_StartingSpeed = 0.0f;  // [Unit: m/s]
};
