/*
 * Checks the generated meshes by measuring their geometry instead of comparing them with stored
 * copies. Open edges are found by welding corners at rounded positions and counting how many
 * triangles use each edge; the island's rim and the closed solids are both judged from that count.
 * Other tests read the vertex colours and the second UV set, which carry the character's tint and
 * limb data. The last ones cover validation, appending and change tracking in the mesh types.
 */
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilders.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

using namespace eng;

using Key = std::tuple<int, int, int>;
// Rounds to thousandths, so corners that are stored once per face but lie at the same place get
// equal keys: x = 1.2344 and x = 1.2341 both give 1234.
Key Quantise(const glm::vec3& p) { return {int(std::lround(p.x * 1000)), int(std::lround(p.y * 1000)), int(std::lround(p.z * 1000))}; }

// Edges used by exactly one triangle, by welded position.
std::map<std::pair<Key, Key>, int> BoundaryEdges(const MeshData& m) {
  std::map<std::pair<Key, Key>, int> count;
  // Written as t + 2 < count because the count is unsigned: count - 2 would wrap round for an
  // empty mesh.
  for (size_t t = 0; t + 2 < m.IndexCount(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      // Without indices, the corner number is itself the vertex number.
      auto corner = [&](size_t i) { return m.positions[m.indices.empty() ? i : m.indices[i]]; };
      Key a = Quantise(corner(t + size_t(k)));
      Key b = Quantise(corner(t + size_t((k + 1) % 3)));
      // Neighbouring triangles run along their shared edge in opposite directions; sorting the two
      // ends gives both the same key.
      if (b < a) std::swap(a, b);
      ++count[{a, b}];
    }
  }
  std::erase_if(count, [](const auto& kv) { return kv.second != 1; });
  return count;
}

meshes::IslandDesc Desc() {
  meshes::IslandDesc d;
  d.outline = meshes::BlobOutline(12.0f, 24, 0.35f, 3);
  return d;
}

TEST(Island, RimIsOneClosedLoopUnderWater) {
  // The outline may come in either winding, and the rim must pass the same checks for both.
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise outline" : "counter-clockwise outline");
    meshes::IslandDesc d = Desc();
    if (clockwise) std::reverse(d.outline.begin(), d.outline.end());
    const MeshData m = meshes::Island(d);
    ASSERT_TRUE(m.Validate());
    const auto edges = BoundaryEdges(m);
    ASSERT_FALSE(edges.empty());
    std::map<Key, int> degree;
    for (const auto& [e, n] : edges) {
      ++degree[e.first];
      ++degree[e.second];
      // Keys hold thousandths, so the height is divided by 1000 to compare it with the skirt
      // depth.
      EXPECT_NEAR(std::get<1>(e.first) / 1000.0f, -d.skirtDepth, 1e-3f) << "open edge above the sea floor";
    }
    for (const auto& [v, n] : degree) EXPECT_EQ(n, 2) << "rim vertex not on a simple loop";
    // One loop: walk it.
    std::map<Key, std::vector<Key>> next;
    for (const auto& [e, n] : edges) {
      next[e.first].push_back(e.second);
      next[e.second].push_back(e.first);
    }
    Key start = next.begin()->first, prev = start, at = next[start][0];
    size_t steps = 1;
    // Each step goes to the neighbour it did not come from. The bound on steps ends the walk if it
    // never gets back to the start.
    while (at != start && steps <= edges.size()) {
      const Key n = next[at][0] == prev ? next[at][1] : next[at][0];
      prev = at;
      at = n;
      ++steps;
    }
    // Two separate loops would also give every vertex two edges, but the walk would close early:
    // with two loops of 24 edges, steps is 24 and the edge count 48.
    EXPECT_EQ(steps, edges.size());
  }
}

TEST(Island, FacesPointUpAndTheTopIsLevelGrass) {
  const meshes::IslandDesc d = Desc();
  const MeshData m = meshes::Island(d);
  ASSERT_EQ(m.normals.size(), m.positions.size());
  int top = 0;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    EXPECT_GT(m.normals[i].y, 0.0f);
    if (m.positions[i].y > d.topHeight - 0.1f) {
      ++top;
      EXPECT_GT(m.normals[i].y, 0.9f) << "plateau face too steep to walk on";
      EXPECT_GT(m.colours[i].g, m.colours[i].r) << "plateau should be grass";
    }
  }
  // Makes sure the plateau checks in the loop ran on a real number of vertices and did not pass
  // for want of any.
  EXPECT_GT(top, 100);
  // The outline itself is sand, at shore height.
  const auto bounds = m.ComputeBounds();
  EXPECT_NEAR(bounds.max.y, d.topHeight + d.heightJitter, 0.02f);
  EXPECT_NEAR(bounds.min.y, -d.skirtDepth, 1e-4f);
}

TEST(Island, MalformedOutlinesGiveEmptyMeshes) {
  // No points, two points, and three points on one line: none of them encloses an area.
  const std::vector<std::vector<glm::vec2>> bad = {{}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 0}}};
  for (const auto& outline : bad) {
    LogCapture log;
    meshes::IslandDesc d;
    d.outline = outline;
    EXPECT_TRUE(meshes::Island(d).positions.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

TEST(Builders, AreFlatShadedClosedAndSeeded) {
  struct Case {
    const char* name;
    MeshData mesh;
  };
  meshes::CharacterDesc hatted;
  hatted.hat = meshes::HatStyle::TopHat;
  // The order matters: the checks after the loop take the first three entries as closed solids and
  // entry 4 as the rock with seed 4.
  const Case cases[] = {
      {"box", meshes::Box({1, 2, 3})},
      {"icosphere", meshes::Icosphere(1.0f, 1)},
      {"cylinder", meshes::Cylinder(0.5f, 0.3f, 1.0f, 8)},
      {"cone", meshes::Cone(0.5f, 1.0f, 7)},
      {"rock", meshes::Rock(1.0f, 4)},
      {"round tree", meshes::Tree({})},
      {"pine", meshes::Tree({meshes::TreeStyle::Pine})},
      {"character", meshes::Character({})},
      {"character with a top hat", meshes::Character(hatted)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData& m = c.mesh;
    ASSERT_TRUE(m.Validate());
    ASSERT_EQ(m.VertexCount() % 3, 0u);
    // Flat: the three corners of a face share its normal, and it points away
    // from the face's own winding.
    for (size_t t = 0; t < m.VertexCount(); t += 3) {
      const glm::vec3 n = glm::cross(m.positions[t + 1] - m.positions[t], m.positions[t + 2] - m.positions[t]);
      // A triangle with no area has no direction, and normalising its zero cross product would
      // give NaN.
      if (glm::length(n) < 1e-9f) continue;
      EXPECT_GT(glm::dot(glm::normalize(n), m.normals[t]), 0.999f);
      EXPECT_EQ(m.normals[t], m.normals[t + 2]);
    }
  }
  // Closed solids have no open edges (the box, sphere and capped cylinder).
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(BoundaryEdges(cases[i].mesh).empty()) << cases[i].name;
  // Seeds: the same seed, the same rock; another, another.
  EXPECT_EQ(meshes::Rock(1.0f, 4).positions, cases[4].mesh.positions);
  EXPECT_NE(meshes::Rock(1.0f, 5).positions, cases[4].mesh.positions);
}

TEST(Builders, CharacterStandsOnTheGroundAndOnlyClothesTakeTheTint) {
  meshes::CharacterDesc d;
  d.height = 2.0f;
  const MeshData m = meshes::Character(d);
  const Bounds b = m.ComputeBounds();
  EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(b.max.y, 2.0f, 0.1f);
  int tinted = 0, kept = 0;
  for (size_t i = 0; i < m.VertexCount(); ++i) {
    const bool skin = m.colours[i] == d.skinColour;
    // The x of the second UV set is 1 where a vertex keeps its own colour, on skin and eyes, and 0
    // where the tint applies.
    EXPECT_EQ(m.uv1[i].x, skin || m.colours[i] == d.eyeColour ? 1.0f : 0.0f);
    (m.uv1[i].x == 0.0f ? tinted : kept)++;
  }
  EXPECT_GT(tinted, kept);
  EXPECT_GT(kept, 0);
}

TEST(Builders, CharacterLimbsCarryTheirLimbAndAScaledPivot) {
  meshes::CharacterDesc d;
  d.height = 2.0f;
  const MeshData m = meshes::Character(d);
  // code = the limb (1, 2 legs; 3, 4 arms), fraction x 10 = pivot height; the head has none.
  std::map<int, std::set<float>> pivots;
  float headLow = 1e9f;
  for (size_t i = 0; i < m.VertexCount(); ++i) {
    // A vertex of leg 1 with its hip at 0.68 holds 1.068: the whole part is the limb, the rest a
    // tenth of the height. The small offset keeps a value just under a whole number from being
    // floored to the limb before.
    const float code = std::floor(m.uv1[i].y + 1e-4f);
    if (code < 1.0f) {
      if (m.colours[i] == d.skinColour) headLow = std::min(headLow, m.positions[i].y);
      continue;
    }
    // Rounding to hundredths removes float noise, so that equal pivots fall together in the set:
    // 0.068 becomes 68, then 0.68.
    pivots[int(code)].insert(std::round((m.uv1[i].y - code) * 1000.0f) / 100.0f);
    // A leg lies below its hip, an arm below its shoulder.
    EXPECT_LE(m.positions[i].y, (m.uv1[i].y - code) * 10.0f + 0.05f);
  }
  ASSERT_EQ(pivots.size(), 4u);
  for (int leg : {1, 2}) EXPECT_EQ(pivots[leg], std::set<float>{0.68f});  // 0.34 x 2
  for (int arm : {3, 4}) EXPECT_EQ(pivots[arm], std::set<float>{1.32f});  // 0.66 x 2
  EXPECT_GE(headLow, 1.3f);  // the head, above the shoulders, is not part of an arm
}

TEST(MeshData, ValidateAndAppend) {
  MeshData bad;
  bad.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three vertices allow indices 0 to 2, so 3 is out of range. The next two cases are an index
  // count that is no multiple of three, and one colour for three vertices.
  bad.indices = {0, 1, 3};
  std::string why;
  EXPECT_FALSE(bad.Validate(&why));
  EXPECT_NE(why.find("index"), std::string::npos);
  bad.indices = {0, 1};
  EXPECT_FALSE(bad.Validate());
  bad.indices.clear();
  bad.colours = {glm::vec4(1)};
  EXPECT_FALSE(bad.Validate());

  {
    LogCapture log;
    Mesh mesh(bad, "bad");
    EXPECT_TRUE(mesh.Data().positions.empty());
    EXPECT_TRUE(log.Contains("mesh 'bad' rejected"));
  }

  MeshData a = meshes::Box({1, 1, 1});
  const size_t n = a.VertexCount();
  MeshData unindexed;
  unindexed.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  a.Append(unindexed, glm::translate(glm::mat4(1.0f), {0, 5, 0}));
  ASSERT_TRUE(a.Validate());
  EXPECT_EQ(a.VertexCount(), n + 3);
  EXPECT_EQ(a.IndexCount(), n + 3);
  // The second appended vertex, (1, 0, 0), is moved up by 5.
  EXPECT_EQ(a.positions[n + 1], glm::vec3(1, 5, 0));
  // The appended mesh has no colours, so its vertices are filled in with white; the colour array
  // has to stay as long as the positions.
  EXPECT_EQ(a.colours[n], glm::vec4(1.0f));
}

TEST(Mesh, ChangesBumpTheVersionAndBounds) {
  Mesh mesh(meshes::Box({2, 2, 2}));
  const uint64_t v = mesh.Version();
  EXPECT_NEAR(mesh.LocalBounds().max.x, 1.0f, 1e-6f);
  for (auto& p : mesh.EditData().positions) p *= 2.0f;
  // Positions are edited in place, so this call tells the mesh about it. The half width of the box
  // has gone from 1 to 2.
  mesh.MarkChanged();
  EXPECT_GT(mesh.Version(), v);
  EXPECT_NEAR(mesh.LocalBounds().max.x, 2.0f, 1e-6f);
}

}  // namespace
