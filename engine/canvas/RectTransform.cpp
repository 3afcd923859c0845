/*
 * Keeps a rectangle's layout values and its transform's local position in agreement, in both
 * directions. Setters change the layout values and call Relayout, which writes the local position
 * and goes on to the child rectangles. OnTransformChanged handles the reverse, turning an outside
 * move into a new anchored position, and m_inLayout keeps the two from answering each other. The
 * functions at the end convert between screen points and the rectangle's plane, with the hit test
 * built on the ray cast.
 */
#include "engine/canvas/RectTransform.h"

#include <cmath>

#include "engine/canvas/CanvasCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace eng {

namespace {
Rect ParentRect(const Transform* parent) {
  if (const auto* p = ComponentCast<RectTransform>(parent)) return p->GetRect();
  return {};
}
}  // namespace

void RectTransform::SetAnchorMin(glm::vec2 v) { m_anchorMin = v; Relayout(); }
void RectTransform::SetAnchorMax(glm::vec2 v) { m_anchorMax = v; Relayout(); }
// Sets both anchors before the single Relayout, so the subtree is placed once and never with a
// half-changed pair.
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) { m_anchorMin = min; m_anchorMax = max; Relayout(); }
void RectTransform::SetPivot(glm::vec2 v) { m_pivot = v; Relayout(); }
void RectTransform::SetAnchoredPosition(glm::vec2 v) { m_anchoredPosition = v; Relayout(); }
void RectTransform::SetSizeDelta(glm::vec2 v) { m_sizeDelta = v; Relayout(); }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect pr = ParentRect(Parent());
  glm::vec2 sd = m_sizeDelta;
  // The size formula solved for sizeDelta: in a parent 200 wide with anchors 0.25 and 0.75, a
  // width of 150 needs 150 - 100 = 50.
  sd[axis] = size - pr.size[axis] * (m_anchorMax[axis] - m_anchorMin[axis]);
  SetSizeDelta(sd);
}

glm::vec2 RectTransform::OffsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
glm::vec2 RectTransform::OffsetMax() const { return m_anchoredPosition + m_sizeDelta * (glm::vec2(1.0f) - m_pivot); }

// Moves the lower-left corner and holds the opposite one. With pivot 0.5, going from -50 to -30
// cuts a size of 100 to 80 and shifts the position by 10, so OffsetMax stays at 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
  const glm::vec2 offset = v - OffsetMin();
  m_sizeDelta -= offset;
  m_anchoredPosition += offset * (glm::vec2(1.0f) - m_pivot);
  Relayout();
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
  const glm::vec2 offset = v - OffsetMax();
  m_sizeDelta += offset;
  // The pivot's share of the growth goes into the position, which leaves OffsetMin where it was.
  m_anchoredPosition += offset * m_pivot;
  Relayout();
}

// Nothing is cached: each call walks up the chain of RectTransform parents, so the result is
// current even in the middle of a relayout.
Rect RectTransform::GetRect() const {
  const Rect pr = ParentRect(Parent());
  const glm::vec2 size = pr.size * (m_anchorMax - m_anchorMin) + m_sizeDelta;
  return {-m_pivot * size, size};
}

std::array<glm::vec3, 4> RectTransform::LocalCorners() const {
  const Rect r = GetRect();
  const glm::vec2 a = r.min, b = r.Max();
  return {glm::vec3(a.x, a.y, 0), glm::vec3(a.x, b.y, 0), glm::vec3(b.x, b.y, 0), glm::vec3(b.x, a.y, 0)};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  auto c = LocalCorners();
  const glm::mat4& m = LocalToWorldMatrix();
  for (auto& p : c) p = glm::vec3(m * glm::vec4(p, 1.0f));
  return c;
}

glm::vec3 RectTransform::ComputeLocalPosition() const {
  const Rect pr = ParentRect(Parent());
  // Stretched anchors are reduced to one point by the pivot: anchors 0 and 1 with pivot 0.5
  // measure from the parent's centre.
  const glm::vec2 anchor = glm::mix(m_anchorMin, m_anchorMax, m_pivot);
  const glm::vec2 p = pr.min + pr.size * anchor + m_anchoredPosition;
  return {p.x, p.y, m_anchoredZ};
}

void RectTransform::Relayout() {
  const glm::vec3 p = ComputeLocalPosition();
  // Recorded even when the position does not change, so that OnTransformChanged compares against
  // the latest layout and parent.
  m_laidOutPosition = p;
  m_laidOutParent = Parent();
  if (p != LocalPosition()) {
    m_inLayout = true;
    SetLocalPosition(p);
    m_inLayout = false;
  }
  // Runs even if this position stayed the same, because a size change alone moves the children.
  RelayoutChildren();
}

void RectTransform::RelayoutChildren() {
  // Stops at children that are not RectTransforms; rectangles under those see a zero-sized parent
  // and do not depend on this one.
  for (Transform* c : Children())
    if (auto* rt = ComponentCast<RectTransform>(c)) rt->Relayout();
}

void RectTransform::OnTransformChanged() {
  if (m_inLayout) return;
  // Tested before the position: under a new parent, a difference from the recorded position must
  // not be taken for a move. The old parent is only compared, never dereferenced.
  if (Parent() != m_laidOutParent) {
    // A new parent: keep the layout values, place the rectangle in the new parent.
    m_inLayout = true;
    Relayout();
    m_inLayout = false;
    return;
  }
  const glm::vec3 p = LocalPosition();
  // A change of rotation or scale alone leaves the position equal and needs no work here.
  if (p != m_laidOutPosition) {
    // Moved from outside: the anchored position follows.
    const glm::vec3 delta = p - m_laidOutPosition;
    // The outside move is added as it is: going from x = 10 to x = 15 adds 5 to the anchored x.
    m_anchoredPosition += glm::vec2(delta);
    m_anchoredZ = p.z;
    m_laidOutPosition = p;
    RelayoutChildren();
  }
}

// ------------------------------------------------------------------ screen conversions

glm::vec2 WorldToScreenPoint(const CanvasCamera* camera, const glm::vec3& world) {
  if (!camera) return glm::vec2(world);
  return glm::vec2(camera->WorldToScreen(world));
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screen, const CanvasCamera* camera,
                                        glm::vec3& world) {
  glm::vec3 origin, dir;
  if (!camera) {
    // An overlay has no camera, so the ray starts far behind the screen and runs straight along +z
    // through the pixel.
    origin = {screen.x, screen.y, -10000.0f};
    dir = {0.0f, 0.0f, 1.0f};
  } else {
    origin = camera->Unproject(screen, -1.0f);
    dir = glm::normalize(camera->Unproject(screen, 1.0f) - origin);
  }
  const glm::vec3 normal = rect.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  const float denom = glm::dot(dir, normal);
  // The ray runs almost parallel to the plane, as with a rectangle seen edge-on, and the division
  // would blow up.
  if (std::abs(denom) < 1e-6f) return false;
  const float t = glm::dot(rect.Position() - origin, normal) / denom;
  // The plane lies behind the ray's start. On both failures world is left unwritten.
  if (t < 0.0f) return false;
  world = origin + dir * t;
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen, const CanvasCamera* camera,
                                        glm::vec2& local) {
  glm::vec3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, w)) return false;
  local = glm::vec2(rect.InverseTransformPoint(w));
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen, const CanvasCamera* camera) {
  glm::vec2 local;
  // The && matters: local has a value only when the conversion succeeded. Edges count as inside,
  // so a point on a shared border hits both rectangles.
  return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.GetRect().Contains(local);
}

ENG_COMPONENT(RectTransform);

}  // namespace eng
