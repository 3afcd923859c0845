#pragma once
// RectTransform: a Transform that places a rectangle inside its parent's rectangle.
//
// Canvas units, +x right, +y up. The rectangle of this transform, in its own local
// space, has its pivot at the origin:
//   size      = parent size * (anchorMax - anchorMin) + sizeDelta
//   rect.min  = -pivot * size
// and its local position (the pivot, in the parent's local space) is
//   parent.rect.min + parent.size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
// A parent that is not a RectTransform counts as a zero-sized rectangle at its origin.
//
// The local position is kept in step with the layout eagerly: changing anchors,
// pivot, anchored position or size re-places this transform and every RectTransform
// below it. Setting the local position directly (a tween, the object-level
// "position" key of a template) moves the anchored position instead, so both views
// always agree.
//
// JSON ("transform": {"type": "RectTransform", ...}):
//   "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//   "anchoredPosition": [0, 0], "sizeDelta": [100, 100], "anchoredZ": 0,
//   "rotation": [0, 0, 0], "scale": [1, 1, 1]

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace eng {

struct CanvasCamera;

// An axis-aligned rectangle. [Unit: canvas units or pixels, as its owner says]
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  float Width() const { return size.x; }
  float Height() const { return size.y; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
 public:
  const glm::vec2& AnchorMin() const { return m_anchorMin; }
  const glm::vec2& AnchorMax() const { return m_anchorMax; }
  const glm::vec2& Pivot() const { return m_pivot; }
  const glm::vec2& AnchoredPosition() const { return m_anchoredPosition; }
  const glm::vec2& SizeDelta() const { return m_sizeDelta; }
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  // Sets sizeDelta so that the rectangle gets this size along one axis (0 x, 1 y).
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Offsets of the rectangle's corners from their anchors.
  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);

  // The rectangle in this transform's local space (pivot at the origin).
  Rect GetRect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> LocalCorners() const;
  std::array<glm::vec3, 4> WorldCorners() const;

  // Recomputes the local position from the layout values (after the parent's
  // rectangle changed); also done by every setter above.
  void Relayout();

  template <class V>
  void Describe(V& v) {
    v("anchorMin", m_anchorMin);
    v("anchorMax", m_anchorMax);
    v("pivot", m_pivot);
    v("anchoredPosition", m_anchoredPosition);
    v("sizeDelta", m_sizeDelta);
    v("anchoredZ", m_anchoredZ);
    glm::quat r = LocalRotation();
    glm::vec3 s = LocalScale();
    v("rotation", r);
    v("scale", s);
    if constexpr (V::kReading) {
      SetLocalRotation(r);
      SetLocalScale(s);
      Relayout();
    }
  }

 protected:
  void OnTransformChanged() override;

 private:
  glm::vec3 ComputeLocalPosition() const;
  void RelayoutChildren();

  glm::vec2 m_anchorMin{0.5f};
  glm::vec2 m_anchorMax{0.5f};
  glm::vec2 m_pivot{0.5f};
  glm::vec2 m_anchoredPosition{0.0f};
  glm::vec2 m_sizeDelta{100.0f};
  float m_anchoredZ = 0.0f;
  // What the layout last wrote, to tell our own writes from outside ones.
  glm::vec3 m_laidOutPosition{0.0f};
  const Transform* m_laidOutParent = nullptr;
  bool m_inLayout = false;
};

// ------------------------------------------------------------------ screen conversions
//
// Screen points are pixels with the origin at the bottom-left (as fingers are
// reported). `camera` null means a screen-space overlay canvas, whose world space
// is the screen in pixels.

glm::vec2 WorldToScreenPoint(const CanvasCamera* camera, const glm::vec3& world);
// False when the ray through the screen point misses the rectangle's plane.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screen, const CanvasCamera* camera,
                                        glm::vec3& world);
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen, const CanvasCamera* camera,
                                        glm::vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen, const CanvasCamera* camera);

}  // namespace eng
