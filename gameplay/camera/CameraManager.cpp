/*
 * Moves the camera rig after its target and the main camera to a distance along a fixed local
 * direction. Run code reaches the rig through three run-service hooks bound in Awake; distance
 * requests pass OnRunDistance, which settles win against fever, before UpdateDistance sets the
 * goal that LateUpdate approaches. The rig also answers visibility tests for effects from frustum
 * planes computed once per frame. OnDestroy takes back only the hooks this rig installed.
 */
#include "gameplay/camera/CameraManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderComponents.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "foundation/pools/EffectManager.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"

ENG_COMPONENT(cCameraManager);

void cCameraManager::Awake() {
  Main::CameraManager = this;
  if (eng::CameraComponent* cam = m_MainCamera.Get()) {
    const glm::vec3 local = cam->GetTransform().LocalPosition();
    const float length = glm::length(local);
    // Keeps only the direction of the placed camera. A camera at (0, 6, -8) gives (0, 0.6, -0.8),
    // and a distance of 20 then aims for (0, 12, -16). A camera on the rig's origin has no
    // direction, so each distance leaves it there.
    m_CameraNormalizedPosition = length > 0.00001f ? local / length : glm::vec3(0.0f);
  }
  BindRunServices();
  // Effects with a cull radius are spawned only where this camera sees them.
  eng::Ref<cCameraManager> self(this);
  cEffectManager::VisibilityTest = [self](const glm::vec3& centre, float radius) {
    cCameraManager* rig = self.Get();
    // Once the rig is gone, each sphere counts as visible, so effects are not suppressed for lack
    // of a camera.
    return !rig || rig->GetSphereIntersection(centre, radius, 0.0f) != eIntersectionType::Outside;
  };
  m_InstalledVisibilityTest = true;
}

void cCameraManager::Start() {
  // Stored before the first adjustment; TweakCameras adds to this value and not to the camera's
  // current one, so calling it again does not widen the view further.
  if (eng::CameraComponent* cam = m_MainCamera.Get())
    m_ReferenceSize = cam->orthographic ? cam->orthographicSize : cam->fieldOfView;
  TweakCameras();
}

void cCameraManager::OnDestroy() {
  if (m_InstalledVisibilityTest) cEffectManager::VisibilityTest = nullptr;
  m_InstalledVisibilityTest = false;
  // A rig that found the hooks taken must leave them alone, or it would cut off the rig that
  // serves the run.
  if (m_BoundServices) {
    auto& camera = cRunServices::Get().camera;
    camera.setDistance = nullptr;
    camera.setFeverFlag = nullptr;
    camera.moveTo = nullptr;
    m_BoundServices = false;
  }
}

void cCameraManager::BindRunServices() {
  auto& camera = cRunServices::Get().camera;
  if (camera.setDistance || camera.setFeverFlag || camera.moveTo) return;  // another rig serves the run
  eng::Ref<cCameraManager> self(this);
  camera.setDistance = [self](float distance) {
    if (cCameraManager* m = self.Get()) m->OnRunDistance(distance);
  };
  camera.setFeverFlag = [self](bool fever) {
    if (cCameraManager* m = self.Get()) m->SetFeverMode(fever);
  };
  camera.moveTo = [self](const glm::vec3& position) {
    if (cCameraManager* m = self.Get()) m->MoveTo(position);
  };
  m_BoundServices = true;
}

// Example: in fever, a win asks for 30. The lock opens, 30 becomes the goal and is held; when the
// fever end then asks for 12, the call returns early and 30 stays. The first request made in any
// other state drops the hold.
void cCameraManager::OnRunDistance(float distance) {
  // A level won in the last second of fever asks for the win distance while fever
  // still locks it, and fever's end then puts the crowd-size distance back: the
  // win view would never show. So once the run is won, the win distance ends the
  // lock first and holds against the fever end's distance that follows.
  const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  const bool won = run && run->GetState() == cPrototypeGameManager::eState::LEVEL_COMPLETE;
  if (!won) m_WinDistanceHeld = false;
  if (won && m_WinDistanceHeld) return;
  if (won && m_FeverMode) {
    m_FeverMode = false;
    UpdateDistance(distance);
    m_WinDistanceHeld = true;
    return;
  }
  UpdateDistance(distance);
}

void cCameraManager::UpdateDistance(float distance) {
  // Distances asked for during the lock are dropped, not stored, so someone must ask again after
  // fever ends.
  if (m_FeverMode) return;
  m_CameraTargetPosition = m_CameraNormalizedPosition * distance;
}

void cCameraManager::MoveTo(const glm::vec3& position) {
  // Without this, a hold left from the last win would swallow distance requests while the run
  // still reports the level as complete.
  m_WinDistanceHeld = false;
  GetTransform().SetPosition(position);
}

void cCameraManager::TweakCameras() {
  eng::CameraComponent* cam = m_MainCamera.Get();
  if (!cam) return;
  const int width = cam->PixelWidth();
  const int height = cam->PixelHeight();
  float adjustment = 0.0f;
  // The width test guards the division. 1080 x 2400 gives 2.22 and gets the adjustment; 1080 x
  // 1920 gives 1.78 and does not.
  if (width > 0 && static_cast<float>(height) / static_cast<float>(width) >= kTallScreenRatio && Main::Config)
    adjustment = Main::Config->m_IPhoneXFOVAdjustment;
  if (cam->orthographic) cam->orthographicSize = m_ReferenceSize + adjustment;
  else cam->fieldOfView = m_ReferenceSize + adjustment;
}

void cCameraManager::LateUpdate() {
  eng::Transform* target = m_CameraTarget.Get();
  // Without a target the camera's distance does not move either, not just the rig.
  if (!target) return;
  const float dt = eng::Time::DeltaTime();
  eng::CameraComponent* cam = m_MainCamera.Get();
  if (cam) {
    eng::Transform& t = cam->GetTransform();
    // Half the rig's rate: with a speed of 4 and a frame of 0.05 s the camera covers 10% of its
    // remaining way and the rig 20%.
    const float t1 = std::clamp(dt * m_CameraSpeed * 0.5f, 0.0f, 1.0f);
    t.SetLocalPosition(glm::mix(t.LocalPosition(), m_CameraTargetPosition, t1));
    if (eng::CameraComponent* indicator = m_IndicatorCamera.Get())
      indicator->GetTransform().SetLocalPosition(t.LocalPosition());
  }
  const float t2 = std::clamp(dt * m_CameraSpeed, 0.0f, 1.0f);
  GetTransform().SetPosition(glm::mix(GetTransform().Position(), target->Position(), t2));
}

void cCameraManager::UpdateFrustumPlanes(bool force) {
  const int64_t frame = eng::Time::FrameCount();
  // Queries after the first in a frame reuse its planes, even if the camera has moved since; force
  // is the way to refresh them.
  if (!force && m_FrustumFrame == frame) return;
  if (eng::CameraComponent* cam = m_MainCamera.Get()) m_FrustumPlanes = cam->GetCamera().GetFrustum().planes;
  m_FrustumFrame = frame;
  ++m_FrustumComputations;
}

// Being fully behind one plane is enough for Outside. With radius 1 and padding 0.5, a signed
// distance of -1.6 is Outside, -1.2 is Intersecting, and Inside needs more than 1 on each plane.
cCameraManager::eIntersectionType cCameraManager::GetSphereIntersection(const glm::vec3& position, float radius,
                                                                         float frustumPadding) {
  UpdateFrustumPlanes(false);
  bool touched = false;
  for (const eng::Plane& plane : m_FrustumPlanes) {
    const float d = plane.SignedDistance(position);
    if (d < -radius - frustumPadding) return eIntersectionType::Outside;
    if (d <= radius) touched = true;
  }
  return touched ? eIntersectionType::Intersecting : eIntersectionType::Inside;
}
