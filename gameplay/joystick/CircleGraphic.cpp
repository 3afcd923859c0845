/*
 * Builds the triangles of an ellipse inscribed in the rectangle, as a fan around a centre vertex
 * or as a strip between an outer and an inner edge.
 */
#include "gameplay/joystick/CircleGraphic.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

ENG_COMPONENT(cCircleGraphic);

void cCircleGraphic::PopulateMesh(eng::MeshBuilder& mb) const {
  mb.Clear();
  const eng::RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const eng::Rect r = rt->GetRect();
  const glm::vec2 centre = r.Center(), outer = r.size * 0.5f;
  if (outer.x <= 0.0f || outer.y <= 0.0f) return;
  const int segments = std::clamp(m_nSegments, 8, 256);
  const float thickness = std::max(m_fThickness, 0.0f);
  const glm::vec2 inner = glm::max(outer - glm::vec2(thickness), glm::vec2(0.0f));
  // A ring too thick to leave a hole becomes a disc: a 100 x 40 rectangle gives outer (50, 20), so
  // a thickness of 20 brings inner.y to 0.
  const bool disc = thickness <= 0.0f || inner.x <= 0.0f || inner.y <= 0.0f;
  const glm::vec4 c = Colour();
  auto point = [&](glm::vec2 radius, int i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec2 p = centre + radius * glm::vec2(std::cos(a), std::sin(a));
    const glm::vec2 uv = (p - r.min) / r.size;
    return eng::UiVertex{{p.x, p.y, 0.0f}, c, uv, {}};
  };
  if (disc) {
    const uint32_t mid = mb.Add({{centre.x, centre.y, 0.0f}, c, {0.5f, 0.5f}, {}});
    // The edge's start is added again at i = segments, so the last triangle needs no index wrap.
    for (int i = 0; i <= segments; ++i) mb.Add(point(outer, i));
    for (int i = 0; i < segments; ++i) mb.Triangle(mid, mid + 1 + i, mid + 2 + i);
    return;
  }
  const uint32_t first = static_cast<uint32_t>(mb.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    mb.Add(point(outer, i));
    mb.Add(point(inner, i));
  }
  for (int i = 0; i < segments; ++i) {
    // Outer and inner points alternate, so segment 1 uses first + 2 to first + 5.
    const uint32_t o0 = first + 2 * i, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
    mb.Triangle(o0, o1, i1);
    mb.Triangle(i1, i0, o0);
  }
}
