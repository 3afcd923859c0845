/*
 * Turns a list of points into a triangle mesh, one flat quad per segment. The setters store points
 * and mark the graphic dirty; PopulateMesh rebuilds the whole mesh from them.
 */
#include "engine/canvas/UiLine.h"

#include <algorithm>

namespace eng {

void UiLineRenderer::SetPositionCount(int count) {
  m_points.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0.0f));
  SetDirty();
}

glm::vec3 UiLineRenderer::GetPosition(int index) const {
  return index >= 0 && index < PositionCount() ? m_points[static_cast<size_t>(index)] : glm::vec3(0.0f);
}

void UiLineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index < 0 || index >= PositionCount()) return;
  m_points[static_cast<size_t>(index)] = p;
  SetDirty();
}

void UiLineRenderer::PopulateMesh(MeshBuilder& mb) const {
  mb.Clear();
  const float half = std::max(0.0f, width) * 0.5f;
  for (size_t i = 1; i < m_points.size(); ++i) {
    const glm::vec2 a(m_points[i - 1]), b(m_points[i]);
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    // Coinciding points have no direction, and dividing by a zero length would give NaN corners.
    if (len < 1e-4f) continue;
    // With width 12 and a segment from (0,0) to (10,0), along is (6,0) and side is (0,6), so the
    // quad spans x -6 to 16 and y -6 to 6.
    const glm::vec2 along = d / len * half;
    const glm::vec2 side(-along.y, along.x);
    const glm::vec2 p0 = a - along, p1 = b + along;
    UiVertex v;
    v.colour = Colour();
    auto add = [&](glm::vec2 p, glm::vec2 uv) {
      v.position = glm::vec3(p, 0.0f);
      v.uv0 = uv;
      return mb.Add(v);
    };
    const uint32_t i0 = add(p0 - side, {0, 0}), i1 = add(p0 + side, {0, 1});
    const uint32_t i2 = add(p1 + side, {1, 1}), i3 = add(p1 - side, {1, 0});
    mb.Triangle(i0, i1, i2);
    mb.Triangle(i0, i2, i3);
  }
}

ENG_COMPONENT(UiLineRenderer);

}  // namespace eng
