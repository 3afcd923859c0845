#include "engine/nav/NavCorridor.h"
#include "engine/nav/NavShapes.h"
#include "tests/support/NavCorridorCheck.h"

#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace eng;

// The crowd benchmark's island: a disc of four area chunks with rocks on and beside the
// leader's circle and one in the middle; plus a walled yard with a raised block.
NavMeshInput RockyIsland() {
  NavMeshInput in = NavShapes::Island(40.0f, 64, 4, 2);
  for (int i = 0; i < 6; ++i) {
    const float a = 1.047f * float(i) + 0.3f;
    const float r = 15.0f + (i % 2 ? 4.0f : -1.0f);
    const glm::vec3 c{r * std::cos(a), 0.0f, r * std::sin(a)};
    in.AddBox(c - glm::vec3(1.5f, 0.0f, 1.0f), c + glm::vec3(1.5f, 2.0f, 1.0f));
  }
  in.AddBox({-3, 0, -3}, {3, 3, 3});
  return in;
}

NavMeshInput Yard() {
  NavMeshInput in = NavShapes::Flat(10.0f);
  in.AddBox({-0.5f, 0.0f, -10.5f}, {0.5f, 2.0f, 6.0f});
  in.AddBox({3.0f, 0.0f, 3.0f}, {6.0f, 0.3f, 6.0f});  // low enough to walk onto
  return in;
}

TEST(NavCorridor, GivesDetoursCorridorResultsBitForBit) {
  struct Case {
    const char* name;
    NavMeshInput input;
  };
  const Case cases[] = {{"rocky island", RockyIsland()}, {"yard", Yard()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = NavShapes::Build(c.input);
    ASSERT_TRUE(mesh->Valid());
    int points = 0;
    EXPECT_TRUE(test::PointInPolyAgrees(*mesh->Detour(), 7, &points));
    EXPECT_GT(points, 300);
    dtQueryFilter filter;
    NavMesh::FillFilter(filter, kNavAllAreas);
    test::CorridorWalkCounts n;
    EXPECT_TRUE(test::CorridorsAgree(*mesh->Detour(), filter, 11, 60, 400, n));
    // With one chunk of the island closed, slides stop at its edges too.
    NavMesh::FillFilter(filter, kNavAllAreas & ~(1 << 3));
    EXPECT_TRUE(test::CorridorsAgree(*mesh->Detour(), filter, 13, 30, 400, n));
    // The walk went through every branch, many times.
    EXPECT_GT(n.movesInside, 1000);
    EXPECT_GT(n.moves - n.movesInside, 500);
    EXPECT_GT(n.targetsInside, 1000);
    EXPECT_GT(n.targetMoves - n.targetsInside, 500);
    EXPECT_GT(n.cornersOnePoly, 500);
    EXPECT_GT(n.corners - n.cornersOnePoly, 5000);
  }
}

}  // namespace
