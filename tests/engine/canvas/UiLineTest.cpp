// The canvas line: one band per segment, the given width wide, stretched past
// both ends; segments of no length draw nothing; never hit by ray casts.

#include <gtest/gtest.h>

#include "engine/canvas/UiLine.h"
#include "engine/core/World.h"

TEST(UiLineRenderer, EachSegmentIsABandOfTheLinesWidth) {
  eng::World world;
  auto* line = world.CreateGameObject("Line")->AddComponent<eng::UiLineRenderer>();
  line->width = 10.0f;
  line->SetPositionCount(4);
  line->SetPosition(1, {100, 0, 0});
  line->SetPosition(2, {100, 0, 0});  // no length: skipped
  line->SetPosition(3, {100, 50, 0});
  line->SetPosition(7, {1, 1, 1});    // out of range: ignored
  eng::MeshBuilder mb;
  line->PopulateMesh(mb);
  ASSERT_EQ(mb.vertices.size(), 8u);
  ASSERT_EQ(mb.indices.size(), 12u);
  // The first band: x from -5 to 105, y from -5 to 5.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 4; ++i) {
    lo = glm::min(lo, glm::vec2(mb.vertices[size_t(i)].position));
    hi = glm::max(hi, glm::vec2(mb.vertices[size_t(i)].position));
  }
  EXPECT_EQ(lo, glm::vec2(-5, -5));
  EXPECT_EQ(hi, glm::vec2(105, 5));
  EXPECT_FALSE(line->Raycast({50, 0}, nullptr));
}
