#include "gameplay/crowd/IslandNavGeometry.h"

#include <gtest/gtest.h>

#include "engine/nav/NavMeshQuery.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Physics.h"
#include "gameplay/level/IslandLayout.h"
#include "tests/gameplay/crowd/CrowdTestRig.h"
#include "tests/support/NavCorridorCheck.h"

namespace {

using test::CrowdTestRig;

float Area(const std::vector<glm::vec2>& poly, const std::vector<uint32_t>& tris) {
  float a = 0.0f;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const glm::vec2 p = poly[tris[i]], q = poly[tris[i + 1]], r = poly[tris[i + 2]];
    a += std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
  }
  return a;
}

TEST(IslandNavGeometry, TriangulatesConcaveOutlinesOfEitherWinding) {
  // An L of area 3.
  std::vector<glm::vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  auto tris = cIslandNavGeometry::Triangulate(l);
  EXPECT_EQ(tris.size(), 12u);
  EXPECT_NEAR(Area(l, tris), 3.0f, 1e-5f);
  std::reverse(l.begin(), l.end());
  EXPECT_NEAR(Area(l, cIslandNavGeometry::Triangulate(l)), 3.0f, 1e-5f);
  EXPECT_TRUE(cIslandNavGeometry::Triangulate({{0, 0}, {1, 1}}).empty());
}

// A shipped level with the navigation pieces added: the island is walkable ground of chunk
// area 0 (navigation area 2), its plateau area 1 (navigation area 3), and the leader's ground
// probe finds the island and not the sea.
TEST(IslandNavGeometry, TheShippedLevelBuildsAWalkableIslandAndAGround) {
  CrowdTestRig rig(CrowdTestRig::Options{.groundHalfSize = 1.0f, .navMesh = false});
  auto t = eng::Assets::LoadTemplate("levels/templates/Level_01.json");
  eng::GameObject* level = rig.world.Instantiate(*t);
  level->AddComponent<cIslandNavGeometry>();
  auto* surface = level->AddComponent<eng::NavMeshSurface>();
  ASSERT_TRUE(surface->LastBuild()) << surface->LastBuild().message;

  eng::NavMeshHit hit;
  ASSERT_TRUE(eng::NavMeshQuery::SamplePosition({-8, 0, -4}, hit, 1.0f));
  EXPECT_EQ(hit.area, 2);
  ASSERT_TRUE(eng::NavMeshQuery::SamplePosition({7, 1.5f, 4.8f}, hit, 1.0f));
  EXPECT_EQ(hit.area, 3);
  EXPECT_FALSE(eng::NavMeshQuery::SamplePosition({40, 0, 0}, hit, 5.0f));
  rig.Frames(1);
  const uint32_t ground = eng::Layers::Mask({"Ground"});
  EXPECT_TRUE(eng::Physics::Raycast({-8, 0.5f, -4}, {0, -1, 0}, 1.0f, ground));
  EXPECT_FALSE(eng::Physics::Raycast({40, 0.5f, 0}, {0, -1, 0}, 1.0f, ground));
}

// The agents' corridor shortcuts against Detour's own corridor on a shipped level's mesh, with
// its plateau and slopes (the engine's test covers the generated shapes).
TEST(IslandNavGeometry, AgentCorridorsMatchDetourOnTheShippedLevel) {
  CrowdTestRig rig(CrowdTestRig::Options{.groundHalfSize = 1.0f, .navMesh = false});
  auto t = eng::Assets::LoadTemplate("levels/templates/Level_01.json");
  eng::GameObject* level = rig.world.Instantiate(*t);
  level->AddComponent<cIslandNavGeometry>();
  ASSERT_TRUE(level->AddComponent<eng::NavMeshSurface>()->LastBuild());
  const eng::NavMesh& mesh = eng::NavSystem::Find(&rig.world)->Mesh();
  ASSERT_TRUE(mesh.Valid());
  EXPECT_TRUE(test::PointInPolyAgrees(*mesh.Detour(), 3));
  dtQueryFilter filter;
  eng::NavMesh::FillFilter(filter, eng::kNavAllAreas);
  test::CorridorWalkCounts n;
  EXPECT_TRUE(test::CorridorsAgree(*mesh.Detour(), filter, 5, 60, 400, n));
  EXPECT_GT(n.moves - n.movesInside, 500);
  EXPECT_GT(n.targetMoves - n.targetsInside, 500);
  EXPECT_GT(n.corners - n.cornersOnePoly, 5000);
}

}  // namespace
