// The shipped levels' start and completion feedbacks in a running level.

#include <gtest/gtest.h>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshQuery.h"
#include "gameplay/feedbacks/GameFeedbacks.h"
#include "gameplay/level/Level.h"
#include "gameplay/pools/PoolManager.h"
#include "tests/gameplay/run/RunTestRig.h"

namespace {

// A run rig whose pool manager holds a single DROP_PLATFORM pool, set up with the number 2 beside
// the shipped dust template. The constructor ends with a restart, so a test starts with a level
// already in place.
struct LevelFeedbackRig : test::RunTestRig {
  cPoolManager* pools = nullptr;
  LevelFeedbackRig() {
    auto* go = world.CreateGameObject("Pools");
    // Inactive until the pool list is filled, so that the manager is not switched on with an empty
    // list.
    go->SetActive(false);
    pools = go->AddComponent<cPoolManager>();
    cPFXPool dust;
    dust.m_PFXType = ePFXType::DROP_PLATFORM;
    dust.m_Pool = {eng::Assets::LoadTemplate("templates/pfx/DropPlatform.json"), 2};
    pools->m_PFXPools.push_back(dust);
    go->SetActive(true);
    // The pools restart before the run, so the dust is ready before the first level exists.
    pools->Restart(true);
    run->Restart(true);
  }
  cObjectPool& Dust() { return pools->m_PFXPools[0].Pool(); }
};

TEST(LevelFeedbacks, TheFirstMovePopsTheStartPadAndDropsPooledDust) {
  LevelFeedbackRig rig;
  // With three tutorials, 0 picks the first tutorial and 3 the first repeating level. Both passes
  // share one rig, so the second also needs the dust from the first to be back in its pool.
  for (int saved : {0, 3}) {  // a tutorial and a repeating level
    SCOPED_TRACE(saved);
    rig.savedLevel = saved;
    rig.run->Restart(false);
    rig.Frames(1);
    cLevel* level = rig.Level();
    ASSERT_NE(level, nullptr);
    eng::FeedbackPlayer* start = level->m_OnLevelStartFeedback.Get();
    ASSERT_NE(start, nullptr);
    eng::GameObject* pad = &start->GetTransform().GetChild(0)->GetGameObject();
    ASSERT_EQ(pad->Name(), "Pad");
    rig.Seconds(1.0f);
    EXPECT_FALSE(pad->ActiveSelf()) << "nothing before the first move";
    EXPECT_FALSE(rig.Dust().AreAnyActive());
    int raised = 0;
    level->OnLevelStartFeedback.Subscribe([&] { ++raised; });
    rig.Move();
    rig.Frames(2);
    EXPECT_TRUE(pad->ActiveSelf());
    EXPECT_GT(pad->GetTransform().LocalScale().x, 0.0f);
    rig.Move();  // later moves replay nothing
    EXPECT_EQ(raised, 1);
    // When the pop is over a pooled dust copy is switched on where the pad is.
    eng::GameObject* dust = nullptr;
    // The loop stops on the first frame that shows a used copy, so the pad's scale and the dust's
    // position are compared at the moment of the switch.
    for (int i = 0; i < 10 && !dust; ++i) {
      rig.Frames(1);
      int index = 0;
      dust = rig.Dust().GetNextUsed(index);
    }
    ASSERT_NE(dust, nullptr);
    EXPECT_NEAR(pad->GetTransform().LocalScale().x, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(dust->GetTransform().Position(), pad->GetTransform().Position()), 0.0f, 1e-3f);
    // The copy stays under the pool manager and not under the level, which the next restart
    // replaces.
    EXPECT_EQ(dust->GetTransform().Parent(), &rig.pools->GetTransform());
    rig.Frames(2);
    EXPECT_TRUE(dust->ActiveSelf()) << "its particles live on: switching it on did not wipe them";
    rig.Seconds(2.0f);  // finished, it goes back to its pool
    EXPECT_FALSE(rig.Dust().AreAnyActive());
  }
}

TEST(LevelFeedbacks, AWinPlaysTheCompletionBurstOnTheIslandNearTheLeader) {
  LevelFeedbackRig rig;
  rig.Move();
  cLevel* level = rig.Level();
  ASSERT_NE(level->m_OnLevelCompleteFeedback.Get(), nullptr);
  ParticlesInstantiationFeedback* burst = level->m_ParticlesInstantiation.Get();
  ASSERT_NE(burst, nullptr) << "Init finds the completion feedback's burst";
  EXPECT_FALSE(burst->Copies().AreAnyActive());
  int raised = 0;
  level->OnLevelCompleteFeedback.Subscribe([&] { ++raised; });
  rig.CompleteObjectives();
  rig.Seconds(0.5f);
  EXPECT_FALSE(burst->Copies().AreAnyActive()) << "the win waits a second first";
  // 0.5 s plus 1 s puts the clock at 1.5 s, past the one second wait.
  rig.Seconds(1.0f);
  EXPECT_EQ(raised, 1);
  ASSERT_TRUE(burst->Copies().AreAnyActive());
  ASSERT_TRUE(burst->HasTargetWorldPosition());
  // Without a player the level's own position stands in for the leader.
  const glm::vec3 target = burst->TargetWorldPosition();
  const glm::vec3 from = level->GetTransform().Position();
  // The limit holds for each axis on its own, so a point in the corner may be about 22.6 away.
  EXPECT_LE(std::abs(target.x - from.x), 16.0f);
  EXPECT_LE(std::abs(target.z - from.z), 16.0f);
  eng::NavMeshHit hit;
  // A search radius of 0.01 leaves almost no room to snap, so a hit means the target itself is on
  // the mesh.
  EXPECT_TRUE(eng::NavMeshQuery::SamplePosition(target, hit, 0.01f)) << "the point lies on the island's mesh";
  int index = 0;
  eng::GameObject* copy = burst->Copies().GetNextUsed(index);
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(glm::distance(copy->GetTransform().Position(), target), 0.0f, 1e-4f);
}

}  // namespace
