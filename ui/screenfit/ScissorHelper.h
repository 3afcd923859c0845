#pragma once
// cScissorHelper: on a top or bottom UI bar, hands the bar's inner edge to the
// main camera's VerticalClipping once the frame's safe-region layout is final
// (cSafeRegionHelper::FullyAdjusted), so the 3D view is not drawn under the bar.
// The view reaches m_Overlap pixels under the bar, so no gap shows at its edge.
//
// Without a camera (no camera manager yet, none set) the helper does nothing.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class CameraComponent;
class RectTransform;
}  // namespace eng
class VerticalClipping;

class cScissorHelper : public eng::Component {
 public:
  // ---- editor-set
  bool m_TopEdge = true;     // the bar is at the top
  float m_Overlap = 1.0f;    // [Unit: px]
  // The camera to clip; empty: the camera manager's main camera.
  eng::Ref<eng::CameraComponent> m_Camera;

  // ---- run time
  // The clipped camera; its VerticalClipping is looked up at each use, so a
  // camera that goes away takes its clipping with it.
  eng::Ref<eng::CameraComponent> m_CameraData;
  eng::Ref<eng::RectTransform> m_RectTransform;
  std::array<glm::vec3, 4> m_TransformCorners{};

  // The FullyAdjusted listener.
  void UpdateClipping();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V> void Describe(V& v) {
    v("m_TopEdge", m_TopEdge);
    v("m_Overlap", m_Overlap);
    v("m_Camera", m_Camera);
  }

 private:
  VerticalClipping* Clipping() const;
  eng::EventToken m_Token = 0;
};
