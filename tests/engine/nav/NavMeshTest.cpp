#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavShapes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>

namespace {

using namespace eng;

// An island of radius 20 cut into four chunks with areas 2..5; chunk k covers the angles
// [90k, 90(k+1)) degrees measured from +x towards +z.
class IslandMesh : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_mesh = NavShapes::Build(NavShapes::Island(20.0f, 48, 4, 2)).release();
    ASSERT_TRUE(s_mesh->Valid());
  }
  static void TearDownTestSuite() {
    delete s_mesh;
    s_mesh = nullptr;
  }
  static NavMesh* s_mesh;
};
NavMesh* IslandMesh::s_mesh = nullptr;

struct SampleCase {
  const char* name;
  glm::vec3 point;
  float radius;
  int32_t mask;
  bool found;
  int area;  // expected area when found
};

TEST_F(IslandMesh, SampleNearestHonoursRadiusAndAreaMask) {
  const SampleCase cases[] = {
      {"inside, on the surface", {5, 0, 5}, 1.0f, kNavAllAreas, true, 2},
      {"inside, above the surface", {5, 0.8f, 5}, 1.0f, kNavAllAreas, true, 2},
      {"outside, radius too small", {30, 0, 1}, 5.0f, kNavAllAreas, false, -1},
      {"outside, radius reaches the shore", {30, 0, 1}, 12.0f, kNavAllAreas, true, 2},
      {"inside area 2, mask wants area 3 only, small radius", {10, 0, 10}, 2.0f, NavAreaMask(3), false, -1},
      {"inside area 2, mask wants area 3, radius reaches it", {10, 0, 1}, 12.0f, NavAreaMask(3), true, 3},
      {"mask of areas 2 and 4", {-5, 0, -5}, 1.0f, NavAreaMask(2) | NavAreaMask(4), true, 4},
      {"empty mask finds nothing", {5, 0, 5}, 50.0f, 0, false, -1},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NavHit hit = s_mesh->SampleNearest(c.point, c.radius, c.mask);
    EXPECT_EQ(hit.found, c.found);
    if (!hit.found) {
      EXPECT_EQ(hit.position, glm::vec3(0.0f)) << "a miss must not report a position";
      EXPECT_EQ(hit.AreaMask(), 0);
      continue;
    }
    EXPECT_EQ(hit.area, c.area);
    EXPECT_EQ(hit.AreaMask(), NavAreaMask(c.area));
    EXPECT_LE(hit.distance, c.radius);
    EXPECT_NEAR(glm::distance(hit.position, c.point), hit.distance, 1e-4f);
    // The hit is itself on the mesh.
    EXPECT_TRUE(s_mesh->SampleNearest(hit.position, 0.05f, NavAreaMask(c.area)).found);
  }
}

TEST_F(IslandMesh, BoundsCoverTheErodedIslandAndEachChunk) {
  const NavBounds b = s_mesh->Bounds();
  // The shore is pulled in by about the agent radius (0.4).
  EXPECT_GT(b.min.x, -20.1f);
  EXPECT_LT(b.min.x, -18.5f);
  EXPECT_GT(b.max.z, 18.5f);
  EXPECT_LT(b.max.z, 20.1f);

  NavBounds a;
  ASSERT_TRUE(s_mesh->AreaBounds(2, a));  // +x +z quarter
  EXPECT_GT(a.min.x, -1.0f);
  EXPECT_GT(a.min.z, -1.0f);
  EXPECT_GT(a.max.x, 18.0f);
  ASSERT_TRUE(s_mesh->AreaBounds(4, a));  // -x -z quarter
  EXPECT_LT(a.max.x, 1.0f);
  EXPECT_LT(a.max.z, 1.0f);
  EXPECT_FALSE(s_mesh->AreaBounds(9, a));
}

TEST_F(IslandMesh, RandomPointsStayInTheirAreaAndRepeatWithTheSeed) {
  Random::InitState(7);
  std::vector<glm::vec3> first;
  for (int i = 0; i < 40; ++i) {
    const NavHit h = s_mesh->RandomPoint(NavAreaMask(5));
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.area, 5);
    EXPECT_GT(h.position.x, -0.5f);  // area 5: +x -z quarter
    EXPECT_LT(h.position.z, 0.5f);
    first.push_back(h.position);
  }
  Random::InitState(7);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(s_mesh->RandomPoint(NavAreaMask(5)).position, first[i]);
  EXPECT_FALSE(s_mesh->RandomPoint(NavAreaMask(12)).found);
}

// Flat ground 20 x 20 with a wall across the middle, open only for z > 6.
class WalledMesh : public ::testing::Test {
 protected:
  void SetUp() override {
    NavMeshInput in = NavShapes::Flat(10.0f);
    in.AddBox({-0.5f, 0.0f, -10.5f}, {0.5f, 2.0f, 6.0f});
    ASSERT_TRUE(mesh.Build(in));
  }
  NavMesh mesh;
};

TEST_F(WalledMesh, PathGoesAroundTheWall) {
  const glm::vec3 a{-5, 0, 0}, b{5, 0, 0};
  const NavPath path = mesh.FindPath(a, b);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, a.x, 0.01f);
  EXPECT_NEAR(path.corners.back().x, b.x, 0.01f);
  bool passesTheGap = false;
  for (const glm::vec3& c : path.corners) passesTheGap |= c.z > 6.0f;
  EXPECT_TRUE(passesTheGap);
  // Around the end of the wall: at least twice the distance to (0, 6.4).
  EXPECT_GT(path.Length(), 2.0f * std::sqrt(25.0f + 6.4f * 6.4f) - 0.1f);

  const NavRayHit ray = mesh.Raycast(a, b);
  ASSERT_TRUE(ray.startFound);
  EXPECT_TRUE(ray.hit);
  EXPECT_LT(ray.position.x, -0.5f);
  EXPECT_NEAR(std::abs(ray.normal.x), 1.0f, 0.01f);
  const NavRayHit open = mesh.Raycast({-5, 0, 8}, {5, 0, 8});
  EXPECT_FALSE(open.hit);
  EXPECT_NEAR(open.position.x, 5.0f, 1e-4f);
}

TEST_F(WalledMesh, UnreachableOrOffMeshEndsAreReported) {
  EXPECT_EQ(mesh.FindPath({-50, 0, 0}, {5, 0, 0}).status, NavPathStatus::NotFound);
  EXPECT_EQ(mesh.FindPath({-5, 0, 0}, {5, 0, 0}, 0).status, NavPathStatus::NotFound);
  EXPECT_FALSE(mesh.Raycast({-50, 0, 0}, {5, 0, 0}).startFound);
}

TEST(NavMeshAreas, DisablingAnAreaCutsItOutOfQueriesAndPaths) {
  // Left ground (area 0), a one-metre strip (area 1, a gate), right ground (area 0).
  NavMeshInput in;
  in.AddQuad(-10, -3, 0, 3, 0, 0);
  in.AddQuad(0, -3, 1, 3, 0, 1);
  in.AddQuad(1, -3, 11, 3, 0, 0);
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(in));
  ASSERT_EQ(mesh.FindPath({-5, 0, 0}, {6, 0, 0}).status, NavPathStatus::Complete);
  const uint32_t v = mesh.Version();

  mesh.SetAreaEnabled(1, false);
  EXPECT_NE(mesh.Version(), v);
  EXPECT_FALSE(mesh.AreaEnabled(1));
  EXPECT_FALSE(mesh.SampleNearest({0.5f, 0, 0}, 0.3f).found);
  EXPECT_EQ(mesh.FindPath({-5, 0, 0}, {6, 0, 0}).status, NavPathStatus::Partial);

  mesh.SetAreaEnabled(1, true);
  EXPECT_TRUE(mesh.SampleNearest({0.5f, 0, 0}, 0.3f).found);
  EXPECT_EQ(mesh.FindPath({-5, 0, 0}, {6, 0, 0}).status, NavPathStatus::Complete);
}

TEST(NavMeshBuild, BadInputIsRefusedWithALoggedReason) {
  struct Case {
    const char* name;
    NavMeshInput input;
    NavBuildSettings settings;
    NavBuildError error;
  };
  NavMeshInput badIndex = NavShapes::Flat(5);
  badIndex.indices[2] = 99;
  NavMeshInput badArea = NavShapes::Flat(5);
  badArea.areas[0] = 20;
  NavMeshInput badAreaCount = NavShapes::Flat(5);
  badAreaCount.areas.push_back(0);
  NavBuildSettings zeroCell;
  zeroCell.cellSize = 0.0f;
  NavBuildSettings hugeGrid;
  hugeGrid.cellSize = 0.001f;
  NavMeshInput wallsOnly;
  wallsOnly.AddBox({0, 0, 0}, {1, 1, 1});
  wallsOnly.AddQuad(2, 2, 3, 3, 0, kNavNotWalkable);
  std::vector<Case> cases;
  cases.push_back({"empty", NavMeshInput{}, {}, NavBuildError::EmptyInput});
  cases.push_back({"index out of range", badIndex, {}, NavBuildError::BadInput});
  cases.push_back({"area out of range", badArea, {}, NavBuildError::BadInput});
  cases.push_back({"area count mismatch", badAreaCount, {}, NavBuildError::BadInput});
  cases.push_back({"zero cell size", NavShapes::Flat(5), zeroCell, NavBuildError::BadSettings});
  cases.push_back({"grid too large", NavShapes::Flat(5), hugeGrid, NavBuildError::TooLarge});
  cases.push_back({"nothing walkable", wallsOnly, {}, NavBuildError::NoWalkable});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    NavMesh mesh;
    const NavBuildResult r = mesh.Build(c.input, c.settings);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, c.error);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(mesh.Valid());
    EXPECT_FALSE(mesh.SampleNearest({0, 0, 0}, 10.0f).found);
    EXPECT_FALSE(mesh.RandomPoint().found);
  }
}

// A level's mesh baked on a worker while the game loads is what its load then takes:
// no Recast build in that frame, and a build asked for before the bake is done waits for
// it rather than building twice.
TEST(NavMeshBuild, APrebakedInputIsTakenWithoutARecastBuildAndAFailedOneStoresNothing) {
  NavMeshInput input = NavShapes::Flat(12.5f);  // an input no other test builds
  input.AddBox({2.0f, 0.0f, -12.5f}, {3.0f, 2.0f, 8.0f});
  const uint64_t key = NavMesh::Prebake(input);
  EXPECT_EQ(key, NavMesh::BuildKey(input, {}));
  EXPECT_EQ(NavMesh::Prebake(input), key) << "asked twice, baked once";
  const uint64_t builds = NavMesh::RecastBuilds();
  NavMesh mesh;  // at once: waits for the worker if it is still baking
  const NavBuildResult r = mesh.Build(input);
  ASSERT_TRUE(r);
  EXPECT_EQ(NavMesh::RecastBuilds(), builds);
  EXPECT_TRUE(NavMesh::IsCached(key));
  const glm::vec3 a{-5, 0, 0}, b{8, 0, 0};
  EXPECT_GT(mesh.FindPath(a, b).Length(), 13.5f) << "the wall of the baked input is in the mesh";

  NavMeshInput bad = input;
  bad.indices.insert(bad.indices.end(), {0u, 1u, 9999u});
  LogCapture log;
  const uint64_t badKey = NavMesh::Prebake(bad);
  NavMesh::WaitForPrebakes();
  EXPECT_FALSE(NavMesh::IsCached(badKey));
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a bake reports nothing itself";
  NavMesh other;
  EXPECT_EQ(other.Build(bad).error, NavBuildError::BadInput);
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the build reports it, once";
}

// The game prebakes every level at start; the bakes queue for one worker. A level built
// while earlier ones are still queued waits for its own bake (no second Recast build),
// and a bake asked for after the queue ran dry is baked too.
TEST(NavMeshBuild, QueuedPrebakesAreAllTakenInAnyOrderAndALaterOneStillBakes) {
  std::vector<NavMeshInput> levels;
  for (int i = 0; i < 4; ++i) {
    NavMeshInput in = NavShapes::Flat(14.0f + float(i));  // inputs no other test builds
    in.AddBox({-1.0f, 0.0f, -14.0f - float(i)}, {1.0f, 2.0f, 4.0f + float(i)});
    levels.push_back(std::move(in));
  }
  std::vector<uint64_t> keys;
  for (const NavMeshInput& in : levels) keys.push_back(NavMesh::Prebake(in));
  const uint64_t builds = NavMesh::RecastBuilds();
  for (int i : {3, 0, 2, 1}) {  // the last asked first: it waits behind the others
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(levels[size_t(i)])) << "level " << i;
    EXPECT_GT(mesh.FindPath({-6, 0, 0}, {6, 0, 0}).Length(), 12.5f) << "level " << i << " has its own wall";
  }
  EXPECT_EQ(NavMesh::RecastBuilds(), builds);
  for (uint64_t key : keys) EXPECT_TRUE(NavMesh::IsCached(key));

  NavMesh::WaitForPrebakes();  // the worker has nothing left and ends
  NavMeshInput later = NavShapes::Flat(18.5f);
  const uint64_t key = NavMesh::Prebake(later);
  NavMesh::WaitForPrebakes();
  EXPECT_TRUE(NavMesh::IsCached(key));
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(later));
  EXPECT_EQ(NavMesh::RecastBuilds(), builds);
}

}  // namespace

TEST(NavMeshBuild, ARepeatedBuildIsTheSameMeshAndOwnsItsData) {
  NavMeshInput walled = NavShapes::Flat(10.0f);
  walled.AddBox({-0.5f, 0.0f, -10.5f}, {0.5f, 2.0f, 6.0f});
  NavMeshInput open = NavShapes::Flat(10.0f);
  const glm::vec3 a{-5, 0, 0}, b{5, 0, 0};

  auto first = std::make_unique<NavMesh>();
  const NavBuildResult built = first->Build(walled);
  ASSERT_TRUE(built);
  const float length = first->FindPath(a, b).Length();
  first->SetAreaEnabled(0, false);  // must not leak into the next mesh of the same input

  NavMesh again;  // the same input again: the same mesh, every area on
  const NavBuildResult reused = again.Build(walled);
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused.polygons, built.polygons);
  first.reset();  // the reused mesh has its own copy of the data
  EXPECT_TRUE(again.AreaEnabled(0));
  EXPECT_NEAR(again.FindPath(a, b).Length(), length, 1e-4f);

  // A changed input is built anew: no wall, a straight path.
  ASSERT_TRUE(again.Build(open));
  EXPECT_NEAR(again.FindPath(a, b).Length(), 10.0f, 0.05f);
  // And a changed setting too: wider agents keep further from the edge.
  NavBuildSettings wide;
  wide.agentRadius = 1.5f;
  ASSERT_TRUE(again.Build(open, wide));
  EXPECT_LT(again.Bounds().max.x, 10.0f - 1.4f);
}
