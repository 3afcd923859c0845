/*
 * Tests particle bursts and trails by their numbers alone, without drawing. The two clocks differ:
 * ParticleSystem::Update takes the time passed since the last step, while Trail::Update takes a
 * point in time on the same clock as AddPoint.
 */
#include "engine/core/Random.h"
#include "engine/render/Effects.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace {

using namespace eng;

TEST(Particles, LiveAgeAndDieWithinTheirBudget) {
  Random::InitState(3);
  ParticleSystem ps;
  ps.maxParticles = 50;
  ps.gravity = {0, 0, 0};
  EmitParams p;
  p.velocity = {0, 1, 0};
  p.velocitySpread = 0.0f;
  p.lifeMin = 1.0f;
  p.lifeMax = 2.0f;
  p.startColour = {1, 0, 0, 1};
  p.endColour = {0, 0, 1, 0};
  p.startSize = 1.0f;
  p.endSize = 0.0f;
  ps.Emit(p, 80);
  EXPECT_EQ(ps.Count(), 50u);
  ps.Update(0.5f);
  for (const Particle& q : ps.Particles()) {
    EXPECT_NEAR(q.position.y, 0.5f, 1e-5f);
    EXPECT_GE(q.life, 1.0f);
    EXPECT_LE(q.life, 2.0f);
    // Size and colour follow age divided by life: with a life of 2, age 0.5 gives size 0.75 and
    // blue 0.25.
    EXPECT_NEAR(q.Size(), 1.0f - 0.5f / q.life, 1e-5f);
    EXPECT_NEAR(q.Colour().b, 0.5f / q.life, 1e-5f);
  }
  ps.Update(1.6f);  // past the shortest lives, not the longest
  EXPECT_LT(ps.Count(), 50u);
  ps.Update(10.0f);
  EXPECT_EQ(ps.Count(), 0u);
}

TEST(Particles, SameSeedSameBurst) {
  auto burst = [] {
    // Seeding inside the lambda restarts the random sequence for both calls.
    Random::InitState(9);
    ParticleSystem ps;
    ps.Emit(EmitParams{}, 10);
    ps.Update(0.1f);
    return ps.Particles()[7].position;
  };
  EXPECT_EQ(burst(), burst());
}

TEST(Trail, KeepsRecentPointsAndBuildsARibbon) {
  Trail t;
  t.lifetime = 1.0f;
  t.minVertexDistance = 0.5f;
  t.startWidth = 1.0f;
  t.endWidth = 0.0f;
  t.AddPoint({0, 0, 0}, 0.0);
  t.AddPoint({0.1f, 0, 0}, 0.1);  // too close, and only one point: ignored
  EXPECT_EQ(t.PointCount(), 1u);
  t.AddPoint({1, 0, 0}, 0.2);
  t.AddPoint({1.2f, 0, 0}, 0.3);  // too close: drags the head
  EXPECT_EQ(t.PointCount(), 2u);
  t.AddPoint({2, 0, 0}, 0.9);
  MeshData m;
  t.BuildRibbon(m, {0, 10, 0});
  ASSERT_TRUE(m.Validate());
  // Three points give two vertices each, and the two segments between them two triangles each: 2 *
  // 2 * 3 = 12 indices.
  EXPECT_EQ(m.VertexCount(), 6u);
  EXPECT_EQ(m.IndexCount(), 12u);
  // Facing the viewer above: the ribbon lies flat, widest at the head.
  EXPECT_NEAR(m.positions[4].y, 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(m.positions[4], m.positions[5]), 1.0f, 1e-4f);
  EXPECT_LT(glm::distance(m.positions[0], m.positions[1]), 0.2f);
  // Points older than 1.0 go, so the cut is at 0.25. The middle point stays because dragging it
  // renewed its time from 0.2 to 0.3.
  t.Update(1.25);
  EXPECT_EQ(t.PointCount(), 2u);
  t.Update(5.0);
  EXPECT_EQ(t.PointCount(), 0u);
}

}  // namespace
