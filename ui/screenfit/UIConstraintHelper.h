#pragma once
// cUIConstraintHelper: fits its rectangle between two sibling rectangles, late
// each frame: from the lower edge of the top sibling (+ m_TopEdgeOffset) down to
// the upper edge of the bottom sibling (+ m_BottomEdgeOffset). With
// m_ScaleDownOnly the rectangle keeps its size and is scaled down (never up) to
// fit, centred between the edges when m_WithCentering.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class RectTransform;
struct CanvasCamera;
}  // namespace eng

class cUIConstraintHelper : public eng::Component {
 public:
  // ---- editor-set
  eng::Ref<eng::RectTransform> m_TopEdgeSibling, m_BottomEdgeSibling;
  float m_TopEdgeOffset = 0.0f, m_BottomEdgeOffset = 0.0f;  // [Unit: canvas units]
  bool m_ScaleDownOnly = false;
  bool m_WithCentering = false;

  // `from`'s pivot expressed in `to`'s anchored-position space.
  static glm::vec2 switchToRectTransform(const eng::RectTransform& from, const eng::RectTransform& to);
  // The ray through the screen point (straight into the screen without a
  // camera), its origin moved to z = -5000, against the rectangle's plane. False
  // when parallel or the plane is behind the origin.
  static bool ScreenPointToWorldPointInRectangleWithZ(const eng::RectTransform& rect, glm::vec2 screenPoint,
                                                      const eng::CanvasCamera* cam, glm::vec3& worldPoint);
  static bool ScreenPointToLocalPointInRectangleWithZ(const eng::RectTransform& rect, glm::vec2 screenPoint,
                                                      const eng::CanvasCamera* cam, glm::vec2& localPoint);

  void Awake() override;
  void LateUpdate() override;

  template <class V> void Describe(V& v) {
    v("m_TopEdgeSibling", m_TopEdgeSibling);
    v("m_BottomEdgeSibling", m_BottomEdgeSibling);
    v("m_TopEdgeOffset", m_TopEdgeOffset);
    v("m_BottomEdgeOffset", m_BottomEdgeOffset);
    v("m_ScaleDownOnly", m_ScaleDownOnly);
    v("m_WithCentering", m_WithCentering);
  }

 private:
  eng::Ref<eng::RectTransform> m_rectTransform, m_parent;
};
