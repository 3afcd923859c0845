#pragma once
// UiLineRenderer: a polyline drawn on a canvas (a path on a map, a connector).
//
// Points are in the graphic's local space [Unit: canvas units]; each segment is a
// band `width` wide, stretched by half the width past both ends so that the
// bands overlap at the joints instead of leaving notches. It is never hit by ray
// casts: a line does not take touches from what lies under it.
//
//   line->SetPositionCount(10);
//   line->SetPosition(3, {120, -40, 0});

#include <vector>

#include <glm/glm.hpp>

#include "engine/canvas/Graphic.h"
#include "engine/core/Reflection.h"

namespace eng {

class UiLineRenderer : public Graphic {
 public:
  float width = 12.0f;  // [Unit: canvas units] [Limit: > 0]

  int PositionCount() const { return static_cast<int>(m_points.size()); }
  // New points are at the origin.
  void SetPositionCount(int count);
  glm::vec3 GetPosition(int index) const;
  // Out-of-range indices are ignored.
  void SetPosition(int index, const glm::vec3& p);
  const std::vector<glm::vec3>& Positions() const { return m_points; }

  void PopulateMesh(MeshBuilder& mb) const override;
  bool Raycast(glm::vec2, const CanvasCamera*) const override { return false; }

  template <class V> void Describe(V& v) {
    Graphic::Describe(v);
    v("width", width);
  }

 private:
  std::vector<glm::vec3> m_points;
};

}  // namespace eng
