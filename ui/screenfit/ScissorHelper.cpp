/*
 * Passes the inner edge of a UI bar to the camera's vertical clipping each time the safe-region
 * helpers report a final layout. OnEnable finds the camera and subscribes, UpdateClipping converts
 * the edge to a screen height and registers it under the bar's rectangle, and OnDisable withdraws
 * both.
 */
#include "ui/screenfit/ScissorHelper.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderComponents.h"
#include "foundation/Main.h"
#include "gameplay/camera/CameraManager.h"
#include "ui/screenfit/SafeRegionHelper.h"
#include "ui/screenfit/VerticalClipping.h"

void cScissorHelper::Awake() { m_RectTransform = dynamic_cast<eng::RectTransform*>(&GetTransform()); }

VerticalClipping* cScissorHelper::Clipping() const { return VerticalClipping::For(m_CameraData.Get()); }

void cScissorHelper::OnEnable() {
  if (!m_CameraData) {
    eng::CameraComponent* camera = m_Camera.Get();
    if (!camera)
      if (const cCameraManager* rig = Main::CameraManager.Get()) camera = rig->m_MainCamera.Get();
    m_CameraData = camera;
  }
  // A non-zero token means already subscribed, so enabling twice adds no second listener.
  if (m_CameraData && !m_Token) m_Token = cSafeRegionHelper::FullyAdjusted.Subscribe([this] { UpdateClipping(); });
}

void cScissorHelper::OnDisable() {
  if (m_Token) cSafeRegionHelper::FullyAdjusted.Unsubscribe(m_Token);
  m_Token = 0;
  // The clipping may have gone with its camera, so it is looked up and checked again here.
  if (VerticalClipping* clipping = Clipping()) clipping->Unregister(m_RectTransform.Get());
}

void cScissorHelper::UpdateClipping() {
  eng::RectTransform* rt = m_RectTransform.Get();
  VerticalClipping* clipping = Clipping();
  if (!rt || !clipping) return;
  m_TransformCorners = rt->WorldCorners();
  // Corners: bottom-left, top-left, top-right, bottom-right; the inner edge
  // of a top bar is its bottom, of a bottom bar its top.
  const glm::vec3& inner = m_TopEdge ? m_TransformCorners[0] : m_TransformCorners[1];
  const eng::Canvas* canvas = GetGameObject().GetComponentInParent<eng::Canvas>();
  const glm::vec2 screen = eng::WorldToScreenPoint(canvas ? canvas->EventCamera() : nullptr, inner);
  // A top bar's edge at 2200 with an overlap of 1 registers 2201; a bottom bar's edge at 150
  // registers 149.
  const float height = m_TopEdge ? screen.y + m_Overlap : screen.y - m_Overlap;
  clipping->Register(rt, height, m_TopEdge);
}

ENG_COMPONENT(cScissorHelper);
