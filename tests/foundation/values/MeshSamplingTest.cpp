/*
 * Checks two ways of sampling a triangle mesh: points spaced evenly along its rim, and random
 * points spread over its area as seen from above. The rim is made of edges that belong to a single
 * triangle, so the tests cover counting edges, picking out the rim, ordering its vertices and
 * spacing points along it. The area tests cover sharing points among triangles and placing one
 * inside a triangle. A missing mesh gives no value at all, while a mesh that yields no points
 * gives an empty list, and both are logged.
 */
#include "foundation/values/StaticExtensions.h"

#include "engine/core/Log.h"
#include "tests/support/ScriptedRandom.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Compares one component at a time, so a failure names the axis that is off.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A 2 x 2 quad, vertices in order around the rim.
const std::vector<glm::vec3> kQuad{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
// Both triangles use the diagonal 0-2, so it is counted twice and is not part of the rim. Of the
// five distinct edges, four remain.
const std::vector<uint32_t> kQuadTriangles{0, 1, 2, 0, 2, 3};

TEST(MeshSampling, QuadRimGivesMidpointsAndCorners) {
  const cMeshView quad{kQuad, kQuadTriangles, glm::mat4(1.0f)};
  const auto edges = cStaticExtensions::FindBoundaryEdges(quad.vertices, quad.indices, quad.localToWorld, false);
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_FLOAT_EQ(edges[0].length, 2.0f);
  // The four edges carry eight end points; dropping repeats leaves the corners in first-seen
  // order. The quad's rim edges already turn up in walking order, so chaining them gives the same
  // list.
  const auto rim = cStaticExtensions::RemoveDuplicateVertices(edges);
  EXPECT_EQ(rim, kQuad);
  EXPECT_EQ(cStaticExtensions::ChainBoundaryVertices(edges), kQuad);

  // The rim is 8 long, so 8 points lie 1 apart. The first point lies one spacing past the first
  // vertex, which is why the starting corner comes last in the expected list.
  const auto points = cStaticExtensions::GenerateBoundaryEdgePoints(&quad, 8, false);
  ASSERT_TRUE(points.has_value());
  const std::vector<glm::vec3> expected{{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {2, 0, 2},
                                        {1, 0, 2}, {0, 0, 2}, {0, 0, 1}, {0, 0, 0}};
  ASSERT_EQ(points->size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ExpectNear((*points)[i], expected[i]);
}

TEST(MeshSampling, WorldTransformAndFlattening) {
  const glm::mat4 placed = glm::translate(glm::mat4(1.0f), glm::vec3(10, 5, 0));
  const auto raised = cStaticExtensions::FindBoundaryEdges(kQuad, kQuadTriangles, placed, false);
  ExpectNear(raised[0].start, {10, 5, 0});
  // Flattening has to follow the transform: applied before it, the raise of 5 would still be in y.
  // The move of 10 along x stays.
  const auto flat = cStaticExtensions::FindBoundaryEdges(kQuad, kQuadTriangles, placed, true);
  ExpectNear(flat[0].start, {10, 0, 0});
  ExpectNear(flat[0].end, {12, 0, 0});
}

// A 3 x 3 vertex grid (two by two cells), vertices row by row: the edges' first-seen
// order jumps across the middle, while the rim is the square's outline.
TEST(MeshSampling, GridRimPointsStayOnTheRim) {
  std::vector<glm::vec3> vertices;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) vertices.push_back({static_cast<float>(col), 0.0f, static_cast<float>(row)});
  std::vector<uint32_t> indices;
  for (uint32_t row = 0; row < 2; ++row)
    for (uint32_t col = 0; col < 2; ++col) {
      // Index of the cell's first corner; a + 3 is the same column one row on. For row 1, col 1 it
      // is 4, which gives the triangles 4, 7, 8 and 4, 8, 5, sharing the diagonal 4-8.
      const uint32_t a = row * 3 + col;
      indices.insert(indices.end(), {a, a + 3, a + 4, a, a + 4, a + 1});
    }
  const cMeshView grid{vertices, indices, glm::mat4(1.0f)};
  // 8 points land on the eight rim vertices, 13 do not divide the sides evenly and so fall between
  // vertices, and 40 put five on each unit edge.
  for (int count : {8, 13, 40}) {
    const auto points = cStaticExtensions::GenerateBoundaryEdgePoints(&grid, count, true);
    ASSERT_TRUE(points.has_value());
    ASSERT_EQ(points->size(), static_cast<size_t>(count));
    const float spacing = 8.0f / static_cast<float>(count);  // the rim is 8 long
    for (size_t i = 0; i < points->size(); ++i) {
      const glm::vec3 p = (*points)[i];
      const bool onRim = std::fabs(p.x) < 1e-5f || std::fabs(p.x - 2) < 1e-5f || std::fabs(p.z) < 1e-5f ||
                         std::fabs(p.z - 2) < 1e-5f;
      EXPECT_TRUE(onRim) << count << " points, point " << i << " at " << p.x << "," << p.z;
      // Neighbours along a square's outline are at most one spacing apart in a line.
      const glm::vec3 next = (*points)[(i + 1) % points->size()];
      // Two neighbours on either side of a corner are closer in a straight line than along the
      // rim, hence at most and not equal. The wrapped index also checks the gap from the last
      // point to the first.
      EXPECT_LE(glm::distance(p, next), spacing + 1e-4f);
    }
  }
}

// Finds the nearest point on each segment and keeps the smallest distance. The modulo adds the
// segment from the last vertex back to the first.
float DistanceToClosedPolyline(glm::vec3 p, const std::vector<glm::vec3>& poly) {
  float best = 1e30f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec3 a = poly[i], b = poly[(i + 1) % poly.size()];
    // Position of p's projection along the segment, held to its ends. For a = (0,0,0), b = (2,0,0)
    // and p = (3,0,0) it is 1.5, clamped to 1, so the distance is measured to b and is 1.
    const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::distance(p, a + (b - a) * t));
  }
  return best;
}

TEST(MeshSampling, ExactNumberOfPointsForAnyCount) {
  const std::vector<std::vector<glm::vec3>> shapes{
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 0}, {3.3f, 0, 0.1f}, {3.3f, 0, 7.77f}, {-1.9f, 0, 2.2f}},
      {{0.1f, 0, 0.1f}, {0.7f, 0, 0.3f}},
      {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 1}},  // a repeated point: a zero-length segment
  };
  for (const auto& shape : shapes) {
    // Many counts are tried because spacing such as perimeter / 7 is not exact in floats, and a
    // rounding error summed along the walk could add or lose a point at the end.
    for (int count = 1; count <= 97; ++count) {
      const auto points = cStaticExtensions::GenerateExactNumberOfPoints(shape, count);
      ASSERT_EQ(points.size(), static_cast<size_t>(count)) << "shape of " << shape.size() << ", count " << count;
      // The walk ends where it began, so the last point is the first vertex. With a count of 1
      // that is the whole result.
      ExpectNear(points.back(), shape.front(), 1e-4f);
      for (const glm::vec3& p : points) EXPECT_LT(DistanceToClosedPolyline(p, shape), 1e-4f);
    }
  }
  const std::vector<glm::vec3> one{{4, 5, 6}};
  // A single vertex has no segment to walk and comes back as it is, whatever the count: one point
  // here, not 10.
  EXPECT_EQ(cStaticExtensions::GenerateExactNumberOfPoints(one, 10), one);
  EXPECT_TRUE(cStaticExtensions::GenerateExactNumberOfPoints(shapes[0], 0).empty());
  const std::vector<glm::vec3> collapsed{{1, 1, 1}, {1, 1, 1}};
  // With a perimeter of zero there is no spacing either, but the count is still honoured by
  // repeating the point.
  EXPECT_EQ(cStaticExtensions::GenerateExactNumberOfPoints(collapsed, 3),
            (std::vector<glm::vec3>{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
}

TEST(MeshSampling, BadMeshes) {
  eng::LogCapture capture;
  EXPECT_FALSE(cStaticExtensions::GenerateBoundaryEdgePoints(nullptr, 8, false).has_value());
  EXPECT_FALSE(cStaticExtensions::GeneratePointsWithinMesh(nullptr, 8).has_value());
  // One error for each of the two null meshes.
  EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2);
  EXPECT_TRUE(capture.Contains("MeshCollider or its shared mesh is null!", eng::LogLevel::Error));

  // A closed tetrahedron has no rim.
  const std::vector<glm::vec3> tetra{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Each of the six edges lies in two triangles, for example 0-1 in (0,1,2) and (0,3,1), so none
  // qualifies as rim.
  const std::vector<uint32_t> closed{0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
  const cMeshView tetraMesh{tetra, closed, glm::mat4(1.0f)};
  const auto none = cStaticExtensions::GenerateBoundaryEdgePoints(&tetraMesh, 8, false);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(capture.Contains("No boundary edges found on the mesh!", eng::LogLevel::Warning));

  // A wall seen from above has no area.
  const std::vector<glm::vec3> wall{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  const std::vector<uint32_t> one{0, 1, 2};
  const cMeshView wallMesh{wall, one, glm::mat4(1.0f)};
  // Without y the corners are (0,0), (1,0) and (1,0) in x and z, a triangle with no area, although
  // the wall itself has area 0.5. The area that counts is the flattened one.
  EXPECT_TRUE(cStaticExtensions::GeneratePointsWithinMesh(&wallMesh, 5)->empty());
  EXPECT_TRUE(capture.Contains("Mesh has zero total area, no points generated!", eng::LogLevel::Warning));

  // Drops the two errors from the null meshes, so the count of 3 at the end belongs to the three
  // calls below.
  capture.Clear();
  // Index 7 is past the three vertices, and two indices do not make a whole triangle. Each is
  // refused with one error and an empty result.
  const std::vector<uint32_t> outside{0, 1, 7};
  const std::vector<uint32_t> partial{0, 1};
  const cMeshView badIndex{wall, outside, glm::mat4(1.0f)};
  const cMeshView badCount{wall, partial, glm::mat4(1.0f)};
  EXPECT_TRUE(cStaticExtensions::GenerateBoundaryEdgePoints(&badIndex, 4, false)->empty());
  EXPECT_TRUE(cStaticExtensions::GeneratePointsWithinMesh(&badCount, 4)->empty());
  EXPECT_TRUE(cStaticExtensions::FindBoundaryEdges(wall, outside, glm::mat4(1.0f), false).empty());
  EXPECT_EQ(capture.Count(eng::LogLevel::Error), 3);
}

// Which triangle of the raised quad (0, 1, 2) or (0, 2, 3) a flattened point lies in.
int TriangleOf(glm::vec3 p) { return p.x >= p.z ? 0 : 1; }

TEST(MeshSampling, PointsWithinMeshShareOutByArea) {
  // Raised and tilted: the points still land flat on the ground.
  const std::vector<glm::vec3> raised{{0, 3, 0}, {2, 4, 0}, {2, 5, 2}, {0, 4, 2}};
  const cMeshView mesh{raised, kQuadTriangles, glm::mat4(1.0f)};
  {
    // Seen from above both triangles have area 2 out of 4, so each is due 10 x 2/4 = 5 points. The
    // split does not depend on the random draws, so none are scripted.
    const auto points = cStaticExtensions::GeneratePointsWithinMesh(&mesh, 10);
    ASSERT_EQ(points->size(), 10u);
    int inFirst = 0;
    for (const glm::vec3& p : *points) {
      EXPECT_EQ(p.y, 0.0f);
      EXPECT_TRUE(p.x >= -1e-5f && p.x <= 2 + 1e-5f && p.z >= -1e-5f && p.z <= 2 + 1e-5f);
      inFirst += TriangleOf(p) == 0;
    }
    EXPECT_EQ(inFirst, 5);
  }
  {
    // 3 points: one per triangle, then one more in a uniformly chosen triangle (the second here).
    test::ScriptedRandom random({0.5f, 0.25f, 0.5f, 0.75f, 0.5f, 0.5f}, {1u});
    // Each triangle is due 3 x 2/4 = 1.5 points, cut to 1, which leaves one over. The six floats
    // serve three points, two apiece, and the integer 1 picks the second triangle for the extra
    // point.
    const auto points = cStaticExtensions::GeneratePointsWithinMesh(&mesh, 3);
    ASSERT_EQ(points->size(), 3u);
    EXPECT_EQ(TriangleOf((*points)[0]), 0);
    EXPECT_EQ(TriangleOf((*points)[1]), 1);
    EXPECT_EQ(TriangleOf((*points)[2]), 1);
  }
  EXPECT_TRUE(cStaticExtensions::GeneratePointsWithinMesh(&mesh, 0)->empty());
}

TEST(MeshSampling, TriangleHelpers) {
  const glm::vec3 p{0, 0, 0}, q{4, 0, 0}, r{0, 0, 3};
  EXPECT_FLOAT_EQ(cStaticExtensions::CalculateTriangleArea(p, q, r), 6.0f);
  // Each call takes two draws, u then v. With s = sqrt(u), the expected points fit (1 - s)p + s(1
  // - v)q + s v r. For 0.25 and 0.5 the weights are 0.5, 0.25 and 0.25, giving (1, 0, 0.75).
  test::ScriptedRandom random({0.0f, 0.3f, 1.0f, 0.0f, 1.0f, 1.0f, 0.25f, 0.5f});
  ExpectNear(cStaticExtensions::RandomPointInTriangle(p, q, r), p);
  ExpectNear(cStaticExtensions::RandomPointInTriangle(p, q, r), q);
  ExpectNear(cStaticExtensions::RandomPointInTriangle(p, q, r), r);
  ExpectNear(cStaticExtensions::RandomPointInTriangle(p, q, r), {1.0f, 0.0f, 0.75f});  // s = 0.5
}

TEST(MeshSampling, AddEdgeCountsUndirectedEdges) {
  cEdgeCountTable table;
  cStaticExtensions::AddEdge(table, 5, 2);
  cStaticExtensions::AddEdge(table, 2, 5);
  cStaticExtensions::AddEdge(table, 1, 9);
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.At({2, 5}), 2);
  // 5-2 and 2-5 share one key, stored smaller index first. It leads the list although (1, 9) would
  // sort before it, so keys stay in first-seen order.
  EXPECT_EQ(table.Keys().front(), (std::pair<uint32_t, uint32_t>{2, 5}));
}

}  // namespace
