/*
 * LateUpdate converts the pivots of two sibling rectangles into the parent's anchored-position
 * space, derives a top and a bottom edge from them, and resizes or scales this rectangle to the
 * gap. The conversion goes through screen space: a ray from the pivot's screen point is cut with
 * the target rectangle's plane, and the hit is read in local coordinates. Awake has to cache both
 * rect transforms first, otherwise LateUpdate does nothing.
 */
#include "ui/screenfit/UIConstraintHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/CanvasCamera.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

namespace {
// The pivot in the rectangle's own coordinates, e.g. a width of 200 from min.x = -100 with pivot
// 0.5 gives 0.
glm::vec2 PivotOffset(const eng::RectTransform& rt) {
  const eng::Rect r = rt.GetRect();
  return {r.Width() * rt.Pivot().x + r.min.x, r.Height() * rt.Pivot().y + r.min.y};
}
}  // namespace

void cUIConstraintHelper::Awake() {
  m_rectTransform = dynamic_cast<eng::RectTransform*>(&GetTransform());
  m_parent = GetTransform().Parent() ? dynamic_cast<eng::RectTransform*>(GetTransform().Parent()) : nullptr;
}

glm::vec2 cUIConstraintHelper::switchToRectTransform(const eng::RectTransform& from, const eng::RectTransform& to) {
  const glm::vec2 screen = eng::WorldToScreenPoint(nullptr, from.Position()) + PivotOffset(from);
  glm::vec2 local(0.0f);
  ScreenPointToLocalPointInRectangleWithZ(to, screen, nullptr, local);
  return to.AnchoredPosition() + local - PivotOffset(to);
}

bool cUIConstraintHelper::ScreenPointToWorldPointInRectangleWithZ(const eng::RectTransform& rect, glm::vec2 screenPoint,
                                                                  const eng::CanvasCamera* cam, glm::vec3& worldPoint) {
  glm::vec3 origin(screenPoint, 0.0f), direction(0.0f, 0.0f, 1.0f);
  if (cam) {
    const glm::vec3 nearP = cam->Unproject(screenPoint, -1.0f);
    const glm::vec3 farP = cam->Unproject(screenPoint, 1.0f);
    origin = nearP;
    direction = glm::normalize(farP - nearP);
  }
  // Without a camera the ray runs along z, so this only pulls its start back: planes down to z =
  // -5000 still lie ahead.
  origin.z = -5000.0f;
  const glm::vec3 normal = rect.Rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
  const float denom = glm::dot(direction, normal);
  // A ray parallel to the plane has no single hit, and the division below would blow up.
  if (std::abs(denom) < 1e-6f) return false;
  const float t = glm::dot(rect.Position() - origin, normal) / denom;
  if (t < 0.0f) return false;
  worldPoint = origin + direction * t;
  return true;
}

bool cUIConstraintHelper::ScreenPointToLocalPointInRectangleWithZ(const eng::RectTransform& rect, glm::vec2 screenPoint,
                                                                  const eng::CanvasCamera* cam, glm::vec2& localPoint) {
  glm::vec3 world;
  if (!ScreenPointToWorldPointInRectangleWithZ(rect, screenPoint, cam, world)) return false;
  localPoint = glm::vec2(rect.InverseTransformPoint(world));
  return true;
}

void cUIConstraintHelper::LateUpdate() {
  eng::RectTransform* self = m_rectTransform.Get();
  eng::RectTransform* parent = m_parent.Get();
  const eng::RectTransform* topSibling = m_TopEdgeSibling.Get();
  const eng::RectTransform* bottomSibling = m_BottomEdgeSibling.Get();
  if (!self || !parent || !topSibling || !bottomSibling) return;
  const float topY = switchToRectTransform(*topSibling, *parent).y;
  const float bottomY = switchToRectTransform(*bottomSibling, *parent).y;
  // Half the height leads from pivot to edge for a sibling pivoted at its centre. Siblings at 400
  // (height 100) and -400 (height 200) without offsets give top 350 and bottom -300: a stretched
  // rectangle is 650 high, centred at 25.
  const float top = topY - 0.5f * topSibling->GetRect().Height() + m_TopEdgeOffset;
  const float bottom = bottomY + 0.5f * bottomSibling->GetRect().Height() + m_BottomEdgeOffset;
  if (!m_ScaleDownOnly) {
    self->SetAnchoredPosition({self->AnchoredPosition().x, (top + bottom) * 0.5f});
    self->SetSizeWithCurrentAnchors(1, top - bottom);
    return;
  }
  const float height = self->GetRect().Height();
  // In a gap of 650 a height of 1000 gives 0.65, while 500 gives 1.3, capped to 1; a rectangle
  // without height gets 1 instead of a division by zero.
  const float s = height > 0.0f ? std::min((top - bottom) / height, 1.0f) : 1.0f;
  self->SetLocalScale({s, s, 1.0f});
  if (m_WithCentering) self->SetAnchoredPosition({self->AnchoredPosition().x, (top + bottom) * 0.5f});
}

ENG_COMPONENT(cUIConstraintHelper);
