/*
 * Builds the mask mesh for the chosen type from a few quads laid out in the graphic's rectangle.
 * PopulateMesh works out the corner points and AddQuad turns each pair into four vertices and two
 * triangles. The shape depends on the height alone; extra width only lengthens the straight middle
 * pieces.
 */
#include "ui/screenfit/IPhoneXMaskHelper.h"

void cIPhoneXMaskHelper::AddQuad(eng::MeshBuilder& vh, glm::vec2 c1, glm::vec2 c2, glm::vec2 uv1, glm::vec2 uv2,
                                 bool bInner, bool bCorner) const {
  glm::vec4 colour = Colour();
  // Alpha carries the inner or outer mark, so the graphic's own alpha is dropped.
  colour.a = bInner ? 1.0f : 0.0f;
  // A straight piece keeps u at uv1.x over its whole width, so only v changes across it.
  const float ux = bCorner ? uv2.x : uv1.x;
  const uint32_t base = static_cast<uint32_t>(vh.vertices.size());
  vh.Add({{c1.x, c1.y, 0.0f}, colour, {uv1.x, uv1.y}, {}});
  vh.Add({{c2.x, c1.y, 0.0f}, colour, {ux, uv1.y}, {}});
  vh.Add({{c2.x, c2.y, 0.0f}, colour, {ux, uv2.y}, {}});
  vh.Add({{c1.x, c2.y, 0.0f}, colour, {uv1.x, uv2.y}, {}});
  vh.Triangle(base + 0, base + 2, base + 1);
  vh.Triangle(base + 3, base + 2, base + 0);
}

void cIPhoneXMaskHelper::PopulateMesh(eng::MeshBuilder& mb) const {
  mb.Clear();
  const eng::RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const eng::Rect r = rt->GetRect();
  const float L = r.min.x, B = r.min.y, R = r.Max().x, T = r.Max().y;
  const glm::vec2 o(0.0f), one(1.0f);
  switch (m_MaskType) {
    case eMaskType::NOTCH: {
      // A height of 94 gives a depth n of about 87, corners c of 14 and m of 73. As c + m = n, the
      // lower corner pieces end exactly at the notch depth.
      const float n = r.Height() * m_NotchYPC, c = n * m_NotchRadiusRatio, m = n - c;
      AddQuad(mb, {L, T - c}, {L + c, T}, o, one, false, true);
      AddQuad(mb, {R, T - c}, {R - c, T}, o, one, false, true);
      AddQuad(mb, {L + c, T}, {R - c, T - c}, o, o, true, true);
      AddQuad(mb, {L + c + m, T - c}, {L + c, T - c - m}, o, one, true, true);
      AddQuad(mb, {R - c - m, T - c}, {R - c, T - c - m}, o, one, true, true);
      AddQuad(mb, {L + c + m, T - c}, {R - c - m, T - c - m}, o, one, true, false);
      break;
    }
    case eMaskType::HOME: {
      const float h = r.Height() * 0.5f;
      AddQuad(mb, {L, B}, {L + h, B + h}, one, o, true, true);
      AddQuad(mb, {L, B + 2 * h}, {L + h, B + h}, one, o, true, true);
      // Both middle strips start at the centre line with v 0 and reach 1 at the outer edge,
      // matching the corner pieces they touch.
      AddQuad(mb, {L + h, B + h}, {R - h, T - 2 * h}, o, one, true, false);
      AddQuad(mb, {L + h, B + h}, {R - h, T}, o, one, true, false);
      AddQuad(mb, {R, T}, {R - h, T - h}, one, o, true, true);
      AddQuad(mb, {R, T - 2 * h}, {R - h, T - h}, one, o, true, true);
      break;
    }
    case eMaskType::CORNER: AddQuad(mb, {R, B}, {L, T}, o, one, false, true); break;
  }
}

ENG_COMPONENT(cIPhoneXMaskHelper);
