/*
 * Turns an island layout into low-poly meshes and adds them to the draw list. Awake runs Build,
 * which cuts the outline into short edges and makes the top, cliffs, underwater shelf, foam,
 * height patches, props, blob shadows and sea from that one ring and its centroid. Points of an
 * outline are level-space x and z, so the y of a glm::vec2 here is the level's z. The geometry is
 * fixed once built: Draw only submits the stored meshes with the object's matrix, and a changed
 * layout needs another Build. Enabled islands sit in a shared list, which Collect walks.
 */
#include "gameplay/visual/IslandVisual.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshBuilders.h"
#include "gameplay/level/IslandLayout.h"

ENG_COMPONENT(cIslandVisual);

namespace {

namespace mb = eng::meshes;

std::vector<cIslandVisual*>& Islands() {
  static std::vector<cIslandVisual*> list;
  return list;
}

// A small deterministic hash in [0, 1): the same layout always gets the same facets.
float Hash01(uint32_t a, uint32_t b) {
  // Unsigned overflow wraps, so the mixing gives the same bits on every run. The low 24 bits are
  // kept because a float holds them exactly; the largest result is 16777215 / 16777216, which
  // stays below 1.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return float(h & 0xFFFFFFu) / float(0x1000000);
}

// Appends one flat triangle facing `want` (its winding is turned round if needed).
void Tri(eng::MeshData& d, glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& colour, const glm::vec3& want) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  // The cross product's length is twice the triangle's area. A triangle with almost none has no
  // usable normal, and dividing by its length would put bad numbers into the mesh, so it is
  // dropped.
  if (len < 1e-9f) return;
  n /= len;
  if (glm::dot(n, want) < 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  // Each triangle gets three vertices of its own, shared with no neighbour. That keeps one normal
  // and one colour across the whole facet, which gives the flat look.
  const auto base = static_cast<uint32_t>(d.positions.size());
  for (const glm::vec3& p : {a, b, c}) {
    d.positions.push_back(p);
    d.normals.push_back(n);
    d.colours.push_back(colour);
  }
  d.indices.insert(d.indices.end(), {base, base + 1, base + 2});
}

void Quad(eng::MeshData& d, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& e,
          const glm::vec4& colour, const glm::vec3& want) {
  // The corners must be given in order around the quad, which is cut along the line from a to c.
  // Each half finds its own normal and winding, so a quad that isn't planar shows a fold there.
  Tri(d, a, b, c, colour, want);
  Tri(d, a, c, e, colour, want);
}

// The area-weighted centre, so extra points along an edge don't pull it as they would a plain
// average. `area` sums to twice the signed area, hence the divisor of 3 * area; its sign cancels,
// so either winding works. For the square (0,0), (1,0), (1,1), (0,1) area is 2 and cx is 3, which
// gives 3 / 6 = 0.5. An outline with no area falls back to the average of its points, and an empty
// one to zero.
glm::vec2 Centroid(const std::vector<glm::vec2>& poly) {
  double area = 0.0, cx = 0.0, cz = 0.0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const double cross = double(a.x) * b.y - double(b.x) * a.y;
    area += cross;
    cx += (a.x + b.x) * cross;
    cz += (a.y + b.y) * cross;
  }
  if (std::abs(area) < 1e-9) {
    glm::vec2 sum(0.0f);
    for (const auto& p : poly) sum += p;
    return poly.empty() ? sum : sum / float(poly.size());
  }
  return {float(cx / (3.0 * area)), float(cz / (3.0 * area))};
}

// Counts how many edges a ray from p toward +x crosses: an odd number means inside, whatever the
// winding. The first test lets through only edges with one end above p.y and one not, so the
// division never meets a horizontal edge. An empty polygon gives false.
bool Inside(const std::vector<glm::vec2>& poly, const glm::vec2& p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Cuts each edge into equal parts no longer than maxEdge and keeps every original corner. An edge
// of 5 m with a limit of 2 m gives ceil(2.5) = 3 parts of about 1.67 m. The end of an edge isn't
// added, since the next edge starts with it.
std::vector<glm::vec2> Split(const std::vector<glm::vec2>& poly, float maxEdge) {
  std::vector<glm::vec2> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const int parts = std::max(1, int(std::ceil(glm::length(b - a) / maxEdge)));
    for (int k = 0; k < parts; ++k) out.push_back(glm::mix(a, b, float(k) / float(parts)));
  }
  return out;
}

glm::vec4 Shade(const glm::vec4& c, float f) { return glm::vec4(glm::vec3(c) * f, c.a); }

// True when the segments pq and ab touch or cross (a shared point counts).
bool SegmentsMeet(const glm::vec2& p, const glm::vec2& q, const glm::vec2& a, const glm::vec2& b) {
  auto side = [](const glm::vec2& o, const glm::vec2& u, const glm::vec2& v) {
    return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
  };
  // The box test has to come first: for segments on one line all the side values are zero, and the
  // test below would call them meeting even when they lie far apart.
  if (std::max(p.x, q.x) < std::min(a.x, b.x) || std::max(a.x, b.x) < std::min(p.x, q.x) ||
      std::max(p.y, q.y) < std::min(a.y, b.y) || std::max(a.y, b.y) < std::min(p.y, q.y))
    return false;
  return side(p, q, a) * side(p, q, b) <= 0.0f && side(a, b, p) * side(a, b, q) <= 0.0f;
}

// Every edge turns the same way about the centroid: the top's rings, scaled copies of
// the outline toward it, then cover the whole outline.
bool StarShaped(const std::vector<glm::vec2>& poly, const glm::vec2& c) {
  int sign = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i] - c, b = poly[(i + 1) % poly.size()] - c;
    const float cross = a.x * b.y - a.y * b.x;
    const int s = cross > 1e-6f ? 1 : cross < -1e-6f ? -1 : 0;
    // A zero cross product means a repeated point or an edge that points straight at the centre.
    // Either counts as not star-shaped, and CutUnderIsland then leaves the sea whole.
    if (s == 0 || (sign != 0 && s != sign)) return false;
    sign = s;
  }
  return sign != 0;
}

// How a sea triangle lies against the island's outline (both in level space, x and z).
enum class Against { Outside, Crossing, Inside };

Against Classify(const glm::vec2 (&t)[3], const std::vector<glm::vec2>& ring, const glm::vec2& ringLo,
                 const glm::vec2& ringHi) {
  const glm::vec2 lo = glm::min(glm::min(t[0], t[1]), t[2]), hi = glm::max(glm::max(t[0], t[1]), t[2]);
  // Most of the saving is here and in the box test per edge: a triangle clear of the ring's box is
  // settled without looking at any edge.
  if (hi.x < ringLo.x || hi.y < ringLo.y || lo.x > ringHi.x || lo.y > ringHi.y) return Against::Outside;
  for (size_t k = 0; k < ring.size(); ++k) {
    const glm::vec2 a = ring[k], b = ring[(k + 1) % ring.size()];
    if (std::max(a.x, b.x) < lo.x || std::min(a.x, b.x) > hi.x || std::max(a.y, b.y) < lo.y || std::min(a.y, b.y) > hi.y)
      continue;
    for (int e = 0; e < 3; ++e)
      if (SegmentsMeet(t[e], t[(e + 1) % 3], a, b)) return Against::Crossing;
  }
  // No edge meets the outline: the triangle is wholly on one side of it (a corner of
  // the outline inside the triangle would have made its edges meet).
  return Inside(ring, t[0]) ? Against::Inside : Against::Outside;
}

// Leaves out the sea under the island. The island's top and its cliffs, which reach
// below the surface, hide the sea inside the outline from every camera above the
// water; but a software rasteriser with multisampling shades every fragment before
// its depth test, so the hidden sea cost as much as the seen. Triangles that cross
// the outline stay whole, and so the picture stays as it was; the vertices all stay,
// so the sea's bounds (its place in the draw order) are unchanged too.
void CutUnderIsland(eng::MeshData& sea, const std::vector<glm::vec2>& ring) {
  // In an outline that isn't star-shaped the top may leave parts uncovered, and a hole in the sea
  // would show there, so nothing is cut. Only the index list is changed below.
  if (ring.size() < 3 || !StarShaped(ring, Centroid(ring)) || sea.indices.size() % 3 != 0) return;
  glm::vec2 ringLo(1e30f), ringHi(-1e30f);
  for (const glm::vec2& p : ring) ringLo = glm::min(ringLo, p), ringHi = glm::max(ringHi, p);
  std::vector<uint32_t> kept;
  kept.reserve(sea.indices.size());
  for (size_t t = 0; t < sea.indices.size(); t += 3) {
    glm::vec2 corners[3];
    for (int k = 0; k < 3; ++k) corners[k] = {sea.positions[sea.indices[t + k]].x, sea.positions[sea.indices[t + k]].z};
    if (Classify(corners, ring, ringLo, ringHi) != Against::Inside)
      kept.insert(kept.end(), sea.indices.begin() + std::ptrdiff_t(t), sea.indices.begin() + std::ptrdiff_t(t + 3));
  }
  sea.indices = std::move(kept);
}

// `count` points spread evenly by arc length around a closed polygon, starting
// `phase` of a step along.
std::vector<glm::vec2> Resample(const std::vector<glm::vec2>& poly, size_t count, float phase) {
  // at[i] is the distance along the outline to point i, with one entry more than the polygon has
  // points: the last is the whole length and closes the loop.
  std::vector<float> at{0.0f};
  for (size_t i = 0; i < poly.size(); ++i) at.push_back(at.back() + glm::length(poly[(i + 1) % poly.size()] - poly[i]));
  const float total = at.back();
  std::vector<glm::vec2> out;
  size_t seg = 0;
  for (size_t k = 0; k < count; ++k) {
    // For a length of 8 m, 4 points and a phase of 0.5 the distances are 1, 3, 5 and 7 m; with
    // phase 0 they are 0, 2, 4 and 6. Since they rise with k, `seg` can carry on from the previous
    // point and restarts only if the distance wraps.
    const float want = std::fmod((float(k) + phase) / float(count), 1.0f) * total;
    if (k == 0 || want < at[seg]) seg = 0;
    while (seg + 1 < poly.size() && at[seg + 1] < want) ++seg;
    const float len = at[seg + 1] - at[seg];
    // A repeated outline point makes a segment of no length; its start is used, as the division
    // would fail.
    const float t = len > 1e-6f ? (want - at[seg]) / len : 0.0f;
    out.push_back(glm::mix(poly[seg], poly[(seg + 1) % poly.size()], t));
  }
  return out;
}

// A faceted polygon top at height y: rings shrinking toward the centroid, each with
// fewer points, zipped together so the facets interlock; the outermost band is
// `rim` metres of `rimColour` (0: none).
void Top(eng::MeshData& d, const std::vector<glm::vec2>& outline, float y, float rim, const glm::vec4& rimColour,
         const glm::vec4& colour, float jitter, uint32_t seed) {
  const glm::vec2 c = Centroid(outline);
  float shortest = 1e9f, perimeter = 0.0f;
  for (size_t i = 0; i < outline.size(); ++i) {
    shortest = std::min(shortest, glm::length(outline[i] - c));
    perimeter += glm::length(outline[(i + 1) % outline.size()] - outline[i]);
  }
  struct Ring { float fraction; std::vector<glm::vec3> points; float phase; };
  std::vector<Ring> rings;
  auto addRing = [&](float f, float step, float phase, bool flat) {
    // The point count follows the ring's length, so facets keep about the same size toward the
    // middle: with a perimeter of 40 m, a fraction of 0.84 and a step of 2.3 m, ceil(14.6) = 15
    // points. At least five keep the smallest ring a polygon.
    const size_t count = std::max<size_t>(5, size_t(std::ceil(perimeter * f / step)));
    Ring r{f, {}, phase};
    // The outer rings keep the outline's own points, so the cliffs meet them exactly.
    const std::vector<glm::vec2> pts = flat ? outline : Resample(outline, count, phase);
    for (size_t i = 0; i < pts.size(); ++i) {
      const glm::vec2 q = c + (pts[i] - c) * f;
      // The height offset lies within plus or minus `jitter`. Flat rings get none, because walls
      // built from the same outline start at exactly y. The ring's number goes into the seed, so
      // rings don't repeat one another's bumps.
      const float j = flat ? 0.0f : (Hash01(seed + uint32_t(rings.size()) * 7u, uint32_t(i)) - 0.5f) * 2.0f * jitter;
      r.points.push_back({q.x, y + j, q.y});
    }
    rings.push_back(std::move(r));
  };
  addRing(1.0f, 1.6f, 0.0f, true);
  float inner = 1.0f;
  if (rim > 0.0f) {
    // The rim is made by scaling, so it has its full width at the outline point nearest the centre
    // and is wider at points farther out. With a rim of 1 m and a nearest point at 5 m the
    // fraction is 0.8; a point at 10 m then gets a 2 m rim. The clamp keeps at least 30% of the
    // size for the inner colour, however wide the rim.
    inner = std::clamp(1.0f - rim / std::max(shortest, 1e-3f), 0.3f, 0.97f);
    addRing(inner, 1.6f, 0.0f, true);
  }
  const float fractions[] = {0.84f, 0.68f, 0.53f, 0.39f, 0.26f, 0.14f};
  // Every other ring starts half a step along, which staggers its points against those of its
  // neighbours.
  for (size_t k = 0; k < std::size(fractions); ++k) addRing(inner * fractions[k], 2.3f, (k % 2) ? 0.5f : 0.0f, false);

  const glm::vec3 up(0, 1, 0);
  uint32_t face = 0;
  // Brightness varies between 0.92 and 1.03 per facet. The counter moves on with each call, so
  // adding or removing a facet changes the shades of those after it.
  auto shade = [&](const glm::vec4& base) { return Shade(base, 0.92f + 0.11f * Hash01(seed * 131u, face++)); };
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    const auto& a = rings[r].points;
    const auto& b = rings[r + 1].points;
    const glm::vec4 base = (rim > 0.0f && r == 0) ? rimColour : colour;
    // Zip the two rings by their position around the loop.
    const float phaseA = rings[r].phase, phaseB = rings[r + 1].phase;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
      // ta and tb tell how far round the loop the next point of each ring lies, and the ring whose
      // point comes first moves on. With 4 outer and 2 inner points at phase 0, the outer ring
      // takes 0.25 and 0.5, then the inner 0.5. Each step adds one triangle, so a band takes
      // a.size() + b.size() of them, and the modulo joins the last to point 0.
      const float ta = (float(i + 1) + phaseA) / float(a.size());
      const float tb = (float(j + 1) + phaseB) / float(b.size());
      if (j >= b.size() || (i < a.size() && ta <= tb)) {
        Tri(d, a[i % a.size()], a[(i + 1) % a.size()], b[j % b.size()], shade(base), up);
        ++i;
      } else {
        Tri(d, a[i % a.size()], b[(j + 1) % b.size()], b[j % b.size()], shade(base), up);
        ++j;
      }
    }
  }
  const auto& last = rings.back().points;
  const glm::vec3 centre(c.x, y, c.y);
  for (size_t i = 0; i < last.size(); ++i) Tri(d, last[i], last[(i + 1) % last.size()], centre, shade(colour), up);
}

// Walls from the ring at `top` down to `bottom`, leaning out by `lean` metres.
void Walls(eng::MeshData& d, const std::vector<glm::vec2>& ring, float top, float bottom, float lean,
           const glm::vec4& colour, uint32_t seed) {
  const glm::vec2 c = Centroid(ring);
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = ring[i], b = ring[(i + 1) % n];
    // A corner's shift depends on that corner alone, not on the edge being built, so neighbouring
    // wall pieces end in the same bottom point and leave no crack. A corner right on the centre
    // has no direction and stays put.
    auto out = [&](const glm::vec2& p) {
      const glm::vec2 v = p - c;
      const float len = glm::length(v);
      return len > 1e-6f ? v / len : glm::vec2(0.0f);
    };
    const glm::vec2 a2 = a + out(a) * lean, b2 = b + out(b) * lean;
    const glm::vec2 mid = (a + b) * 0.5f - c;
    const glm::vec3 want(mid.x, 0.0f, mid.y);
    Quad(d, {a.x, top, a.y}, {b.x, top, b.y}, {b2.x, bottom, b2.y}, {a2.x, bottom, a2.y},
         Shade(colour, 0.9f + 0.12f * Hash01(seed, uint32_t(i))), want);
  }
}

// Builds one prop around the origin, with its foot at about y = 0 and without position, yaw or
// scale, which Build applies. shadowRadius is set for a prop of scale 1; 0 means no blob shadow. A
// new kind needs a branch here and its name in the `known` set in Build, or a warning is logged
// for it.
eng::MeshData PropMesh(const cIslandLayout::sProp& prop, uint32_t seed, float& shadowRadius) {
  const std::string& k = prop.m_Kind;
  const glm::vec4 c = prop.m_Colour;
  eng::MeshData m;
  auto add = [&](const eng::MeshData& part, const glm::mat4& t) { m.Append(part, t); };
  const glm::mat4 I(1.0f);
  if (k == "palm") {
    const glm::vec4 trunk(0.62f, 0.45f, 0.28f, 1.0f);
    add(mb::Cylinder(0.14f, 0.09f, 1.4f, 6, trunk), glm::rotate(I, 0.10f, {0, 0, 1}));
    // The pieces are placed by hand to meet. Tilting by 0.10 rad takes a point 1.4 m up to about
    // (-0.14, 1.39), where the second piece starts; its own tilt of 0.22 rad over 1.3 m ends near
    // (-0.42, 2.65), beside `crown`. A change to one length or angle means moving the parts above
    // it.
    add(mb::Cylinder(0.09f, 0.07f, 1.3f, 6, Shade(trunk, 0.9f)),
        glm::rotate(glm::translate(I, {-0.14f, 1.38f, 0}), 0.22f, {0, 0, 1}));
    const glm::vec3 crown(-0.42f, 2.62f, 0.0f);
    for (int i = 0; i < 7; ++i) {
      const float yaw = float(i) * 6.2831853f / 7.0f + 0.3f;
      glm::mat4 t = glm::rotate(glm::translate(I, crown), yaw, {0, 1, 0});
      // The turn about -z comes after the yaw, so every leaf droops along its own direction. The
      // 1.7 m box is then shifted 0.8 m outward, which leaves its inner end just behind the crown.
      t = glm::rotate(t, 0.42f, {0, 0, -1});
      add(mb::Box({1.7f, 0.07f, 0.42f}, Shade(c, 0.9f + 0.15f * Hash01(seed, uint32_t(i)))),
          glm::translate(t, {0.8f, 0.0f, 0.0f}));
    }
    for (int i = 0; i < 3; ++i)
      add(mb::Icosphere(0.12f, 0, {0.45f, 0.3f, 0.15f, 1}),
          glm::translate(I, crown + glm::vec3(0.16f * std::cos(float(i) * 2.1f), -0.15f, 0.16f * std::sin(float(i) * 2.1f))));
    shadowRadius = 1.1f;
  } else if (k == "rock") {
    add(mb::Rock(1.1f, seed, c), I);
    shadowRadius = 0.8f;
  } else if (k == "hut") {
    add(mb::Box({2.0f, 1.3f, 2.0f}, c), glm::translate(I, {0, 0.65f, 0}));
    // The wall's face is at z = 1.0. A panel 0.06 thick centred at 1.01 reaches 1.04, so it stands
    // clear of the wall and doesn't flicker against it.
    add(mb::Box({0.55f, 0.85f, 0.06f}, {0.35f, 0.22f, 0.14f, 1}), glm::translate(I, {0, 0.43f, 1.01f}));
    add(mb::Box({0.42f, 0.36f, 0.06f}, {0.55f, 0.8f, 0.95f, 1}), glm::translate(I, {0.62f, 0.8f, 1.01f}));
    add(mb::Cone(1.75f, 1.25f, 4, {0.93f, 0.76f, 0.42f, 1}), glm::rotate(glm::translate(I, {0, 1.3f, 0}), 0.7853982f, {0, 1, 0}));
    shadowRadius = 1.9f;
  } else if (k == "bush") {
    add(mb::Icosphere(0.55f, 0, c), glm::scale(glm::translate(I, {0, 0.4f, 0}), {1.0f, 0.8f, 1.0f}));
    add(mb::Icosphere(0.42f, 0, Shade(c, 1.1f)), glm::translate(I, {0.45f, 0.3f, 0.15f}));
    add(mb::Icosphere(0.38f, 0, Shade(c, 0.92f)), glm::translate(I, {-0.4f, 0.28f, -0.1f}));
    shadowRadius = 1.0f;
  } else if (k == "crate") {
    add(mb::Box({0.9f, 0.9f, 0.9f}, c), glm::translate(I, {0, 0.45f, 0}));
    add(mb::Box({0.96f, 0.12f, 0.96f}, Shade(c, 0.78f)), glm::translate(I, {0, 0.84f, 0}));
    add(mb::Box({0.96f, 0.12f, 0.96f}, Shade(c, 0.78f)), glm::translate(I, {0, 0.06f, 0}));
    shadowRadius = 0.75f;
  } else if (k == "fence") {
    for (float x : {-1.0f, 0.0f, 1.0f}) add(mb::Box({0.14f, 0.8f, 0.14f}, c), glm::translate(I, {x, 0.4f, 0}));
    for (float y : {0.3f, 0.62f}) add(mb::Box({2.2f, 0.1f, 0.06f}, Shade(c, 1.1f)), glm::translate(I, {0, y, 0}));
    shadowRadius = 0.0f;
  } else if (k == "tree" || k == "pine") {
    mb::TreeDesc t;
    t.style = k == "pine" ? mb::TreeStyle::Pine : mb::TreeStyle::Round;
    t.seed = seed;
    t.leafColour = c;
    add(mb::Tree(t), I);
    shadowRadius = 1.0f;
  } else {
    add(mb::Box({0.6f, 0.6f, 0.6f}, c), glm::translate(I, {0, 0.3f, 0}));
    shadowRadius = 0.5f;
  }
  return m;
}

}  // namespace

const std::vector<cIslandVisual*>& cIslandVisual::All() { return Islands(); }

// The layout must be on the same object by now. Without one no mesh is made, and Draw then adds
// nothing.
void cIslandVisual::Awake() {
  if (const cIslandLayout* layout = GetGameObject().GetComponent<cIslandLayout>()) Build(*layout);
}

void cIslandVisual::OnEnable() { Islands().push_back(this); }

void cIslandVisual::OnDisable() {
  auto& v = Islands();
  // The list holds plain pointers, so an island has to leave it here before it goes away, or
  // Collect would call into a dead object.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void cIslandVisual::Build(const cIslandLayout& layout) {
  if (layout.m_Outline.size() < 3) {
    eng::Log::Error(ToString() + ": the island outline needs at least 3 points; nothing is drawn");
    return;
  }
  const float g = layout.m_GroundHeight;
  // All levels below hang on this depth. With the ground at 0 and a cliff of 2 m the water lies at
  // -2, the two cliff walls meet at -0.9 and end at -3, and the shelf runs from there through -4.2
  // to -8.
  const float depth = std::max(layout.m_CliffDepth, 0.2f);
  m_WaterHeight = g - depth;
  const std::vector<glm::vec2> ring = Split(layout.m_Outline, 2.0f);
  const glm::vec2 c = Centroid(ring);
  float radius = 0.0f;
  for (const auto& p : ring) radius = std::max(radius, glm::length(p - c));

  eng::MeshData ground;
  Top(ground, ring, g, m_SandWidth, m_SandColour, layout.m_GrassColour, 0.05f, 11u);
  const float midY = g - depth * 0.45f;
  Walls(ground, ring, g, midY, 0.12f, layout.m_CliffColour, 3u);
  // The ring pushed out from the centre by `by` [Unit: m].
  auto grow = [&c](const std::vector<glm::vec2>& from, float by) {
    std::vector<glm::vec2> out;
    for (const auto& p : from) {
      const glm::vec2 v = p - c;
      out.push_back(p + (glm::length(v) > 1e-6f ? glm::normalize(v) * by : glm::vec2(0.0f)));
    }
    return out;
  };
  // Pushed out by the same 0.12 m as the first wall's lean and from the same centre, so the lower
  // wall starts where the upper one ends. The two numbers must change together.
  const std::vector<glm::vec2> midRing = grow(ring, 0.12f);
  Walls(ground, midRing, midY, m_WaterHeight - 1.0f, 0.35f, Shade(layout.m_CliffColour, 0.82f), 5u);
  // Below the surface a sandy shelf slopes away from the cliff foot into the deep:
  // what the sea's refraction shows through the shallows, and nothing else does (a
  // mesh of its own, see Draw).
  eng::MeshData shelf;
  {
    const std::vector<glm::vec2> footRing = grow(midRing, 0.35f);
    Walls(shelf, footRing, m_WaterHeight - 1.0f, m_WaterHeight - 2.2f, 3.0f, Shade(m_SandColour, 0.92f), 7u);
    const std::vector<glm::vec2> shelfRing = grow(footRing, 3.0f);
    Walls(shelf, shelfRing, m_WaterHeight - 2.2f, m_WaterHeight - 6.0f, 7.0f,
          glm::mix(m_SandColour, m_DeepColour, 0.55f), 9u);
    shelf.FillMissingStreams();
  }
  // Foam where the cliffs meet the water.
  {
    const glm::vec4 foam(0.72f, 0.95f, 0.93f, 1.0f);
    // Raised 3 cm above the sea, since two surfaces at one height would flicker. The band runs
    // from 0.4 to 0.85 m outside the ring.
    const float y = m_WaterHeight + 0.03f;
    for (size_t i = 0; i < ring.size(); ++i) {
      auto out = [&](const glm::vec2& p, float by) {
        const glm::vec2 v = p - c;
        return p + (glm::length(v) > 1e-6f ? glm::normalize(v) * by : glm::vec2(0.0f));
      };
      const glm::vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
      const glm::vec2 a0 = out(a, 0.4f), b0 = out(b, 0.4f), a1 = out(a, 0.85f), b1 = out(b, 0.85f);
      Quad(ground, {a0.x, y, a0.y}, {b0.x, y, b0.y}, {b1.x, y, b1.y}, {a1.x, y, a1.y}, foam, {0, 1, 0});
    }
  }
  for (size_t i = 0; i < layout.m_HeightPatches.size(); ++i) {
    const auto& patch = layout.m_HeightPatches[i];
    if (patch.m_Outline.size() < 3) continue;
    const std::vector<glm::vec2> pr = Split(patch.m_Outline, 2.0f);
    const float top = g + patch.m_Height;
    // A patch is a smaller top without a rim, set on the ground with upright walls. Its top and
    // walls share the points in `pr`, so their edges match.
    Top(ground, pr, top, 0.0f, m_SandColour, Shade(layout.m_GrassColour, 1.06f), 0.04f, 40u + uint32_t(i));
    Walls(ground, pr, top, g, 0.0f, layout.m_CliffColour, 60u + uint32_t(i));
  }
  ground.FillMissingStreams();
  m_Ground = std::make_unique<eng::Mesh>(std::move(ground), "island ground");
  m_UnderWater = std::make_unique<eng::Mesh>(std::move(shelf), "island shelf");

  eng::MeshData props, shadows;
  const eng::MeshData disc = mb::Disc(1.0f, 16, {0, 0, 0, 0.38f}, {0, 0, 0, 0}, 3);
  std::set<std::string> warned;
  for (size_t i = 0; i < layout.m_Props.size(); ++i) {
    const auto& prop = layout.m_Props[i];
    static const std::set<std::string> known{"palm", "rock", "hut", "bush", "crate", "fence", "tree", "pine"};
    if (!known.count(prop.m_Kind) && warned.insert(prop.m_Kind).second)
      eng::Log::Warning(ToString() + ": no look for prop kind \"" + prop.m_Kind + "\"; drawn as a box");
    float y = g + prop.m_Position.y;
    const glm::vec2 xz(prop.m_Position.x, prop.m_Position.z);
    // Where patches overlap, the last one in the list that holds the point decides. On ground at
    // 0, a prop with y = 0.2 on a patch 1.5 m high stands at 1.7.
    for (const auto& patch : layout.m_HeightPatches)
      if (patch.m_Outline.size() >= 3 && Inside(patch.m_Outline, xz)) y = g + patch.m_Height + prop.m_Position.y;
    float shadowRadius = 0.0f;
    // The seed comes from the prop's place in the list, so reordering the layout's props changes
    // their random details.
    const eng::MeshData mesh = PropMesh(prop, 17u + uint32_t(i) * 13u, shadowRadius);
    // Keeps a zero or negative scale from flattening the prop or turning it inside out.
    const float s = std::max(prop.m_Scale, 0.01f);
    glm::mat4 t = glm::translate(glm::mat4(1.0f), {prop.m_Position.x, y, prop.m_Position.z});
    t = glm::rotate(t, glm::radians(prop.m_Yaw), {0, 1, 0});
    // Scale applies first, then yaw, then the move. All props end up in a single mesh, and their
    // shadows in another, so their number doesn't add draws.
    props.Append(mesh, glm::scale(t, glm::vec3(s)));
    if (shadowRadius > 0.0f)
      shadows.Append(disc, glm::scale(glm::translate(glm::mat4(1.0f), {prop.m_Position.x, y + 0.02f, prop.m_Position.z}),
                                      glm::vec3(shadowRadius * s, 1.0f, shadowRadius * s)));
  }
  m_Props = props.positions.empty() ? nullptr : std::make_unique<eng::Mesh>(std::move(props), "island props");
  m_Shadows = shadows.positions.empty() ? nullptr : std::make_unique<eng::Mesh>(std::move(shadows), "prop shadows");

  eng::MeshData sea = mb::Disc(m_SeaRadius, 72, glm::vec4(1.0f), glm::vec4(1.0f), 48);
  for (size_t i = 0; i < sea.positions.size(); ++i) {
    glm::vec3& p = sea.positions[i];
    p.x += c.x;
    p.z += c.y;
    p.y = m_WaterHeight;
    const float r = glm::length(glm::vec2(p.x, p.z) - c);
    // 0 keeps the shallow colour and 1 is fully deep; the square root makes the change fastest
    // near the shore. With a radius of 10 m the blend starts at 9.5 m and ends at 30.5 m from the
    // centre, and at 14.75 m u is 0.25, which is already an even mix.
    const float u = std::clamp((r - radius * 0.95f) / (radius * 1.3f + 8.0f), 0.0f, 1.0f);
    sea.colours[i] = glm::mix(m_ShallowColour, m_DeepColour, std::sqrt(u));
  }
  // Must follow the loop above: the test compares the sea's x and z with the ring, so the disc has
  // to be in its final place.
  CutUnderIsland(sea, ring);
  m_Sea = std::make_unique<eng::Mesh>(std::move(sea), "sea");
}

void cIslandVisual::Draw(eng::DrawList& list, bool shadows) const {
  // Build makes the ground and the sea in the same run, so this one test covers m_Sea as well.
  // Props and shadows may be missing on their own and are tested separately.
  if (!m_Ground) return;
  const glm::mat4& m = GetTransform().LocalToWorldMatrix();
  const auto layer = static_cast<uint32_t>(GetGameObject().Layer());
  list.Draw(*m_Sea, *eng::MaterialLibrary::GetOrCreate("Sea", "Water"), m, layer);
  const eng::Material& island = *eng::MaterialLibrary::GetOrCreate("Island", "Lit");
  list.Draw(*m_Ground, island, m, layer);
  // Under the opaque sea a camera above the water never sees the shelf, yet a software
  // rasteriser with multisampling shades it all the same: on its own layer, the cameras
  // that look from above leave it out and the refraction draws it.
  const int underWater = eng::Layers::NameToLayer(kUnderWaterLayer);
  // If no layer has that name the index is negative, and the shelf goes on the island's own layer.
  if (m_UnderWater) list.Draw(*m_UnderWater, island, m, underWater >= 0 ? static_cast<uint32_t>(underWater) : layer);
  if (m_Props) list.Draw(*m_Props, *eng::MaterialLibrary::GetOrCreate("Props", "Lit"), m, layer);
  if (shadows && m_Shadows) list.Draw(*m_Shadows, *eng::MaterialLibrary::GetOrCreate("BlobShadow", "Shadow"), m, layer);
}

void cIslandVisual::Collect(eng::DrawList& list, bool shadows) {
  for (const cIslandVisual* v : Islands()) v->Draw(list, shadows);
}
