/*
 * Exercises the physics world directly, without game objects: layers, ray casts, moving bodies,
 * trigger events, overlap queries, handles, triangle meshes and repeatability. Bodies and triggers
 * are created from descriptions and then addressed through handles. Stepping the world moves
 * bodies and finds trigger overlaps, and the resulting events wait in a queue until a test drains
 * them. The fixture gives each of its tests a fresh world with a ground box, while the tests
 * outside it build their own.
 */
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstring>

namespace {

using namespace eng;

// Loop counts below are in these steps: 60 of them make one second.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kGround = 8, kPlayer = 9, kMember = 10, kIgnored = 11;
// Not zero, so a hit on the ground can be told from the 0 that a stale handle gives as its user
// value.
constexpr uint64_t kGroundUser = 1000;

// A 100 x 100 ground box with its top at y = 0, and the game's kind of layers.
class World : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetLayerName(kGround, "Ground");
    world.SetLayerName(kPlayer, "Player");
    world.SetLayerName(kMember, "CrowdMember");
    world.SetLayerName(kIgnored, "Ignored");
    BodyDesc g;
    g.kind = BodyKind::Static;
    // Box takes half extents, so 50 means 100 across, and a half height of 0.5 centred at y = -0.5
    // puts the top at 0.
    g.shape = ShapeDesc::Box({50.0f, 0.5f, 50.0f});
    g.position = {0.0f, -0.5f, 0.0f};
    g.layer = kGround;
    g.user = kGroundUser;
    ground = world.CreateBody(g);
    ASSERT_TRUE(world.Valid(ground));
  }
  // The sphere goes where SetPosition puts it and does not fall. At y = 0.5 with the default
  // radius it just touches the ground.
  PhysicsBody Kinematic(glm::vec3 pos, int layer, uint64_t user, float r = 0.5f) {
    BodyDesc d;
    d.kind = BodyKind::Kinematic;
    d.shape = ShapeDesc::Sphere(r);
    d.position = pos;
    d.layer = layer;
    d.user = user;
    return world.CreateBody(d);
  }
  // Draining empties the queue, so each call returns only the events raised since the one before.
  // Tests rely on this to tie an event to the action just taken.
  std::vector<TriggerEvent> Drain() {
    std::vector<TriggerEvent> ev;
    world.DrainTriggerEvents(ev);
    return ev;
  }
  PhysicsWorld world;
  PhysicsBody ground;
};

TEST_F(World, LayersHaveNamesAndAMatrix) {
  EXPECT_EQ(world.LayerFromName("Default"), 0);
  EXPECT_EQ(world.LayerFromName("Ground"), kGround);
  EXPECT_EQ(world.LayerFromName("Nowhere"), -1);
  {
    LogCapture log;
    // An unknown name is logged and left out, and the known ones still form the mask.
    EXPECT_EQ(world.MaskFromNames({"Ground", "Player", "Nowhere"}), LayerBit(kGround) | LayerBit(kPlayer));
    EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
    EXPECT_FALSE(world.SetLayerName(3, "Ground")) << "names are unique";
    // Layers run from 0 to 31, one for each bit of a 32-bit mask, so 32 is refused.
    EXPECT_FALSE(world.SetLayerName(32, "Beyond"));
  }
  EXPECT_TRUE(world.LayersCollide(kPlayer, kMember));
  world.SetLayersCollide(kPlayer, kMember, false);
  EXPECT_FALSE(world.LayersCollide(kMember, kPlayer)) << "the matrix is symmetric";
  EXPECT_EQ(world.LayerCollisionMask(kPlayer) & LayerBit(kMember), 0u);
}

TEST_F(World, RayCastHitsTheGroundThroughAMaskedLayer) {
  // A crate on the ignored layer floats between the ray's origin and the ground.
  BodyDesc crate;
  crate.kind = BodyKind::Static;
  crate.shape = ShapeDesc::Box({1, 0.5f, 1});
  // With a half height of 0.5 the crate's top is at y = 2.5, the height expected when the mask
  // includes its layer.
  crate.position = {0, 2, 0};
  crate.layer = kIgnored;
  crate.user = 55;
  ASSERT_TRUE(world.Valid(world.CreateBody(crate)));
  struct Case {
    const char* name;
    glm::vec3 origin, direction;
    float length;
    uint32_t mask;
    bool hit;
    float y;
    uint64_t user;
  };
  // Length is in world units, whatever the length of the direction: {0, -4, 0} with length 1 from
  // y = 0.5 hits at distance 0.5. The "too short" ray ends at 5 - 4.5 = 0.5, above the ground, and
  // x = 60 lies past the box's edge at 50.
  const Case cases[] = {
      {"ground only", {0, 5, 0}, {0, -1, 0}, 10, LayerBit(kGround), true, 0.0f, kGroundUser},
      {"every layer stops at the crate", {0, 5, 0}, {0, -1, 0}, 10, kAllLayers, true, 2.5f, 55},
      {"no layers", {0, 5, 0}, {0, -1, 0}, 10, 0, false, 0, 0},
      {"too short", {0, 5, 0}, {0, -1, 0}, 4.5f, LayerBit(kGround), false, 0, 0},
      {"unnormalised direction", {3, 0.5f, 3}, {0, -4, 0}, 1, LayerBit(kGround), true, 0.0f, kGroundUser},
      {"off the island", {60, 0.5f, 0}, {0, -1, 0}, 1, kAllLayers, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RayHit h = world.RayCast(c.origin, c.direction, c.length, c.mask);
    EXPECT_EQ(h.hit, c.hit);
    if (!h.hit) continue;
    EXPECT_NEAR(h.point.y, c.y, 1e-4f);
    // The height difference equals the distance only because these rays point straight down.
    EXPECT_NEAR(h.distance, c.origin.y - c.y, 1e-4f);
    EXPECT_NEAR(h.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(h.user, c.user);
    EXPECT_TRUE(world.Valid(h.body));
  }
}

TEST_F(World, LeaderWithFrozenRotationRollsAlongTheGround) {
  struct Case {
    const char* name;
    uint8_t freeze;
  };
  const Case cases[] = {{"rotation frozen, gravity holds it down", FreezeRotation},
                        {"rotation and height frozen", uint8_t(FreezeRotation | FreezePositionY)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BodyDesc d;
    d.kind = BodyKind::Dynamic;
    // The arguments are the radius and the full height, caps included, so a centre at y = 1 stands
    // the capsule on the ground.
    d.shape = ShapeDesc::Capsule(0.5f, 2.0f);
    d.position = {0, 1.0f, 0};
    d.freeze = c.freeze;
    d.layer = kPlayer;
    const PhysicsBody leader = world.CreateBody(d);
    ASSERT_TRUE(world.Valid(leader));
    for (int i = 0; i < 60; ++i) {
      // As the game does each fixed step: keep the x part only while ground lies ahead.
      glm::vec3 v{5.0f, 0.0f, 2.0f};
      const glm::vec3 p = world.Position(leader);
      // The probe starts 5/60, about 0.083, ahead in x and 0.5 above the centre. From y = 1.5 its
      // length of 2 reaches y = -0.5, so small height errors do not lose the ground.
      if (!world.RayCast(p + glm::vec3(v.x * kDt, 0.5f, 0), {0, -1, 0}, 1.0f + 1.0f, LayerBit(kGround)).hit) v.x = 0;
      // The body's own y velocity is written back, because a 0 here would wipe out the speed
      // gravity builds up between steps.
      world.SetLinearVelocity(leader, {v.x, world.LinearVelocity(leader).y, v.z});
      world.Step(kDt);
    }
    const glm::vec3 p = world.Position(leader);
    EXPECT_NEAR(p.x, 5.0f, 0.15f);
    EXPECT_NEAR(p.z, 2.0f, 0.1f);
    EXPECT_NEAR(p.y, 1.0f, 0.05f);
    // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 means the
    // leader is upright.
    EXPECT_NEAR(std::abs(glm::dot(world.Rotation(leader), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f) << "did not tip over";
    EXPECT_NEAR(glm::length(world.AngularVelocity(leader)), 0.0f, 1e-5f);
    // The leader is removed so that the next case does not start with its capsule inside this one.
    world.DestroyBody(leader);
  }
}

TEST_F(World, LayersThatDoNotCollidePassThrough) {
  world.SetLayersCollide(kIgnored, kGround, false);
  BodyDesc d;
  // No kind is set, and the default is a dynamic body that falls. One description serves both
  // bodies; only position and layer change in between.
  d.shape = ShapeDesc::Sphere(0.5f);
  d.position = {0, 2, 0};
  d.layer = kIgnored;
  const PhysicsBody falls = world.CreateBody(d);
  d.position = {3, 2, 0};
  d.layer = kMember;
  const PhysicsBody rests = world.CreateBody(d);
  for (int i = 0; i < 90; ++i) world.Step(kDt);
  // The ground box ends at y = -1, so below -2 the whole sphere has passed through it.
  EXPECT_LT(world.Position(falls).y, -2.0f);
  EXPECT_NEAR(world.Position(rests).y, 0.5f, 0.05f);
}

TEST_F(World, TriggerReportsEnterAndExitOnceEach) {
  TriggerDesc t;
  t.shape = ShapeDesc::Sphere(1.0f);
  t.position = {0, 0.5f, 0};
  t.layer = kPlayer;
  t.user = 7;
  // The trigger reaches down to y = -0.5, so the ground would otherwise raise an enter of its own
  // and break the body check in the loop.
  world.SetLayersCollide(kPlayer, kGround, false);  // the pickup sphere should not see the ground
  const PhysicsTrigger trig = world.CreateTrigger(t);
  ASSERT_TRUE(world.Valid(trig));
  const PhysicsBody walker = Kinematic({-5, 0.5f, 0}, kMember, 42);
  int enters = 0, exits = 0, enterStep = -1, exitStep = -1;
  for (int i = 0; i <= 100; ++i) {
    // Step i puts the walker at x = -5 + 0.1 * i: step 35 is at -1.5, step 65 at 1.5, and step 66
    // is the first one outside. The one step of tolerance below allows for rounding at the exact
    // touch.
    world.SetPosition(walker, {-5.0f + 0.1f * float(i), 0.5f, 0.0f});
    world.Step(kDt);
    for (const TriggerEvent& e : Drain()) {
      EXPECT_EQ(e.trigger, trig);
      EXPECT_EQ(e.body, walker);
      EXPECT_EQ(e.triggerUser, 7u);
      EXPECT_EQ(e.bodyUser, 42u);
      if (e.type == TriggerEventType::Enter) ++enters, enterStep = i;
      else ++exits, exitStep = i;
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  // Spheres of radii 1 and 0.5 touch within 1.5 of each other: x = -1.5 and x = 1.5.
  EXPECT_NEAR(enterStep, 35, 1);
  EXPECT_NEAR(exitStep, 66, 1);
}

TEST_F(World, RemovingOrDisablingEitherSideRaisesExit) {
  world.SetLayersCollide(kPlayer, kGround, false);
  TriggerDesc t;
  // The half extents give a box from -2 to 2 in x and z and from 0 to 2 in y, so both walkers
  // start inside.
  t.shape = ShapeDesc::Box({2, 1, 2});
  t.position = {0, 1, 0};
  t.layer = kPlayer;
  const PhysicsTrigger trig = world.CreateTrigger(t);
  const PhysicsBody a = Kinematic({0, 0.5f, 0}, kMember, 1);
  const PhysicsBody b = Kinematic({1, 0.5f, 1}, kMember, 2);
  world.Step(kDt);
  auto ev = Drain();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].bodyUser, 1u);  // in slot order
  EXPECT_EQ(ev[1].bodyUser, 2u);

  // Destroying a body raises its exit at once, naming it by its user value.
  world.DestroyBody(a);
  ev = Drain();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, TriggerEventType::Exit);
  EXPECT_EQ(ev[0].bodyUser, 1u);
  // A step that still held the destroyed body's pair would report it again here.
  world.Step(kDt);
  EXPECT_TRUE(Drain().empty()) << "no second exit, no ghost enter";

  // Disabling the body: exit; enabling it: enter on the next step.
  world.SetEnabled(b, false);
  // No step has run since the body was disabled, so this exit was queued by the call itself. An
  // enter needs a step, because that is where overlaps are found.
  ev = Drain();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, TriggerEventType::Exit);
  world.Step(kDt);
  EXPECT_TRUE(Drain().empty());
  world.SetEnabled(b, true);
  world.Step(kDt);
  ev = Drain();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, TriggerEventType::Enter);

  // Disabling the trigger, then destroying it while disabled: one exit only.
  world.SetEnabled(trig, false);
  // Only b is still inside. Disabling the trigger has already ended that pair, so destroying it
  // finds none to end, and the queued exit can still be drained after the trigger is gone.
  world.DestroyTrigger(trig);
  ev = Drain();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, TriggerEventType::Exit);
  EXPECT_FALSE(world.Valid(trig));
  world.Step(kDt);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(World, TriggerKeepsASleepingBodyAndFollowsItsMatrix) {
  world.SetLayersCollide(kPlayer, kGround, false);
  TriggerDesc t;
  t.shape = ShapeDesc::Box({3, 2, 3});
  t.position = {0, 1, 0};
  t.layer = kPlayer;
  const PhysicsTrigger trig = world.CreateTrigger(t);
  BodyDesc d;
  d.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
  // The crate's bottom starts at y = 3, level with the top of the trigger, and it comes to rest at
  // y = 0.5, well inside.
  d.position = {0, 3.5f, 0};
  d.layer = kMember;
  const PhysicsBody crate = world.CreateBody(d);
  int enters = 0, exits = 0;
  for (int i = 0; i < 600; ++i) {  // long enough for the crate to fall asleep
    world.Step(kDt);
    // The conditional yields one of the two counters itself, not a copy, so the increment changes
    // the chosen one.
    for (const TriggerEvent& e : Drain()) (e.type == TriggerEventType::Enter ? enters : exits)++;
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
  EXPECT_NEAR(world.Position(crate).y, 0.5f, 0.02f);

  // The matrix now keeps the layers apart: the pair ends.
  world.SetLayersCollide(kPlayer, kMember, false);
  // The exit must also come for a crate that lies at rest and has not moved.
  world.Step(kDt);
  auto ev = Drain();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, TriggerEventType::Exit);
  EXPECT_EQ(ev[0].trigger, trig);

  // A radius change on a sphere trigger takes effect on the next step.
  world.SetLayersCollide(kPlayer, kMember, true);
  t.shape = ShapeDesc::Sphere(0.1f);
  t.position = {0, 0.5f, 3};
  // The crate's face is at z = 0.5. A radius of 0.1 around z = 3 stays far from it, while 3
  // reaches back to z = 0.
  const PhysicsTrigger grow = world.CreateTrigger(t);
  world.Step(kDt);
  // Allowing the layers again lets the first trigger enter the crate anew, so this looks only for
  // events of the new one. It also empties the queue, which leaves a single event for the check
  // after the growth.
  for (const TriggerEvent& e : Drain()) EXPECT_NE(e.trigger, grow);
  world.SetTriggerRadius(grow, 3.0f);
  EXPECT_FLOAT_EQ(world.TriggerRadius(grow), 3.0f);
  world.Step(kDt);
  ev = Drain();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].trigger, grow);
  EXPECT_EQ(ev[0].type, TriggerEventType::Enter);
}

TEST_F(World, OverlapSphereFindsBodiesOnTheMaskedLayers) {
  const PhysicsBody near1 = Kinematic({1, 0.5f, 0}, kMember, 1);
  // The bodies' own radius counts: 1.2 - 0.5 = 0.7 is within the query radius of 1, as is 1 - 0.5
  // for the first.
  const PhysicsBody near2 = Kinematic({0, 0.5f, -1.2f}, kPlayer, 2);
  Kinematic({5, 0.5f, 0}, kMember, 3);  // too far
  TriggerDesc t;
  t.position = {0, 0.5f, 0};
  world.CreateTrigger(t);  // triggers are never found
  std::vector<OverlapHit> hits;
  EXPECT_EQ(world.OverlapSphere({0, 0.5f, 0}, 1.0f, LayerBit(kMember) | LayerBit(kPlayer), hits), 2);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].body, near1);
  EXPECT_EQ(hits[1].body, near2);
  EXPECT_EQ(world.OverlapSphere({0, 0.5f, 0}, 1.0f, LayerBit(kMember), hits), 1);
  EXPECT_EQ(hits[0].user, 1u);
  // The query sphere reaches down to y = -0.5, so it touches the ground as soon as the mask allows
  // it.
  EXPECT_EQ(world.OverlapSphere({0, 0.5f, 0}, 1.0f, kAllLayers, hits), 3) << "and the ground";
}

TEST_F(World, HandlesGoStaleAndBadDescriptionsAreRefused) {
  const PhysicsBody a = Kinematic({0, 1, 0}, kMember, 1);
  EXPECT_TRUE(world.DestroyBody(a));
  EXPECT_FALSE(world.Valid(a));
  EXPECT_FALSE(world.DestroyBody(a));
  const PhysicsBody b = Kinematic({0, 1, 0}, kMember, 2);
  // Both handles have the same index, so the index alone does not decide whether a handle is
  // valid.
  EXPECT_EQ(b.index, a.index);
  EXPECT_FALSE(world.Valid(a)) << "a reused slot does not revive the old handle";
  EXPECT_EQ(world.User(a), 0u);
  // A write through a stale handle does nothing; it must not move the body that now has the slot.
  world.SetPosition(a, {9, 9, 9});
  EXPECT_EQ(world.Position(b), glm::vec3(0, 1, 0));
  EXPECT_FALSE(world.Valid(PhysicsBody{}));

  struct Case {
    const char* name;
    BodyDesc desc;
  };
  std::vector<Case> cases(5);
  cases[0] = {"zero radius", {}};
  cases[0].desc.shape = ShapeDesc::Sphere(0.0f);
  cases[1] = {"short capsule", {}};
  // A capsule's full height must hold both caps: radius 1 needs at least 2, and this has 1.
  cases[1].desc.shape = ShapeDesc::Capsule(1.0f, 1.0f);
  cases[2] = {"massless dynamic", {}};
  cases[2].desc.mass = 0.0f;
  cases[3] = {"dynamic mesh", {}};
  // The same kind of shape is accepted for a static body in the mesh test below.
  cases[3].desc.shape = ShapeDesc::Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
  cases[4] = {"layer 40", {}};
  cases[4].desc.layer = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the count to that case: one error for one refusal.
    LogCapture log;
    EXPECT_FALSE(world.Valid(world.CreateBody(c.desc)));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  LogCapture log;
  TriggerDesc capsule;
  // A body may have this very shape, as the leader does; a trigger may not.
  capsule.shape = ShapeDesc::Capsule(0.5f, 2.0f);
  EXPECT_FALSE(world.Valid(world.CreateTrigger(capsule)));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(PhysicsMesh, StaticTriangleMeshGroundCarriesBodiesAndRays) {
  PhysicsWorld world;
  BodyDesc g;
  g.kind = BodyKind::Static;
  // Two triangles share the edge from corner 0 to corner 2. Their winding gives normals that point
  // up, toward the falling ball.
  g.shape = ShapeDesc::Mesh({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}}, {0, 1, 2, 0, 2, 3});
  g.user = 9;
  ASSERT_TRUE(world.Valid(world.CreateBody(g)));
  BodyDesc ball;
  ball.shape = ShapeDesc::Sphere(0.5f);
  // With x equal to z the ball lands right on the edge the two triangles share.
  ball.position = {2, 3, 2};
  const PhysicsBody b = world.CreateBody(ball);
  for (int i = 0; i < 120; ++i) world.Step(kDt);
  EXPECT_NEAR(world.Position(b).y, 0.5f, 0.05f);
  const RayHit h = world.RayCast({-3, 1, 4}, {0, -1, 0}, 2.0f);
  EXPECT_TRUE(h.hit);
  EXPECT_EQ(h.user, 9u);
}

// Builds a pile from nothing, lets it settle for 4 seconds and folds the final poses into one
// number. The world is local, so no state passes from one call to the next.
uint64_t PileHash() {
  PhysicsWorld world;
  BodyDesc g;
  g.kind = BodyKind::Static;
  g.shape = ShapeDesc::Box({20, 0.5f, 20});
  g.position = {0, -0.5f, 0};
  world.CreateBody(g);
  std::vector<PhysicsBody> bodies;
  for (int i = 0; i < 24; ++i) {
    BodyDesc d;
    d.shape = i % 2 ? ShapeDesc::Sphere(0.4f) : ShapeDesc::Box({0.4f, 0.3f, 0.5f});
    // Sideways offsets are smaller than the bodies, so they fall onto each other and make many
    // contacts, where a change in solving order would show.
    d.position = {0.3f * float(i % 4), 1.0f + 0.9f * float(i), 0.2f * float(i % 3)};
    d.rotation = glm::angleAxis(0.3f * float(i), glm::normalize(glm::vec3(1, 2, 3)));
    bodies.push_back(world.CreateBody(d));
  }
  for (int i = 0; i < 240; ++i) world.Step(kDt);
  uint64_t h = 1469598103934665603ull;
  for (PhysicsBody b : bodies) {
    const glm::vec3 p = world.Position(b);
    const glm::quat q = world.Rotation(b);
    uint32_t bits[7];
    // Seven words hold the raw bits of three position and four rotation floats. Hashing bits
    // instead of comparing with a tolerance makes a difference in the last bit count.
    std::memcpy(bits, &p, 12);
    std::memcpy(bits + 3, &q, 16);
    for (uint32_t x : bits) h = (h ^ x) * 1099511628211ull;
  }
  return h;
}

// Both runs share one process, so this shows repeatability there and not between machines or
// builds.
TEST(PhysicsDeterminism, SameInputsGiveTheSamePile) { EXPECT_EQ(PileHash(), PileHash()); }

}  // namespace
