/*
 * Checks that setting a layer on a root reaches its whole tree; the grandchild B would be missed
 * by a walk of direct children alone.
 */
#include "foundation/values/SceneTraits.h"
#include <gtest/gtest.h>
#include "engine/core/World.h"
TEST(SceneTraits, SetLayerRecursivelyWalksTheWholeTree) {
  eng::World world;
  auto* root = world.CreateGameObject("Root");
  auto* a = world.CreateGameObject("A", &root->GetTransform());
  auto* b = world.CreateGameObject("B", &a->GetTransform());
  cGlobalData::SetLayerRecursively(root->GetTransform(), 5);
  EXPECT_EQ(root->Layer(), 5);
  EXPECT_EQ(a->Layer(), 5);
  EXPECT_EQ(b->Layer(), 5);
}
