/*
 * Turns the flat outlines of an island layout into triangles for two users. Navigation asks for
 * them through CollectNavGeometry, which writes world space triangles, walls and prop boxes into
 * the given input. Physics gets them once, in Awake, as local space vertices and indices on a
 * child object. Both paths cut outlines with the same Triangulate and read the layout afresh
 * through Layout, so without a layout each of them adds nothing.
 */
#include "gameplay/crowd/IslandNavGeometry.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "gameplay/level/IslandLayout.h"

ENG_COMPONENT(cIslandNavGeometry);

namespace {
// Twice the signed area of the triangle o, a, b: positive when the turn is counter-clockwise in
// the (x, y) plane, zero when the points lie on one line. For (0,0), (1,0), (0,1) it is 1.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  // Only mixed signs mean outside, so either winding works and a point on an edge or corner counts
  // as inside.
  return !(neg && pos);
}

// Footprint half size of a prop that blocks the path, by kind. [Unit: m at scale 1]
float PropHalfSize(const std::string& kind) {
  if (kind == "hut") return 1.5f;
  if (kind == "rock") return 0.9f;
  if (kind == "palm") return 0.4f;
  if (kind == "fence") return 1.0f;
  return 0.7f;
}

// Appends a triangle facing up (Recast walks the side its normal points to).
void AddUp(eng::NavMeshInput& in, glm::vec3 a, glm::vec3 b, glm::vec3 c, uint8_t area) {
  // Swapping two corners turns the normal round. A triangle counter-clockwise in (x, z), such as
  // (0,0,0), (1,0,0), (0,0,1), has normal y = -1 and is swapped.
  if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
  in.AddTriangle(a, b, c, area);
}
}  // namespace

// The indices refer to the points in the caller's order, even when the walk is reversed. A simple
// polygon of n points without flat corners gives n - 2 triangles, and fewer than three points give
// none.
std::vector<uint32_t> cIslandNavGeometry::Triangulate(const std::vector<glm::vec2>& poly) {
  std::vector<uint32_t> out;
  const size_t n = poly.size();
  if (n < 3) return out;
  float area = 0.0f;
  // Shoelace sum, twice the signed area; only its sign is used, to choose the walking direction.
  for (size_t i = 0; i < n; ++i) area += poly[i].x * poly[(i + 1) % n].y - poly[(i + 1) % n].x * poly[i].y;
  std::vector<uint32_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(area >= 0.0f ? i : n - 1 - i);  // make it CCW
  size_t guard = 0;
  // Each pass cuts one ear or ends the loop, so the guard is a hard upper limit on the work.
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      // The size is added before subtracting 1 because the index is unsigned and would wrap at i =
      // 0.
      const uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      const glm::vec2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
      if (Cross(a, b, c) <= 0.0f) continue;  // reflex or flat corner
      bool empty = true;
      // The ear's own corners are left out, since InTriangle would count them as inside.
      for (uint32_t j : idx)
        if (j != ia && j != ib && j != ic && InTriangle(poly[j], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      // For a counter-clockwise square 0, 1, 2, 3 the first ear is (3, 0, 1); corner 0 goes and
      // (1, 2, 3) is left for the last triangle.
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      // The erase shifted the indices, so the search starts again from the first corner.
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what was clipped
  }
  // Also handles an input of just three points. After an early stop more than three corners are
  // left, and they add nothing.
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

const cIslandLayout* cIslandNavGeometry::Layout() const {
  const cIslandLayout* layout = GetComponent<cIslandLayout>();
  if (!layout) eng::Log::Error(ToString() + ": no cIslandLayout beside it; the island has no ground");
  return layout;
}

// Both outputs are cleared before the layout is looked up, so an empty index list tells Awake that
// there is no ground.
void cIslandNavGeometry::GroundTriangles(std::vector<glm::vec3>& v, std::vector<uint32_t>& idx) const {
  v.clear();
  idx.clear();
  const cIslandLayout* layout = Layout();
  if (!layout) return;
  auto add = [&](const std::vector<glm::vec2>& outline, float y) {
    // Taken before this outline's points go in: after a ground of 4 points, the patch's index 0
    // becomes 4.
    const uint32_t base = static_cast<uint32_t>(v.size());
    for (const glm::vec2& p : outline) v.emplace_back(p.x, y, p.y);
    for (uint32_t i : Triangulate(outline)) idx.push_back(base + i);
  };
  add(layout->m_Outline, layout->m_GroundHeight);
  for (const auto& patch : layout->m_HeightPatches) add(patch.m_Outline, layout->m_GroundHeight + patch.m_Height);
}

void cIslandNavGeometry::CollectNavGeometry(eng::NavMeshInput& in) const {
  const cIslandLayout* layout = Layout();
  if (!layout) return;
  const eng::Transform& tr = GetTransform();
  auto world = [&](float x, float y, float z) { return tr.TransformPoint(glm::vec3(x, y, z)); };
  auto area = [](int chunk) {
    // Chunk 0 becomes area 2. A sum outside the area table falls back to kFirstChunkArea, so the
    // cast to a byte gets a valid area number.
    const int a = chunk + kFirstChunkArea;
    return static_cast<uint8_t>(a >= 0 && a < eng::kNavAreaCount ? a : kFirstChunkArea);
  };
  auto top = [&](const std::vector<glm::vec2>& outline, float y, uint8_t a) {
    const std::vector<uint32_t> tris = Triangulate(outline);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const glm::vec2 &p = outline[tris[i]], &q = outline[tris[i + 1]], &r = outline[tris[i + 2]];
      AddUp(in, world(p.x, y, p.y), world(q.x, y, q.y), world(r.x, y, r.y), a);
    }
  };
  const float ground = layout->m_GroundHeight;
  top(layout->m_Outline, ground, area(0));
  for (const auto& patch : layout->m_HeightPatches) {
    const float h = ground + patch.m_Height;
    top(patch.m_Outline, h, area(patch.m_Area));
    // Walls from the ground to the top, so the plateau is its own region.
    const auto& o = patch.m_Outline;
    for (size_t i = 0; i < o.size(); ++i) {
      const glm::vec2 a = o[i], b = o[(i + 1) % o.size()];
      // A patch with negative height lies below the ground, so the two levels are sorted before
      // the wall is built.
      const float lo = std::min(ground, h), hi = std::max(ground, h);
      in.AddTriangle(world(a.x, lo, a.y), world(b.x, lo, b.y), world(b.x, hi, b.y), eng::kNavNotWalkable);
      in.AddTriangle(world(a.x, lo, a.y), world(b.x, hi, b.y), world(a.x, hi, a.y), eng::kNavNotWalkable);
    }
  }
  for (const auto& prop : layout->m_Props) {
    if (!prop.m_BlocksPath) continue;
    // A hut at scale 2 gets half = 3: a box 6 m wide and deep and 4 m high, standing on the prop's
    // position.
    const float half = PropHalfSize(prop.m_Kind) * prop.m_Scale;
    const glm::vec3 c = tr.TransformPoint(prop.m_Position);
    in.AddBox(c - glm::vec3(half, 0.0f, half), c + glm::vec3(half, 2.0f * prop.m_Scale, half));
  }
}

void cIslandNavGeometry::Awake() {
  if (!m_BuildGroundCollider) return;
  std::vector<glm::vec3> v;
  std::vector<uint32_t> idx;
  GroundTriangles(v, idx);
  // With no triangles the child object is not made at all.
  if (idx.empty()) return;
  eng::GameObject* go = GetGameObject().GetWorld().CreateGameObject("GroundCollider", &GetTransform());
  const int ground = eng::Layers::NameToLayer("Ground");
  if (ground < 0) eng::Log::Error(ToString() + ": the layer table has no \"Ground\"; the leader will find no ground");
  // Without the named layer the collider is still made, on layer 0.
  go->SetLayer(ground < 0 ? 0 : ground);
  go->AddComponent<eng::MeshCollider>()->SetMesh(std::move(v), std::move(idx));
}
