/*
 * Builds the triangles for rounded rectangles and settings icons. A rounded rectangle starts as
 * one outline of points; shifted copies of it are joined by bands, with a fan filling the middle,
 * and soft edges are bands that fade to zero alpha. Icons are drawn by a Pen that maps a box from
 * -1 to 1 onto the graphic and builds strokes, discs and polygons from fans and arc strips. Both
 * PopulateMesh methods clear the mesh first, so a graphic without a usable rectangle draws
 * nothing.
 */
#include "ui/controls/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

ENG_COMPONENT(cRoundedRect);
ENG_COMPONENT(cShapeIcon);

namespace {

using eng::MeshBuilder;
using eng::UiVertex;
constexpr float kPi = glm::pi<float>();

UiVertex V(glm::vec2 p, const glm::vec4& c) { return UiVertex{{p.x, p.y, 0.0f}, c, {0.5f, 0.5f}, {}}; }

// The outline of a rounded rectangle, counter-clockwise from the bottom-right corner.
std::vector<glm::vec2> RoundedOutline(glm::vec2 mn, glm::vec2 mx, float radius) {
  std::vector<glm::vec2> pts;
  // About one step per 3 units of radius, from 2 to 16: radius 24 gives 8 steps, so 9 points a
  // corner and 36 in all; radius 60 would give 20 and is held at 16.
  const int perCorner = std::clamp(static_cast<int>(radius / 3.0f), 2, 16);
  const glm::vec2 centres[4] = {{mx.x - radius, mn.y + radius}, {mx.x - radius, mx.y - radius},
                                {mn.x + radius, mx.y - radius}, {mn.x + radius, mn.y + radius}};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= perCorner; ++i) {
      // Corner 0 sweeps from -90 to 0 degrees, corner 1 from 0 to 90 and so on, matching the order
      // of the centres. Both ends of each arc are included, and the straight sides come from
      // joining one corner's last point to the next one's first.
      const float a = (static_cast<float>(c) - 1.0f + static_cast<float>(i) / perCorner) * kPi * 0.5f;
      pts.push_back(centres[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
  return pts;
}

// A band between two closed outlines of the same length, colours per side.
void Band(MeshBuilder& mb, const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b, const glm::vec4& ca,
          const glm::vec4& cb) {
  // The mesh may already hold vertices, so indices count from here. Points of a and b alternate:
  // a[i] is at first + 2i and b[i] right after it. Callers pass the outer outline as a, which
  // keeps the triangles counter-clockwise.
  const uint32_t first = static_cast<uint32_t>(mb.vertices.size());
  const size_t n = a.size();
  for (size_t i = 0; i < n; ++i) {
    mb.Add(V(a[i], ca));
    mb.Add(V(b[i], cb));
  }
  for (size_t i = 0; i < n; ++i) {
    const uint32_t a0 = first + 2 * static_cast<uint32_t>(i), b0 = a0 + 1;
    // The remainder closes the loop: with 36 points, the last one joins back to point 0.
    const uint32_t a1 = first + 2 * static_cast<uint32_t>((i + 1) % n), b1 = a1 + 1;
    mb.Triangle(a0, a1, b1);
    mb.Triangle(b1, b0, a0);
  }
}

// Fills an outline with triangles from one centre, so the centre must have a straight view of each
// edge. That holds for convex shapes and also for the star.
void Fan(MeshBuilder& mb, glm::vec2 centre, const std::vector<glm::vec2>& outline, const glm::vec4& c) {
  const uint32_t mid = mb.Add(V(centre, c));
  const size_t n = outline.size();
  for (const glm::vec2& p : outline) mb.Add(V(p, c));
  for (size_t i = 0; i < n; ++i)
    mb.Triangle(mid, mid + 1 + static_cast<uint32_t>(i), mid + 1 + static_cast<uint32_t>((i + 1) % n));
}

// mn and mx bound the box of corner centres, not the rectangle itself. Positive d moves outwards,
// negative inwards, and the number of points stays the same, as Band needs to pair them.
std::vector<glm::vec2> Offset(const std::vector<glm::vec2>& pts, glm::vec2 centre, glm::vec2 mn, glm::vec2 mx, float d) {
  // Moves each point of a rounded outline along its corner's radius.
  std::vector<glm::vec2> out;
  out.reserve(pts.size());
  for (const glm::vec2& p : pts) {
    glm::vec2 n(0.0f);
    // The nearest point of that box is the corner's centre. For a 100 by 100 rectangle at the
    // origin with radius 24, the point (100, 24) has its centre at (76, 24), so d = -0.75 moves it
    // to (99.25, 24).
    const glm::vec2 inner = glm::clamp(p, mn, mx);
    n = p - inner;
    // A point on the box itself has no radius to follow, so it moves along the line from the
    // middle of the shape.
    if (glm::dot(n, n) < 1e-8f) n = p - centre;
    const float len = std::sqrt(glm::dot(n, n));
    out.push_back(len > 0.0f ? p + n / len * d : p);
  }
  return out;
}

// ------------------------------------------------------------ icon pen
// Icons are drawn in a box from -1 to 1 and mapped into the graphic's rectangle.
struct Pen {
  // Borrowed, so a Pen must not outlive the mesh builder it draws into.
  MeshBuilder& mb;
  glm::vec2 centre;
  float scale;
  glm::vec4 colour;

  glm::vec2 P(glm::vec2 p) const { return centre + p * scale; }
  // Fans from the mean of the corners, which lies inside any convex polygon. The list must not be
  // empty, as its size divides the sum.
  void Poly(std::initializer_list<glm::vec2> pts) const {
    std::vector<glm::vec2> out;
    glm::vec2 mid(0.0f);
    for (glm::vec2 p : pts) {
      out.push_back(P(p));
      mid += P(p);
    }
    Fan(mb, mid / static_cast<float>(out.size()), out, colour);
  }
  void Rect(glm::vec2 mn, glm::vec2 mx) const { Poly({mn, {mx.x, mn.y}, mx, {mn.x, mx.y}}); }
  void Line(glm::vec2 a, glm::vec2 b, float w) const {
    const glm::vec2 d = b - a;
    const float len = std::sqrt(glm::dot(d, d));
    if (len <= 0.0f) return;
    // Half the width, at right angles to the line. The ends are cut square at a and b, so strokes
    // that meet at a corner have to be drawn a little longer to fill it.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (w * 0.5f);
    Poly({a - n, b - n, b + n, a + n});
  }
  // An elliptical arc band (angles in degrees, counter-clockwise from +x); a full
  // turn with inner 0 is a disc.
  void Arc(glm::vec2 c, glm::vec2 outer, float thickness, float from, float to) const {
    // One segment per 6 degrees, at least 8: a full turn has 60, an arc of 100 degrees has 16.
    const int segments = std::max(8, static_cast<int>(std::abs(to - from) / 6.0f));
    const uint32_t first = static_cast<uint32_t>(mb.vertices.size());
    const glm::vec2 inner = glm::max(outer - glm::vec2(thickness), glm::vec2(0.0f));
    // One more pair of points than segments; on a full turn the last pair repeats the first, so
    // the strip closes without wrapping its indices.
    for (int i = 0; i <= segments; ++i) {
      const float a = glm::radians(from + (to - from) * static_cast<float>(i) / segments);
      const glm::vec2 dir(std::cos(a), std::sin(a));
      mb.Add(V(P(c + outer * dir), colour));
      mb.Add(V(P(c + inner * dir), colour));
    }
    for (int i = 0; i < segments; ++i) {
      const uint32_t o0 = first + 2 * i, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
      mb.Triangle(o0, o1, i1);
      mb.Triangle(i1, i0, o0);
    }
  }
  // The larger radius as thickness brings the inner radius to 0 on both axes, which fills an
  // ellipse too.
  void Disc(glm::vec2 c, glm::vec2 r) const { Arc(c, r, std::max(r.x, r.y), 0.0f, 360.0f); }
  void Ring(glm::vec2 c, glm::vec2 r, float w) const { Arc(c, r, w, 0.0f, 360.0f); }
};

void DrawIcon(const Pen& p, cShapeIcon::eIcon icon) {
  using I = cShapeIcon::eIcon;
  switch (icon) {
    case I::MUSIC:
      p.Disc({-0.42f, -0.55f}, {0.28f, 0.22f});
      p.Disc({0.5f, -0.38f}, {0.28f, 0.22f});
      p.Line({-0.17f, -0.55f}, {-0.17f, 0.62f}, 0.14f);
      p.Line({0.75f, -0.38f}, {0.75f, 0.78f}, 0.14f);
      // The beam runs from -0.24 to 0.82, the outer edges of the two stems (-0.17 and 0.75, each
      // 0.14 wide).
      p.Poly({{-0.24f, 0.5f}, {0.82f, 0.66f}, {0.82f, 0.9f}, {-0.24f, 0.74f}});
      break;
    case I::SOUND:
    // Both share the speaker; the test below adds either two sound waves or a cross.
    case I::CROSS_OUT:
      p.Rect({-0.85f, -0.28f}, {-0.45f, 0.28f});
      p.Poly({{-0.48f, -0.28f}, {0.05f, -0.72f}, {0.05f, 0.72f}, {-0.48f, 0.28f}});
      if (icon == I::SOUND) {
        p.Arc({0.05f, 0.0f}, {0.42f, 0.42f}, 0.13f, -50.0f, 50.0f);
        p.Arc({0.05f, 0.0f}, {0.78f, 0.78f}, 0.13f, -50.0f, 50.0f);
      } else {
        p.Line({0.3f, -0.3f}, {0.85f, 0.3f}, 0.15f);
        p.Line({0.3f, 0.3f}, {0.85f, -0.3f}, 0.15f);
      }
      break;
    case I::VIBRATION:
      p.Rect({-0.36f, -0.78f}, {0.36f, 0.78f});
      for (float side : {-1.0f, 1.0f}) {  // the buzz on either side of the phone
        p.Line({side * 0.8f, -0.42f}, {side * 0.6f, -0.14f}, 0.13f);
        p.Line({side * 0.6f, -0.14f}, {side * 0.8f, 0.14f}, 0.13f);
        p.Line({side * 0.8f, 0.14f}, {side * 0.6f, 0.42f}, 0.13f);
      }
      break;
    case I::BATTERY:
      p.Line({-0.8f, -0.38f}, {0.62f, -0.38f}, 0.12f);
      p.Line({-0.8f, 0.38f}, {0.62f, 0.38f}, 0.12f);
      // The uprights reach 0.44, which is 0.38 plus half the 0.12 stroke, and so fill the corners.
      p.Line({-0.8f, -0.44f}, {-0.8f, 0.44f}, 0.12f);
      p.Line({0.62f, -0.44f}, {0.62f, 0.44f}, 0.12f);
      p.Rect({0.68f, -0.16f}, {0.86f, 0.16f});
      p.Poly({{0.06f, 0.3f}, {-0.3f, -0.06f}, {0.02f, -0.06f}});  // the bolt, in two halves
      p.Poly({{-0.02f, 0.06f}, {0.3f, 0.06f}, {-0.06f, -0.3f}});
      break;
    case I::QUALITY:
      p.Ring({0.0f, 0.0f}, {0.5f, 0.5f}, 0.24f);
      for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(22.5f + 45.0f * i);
        const glm::vec2 d(std::cos(a), std::sin(a));
        // The teeth start at 0.38, inside the ring's band from 0.26 to 0.5, so they join it and
        // leave the hole open.
        p.Line(d * 0.38f, d * 0.82f, 0.26f);
      }
      break;
    case I::LANGUAGE:
      p.Ring({0.0f, 0.0f}, {0.82f, 0.82f}, 0.12f);
      p.Ring({0.0f, 0.0f}, {0.36f, 0.82f}, 0.11f);
      p.Line({-0.8f, 0.0f}, {0.8f, 0.0f}, 0.11f);
      // At this height the ring's band runs from about 0.56 to 0.70 across, so the line's end at
      // 0.68 is hidden in it.
      p.Line({-0.68f, 0.42f}, {0.68f, 0.42f}, 0.1f);
      p.Line({-0.68f, -0.42f}, {0.68f, -0.42f}, 0.1f);
      break;
    case I::CLOSE:
      p.Line({-0.55f, -0.55f}, {0.55f, 0.55f}, 0.26f);
      p.Line({-0.55f, 0.55f}, {0.55f, -0.55f}, 0.26f);
      break;
    case I::PRIVACY:
      p.Poly({{0.0f, 0.92f}, {0.76f, 0.62f}, {0.7f, 0.0f}, {0.46f, -0.52f}, {0.0f, -0.92f}, {-0.46f, -0.52f},
              {-0.7f, 0.0f}, {-0.76f, 0.62f}});
      break;
    case I::CREDITS: {
      std::vector<glm::vec2> star;
      for (int i = 0; i < 10; ++i) {
        // Starts at 90 degrees so that a tip points straight up; even points are tips and odd ones
        // the notches between them.
        const float a = glm::radians(90.0f + 36.0f * i);
        const float r = i % 2 == 0 ? 0.9f : 0.38f;
        star.push_back(p.P(glm::vec2(std::cos(a), std::sin(a)) * r));
      }
      Fan(p.mb, p.P({0.0f, 0.0f}), star, p.colour);
      break;
    }
    case I::RESTORE:
      // Leaves a quarter turn open, from -30 to 60 degrees, with the arrow head sitting on the 60
      // degree end.
      p.Arc({0.0f, 0.0f}, {0.7f, 0.7f}, 0.18f, 60.0f, 330.0f);
      p.Poly({{0.22f, 0.46f}, {0.72f, 0.92f}, {0.78f, 0.3f}});
      break;
    case I::CHECK:
      p.Line({-0.6f, 0.0f}, {-0.15f, -0.45f}, 0.24f);
      // Starts slightly left of where the first stroke ends, so that the two square ends overlap
      // at the bend.
      p.Line({-0.23f, -0.45f}, {0.65f, 0.5f}, 0.24f);
      break;
  }
}

}  // namespace

void cRoundedRect::PopulateMesh(MeshBuilder& mb) const {
  mb.Clear();
  const eng::RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const eng::Rect r = rt->GetRect();
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  const glm::vec2 mn = r.min, mx = r.Max(), centre = r.Center();
  // A 200 by 60 rectangle with radius 40 gets 30, a pill. The lower bound keeps outline points off
  // their corner centres, so Offset has a direction to follow.
  const float radius = std::clamp(m_fRadius, 0.5f, std::min(r.size.x, r.size.y) * 0.5f);
  const glm::vec4 c = Colour();
  // The same colour at zero alpha, so the edge fades without shifting towards another hue.
  glm::vec4 clear = c;
  clear.a = 0.0f;
  const float soft = std::max(m_fSoftEdge, 0.0f);
  const glm::vec2 in(radius);
  const std::vector<glm::vec2> outer = RoundedOutline(mn, mx, radius);
  // The soft edge straddles the true outline: a width of 1.5 fades from 0.75 outside to full
  // colour 0.75 inside.
  const std::vector<glm::vec2> inset = Offset(outer, centre, mn + in, mx - in, -soft * 0.5f);
  if (soft > 0.0f) Band(mb, Offset(outer, centre, mn + in, mx - in, soft * 0.5f), inset, clear, c);
  if (m_fOutline <= 0.0f) {
    Fan(mb, centre, inset, c);
    return;
  }
  // Beyond the radius, the inner outline would pass through the corner centres and turn over.
  const float w = std::min(m_fOutline, radius);
  const std::vector<glm::vec2> inner = Offset(outer, centre, mn + in, mx - in, -w);
  Band(mb, inset, inner, c, c);
  // This fade lies wholly inside the stroke's inner edge: with outline 4 and soft edge 1.5 it runs
  // from 4 to 5.5 units in.
  if (soft > 0.0f) Band(mb, inner, Offset(outer, centre, mn + in, mx - in, -w - soft), c, clear);
}

void cShapeIcon::PopulateMesh(MeshBuilder& mb) const {
  mb.Clear();
  const eng::RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const eng::Rect r = rt->GetRect();
  // Half the shorter side scales both axes, so an icon in an 80 by 40 rectangle keeps its
  // proportions at a scale of 20.
  const float half = std::min(r.size.x, r.size.y) * 0.5f;
  if (half <= 0.0f) return;
  DrawIcon(Pen{mb, r.Center(), half, Colour()}, m_Icon);
}
