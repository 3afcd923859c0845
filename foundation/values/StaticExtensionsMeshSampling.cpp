// The mesh-sampling members of cStaticExtensions.
#include "foundation/values/StaticExtensions.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <bit>
#include <unordered_map>

namespace {
// Turns a triangle mesh into world-space points, either evenly spaced along its rim or scattered
// at random over its flattened area. The rim path counts the triangles on each undirected edge,
// keeps the edges counted once, chains them into walking order and spaces points along the closed
// polyline. The area path gives each triangle a share of the points by its area and fills up with
// random picks. Index checks come first on both paths, because the later steps read vertices
// without bounds checks.
constexpr const char* kNullMesh = "MeshCollider or its shared mesh is null!";

// An empty index list passes, so callers still have to handle a mesh without triangles. With 4
// vertices, index 3 is accepted and index 4 refused.
bool IndicesValid(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices) {
  if (indices.size() % 3 != 0) {
    eng::Log::Errorf("Mesh has {} triangle indices, not a multiple of 3!", indices.size());
    return false;
  }
  for (uint32_t i : indices) {
    if (i >= vertices.size()) {
      eng::Log::Errorf("Mesh triangle index {} is outside its {} vertices!", i, vertices.size());
      return false;
    }
  }
  return true;
}

// The fourth component 1 lets the matrix's translation apply; the result's own fourth component is
// dropped without a divide, so the matrix has to be affine.
glm::vec3 ToWorld(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// Exact point identity: -0 and 0 are one point, as are all NaNs.
struct PointKey {
  // Bit patterns rather than floats, so that equality and hash agree: as a float, a NaN would not
  // even equal itself.
  uint32_t x, y, z;
  bool operator==(const PointKey&) const = default;
};
// There is no tolerance: apart from zeros and NaNs, two floats that differ in the last bit stay
// different points.
uint32_t Canonical(float f) {
  if (f == 0.0f) return 0u;
  if (std::isnan(f)) return 0x7fc00000u;
  return std::bit_cast<uint32_t>(f);
}
PointKey KeyOf(glm::vec3 p) { return {Canonical(p.x), Canonical(p.y), Canonical(p.z)}; }
struct PointKeyHash {
  size_t operator()(const PointKey& k) const {
    // Multiplying before each xor makes the hash depend on coordinate order; unsigned overflow
    // simply wraps.
    uint64_t h = k.x;
    h = h * 0x9E3779B97F4A7C15ull ^ k.y;
    h = h * 0x9E3779B97F4A7C15ull ^ k.z;
    return std::hash<uint64_t>{}(h);
  }
};

// Requires indices that passed IndicesValid. Edges are matched by vertex index, not position. For
// the quad 0,1,2, 0,2,3 the diagonal (0,2) is counted twice and dropped, leaving (0,1), (1,2),
// (2,3), (0,3).
std::vector<cBoundaryEdge> BoundaryEdges(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                                         const glm::mat4& localToWorld, bool flattenToGround) {
  cEdgeCountTable edgeCount;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    cStaticExtensions::AddEdge(edgeCount, indices[t], indices[t + 1]);
    cStaticExtensions::AddEdge(edgeCount, indices[t + 1], indices[t + 2]);
    cStaticExtensions::AddEdge(edgeCount, indices[t + 2], indices[t]);
  }
  std::vector<cBoundaryEdge> edges;
  for (const auto& [key, count] : edgeCount) {
    if (count != 1) continue;
    glm::vec3 a = ToWorld(localToWorld, vertices[key.first]);
    glm::vec3 b = ToWorld(localToWorld, vertices[key.second]);
    // Flattening comes before the distance, so the stored length is the one on the ground; a
    // vertical edge stays in the list with length 0.
    if (flattenToGround) a.y = b.y = 0.0f;
    edges.push_back({a, b, glm::distance(a, b)});
  }
  return edges;
}
}  // namespace

// Neighbouring triangles usually run along their shared edge in opposite directions; ordering the
// pair makes (2,0) and (0,2) the same key.
void cStaticExtensions::AddEdge(cEdgeCountTable& edgeCount, uint32_t vertex1, uint32_t vertex2) {
  ++edgeCount[{std::min(vertex1, vertex2), std::max(vertex1, vertex2)}];
}

std::vector<cBoundaryEdge> cStaticExtensions::FindBoundaryEdges(std::span<const glm::vec3> vertices,
                                                                std::span<const uint32_t> indices,
                                                                const glm::mat4& localToWorld, bool flattenToGround) {
  if (!IndicesValid(vertices, indices)) return {};
  return BoundaryEdges(vertices, indices, localToWorld, flattenToGround);
}

std::vector<glm::vec3> cStaticExtensions::RemoveDuplicateVertices(const std::vector<cBoundaryEdge>& edges) {
  std::vector<glm::vec3> out;
  std::unordered_map<PointKey, size_t, PointKeyHash> seen;
  auto add = [&](glm::vec3 p) {
    // The insert reports whether the key was new, so a repeated point is skipped and the
    // first-seen order holds.
    if (seen.emplace(KeyOf(p), out.size()).second) out.push_back(p);
  };
  for (const auto& e : edges) {
    add(e.start);
    add(e.end);
  }
  return out;
}

std::vector<glm::vec3> cStaticExtensions::ChainBoundaryVertices(const std::vector<cBoundaryEdge>& edges) {
  // Edges are stored with their smaller vertex index first, so their first-seen order
  // jumps about on anything but a fan; walking edge to edge keeps the polyline on the rim.
  std::unordered_map<PointKey, std::vector<size_t>, PointKeyHash> edgesAt;
  // Edge numbers are added in rising order, so the first unused entry at a point is also the
  // lowest-numbered edge there.
  for (size_t i = 0; i < edges.size(); ++i) {
    edgesAt[KeyOf(edges[i].start)].push_back(i);
    edgesAt[KeyOf(edges[i].end)].push_back(i);
  }
  std::vector<bool> used(edges.size(), false);
  std::vector<glm::vec3> out;
  std::unordered_map<PointKey, bool, PointKeyHash> emitted;
  auto emit = [&](glm::vec3 p) {
    // The walk returns to its starting point at the end of a loop; this filter keeps that point
    // from appearing twice, as GenerateExactNumberOfPoints closes the polyline itself.
    if (emitted.emplace(KeyOf(p), true).second) out.push_back(p);
  };
  for (size_t first = 0; first < edges.size(); ++first) {
    if (used[first]) continue;
    used[first] = true;
    emit(edges[first].start);
    glm::vec3 at = edges[first].end;
    for (;;) {
      emit(at);
      size_t next = edges.size();
      for (size_t e : edgesAt[KeyOf(at)]) {
        if (!used[e]) {
          next = e;
          break;
        }
      }
      if (next == edges.size()) break;
      used[next] = true;
      // An edge may be stored against the walking direction: in the quad, (0,3) is reached at 3,
      // so the walk goes on to its start, 0.
      at = KeyOf(edges[next].start) == KeyOf(at) ? edges[next].end : edges[next].start;
    }
  }
  return out;
}

std::vector<glm::vec3> cStaticExtensions::GenerateExactNumberOfPoints(const std::vector<glm::vec3>& boundaryPoints,
                                                                      int totalPoints) {
  const size_t n = boundaryPoints.size();
  // Tested before the count, so a single point comes back even when totalPoints is 0.
  if (n < 2) return boundaryPoints;
  if (totalPoints <= 0) return {};
  // Arc lengths in double, and the k-th point placed at k/total of the perimeter, so
  // the count is exact: stepping by a float spacing loses the last point to rounding.
  std::vector<double> cumulative(n + 1, 0.0);
  // The modulo adds the closing segment from the last point to point 0, which makes the final
  // entry the whole perimeter.
  for (size_t i = 0; i < n; ++i)
    cumulative[i + 1] = cumulative[i] + glm::distance(boundaryPoints[i], boundaryPoints[(i + 1) % n]);
  const double perimeter = cumulative[n];
  std::vector<glm::vec3> out;
  out.reserve(static_cast<size_t>(totalPoints));
  // The negated comparison also catches a NaN perimeter.
  if (!(perimeter > 0.0) || !std::isfinite(perimeter)) {
    out.assign(static_cast<size_t>(totalPoints), boundaryPoints[0]);
    return out;
  }
  // Distances grow with k, so the segment only moves forward. On a unit square with 8 points, k =
  // 3 gives s = 1.5: segment 1, t = 0.5, the middle of the second side.
  size_t segment = 0;
  for (int k = 1; k <= totalPoints; ++k) {
    const double s = k == totalPoints ? perimeter : perimeter * k / totalPoints;
    while (segment + 1 < n && s > cumulative[segment + 1]) ++segment;
    const double length = cumulative[segment + 1] - cumulative[segment];
    const double t = length > 0.0 ? std::clamp((s - cumulative[segment]) / length, 0.0, 1.0) : 1.0;
    const glm::vec3 a = boundaryPoints[segment];
    const glm::vec3 b = boundaryPoints[(segment + 1) % n];
    out.push_back(a + (b - a) * static_cast<float>(t));
  }
  return out;
}

std::optional<std::vector<glm::vec3>> cStaticExtensions::GenerateBoundaryEdgePoints(const cMeshView* meshCollider,
                                                                                   int totalPoints,
                                                                                   bool flattenToGround) {
  if (!meshCollider) {
    eng::Log::Error(kNullMesh);
    return std::nullopt;
  }
  if (!IndicesValid(meshCollider->vertices, meshCollider->indices)) return std::vector<glm::vec3>{};
  const auto edges =
      BoundaryEdges(meshCollider->vertices, meshCollider->indices, meshCollider->localToWorld, flattenToGround);
  // A closed mesh ends up here, as each of its edges belongs to two triangles.
  if (edges.empty()) {
    eng::Log::Warning("No boundary edges found on the mesh!");
    return std::vector<glm::vec3>{};
  }
  return GenerateExactNumberOfPoints(ChainBoundaryVertices(edges), totalPoints);
}

float cStaticExtensions::CalculateTriangleArea(glm::vec3 p, glm::vec3 q, glm::vec3 r) {
  // The cross product's length is the parallelogram's area, whatever the winding. Legs of 2 and 3
  // at a right angle give 6, halved to 3.
  return 0.5f * glm::length(glm::cross(q - p, r - p));
}

glm::vec3 cStaticExtensions::RandomPointInTriangle(glm::vec3 p, glm::vec3 q, glm::vec3 r) {
  const float u = eng::Random::Value();
  const float w = eng::Random::Value();
  // Without the root, points would crowd towards p. The three weights sum to 1: u = 0.25 and w =
  // 0.5 give 0.5, 0.25 and 0.25.
  const float s = std::sqrt(u);
  return (1.0f - s) * p + s * (1.0f - w) * q + s * w * r;
}

std::optional<std::vector<glm::vec3>> cStaticExtensions::GeneratePointsWithinMesh(const cMeshView* meshCollider,
                                                                                 int totalPoints) {
  if (!meshCollider) {
    eng::Log::Error(kNullMesh);
    return std::nullopt;
  }
  const auto& mesh = *meshCollider;
  if (!IndicesValid(mesh.vertices, mesh.indices)) return std::vector<glm::vec3>{};
  std::vector<glm::vec3> world;
  world.reserve(mesh.vertices.size());
  for (const glm::vec3& v : mesh.vertices) {
    glm::vec3 p = ToWorld(mesh.localToWorld, v);
    // Flattened before the areas are measured, so a vertical wall has no area and earns no share.
    p.y = 0.0f;
    world.push_back(p);
  }
  struct Triangle {
    // Position of the triangle's first entry in the index list, not a vertex index.
    size_t first;
    float area;
  };
  std::vector<Triangle> triangles;
  float total = 0.0f;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const float area =
        CalculateTriangleArea(world[mesh.indices[t]], world[mesh.indices[t + 1]], world[mesh.indices[t + 2]]);
    triangles.push_back({t, area});
    total += area;
  }
  // Has to precede the zero test, which a NaN total would also trip, with a misleading message.
  if (!std::isfinite(total)) {
    eng::Log::Error("Mesh has non-finite vertex positions, no points generated!");
    return std::vector<glm::vec3>{};
  }
  if (!(total > 0.0f)) {
    eng::Log::Warning("Mesh has zero total area, no points generated!");
    return std::vector<glm::vec3>{};
  }
  std::vector<glm::vec3> out;
  if (totalPoints <= 0) return out;
  const size_t wanted = static_cast<size_t>(totalPoints);
  out.reserve(wanted);
  auto addIn = [&](const Triangle& tri) {
    out.push_back(RandomPointInTriangle(world[mesh.indices[tri.first]], world[mesh.indices[tri.first + 1]],
                                        world[mesh.indices[tri.first + 2]]));
  };
  // Shares are rounded down: areas 1 and 2 with 10 points give 3 and 6, and the loop below places
  // the remaining point in a randomly picked triangle. The size checks keep rounding from
  // exceeding the requested count.
  for (const Triangle& tri : triangles) {
    if (out.size() >= wanted) break;
    const double share = std::floor(static_cast<double>(tri.area) / total * totalPoints);
    const size_t n = static_cast<size_t>(std::clamp(share, 0.0, static_cast<double>(wanted)));
    for (size_t i = 0; i < n && out.size() < wanted; ++i) addIn(tri);
  }
  while (out.size() < wanted) addIn(triangles[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(triangles.size())))]);
  return out;
}
