/*
 * Drives the physics components through the fixed steps of a world and checks what game code sees:
 * trigger call-backs, transforms written back, constraints, ray casts and resized shapes. The
 * fixture installs a layer table and a 1/50 s step, both global, and resets them when it is
 * destroyed. Its builder makes sphere objects that carry a log of trigger enters and exits. A test
 * changes a component or transform, ticks the world, then reads the log or the component, because
 * trigger events are delivered during a tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Globals.h"

namespace {

// Writes "+Other" / "-Other" for every trigger call-back its object gets.
class TriggerLog final : public eng::Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(eng::Component& other) override { events.push_back("+" + other.GetGameObject().Name()); }
  void OnTriggerExit(eng::Component& other) override { events.push_back("-" + other.GetGameObject().Name()); }
  template <class V> void Describe(V&) {}
};
ENG_COMPONENT(TriggerLog);

struct PhysicsRig : ::testing::Test {
  eng::World world;
  PhysicsRig() {
    // The place in the table is the layer number, so "Player" is 8, "CrowdMember" 10 and "Ground"
    // 12. Adding or removing an entry shifts the ones behind it.
    eng::Layers::SetTable({"Default", "", "", "", "", "", "", "", "Player", "", "CrowdMember", "", "Ground"});
    eng::Time::SetFixedDeltaTime(1.0f / 50.0f);
  }
  ~PhysicsRig() override {
    eng::Layers::ResetToDefaults();
    test::ResetGlobals();
  }
  // Each tick is handed exactly one fixed step of time, so n ticks stand for n physics steps:
  // Steps(50) is one second.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 50.0f);
  }
  eng::GameObject* Sphere(const std::string& name, glm::vec3 at, bool trigger, int kind /*0 static 1 kinematic 2 dynamic*/,
                          const std::string& layer = "Default") {
    auto* go = world.CreateGameObject(name);
    // The object stays inactive while its layer, position and plain fields are written, so
    // switching it on at the end brings it in with all of them already set.
    go->SetActive(false);
    go->SetLayer(eng::Layers::NameToLayer(layer));
    go->GetTransform().SetPosition(at);
    // Kind 0 gets no Rigidbody; the collider alone makes it static.
    if (kind > 0) {
      auto* rb = go->AddComponent<eng::Rigidbody>();
      rb->isKinematic = kind == 1;
      rb->useGravity = false;
    }
    auto* s = go->AddComponent<eng::SphereCollider>();
    s->isTrigger = trigger;
    s->radius = 0.5f;
    go->AddComponent<TriggerLog>();
    go->SetActive(true);
    return go;
  }
  // The reference points into the component, so it is good only while the object lives, and the
  // object must have a TriggerLog because the pointer is not checked.
  static std::vector<std::string>& Log(eng::GameObject* go) { return go->GetComponent<TriggerLog>()->events; }
};

TEST_F(PhysicsRig, TriggersCallBothObjectsAndASwitchedOffColliderLeaves) {
  auto* zone = Sphere("Zone", {0, 0, 0}, true, 0);
  auto* walker = Sphere("Walker", {5, 0, 0}, false, 1, "CrowdMember");
  Steps(2);
  EXPECT_TRUE(Log(zone).empty());
  // Both radii are 0.5, so the spheres overlap when their centres are less than 1 apart: 5 was
  // clear, 0.5 is inside.
  walker->GetTransform().SetPosition({0.5f, 0, 0});  // a kinematic body follows its transform
  Steps(1);
  EXPECT_EQ(Log(zone), std::vector<std::string>{"+Walker"});
  EXPECT_EQ(Log(walker), std::vector<std::string>{"+Zone"});
  Steps(3);
  EXPECT_EQ(Log(zone).size(), 1u);  // staying inside is not a new enter

  walker->SetActive(false);  // back in a pool
  // The collider is out of the world before any step runs; the zone's exit is read after the next
  // one.
  EXPECT_FALSE(walker->GetComponent<eng::SphereCollider>()->InWorld());
  Steps(1);
  EXPECT_EQ(Log(zone), (std::vector<std::string>{"+Walker", "-Walker"}));
  EXPECT_EQ(Log(walker).size(), 1u);  // an inactive object gets no call-backs
  walker->SetActive(true);
  Steps(1);
  EXPECT_EQ(Log(zone).back(), "+Walker");
  walker->GetTransform().SetPosition({5, 0, 0});
  Steps(1);
  EXPECT_EQ(Log(zone).back(), "-Walker");
  EXPECT_EQ(Log(walker).back(), "-Zone");
}

TEST_F(PhysicsRig, DynamicBodiesWriteBackAndFollowGameCodeTeleports) {
  auto* ball = Sphere("Ball", {0, 0, 0}, false, 2);
  auto* rb = ball->GetComponent<eng::Rigidbody>();
  rb->SetVelocity({2, 0, 0});
  // 50 steps of 1/50 s at 2 units a second cover 2 units. Gravity is off in the builder, so only x
  // changes.
  Steps(50);
  EXPECT_NEAR(ball->GetTransform().Position().x, 2.0f, 0.05f);
  EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-3f);
  ball->GetTransform().SetPosition({-10, 0, 0});
  Steps(1);
  // The step starts from the teleported place and the velocity survives it: -10 + 2/50 = -9.96.
  EXPECT_NEAR(ball->GetTransform().Position().x, -10.0f + 2.0f / 50.0f, 1e-3f);
  // Switched off and on again, the body keeps its velocity.
  ball->SetActive(false);
  ball->SetActive(true);
  EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsRig, FreezeAndGravity) {
  auto* go = Sphere("Falling", {0, 10, 0}, false, 2);
  auto* rb = go->GetComponent<eng::Rigidbody>();
  rb->SetUseGravity(true);
  Steps(25);
  EXPECT_LT(go->GetTransform().Position().y, 9.0f);
  // The constraints are read after the flag is written and then set on the body. The height is
  // sampled only after that, so the earlier fall does not count.
  rb->freezePositionY = true;
  rb->SetVelocity({0, 0, 0});
  rb->SetConstraints(rb->Constraints());
  const float y = go->GetTransform().Position().y;
  Steps(25);
  EXPECT_NEAR(go->GetTransform().Position().y, y, 1e-4f);
}

TEST_F(PhysicsRig, RaycastSeesBodiesOnTheMaskedLayersOnly) {
  EXPECT_FALSE(eng::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));  // no physics in the world yet
  auto* ground = world.CreateGameObject("Ground");
  ground->SetLayer(eng::Layers::NameToLayer("Ground"));
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  // SetSize takes full edge lengths: a height of 1 centred at y = -0.5 puts the top at 0, and the
  // box reaches x = 5.
  ground->AddComponent<eng::BoxCollider>()->SetSize({10, 1, 10});
  Sphere("Zone", {0, 2, 0}, true, 0);  // triggers are never hit
  Sphere("Member", {3, 0.5f, 0}, false, 1, "CrowdMember");
  const uint32_t groundOnly = eng::Layers::Mask({"Ground"});
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, groundOnly));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ground");
  EXPECT_FALSE(eng::Physics::Raycast({3, 5, 0}, {0, -1, 0}, 4.0f, groundOnly));  // stops short of the ground
  // Without a mask the ray meets the member first, whose top is at 0.5 + 0.5 = 1.
  ASSERT_TRUE(eng::Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 10.0f));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Member");
  EXPECT_FALSE(eng::Physics::Raycast({20, 5, 0}, {0, -1, 0}, 10.0f, groundOnly));  // off the edge
  // The query sphere reaches down to y = 0.3, above the ground, so the member is the only result.
  EXPECT_EQ(eng::Physics::OverlapSphere({3, 0.5f, 0}, 0.2f).size(), 1u);
}

TEST_F(PhysicsRig, TheSystemLivesWhileSomethingUsesIt) {
  EXPECT_EQ(eng::PhysicsSystem::Find(&world), nullptr);
  auto* a = Sphere("A", {0, 0, 0}, false, 0);
  auto* sys = eng::PhysicsSystem::Find(&world);
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->Physics().LayerFromName("CrowdMember"), 10);
  auto* b = Sphere("B", {3, 0, 0}, true, 0);
  // A solid static collider counts as a body, and a trigger is counted apart from it.
  EXPECT_EQ(sys->Physics().BodyCount(), 1);
  EXPECT_EQ(sys->Physics().TriggerCount(), 1);
  world.Destroy(a);
  Steps(1);
  // B still uses the system, so the same one must remain; it goes only after B does.
  EXPECT_EQ(eng::PhysicsSystem::Find(&world), sys);
  world.Destroy(b);
  Steps(1);
  EXPECT_EQ(eng::PhysicsSystem::Find(&world), nullptr);
}

TEST_F(PhysicsRig, ShapesResizeAndBadSizesAreRefused) {
  auto* zone = Sphere("Zone", {0, 0, 0}, true, 0);
  auto* walker = Sphere("Walker", {1.5f, 0, 0}, false, 1);
  Steps(1);
  EXPECT_TRUE(Log(zone).empty());
  // The centres are 1.5 apart. Radii of 0.5 + 0.5 do not reach, but 1.5 + 0.5 = 2 does.
  zone->GetComponent<eng::SphereCollider>()->SetRadius(1.5f);  // a pickup radius grows
  Steps(1);
  EXPECT_EQ(Log(zone), std::vector<std::string>{"+Walker"});
  // A refused radius leaves the former value in place.
  walker->GetComponent<eng::SphereCollider>()->SetRadius(-1.0f);
  EXPECT_FLOAT_EQ(walker->GetComponent<eng::SphereCollider>()->Radius(), 0.5f);
  auto* mesh = world.CreateGameObject("Mesh")->AddComponent<eng::MeshCollider>();
  EXPECT_FALSE(mesh->InWorld());  // an empty mesh waits for its triangles
  mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2});
  EXPECT_TRUE(mesh->InWorld());
}

}  // namespace
