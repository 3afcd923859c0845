#pragma once
// cCameraManager: the camera rig (Main::CameraManager). The rig follows the player's
// leader; the main camera, its child, sits along a fixed direction at a distance
// that follows the crowd's size, is locked to the level's value in fever mode and
// jumps out for the win. The indicator camera copies the main camera's local
// position. Tall screens get a slightly wider view, and pooled effects ask the
// cached frustum whether a sphere is in view.
//
//   rig position   += (target - rig) x clamp(dt x m_CameraSpeed, 0, 1)
//   camera local   += (m_CameraTargetPosition - local) x clamp(dt x m_CameraSpeed x 0.5, 0, 1)
//
// Both are exponential approaches: they never overshoot, however long the frame.
// The camera's rotation is editor data and never changed here.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace eng { class CameraComponent; class Transform; }

class cCameraManager : public eng::Component {
 public:
  enum class eIntersectionType { Outside = 0, Intersecting = 1, Inside = 2 };

  // A screen at least this many times taller than wide gets the tuning asset's
  // field-of-view adjustment.
  static constexpr float kTallScreenRatio = 2.0f;

  // ---- editor-set
  eng::Ref<eng::CameraComponent> m_MainCamera;
  eng::Ref<eng::CameraComponent> m_IndicatorCamera;
  float m_CameraSpeed = 4.0f;  // [Unit: 1/s]

  // ---- run time
  float m_ReferenceSize = 0.0f;  // orthographic size or vertical field of view [Unit: m or degrees]
  eng::Ref<eng::Transform> m_CameraTarget;
  glm::vec3 m_CameraNormalizedPosition{0.0f};
  glm::vec3 m_CameraTargetPosition{0.0f};
  bool m_FeverMode = false;
  std::array<eng::Plane, 6> m_FrustumPlanes{};
  int64_t m_FrustumFrame = -1;

  // Unless fever locks it, the camera heads for m_CameraNormalizedPosition x distance.
  void UpdateDistance(float distance);
  void SetFeverMode(bool fever) { m_FeverMode = fever; }
  void SetPlayerTarget(eng::Transform* target) { m_CameraTarget = target; }
  // The tall-screen field-of-view (or orthographic size) adjustment.
  virtual void TweakCameras();
  // Recomputes the planes when forced or when they are from another frame.
  void UpdateFrustumPlanes(bool force);
  // frustumPadding widens only the outside test [Unit: m].
  eIntersectionType GetSphereIntersection(const glm::vec3& position, float radius, float frustumPadding);
  // Places the rig at once (a new level starts around its spawn point).
  void MoveTo(const glm::vec3& position);

  // How many times the planes were computed (tests, the debug bar).
  int64_t FrustumComputations() const { return m_FrustumComputations; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_MainCamera", m_MainCamera);
    v("m_IndicatorCamera", m_IndicatorCamera);
    v("m_CameraSpeed", m_CameraSpeed);
  }

 private:
  void BindRunServices();
  void OnRunDistance(float distance);

  int64_t m_FrustumComputations = 0;
  bool m_WinDistanceHeld = false;
  bool m_BoundServices = false;
  bool m_InstalledVisibilityTest = false;
};
