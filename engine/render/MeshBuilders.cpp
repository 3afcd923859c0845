/*
 * Builds primitives, an island, trees, rocks and figures as coloured low-poly triangle meshes.
 * Most builders start from a shape with shared vertices, colour it with Paint, merge parts with
 * Append and pass the result to Finish, which splits it into separate flat-shaded triangles.
 * Vertex jitter has to come before that split so that faces stay joined, and per-face shading
 * after it so that faces do not share colours. Island builds nested rings from the outside in and
 * stitches each to the next, while Disc keeps its shared vertices. Variation comes from hashing a
 * seed with an element number, so no random state is kept between calls.
 */
#include "engine/render/MeshBuilders.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace eng::meshes {

namespace {

constexpr float kPi = 3.14159265358979f;

// A small stateless hash: builders must not disturb the game's random sequence.
float Hash01(uint32_t a, uint32_t b = 0) {
  // Unsigned arithmetic wraps, which the mixing relies on. The constant added to b keeps the
  // second product from vanishing at b = 0, so inputs 0, 0 do not simply hash to 0.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, so the result spans 0 to 1 with both ends reachable.
  return float(h & 0xFFFFFFu) / float(0xFFFFFF);
}
float HashRange(uint32_t a, uint32_t b, float lo, float hi) { return lo + (hi - lo) * Hash01(a, b); }

// The order a, b, c sets the facing: counter-clockwise as seen from the visible side.
void Tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

uint32_t Vert(MeshData& m, const glm::vec3& p) {
  m.positions.push_back(p);
  return uint32_t(m.positions.size() - 1);
}

// Colours every vertex; uv1.x = 1 keeps the part out of the instance tint.
void Paint(MeshData& m, const glm::vec4& colour, bool tinted) {
  // Both streams are sized to the vertices present now, so call this after the last one is added.
  // Vertices added later would be filled in white and tinted.
  m.colours.assign(m.positions.size(), colour);
  m.uv1.assign(m.positions.size(), glm::vec2(tinted ? 0.0f : 1.0f, 0.0f));
}

// Gives every flat-shaded triangle a slightly different shade, for the hand-made look.
void ShadeFaces(MeshData& m, uint32_t seed, float amount) {
  // Needs the unshared corners that Finish produces: triangle t / 3 owns colours t to t + 2. One
  // factor for all three keeps the face uniform; an amount of 0.05 gives 0.95 to 1.05, with alpha
  // left alone.
  for (size_t t = 0; t + 2 < m.colours.size(); t += 3) {
    const float k = 1.0f + HashRange(seed, uint32_t(t / 3), -amount, amount);
    for (size_t i = t; i < t + 3; ++i) m.colours[i] = glm::vec4(glm::vec3(m.colours[i]) * k, m.colours[i].a);
  }
}

// Paint should have run already, because each corner takes its colour and UV1 from the shared
// vertex here. The upward normals filled in first are replaced by face normals.
MeshData Finish(MeshData m) {
  m.FillMissingStreams();
  m.MakeFlatShaded();
  return m;
}

MeshData IcosphereShared(float radius, int subdivisions) {
  // The golden ratio, about 1.618, places the twelve corners of a regular icosahedron.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  MeshData m;
  const glm::vec3 v[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (const auto& p : v) m.positions.push_back(glm::normalize(p));
  m.indices = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
               3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
  // Each round turns one triangle into four: 20, 80, 320, 1280, then 5120 at the limit of 4.
  for (int s = 0; s < std::clamp(subdivisions, 0, 4); ++s) {
    // Remembers the midpoint of each edge so that both neighbouring triangles use the same vertex.
    // Tree and Rock later move vertices one by one, and duplicates would then tear the surface
    // open.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
    auto midpoint = [&](uint32_t a, uint32_t b) {
      // Sorting the pair makes edge 2-5 and edge 5-2 the same key. The key refers to the
      // parameters a and b, which outlive its use; the map stores copies.
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      const uint32_t i = Vert(m, glm::normalize(m.positions[a] + m.positions[b]));
      mid.emplace(key, i);
      return i;
    };
    std::vector<uint32_t> next;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
      const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      // Three corner triangles and the middle one, all wound like their parent.
      next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    m.indices = std::move(next);
  }
  // Radius comes last because the midpoints above are normalised onto the unit sphere.
  for (auto& p : m.positions) p *= radius;
  return m;
}

MeshData CylinderShared(float rb, float rt, float h, int sides, bool caps) {
  sides = std::max(sides, 3);
  MeshData m;
  // A cone gets a single apex instead of a top ring, whose triangles would collapse to no area.
  const bool cone = rt <= 1e-5f;
  for (int i = 0; i < sides; ++i) {
    // Angles run from +Z toward +X, counter-clockwise seen from above. The bottom ring takes
    // vertices 0 to sides - 1 and a top ring the next `sides`.
    const float a = 2.0f * kPi * float(i) / float(sides);
    Vert(m, {std::sin(a) * rb, 0.0f, std::cos(a) * rb});
  }
  if (cone) {
    const uint32_t apex = Vert(m, {0, h, 0});
    for (int i = 0; i < sides; ++i) Tri(m, uint32_t(i), uint32_t((i + 1) % sides), apex);
  } else {
    for (int i = 0; i < sides; ++i) {
      const float a = 2.0f * kPi * float(i) / float(sides);
      Vert(m, {std::sin(a) * rt, h, std::cos(a) * rt});
    }
    for (int i = 0; i < sides; ++i) {
      const auto b0 = uint32_t(i), b1 = uint32_t((i + 1) % sides);
      // The modulo closes the loop: with 6 sides, i = 5 joins bottom 5 and 0 to top 11 and 6.
      const auto t0 = uint32_t(sides + i), t1 = uint32_t(sides + (i + 1) % sides);
      Tri(m, b0, b1, t1);
      Tri(m, b0, t1, t0);
    }
    if (caps) {
      const uint32_t top = Vert(m, {0, h, 0});
      for (int i = 0; i < sides; ++i) Tri(m, uint32_t(sides + i), uint32_t(sides + (i + 1) % sides), top);
    }
  }
  if (caps) {
    const uint32_t bottom = Vert(m, {0, 0, 0});
    // Reversed order compared with the top cap, so this one faces down. Cones get it too.
    for (int i = 0; i < sides; ++i) Tri(m, uint32_t((i + 1) % sides), uint32_t(i), bottom);
  }
  return m;
}

MeshData BoxShared(const glm::vec3& size) {
  MeshData m;
  const glm::vec3 h = size * 0.5f;
  // The bits of i choose the side on x, y and z: corner 3 is +x, +y, -z.
  for (int i = 0; i < 8; ++i) Vert(m, {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  // Outward, counter-clockwise seen from outside.
  const uint32_t f[] = {0, 2, 3, 0, 3, 1,  4, 5, 7, 4, 7, 6,  0, 4, 6, 0, 6, 2,
                        1, 3, 7, 1, 7, 5,  0, 1, 5, 0, 5, 4,  2, 6, 7, 2, 7, 3};
  m.indices.assign(std::begin(f), std::end(f));
  return m;
}

}  // namespace

// ---------------------------------------------------------------- primitives

MeshData Box(const glm::vec3& size, const glm::vec4& colour) {
  MeshData m = BoxShared(size);
  Paint(m, colour, true);
  return Finish(std::move(m));
}

MeshData Icosphere(float radius, int subdivisions, const glm::vec4& colour) {
  MeshData m = IcosphereShared(radius, subdivisions);
  Paint(m, colour, true);
  return Finish(std::move(m));
}

MeshData Cylinder(float bottomRadius, float topRadius, float height, int sides, const glm::vec4& colour, bool caps) {
  MeshData m = CylinderShared(bottomRadius, topRadius, height, sides, caps);
  Paint(m, colour, true);
  return Finish(std::move(m));
}

MeshData Quad(const glm::vec2& size, const glm::vec4& colour) {
  MeshData m;
  const glm::vec2 h = size * 0.5f;
  m.positions = {{-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, {-h.x, 0, -h.y}};
  m.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Counter-clockwise from above, so the face normal comes out as +Y. V grows toward -Z.
  m.indices = {0, 1, 2, 0, 2, 3};
  Paint(m, colour, true);
  return Finish(std::move(m));
}

MeshData Disc(float radius, int segments, const glm::vec4& centreColour, const glm::vec4& rimColour, int rings) {
  segments = std::max(segments, 3);
  rings = std::clamp(rings, 1, 64);
  MeshData m;
  // The centre is vertex 0, and ring r starts at 1 + (r - 1) * segments; idx below depends on this
  // layout.
  m.positions.push_back({0, 0, 0});
  m.colours.push_back(centreColour);
  for (int r = 1; r <= rings; ++r) {
    const float f = float(r) / float(rings);
    for (int i = 0; i < segments; ++i) {
      const float a = 2.0f * kPi * float(i) / float(segments);
      m.positions.push_back({std::sin(a) * radius * f, 0, std::cos(a) * radius * f});
      m.colours.push_back(glm::mix(centreColour, rimColour, f));
    }
  }
  // The modulo lets callers pass i + 1 at the seam: with 8 segments, ring 2 and i = 8 give vertex
  // 9, the first of that ring.
  auto idx = [&](int ring, int i) { return ring == 0 ? 0u : uint32_t(1 + (ring - 1) * segments + (i % segments)); };
  for (int i = 0; i < segments; ++i) Tri(m, 0, idx(1, i), idx(1, i + 1));
  // Ring 1 is already fanned to the centre, so the quads start between rings 1 and 2.
  for (int r = 1; r < rings; ++r) {
    for (int i = 0; i < segments; ++i) {
      Tri(m, idx(r, i), idx(r + 1, i), idx(r + 1, i + 1));
      Tri(m, idx(r, i), idx(r + 1, i + 1), idx(r, i + 1));
    }
  }
  // Maps -radius..radius to 0..1, with the centre at 0.5.
  for (const auto& p : m.positions) m.uv0.push_back(glm::vec2(p.x, p.z) / (2.0f * radius) + 0.5f);
  m.normals.assign(m.positions.size(), glm::vec3(0, 1, 0));
  m.uv1.assign(m.positions.size(), glm::vec2(0));
  // Smooth colour across the flat disc: keep shared vertices (normals are all up anyway).
  return m;
}

// ---------------------------------------------------------------- island

std::vector<glm::vec2> BlobOutline(float radius, int points, float wobble, uint32_t seed) {
  points = std::max(points, 3);
  std::vector<glm::vec2> out;
  // Two low harmonics with seeded phases give a natural bay-and-cape shape.
  const float p1 = HashRange(seed, 1, 0, 2 * kPi), p2 = HashRange(seed, 2, 0, 2 * kPi);
  const float p3 = HashRange(seed, 3, 0, 2 * kPi);
  for (int i = 0; i < points; ++i) {
    const float a = 2.0f * kPi * float(i) / float(points);
    // Whole multiples of the angle make the curve meet itself after a full turn. The three weights
    // sum to 1, so the waves stay within wobble: with 0.2 and the per-point noise below, r lies
    // between 0.77 and 1.23.
    float r = 1.0f + wobble * (0.55f * std::sin(2 * a + p1) + 0.3f * std::sin(3 * a + p2) + 0.15f * std::sin(5 * a + p3));
    // Point numbers start at 10 so they never reuse the hash inputs 1 to 3 of the phases.
    r += wobble * 0.15f * HashRange(seed, uint32_t(i) + 10, -1.0f, 1.0f);
    // The floor of 0.2 stops a large wobble from pushing points through the origin, which keeps
    // the outline star-shaped.
    out.push_back(glm::vec2(std::cos(a), std::sin(a)) * radius * std::max(r, 0.2f));
  }
  return out;
}

MeshData Island(const IslandDesc& d) {
  std::vector<glm::vec2> outline = d.outline;
  if (outline.size() < 3) {
    Log::Error("island outline needs at least 3 points");
    return {};
  }
  // The shoelace sum, twice the signed area. Its sign only tells the winding, which does not
  // matter because addTri orients each face by itself.
  double area2 = 0.0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    area2 += double(a.x) * b.y - double(b.x) * a.y;
  }
  if (std::abs(area2) < 1e-6) {
    Log::Error("island outline has no area");
    return {};
  }
  // Split long edges so the beach and the grass get enough facets.
  std::vector<glm::vec2> ring;
  const float maxEdge = std::max(d.maxEdgeLength, 0.1f);
  for (size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    // A 6 m edge with a limit of 2.5 gives 3 parts of 2 m. An edge of no length still yields one
    // part.
    const int parts = std::max(1, int(std::ceil(glm::length(b - a) / maxEdge)));
    // Stops short of b, since the next edge adds it as its own start.
    for (int k = 0; k < parts; ++k) ring.push_back(glm::mix(a, b, float(k) / float(parts)));
  }
  glm::vec2 centre(0.0f);
  for (const auto& p : ring) centre += p;
  centre /= float(ring.size());
  const size_t n = ring.size();

  // Moves an outline point toward the centre by `inset` metres (never past 5 % of the way).
  auto inset = [&](const glm::vec2& p, float by) {
    const glm::vec2 v = p - centre;
    const float len = glm::length(v);
    if (len < 1e-6f) return p;
    // The floor keeps a point from crossing the centre: one 2 m away moved by 3 m ends 0.1 m from
    // it.
    return centre + v * std::max(0.05f, 1.0f - by / len);
  };
  const float bank = 0.5f;
  const float grassStart = d.beachWidth + bank;
  auto heightAt = [&](float depthIn) {
    // Smooth rise that is level at both ends. With the default sizes grass starts 3 m in at 0.47
    // m; 4.25 m in gives u = 0.5 and a height of 0.685 m.
    const float u = std::clamp((depthIn - grassStart) / std::max(d.falloff, 1e-3f), 0.0f, 1.0f);
    const float s = u * u * (3.0f - 2.0f * u);
    return d.beachHeight + 0.12f + (d.topHeight - d.beachHeight - 0.12f) * s;
  };

  // One closed loop of the surface. Point i sits at fraction (i + offset) / count of the way
  // round, which is how neighbouring rings of different sizes are matched.
  struct Ring {
    std::vector<glm::vec3> points;
    int kind;             // 0 skirt, 1 wet sand, 2 sand, 3 grass
    float offset = 0.0f;  // where point 0 sits around the ring, in steps
  };
  std::vector<Ring> rings;
  {
    Ring skirt{{}, 0};
    for (const auto& p : ring) {
      const glm::vec2 v = p - centre;
      // The lower limit avoids a division by zero for a point on the centre.
      const float len = std::max(glm::length(v), 1e-6f);
      const glm::vec2 q = p + v / len * d.skirtWidth;
      skirt.points.push_back({q.x, -d.skirtDepth, q.y});
    }
    rings.push_back(std::move(skirt));
  }
  auto addRing = [&](float by, float height, int kind, float jitter) {
    Ring r{{}, kind};
    for (size_t i = 0; i < n; ++i) {
      const glm::vec2 q = inset(ring[i], by);
      const float j = jitter > 0 ? HashRange(d.seed, uint32_t(rings.size() * 7919 + i), -jitter, jitter) : 0.0f;
      r.points.push_back({q.x, height + j, q.y});
    }
    rings.push_back(std::move(r));
  };
  // Rings must be added from the outside in, because each is stitched to the one before. With
  // default widths these lie 0, 1.125, 2.5 and 3 m inside the outline.
  addRing(0.0f, d.shoreHeight, 1, 0.0f);
  addRing(d.beachWidth * 0.45f, glm::mix(d.shoreHeight, d.beachHeight, 0.55f), 2, 0.0f);
  addRing(d.beachWidth, d.beachHeight, 2, 0.0f);
  addRing(grassStart, heightAt(grassStart), 3, 0.0f);
  // Interior rings: spread between the bank and the centre, each with fewer
  // points than the one outside it so the triangles stay even instead of
  // fanning into slivers. Each vertex's own distance to the edge sets its
  // height, so narrow capes stay low.
  std::vector<glm::vec2> bankLine(n);
  for (size_t i = 0; i < n; ++i) bankLine[i] = inset(ring[i], grassStart);
  auto bankAt = [&](float t) {  // t in [0, 1) around the ring
    // With 40 points, t = 0.51 gives x = 20.4: 40 % of the way from point 20 to point 21.
    const float x = t * float(n);
    const size_t i = size_t(x) % n;
    return glm::mix(bankLine[i], bankLine[(i + 1) % n], x - std::floor(x));
  };
  const int interior = std::clamp(d.interiorRings, 1, 32);
  for (int k = 1; k <= interior; ++k) {
    // Dividing by interior + 1 keeps the last ring off the centre: 5 rings lie at 1/6 to 5/6 of
    // the way.
    const float f = float(k) / float(interior + 1);
    // Shrinks with the circumference: from 40 points the first of 5 rings gets 33 and the last 7,
    // but never fewer than 6.
    const size_t count = std::max<size_t>(6, size_t(std::lround(float(n) * (1.0f - f))));
    Ring r{{}, 3};
    for (size_t j = 0; j < count; ++j) {
      // Offset every other ring by half a step: the facets interlock.
      const float t = (float(j) + (k % 2 ? 0.5f : 0.0f)) / float(count);
      const glm::vec2 edge = bankAt(t);
      const glm::vec2 q = glm::mix(edge, centre, f);
      const float depthIn = grassStart + glm::length(edge - q);
      // Ring number times a stride plus point number gives each vertex its own hash input while
      // rings have fewer than 7919 points.
      const float jit = HashRange(d.seed, uint32_t((rings.size() + 1) * 7919 + j), -d.heightJitter, d.heightJitter);
      r.points.push_back({q.x, heightAt(depthIn) + jit, q.y});
    }
    // Must equal the shift used in t above, as the zipping below matches points by it.
    r.offset = k % 2 ? 0.5f : 0.0f;
    rings.push_back(std::move(r));
  }

  MeshData m;
  std::vector<int> kinds;  // per triangle
  auto addTri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, int kind) {
    glm::vec3 nrm = glm::cross(b - a, c - a);
    // Turns the face upward whatever order the caller used, so either outline winding works.
    if (nrm.y < 0.0f) std::swap(b, c);
    const auto base = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    Tri(m, base, base + 1, base + 2);
    // One entry per triangle, in step with the three vertices just added; the colouring loop pairs
    // them by position.
    kinds.push_back(kind);
  };
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    const Ring& A = rings[r];
    const Ring& B = rings[r + 1];
    // A band takes the colour of its inner ring, except that both bands touching the shoreline
    // ring are wet sand. The bank between sand and grass is therefore grass.
    const int kind = A.kind <= 1 ? 1 : B.kind;
    const size_t na = A.points.size(), nb = B.points.size();
    // The skirt, shore, sand and bank rings all have n points and no offset, so they join as plain
    // quads.
    if (na == nb && A.offset == B.offset) {
      for (size_t i = 0; i < na; ++i) {
        const size_t j = (i + 1) % na;
        // Alternate the diagonal so the facets do not all lean the same way.
        if ((i + r) % 2 == 0) {
          addTri(A.points[i], A.points[j], B.points[j], kind);
          addTri(A.points[i], B.points[j], B.points[i], kind);
        } else {
          addTri(A.points[i], A.points[j], B.points[i], kind);
          addTri(A.points[j], B.points[j], B.points[i], kind);
        }
      }
      continue;
    }
    // Zip two rings of different counts by walking both around in step.
    auto ta = [&](size_t i) { return (float(i) + A.offset) / float(na); };
    auto tb = [&](size_t j) { return (float(j) + B.offset) / float(nb); };
    size_t i = 0, j = 0;
    // Start B at its first point past A's first point.
    while (i < na || j < nb) {
      // Steps along the ring whose next point comes first; once one ring is used up, the other
      // finishes alone. With 4 and 3 points and no offsets, 0.25 comes before 0.33, so A moves
      // first. Each step adds one triangle, na + nb in total.
      const bool advanceA = j >= nb || (i < na && ta(i + 1) <= tb(j + 1));
      if (advanceA) {
        addTri(A.points[i % na], A.points[(i + 1) % na], B.points[j % nb], kind);
        ++i;
      } else {
        addTri(A.points[i % na], B.points[(j + 1) % nb], B.points[j % nb], kind);
        ++j;
      }
    }
  }
  const glm::vec3 top(centre.x, d.topHeight, centre.y);
  const auto& last = rings.back().points;
  // A fan to one centre vertex closes the hole inside the innermost ring.
  for (size_t i = 0; i < last.size(); ++i) addTri(last[i], last[(i + 1) % last.size()], top, 3);

  m.FillMissingStreams();
  // Keeps the triangle order, so triangle t still matches kinds[t] and owns vertices 3t to 3t + 2.
  m.MakeFlatShaded();
  for (size_t t = 0; t < kinds.size(); ++t) {
    glm::vec4 c;
    float vary = 0.03f;
    switch (kinds[t]) {
      case 1: c = d.wetSandColour; break;
      case 2: c = d.sandColour; break;
      default:
        // About three grass faces in ten are dark, with no blending. The altered seed separates
        // this choice from the brightness hashed below from the same triangle number.
        c = glm::mix(d.grassColour, d.grassDarkColour, Hash01(d.seed ^ 0xA5A5u, uint32_t(t)) < 0.3f ? 1.0f : 0.0f);
        vary = 0.05f;
        break;
    }
    const float k = 1.0f + HashRange(d.seed, uint32_t(t), -vary, vary);
    for (size_t v = t * 3; v < t * 3 + 3; ++v) {
      m.colours[v] = glm::vec4(glm::vec3(c) * k, 1.0f);
      m.uv1[v] = glm::vec2(1.0f, 0.0f);  // ground keeps its colours under any tint
    }
  }
  return m;
}

// ---------------------------------------------------------------- props

MeshData Tree(const TreeDesc& d) {
  MeshData out;
  // All sizes below are fractions of h, so the tree scales as a whole.
  const float h = std::max(d.height, 0.3f);
  if (d.style == TreeStyle::Pine) {
    MeshData trunk = CylinderShared(0.09f * h, 0.07f * h, 0.3f * h, 6, true);
    Paint(trunk, d.trunkColour, false);
    out.Append(trunk);
    // Base height, radius and cone height for each tier. Each base lies below the tip of the tier
    // under it, so they overlap, and the last tip reaches 0.66 + 0.34 = 1.0 times h.
    const float tiers[3][3] = {{0.25f, 0.42f, 0.45f}, {0.47f, 0.33f, 0.36f}, {0.66f, 0.24f, 0.34f}};
    for (int i = 0; i < 3; ++i) {
      MeshData cone = CylinderShared(tiers[i][1] * h, 0.0f, tiers[i][2] * h, 7, true);
      Paint(cone, d.leafColour * glm::vec4(glm::vec3(1.0f + 0.05f * float(i)), 1.0f), false);
      const float turn = HashRange(d.seed, uint32_t(i), 0.0f, 1.0f);
      // The turn, up to one radian, acts first and about the cone's own axis; the lift follows.
      out.Append(cone, glm::rotate(glm::translate(glm::mat4(1.0f), {0, tiers[i][0] * h, 0}), turn, {0, 1, 0}));
    }
  } else {
    MeshData trunk = CylinderShared(0.08f * h, 0.055f * h, 0.5f * h, 6, true);
    Paint(trunk, d.trunkColour, false);
    out.Append(trunk);
    MeshData crown = IcosphereShared(0.3f * h, 1);
    // Done while the ball is centred on the origin and its vertices are shared, so each moves
    // radially and the faces stay joined.
    for (size_t i = 0; i < crown.positions.size(); ++i)
      crown.positions[i] *= HashRange(d.seed, uint32_t(i), 0.88f, 1.1f);
    Paint(crown, d.leafColour, false);
    out.Append(crown, glm::scale(glm::translate(glm::mat4(1.0f), {0, 0.66f * h, 0}), {1.0f, 0.92f, 1.0f}));
    MeshData small = IcosphereShared(0.17f * h, 1);
    Paint(small, d.leafColour * glm::vec4(1.08f, 1.08f, 1.05f, 1.0f), false);
    // 99 lies beyond the crown's 42 vertex numbers, so the angle has a hash input of its own.
    const float a = HashRange(d.seed, 99, 0.0f, 2.0f * kPi);
    out.Append(small, glm::translate(glm::mat4(1.0f), {std::sin(a) * 0.2f * h, 0.86f * h, std::cos(a) * 0.2f * h}));
  }
  MeshData m = Finish(std::move(out));
  // Only possible after Finish, when no two faces share a corner.
  ShadeFaces(m, d.seed, 0.05f);
  return m;
}

MeshData Rock(float size, uint32_t seed, const glm::vec4& colour) {
  MeshData m = IcosphereShared(size * 0.5f, 1);
  for (size_t i = 0; i < m.positions.size(); ++i) m.positions[i] *= HashRange(seed, uint32_t(i), 0.75f, 1.15f);
  // Inputs 201 and 202 stay clear of the 42 vertex numbers used above.
  const float sx = HashRange(seed, 201, 0.9f, 1.3f), sz = HashRange(seed, 202, 0.8f, 1.2f);
  for (auto& p : m.positions) {
    p = glm::vec3(p.x * sx, p.y * 0.65f, p.z * sz);
    // The clamp follows the squash and the lift comes last: for size 1, anything below -0.05 is
    // pressed to -0.05 and then raised to 0.
    p.y = std::max(p.y, -0.05f * size);  // flat bottom sits on the ground
    p.y += 0.05f * size;
  }
  Paint(m, colour, false);
  m = Finish(std::move(m));
  ShadeFaces(m, seed, 0.06f);
  return m;
}

// ---------------------------------------------------------------- character

MeshData Character(const CharacterDesc& d) {
  const float b = std::clamp(d.build, 0.6f, 1.6f);
  MeshData out;
  // Parts added this way keep UV1.y at 0, which marks them as not belonging to a limb.
  auto part = [&](MeshData m, const glm::mat4& xf, const glm::vec4& colour, bool tinted) {
    Paint(m, colour, tinted);
    out.Append(m, xf);
  };
  // A limb part: UV1.y carries the limb and its pivot height (see the shader prelude).
  constexpr float kHip = 0.34f, kShoulder = 0.66f;
  auto limb = [&](MeshData m, const glm::mat4& xf, const glm::vec4& colour, bool tinted, int code, float pivot) {
    Paint(m, colour, tinted);
    // Must follow Paint, which resets UV1. The whole part is the limb and the fraction a tenth of
    // the pivot height: the leg on the -X side gets 1 + 0.034 = 1.034, an arm there 3.066.
    for (glm::vec2& uv : m.uv1) uv.y = float(code) + pivot * 0.1f;
    out.Append(m, xf);
  };
  const glm::mat4 I(1.0f);
  // Proportions for a 1 m figure: chunky, readable from high above.
  // Legs.
  for (float side : {-1.0f, 1.0f})
    limb(CylinderShared(0.075f * b, 0.085f * b, kHip, 6, true), glm::translate(I, {side * 0.085f * b, 0.0f, 0.0f}),
         d.legColour, true, side < 0.0f ? 1 : 2, kHip);
  // Torso: tapered octagon with a shoulder bevel.
  part(CylinderShared(0.17f * b, 0.2f * b, 0.3f, 8, false), glm::translate(I, {0, 0.32f, 0}), d.bodyColour, true);
  // Starts where the torso ends, at 0.32 + 0.3 = 0.62, and narrows from 0.2 to 0.12 times the
  // build.
  part(CylinderShared(0.2f * b, 0.12f * b, 0.08f, 8, true), glm::translate(I, {0, 0.62f, 0}), d.bodyColour, true);
  {
    // The torso has no caps, so this thin slab closes it from below.
    MeshData bottom = CylinderShared(0.17f * b, 0.17f * b, 0.001f, 8, true);
    part(std::move(bottom), glm::translate(I, {0, 0.32f, 0}), d.bodyColour, true);
  }
  // Arms hang a little outward.
  for (float side : {-1.0f, 1.0f}) {
    const int code = side < 0.0f ? 3 : 4;
    glm::mat4 xf = glm::translate(I, {side * 0.215f * b, kShoulder, 0.0f});
    // The cylinder grows upward from its base, so half a turn makes it hang from the shoulder. The
    // extra 0.2 radians moves its end about 0.064 outward and down to 0.346, where the hand is
    // placed.
    xf = glm::rotate(xf, side * 0.2f + kPi, {0, 0, 1});
    limb(CylinderShared(0.06f, 0.05f, 0.32f, 6, true), xf, d.bodyColour, true, code, kShoulder);
    // Hands in skin colour.
    limb(IcosphereShared(0.055f, 0), glm::translate(I, {side * (0.215f * b + 0.068f), 0.345f, 0.0f}), d.skinColour,
         false, code, kShoulder);
  }
  // Head.
  const float headY = 0.83f, headR = 0.17f;
  part(IcosphereShared(headR, 1), glm::translate(I, {0, headY, 0}), d.skinColour, false);
  for (float side : {-1.0f, 1.0f})
    part(BoxShared({0.035f, 0.055f, 0.02f}), glm::translate(I, {side * 0.06f, headY + 0.02f, headR * 0.93f}),
         d.eyeColour, false);
  // Hat.
  const float crown = headY + headR * 0.7f;
  switch (d.hat) {
    case HatStyle::None: break;
    case HatStyle::Cap:
      part(CylinderShared(headR * 1.02f, headR * 0.8f, 0.09f, 8, true), glm::translate(I, {0, crown - 0.02f, 0}),
           d.hatColour, d.tintHat);
      part(BoxShared({0.2f, 0.02f, 0.14f}), glm::translate(I, {0, crown - 0.01f, headR * 0.95f}), d.hatColour,
           d.tintHat);
      break;
    case HatStyle::Cone:
      part(CylinderShared(headR * 0.85f, 0.0f, 0.26f, 7, true), glm::translate(I, {0, crown, 0}), d.hatColour,
           d.tintHat);
      // The bobble stays white under any instance colour, whatever tintHat says.
      part(IcosphereShared(0.035f, 0), glm::translate(I, {0, crown + 0.27f, 0}), glm::vec4(1.0f), false);
      break;
    case HatStyle::TopHat:
      part(CylinderShared(headR * 1.45f, headR * 1.45f, 0.02f, 10, true), glm::translate(I, {0, crown, 0}),
           d.hatColour, d.tintHat);
      part(CylinderShared(headR * 0.85f, headR * 0.9f, 0.2f, 10, true), glm::translate(I, {0, crown + 0.02f, 0}),
           d.hatColour, d.tintHat);
      break;
    case HatStyle::Band:
      // An open ring without caps: the head fills its inside.
      part(CylinderShared(headR * 1.03f, headR * 1.0f, 0.05f, 10, false), glm::translate(I, {0, headY + 0.06f, 0}),
           d.hatColour, d.tintHat);
      break;
  }
  MeshData m = Finish(std::move(out));
  const float s = std::max(d.height, 0.05f);
  if (std::abs(s - 1.0f) > 1e-6f) {
    // Uniform scaling about the feet leaves the face normals valid and the figure standing on y =
    // 0.
    for (auto& p : m.positions) p *= s;
    // The pivots scale with the figure.
    for (auto& uv : m.uv1)
      if (uv.y >= 1.0f) {
        // The small addition guards against a value rounded to just under a whole number, which
        // would otherwise give the wrong limb. Only the fraction is scaled: at twice the height
        // 1.034 becomes 1.068, a pivot at 0.68.
        const float code = std::floor(uv.y + 1e-4f);
        uv.y = code + (uv.y - code) * s;
      }
  }
  return m;
}

}  // namespace eng::meshes
