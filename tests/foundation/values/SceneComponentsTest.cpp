/*
 * Checks two scene components in a live world: one switches listed objects when its host is
 * enabled, the other keeps its host through a scene unload.
 */
#include "foundation/values/SceneComponents.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

TEST(OnEnable, EveryEnableSwitchesItsListsOnThenOff) {
  eng::World world;
  eng::GameObject* a = world.CreateGameObject("A");
  eng::GameObject* b = world.CreateGameObject("B");
  eng::GameObject* both = world.CreateGameObject("Both");
  a->SetActive(false);
  eng::GameObject* host = world.CreateGameObject("Host");
  // The host is off while the lists are filled, so the first enable already sees them.
  host->SetActive(false);
  auto* on = host->AddComponent<cOnEnable>();
  // The null entry must be skipped without stopping the rest.
  on->m_EnableObjects = {a, both, nullptr};
  on->m_DisableObjects = {b, both};
  EXPECT_FALSE(a->ActiveSelf());
  host->SetActive(true);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_FALSE(both->ActiveSelf()) << "switched off after it was switched on";
  // Both objects are set opposite to what an enable produces, so any action on disable would show,
  // and the second enable must act again.
  a->SetActive(false);
  b->SetActive(true);
  host->SetActive(false);
  EXPECT_FALSE(a->ActiveSelf()) << "disabling does nothing";
  host->SetActive(true);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
}

TEST(DontDestroyOnLoad, ItsObjectOutlivesTheSceneItWasMadeIn) {
  eng::World world;
  eng::Scene* scene = world.ActiveScene();
  eng::GameObject* manager = world.CreateGameObject("Manager");
  manager->AddComponent<cDontDestroyOnLoad>();
  // References turn false once their object is destroyed; Other shows that the unload did remove
  // objects.
  const eng::Ref<eng::GameObject> kept(manager), other(world.CreateGameObject("Other"));
  world.UnloadScene(scene);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(other);
}

}  // namespace
