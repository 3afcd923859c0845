/*
 * Loads the level and player templates the game ships and checks that they build without logging
 * an error. Each level case names a file with its expected number of gates and cars, and the
 * ground under each gate must be in the nav mesh but closed. The player pieces are instantiated on
 * their own, the pickup under the rig's leader.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/nav/NavSystem.h"
#include "gameplay/interactables/RequirementInteractable.h"
#include "gameplay/player/Indicator.h"
#include "gameplay/player/PlayerInteraction.h"
#include "gameplay/props/Car.h"
#include "tests/gameplay/crowd/CrowdTestRig.h"

namespace {

using test::CrowdTestRig;

struct LevelCase {
  const char* file;
  size_t gates, cars;
};

class ShippedLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ShippedLevel, BuildsItsGatesAndCarsAndClosesTheGatesGround) {
  // With the rig's own nav mesh turned off, the mesh read below has to come from the level.
  CrowdTestRig rig(CrowdTestRig::Options{.navMesh = false});
  eng::LogCapture log;
  eng::GameObject* level = rig.world.Instantiate(std::string("levels/templates/") + GetParam().file);
  ASSERT_NE(level, nullptr);
  rig.Frames(2);
  std::vector<cRequirementInteractable*> gates;
  std::vector<cCar*> cars;
  level->GetComponentsInChildren(gates);
  level->GetComponentsInChildren(cars);
  EXPECT_EQ(gates.size(), GetParam().gates);
  EXPECT_EQ(cars.size(), GetParam().cars);
  // On failure the first captured text is printed, which usually points at the broken asset; the
  // empty check keeps front() from reading an empty list.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << (log.Texts().empty() ? "" : log.Texts().front());
  const eng::NavMesh& mesh = eng::NavSystem::Find(&rig.world)->Mesh();
  ASSERT_TRUE(mesh.Valid());
  for (const cRequirementInteractable* g : gates) {
    // Both checks are needed: the area must be closed, and it must also have bounds, so that a
    // gate whose area is absent from the mesh does not pass as merely closed.
    EXPECT_FALSE(mesh.AreaEnabled(g->m_NavArea));
    eng::NavBounds b;
    EXPECT_TRUE(mesh.AreaBounds(g->m_NavArea, b)) << "the gate's strip is part of the mesh";
  }
  rig.Frames(60);
  for (const cCar* c : cars) EXPECT_GT(c->StartingSpeed(), 0.0f);
}

// Each case gives file, gates, cars: Level_05 must build one gate and two cars.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel,
                         ::testing::Values(LevelCase{"Level_03.json", 0, 1}, LevelCase{"Level_04.json", 1, 0},
                                           LevelCase{"Level_05.json", 1, 2}));

TEST(PlayerTemplates, TheRigPiecesLoadAndWire) {
  CrowdTestRig rig;
  eng::LogCapture log;
  eng::GameObject* pickup = rig.world.Instantiate("templates/player/PlayerPickup.json", &rig.leaderObject->GetTransform());
  auto* pi = pickup->GetComponent<cPlayerInteraction>();
  ASSERT_NE(pi, nullptr);
  // Two separate colliders are required. The check also fails if both references come back null,
  // since two nulls are equal.
  EXPECT_NE(pi->m_PickupInteractionCollider.Get(), pi->m_CrowdMemberInteractionCollider.Get());
  EXPECT_EQ(pickup->Layer(), eng::Layers::NameToLayer("Default"));
  EXPECT_NE(rig.world.Instantiate("templates/player/PlayerIndicator.json"), nullptr);
  EXPECT_NE(rig.world.Instantiate("templates/player/CrowdCounter.json"), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << (log.Texts().empty() ? "" : log.Texts().front());
}

}  // namespace
