#include "gameplay/ai/AICrowdManager.h"

#include <gtest/gtest.h>

#include "gameplay/level/IslandLayout.h"
#include "tests/gameplay/ai/AITestRig.h"

namespace {

using test::AITestRig;

// Ground of area 2 for x < 0 and of area 3 (level chunk 1) for x > 0.
struct TwoAreaRig : AITestRig {
  static test::CrowdTestRig::Options NoMesh() {
    test::CrowdTestRig::Options o;
    o.navMesh = false;
    return o;
  }
  TwoAreaRig() : AITestRig(NoMesh()) {
    auto* nav = world.CreateGameObject("NavMesh");
    nav->SetActive(false);
    eng::NavMeshInput in;
    in.AddQuad(-30, -30, 0, 30, 0, 2);
    in.AddQuad(0, -30, 30, 30, 0, 3);
    nav->AddComponent<eng::NavMeshSurface>()->SetExtraInput(in);
    nav->SetActive(true);
  }
};

cCrowdSetup CrowdEntry(const std::shared_ptr<cCharacterUnit>& unit, int amount) { return {unit, amount, 3.0f, 6.0f, 1.5f}; }

TEST(AICrowdManager, RegistersLoadsEveryCharacterTypeAndFillsTheRestartSlot) {
  AITestRig rig;
  EXPECT_EQ(Main::AICrowdManager.Get(), rig.manager);
  EXPECT_TRUE(cRunServices::Get().restart.aiCrowds);
  EXPECT_EQ(rig.manager->m_CharacterUnits.size(), 5u);
  for (const auto& [id, unit] : rig.manager->m_CharacterUnits) EXPECT_TRUE(rig.pools->HasCharacterPool(unit.get())) << id;
}

// Crowds spawn at once, at the first unused spawn point of their type (a second crowd of the
// type goes to a random point, with no wandering area of its own); wanderers appear two frames
// later; a restart forgets the queued destination requests of the run before.
TEST(AICrowdManager, RestartPlacesCrowdsAtTheirPointsAndWanderersTwoFramesLater) {
  AITestRig rig;
  const auto villager = rig.Unit("Villager");
  cCharacterUnitSpawnPoint* point = rig.SpawnPoint("Villager", {12, 0, -8}, 5.0f);
  rig.data->m_CrowdsSetup = {CrowdEntry(villager, 3), CrowdEntry(villager, 2)};
  rig.data->m_Wanderers = {cCharacterIntFloat{rig.Unit("Monkey"), 4, 3.0f, 0}};
  rig.sampler->RequestNavMeshPosition({0, 0, 0}, 2.0f, -1, [](bool, const glm::vec3&) {});

  rig.manager->Restart();
  EXPECT_EQ(rig.sampler->PendingRequests(), 2u);  // the old one gone; the two new leaders asked
  ASSERT_EQ(rig.manager->m_AICrowds.size(), 2u);
  cAICrowd* first = rig.manager->m_AICrowds[0].Get();
  cAICrowd* second = rig.manager->m_AICrowds[1].Get();
  EXPECT_TRUE(point->Used());
  EXPECT_NEAR(first->Leader()->GetTransform().Position().x, 12.0f, 0.3f);
  EXPECT_NEAR(first->CrowdArea.m_WonderRadius, 5.0f, 1e-6f);
  EXPECT_EQ(second->CrowdArea.m_WonderRadius, 0.0f);
  EXPECT_EQ(first->CrowdValue(), 3);
  EXPECT_EQ(second->CrowdValue(), 2);

  EXPECT_TRUE(rig.ActiveOfType("Monkey").empty());
  rig.Frames(1);
  EXPECT_TRUE(rig.ActiveOfType("Monkey").empty());
  rig.Frames(1);
  const auto wanderers = rig.ActiveOfType("Monkey");
  ASSERT_EQ(wanderers.size(), 4u);
  for (cCrowdAI* w : wanderers) {
    EXPECT_TRUE(w->IsLeader());
    EXPECT_EQ(w->CurrentCrowd(), nullptr);
    EXPECT_EQ(w->AbsorbType(), cCrowdAI::eAbsorbType::ALL);
    EXPECT_EQ(w->DesiredSpeed(), 3.0f);
  }
}

// A pooled crowd placed at random forgets the wandering area of its earlier use.
TEST(AICrowdManager, APooledCrowdPlacedAtRandomHasNoWanderingAreaLeft) {
  AITestRig rig(test::CrowdTestRig::Options{}, 1);
  rig.SpawnPoint("Villager", {12, 0, -8}, 5.0f);
  rig.data->m_CrowdsSetup = {CrowdEntry(rig.Unit("Villager"), 2)};
  rig.manager->Restart();
  cAICrowd* crowd = rig.manager->m_AICrowds.at(0).Get();
  ASSERT_GT(crowd->CrowdArea.m_WonderRadius, 0.0f);
  rig.pools->Restart(false);
  rig.data->m_CrowdsSetup = {CrowdEntry(rig.Unit("Monkey"), 2)};
  rig.manager->Restart();
  ASSERT_EQ(rig.manager->m_AICrowds.at(0).Get(), crowd);
  EXPECT_EQ(crowd->CrowdArea.m_WonderRadius, 0.0f);
}

// A spawn point of a type the level's randomisation replaces serves the replacement.
TEST(AICrowdManager, ASpawnPointServesTheReplacementOfItsType) {
  AITestRig rig;
  auto swap = std::make_shared<cLevelRandomisationConfig>();
  swap->m_UnitReplacements = {cDoubleCharacterUnit{rig.Unit("Villager"), rig.Unit("Monkey")}};
  rig.levels->RandomisationConfig = swap;
  cCharacterUnitSpawnPoint* point = rig.SpawnPoint("Villager", {-12, 0, 8});
  rig.data->m_CrowdsSetup = {CrowdEntry(rig.Unit("Villager"), 2)};
  rig.manager->Restart();
  cAICrowd* crowd = rig.manager->m_AICrowds.at(0).Get();
  EXPECT_TRUE(point->Used());
  EXPECT_TRUE(cCharacterUnit::Same(crowd->Leader()->CharacterUnit().get(), rig.Unit("Monkey").get()));
}

// Wanderers of chunk 0 (or less) go anywhere; those of chunk 1 only onto navigation area 3.
TEST(AICrowdManager, WanderersOfAnAreaSpawnOnlyInIt) {
  TwoAreaRig rig;
  rig.data->m_Wanderers = {cCharacterIntFloat{rig.Unit("Turtle"), 12, 2.0f, 1},
                           cCharacterIntFloat{rig.Unit("Monkey"), 12, 2.0f, 0}};
  rig.manager->Restart();
  rig.Frames(2);
  const auto turtles = rig.ActiveOfType("Turtle");
  ASSERT_EQ(turtles.size(), 12u);
  for (cCrowdAI* t : turtles) EXPECT_GT(t->GetTransform().Position().x, -0.5f);
  int west = 0;
  for (cCrowdAI* m : rig.ActiveOfType("Monkey")) west += m->GetTransform().Position().x < 0.0f;
  EXPECT_GT(west, 0);
  EXPECT_EQ(cAICrowdManager::AreaMaskOfChunk(0), -1);
  EXPECT_EQ(cAICrowdManager::AreaMaskOfChunk(1), 1 << 3);
}

// A wandering leader whose destination sample finds nothing keeps its destination instead of
// heading for the world origin.
TEST(AICrowdManager, AFailedSampleDoesNotBecomeADestination) {
  AITestRig rig;
  // The flat mesh is area 2: its bounds entry lies far off the mesh with a tiny search radius.
  rig.level->AreaBounds = {{2, sBounds{{500.0f, 0.0f, 500.0f}, {0.5f, 0.5f, 0.5f}}}};
  cCrowdMember* m = rig.Character("Villager", {8, 0, 8});
  auto* ai = dynamic_cast<cCrowdAI*>(m);
  rig.Frames(1);
  ai->SetDestination({9, 0, 8});
  const glm::vec3 before = ai->Agent()->Destination();
  ai->SetIsLeader(true, cCrowdAI::eCrowdAction::MoveToRandom, 5.0f);
  ASSERT_EQ(rig.sampler->PendingRequests(), 1u);
  rig.Frames(1);
  EXPECT_EQ(rig.sampler->PendingRequests(), 0u);
  EXPECT_NEAR(glm::distance(ai->Agent()->Destination(), before), 0.0f, 1e-4f);
}

// An island level's spawn points given as layout data become spawn points of the level.
TEST(AICrowdManager, LayoutSpawnPointsBecomeSpawnPointsOnce) {
  AITestRig rig;
  auto* layout = rig.levelObject->AddComponent<cIslandLayout>();
  layout->m_CrowdSpawnPoints = {{rig.Unit("Monkey"), {5, 0, 5}, 4.0f, 6.0f}, {rig.Unit("Turtle"), {-5, 0, 5}, 3.0f, 6.0f}};
  rig.manager->Restart();
  rig.manager->Restart();
  ASSERT_EQ(rig.manager->m_CharacterSpawnPoints.size(), 2u);
  const cCharacterUnitSpawnPoint* p = rig.manager->m_CharacterSpawnPoints[1].Get();
  EXPECT_TRUE(cCharacterUnit::Same(p->CharacterUnit().get(), rig.Unit("Turtle").get()));
  EXPECT_EQ(p->CrowdArea().m_WonderRadius, 3.0f);
  EXPECT_EQ(p->GetTransform().Position(), glm::vec3(-5, 0, 5));
}

}  // namespace
