/*
 * Drives splines, cars, a one-shot effect and a level's prop builder through small worlds, with a
 * new CrowdTestRig for each test. Path makes a spline from points, and CarRig adds one shared road
 * on which template cars are placed at a chosen distance and speed. Objects are set up while
 * inactive, because activation is the moment cars, effects and level props act on their settings.
 * The tests then step frames and read positions, speeds, active flags and captured log lines.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/crowd/PresentationSeams.h"
#include "gameplay/props/Car.h"
#include "gameplay/props/Effect.h"
#include "gameplay/props/LevelProps.h"
#include "gameplay/props/SplinePath.h"
#include "tests/gameplay/crowd/CrowdTestRig.h"

namespace {

using test::CrowdTestRig;

cSplinePath* Path(CrowdTestRig& rig, std::vector<glm::vec3> points, bool closed) {
  auto* path = rig.world.CreateGameObject("Path")->AddComponent<cSplinePath>();
  path->SetPoints(std::move(points), closed);
  return path;
}

TEST(SplinePath, PassesThroughItsPointsAndMeasuresAlongTheCurve) {
  CrowdTestRig rig;
  cSplinePath* line = Path(rig, {{0, 0, 0}, {0, 0, 10}}, false);
  EXPECT_NEAR(line->Length(), 10.0f, 1e-3f);
  // Distances past either end of an open path are held at that end: 14 on a path of length 10
  // gives z = 10, and -3 gives z = 0.
  const struct { float distance; float z; } cases[] = {{0, 0}, {2.5f, 2.5f}, {10, 10}, {14, 10}, {-3, 0}};
  for (const auto& c : cases) EXPECT_NEAR(line->PositionAt(c.distance).z, c.z, 0.05f) << c.distance;
  EXPECT_NEAR(line->DirectionAt(5.0f).z, 1.0f, 1e-3f);

  cSplinePath* loop = Path(rig, {{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {0, 0, -10}}, true);
  const float length = loop->Length();
  EXPECT_GT(length, 56.0f);  // longer than the square through the points
  EXPECT_NEAR(glm::distance(loop->PositionAt(0.0f), glm::vec3(10, 0, 0)), 0.0f, 1e-3f);
  // On a closed path the full length leads back to the first point, where the open path above
  // would stop at its last one.
  EXPECT_NEAR(glm::distance(loop->PositionAt(length), glm::vec3(10, 0, 0)), 0.0f, 1e-2f) << "a loop wraps";
  // One point spans no curve, so even a closed path reports length 0.
  EXPECT_EQ(Path(rig, {{1, 2, 3}}, true)->Length(), 0.0f);
}

struct CarRig : CrowdTestRig {
  cSplinePath* road = nullptr;
  CarRig() { road = Path(*this, {{-20, 0, -5}, {20, 0, -5}}, false); }
  // Spawns a car from the shipped template with its route already set. The distance is measured
  // along the road from its start at x = -20, so distance 4 puts the car at x = -16.
  cCar* Car(float distance, float speed) {
    auto t = eng::Assets::LoadTemplate("templates/props/Car.json");
    auto* holder = world.CreateGameObject("Holder");
    // The parent is inactive while the car is instantiated, so the car stays dormant until its
    // path, speed and distance are filled in. Switched on earlier, it would start from the
    // template's values, and StartingSpeed() would not be the speed passed in.
    holder->SetActive(false);
    eng::GameObject* go = world.Instantiate(*t, &holder->GetTransform());
    auto* follower = go->GetComponent<cSplineController>();
    follower->m_Path = road;
    follower->SetSpeed(speed);
    follower->m_Distance = distance;
    // Needs the path and distance set above, since it puts the car at that spot on the road.
    follower->Place();
    holder->SetActive(true);
    return go->GetComponent<cCar>();
  }
};

TEST(Car, FollowsItsPath) {
  CarRig rig;
  cCar* car = rig.Car(0.0f, 4.0f);
  EXPECT_FLOAT_EQ(car->StartingSpeed(), 4.0f);
  // Sixty frames make about one second: at speed 4 the car goes from x = -20 to x = -16.
  rig.Frames(60);
  const glm::vec3 at = car->GetTransform().Position();
  EXPECT_NEAR(at.x, -16.0f, 0.2f);
  EXPECT_NEAR(at.z, -5.0f, 1e-3f);
  EXPECT_GT(car->GetTransform().Forward().x, 0.99f) << "it faces along the road";
}

TEST(Car, SlowsBehindAnotherCarForTenSecondsThenDrivesOnAtFullSpeed) {
  CarRig rig;
  eng::LogCapture log;
  cCar* behind = rig.Car(0.0f, 4.0f);
  // Both cars share the road, 4 units apart, so only the rear one has something in front of it.
  cCar* ahead = rig.Car(4.0f, 4.0f);
  rig.Frames(2);
  EXPECT_TRUE(log.Contains("Slowing Car...", eng::LogLevel::Info));
  // The cooldown starts near ten seconds, and two frames take off very little. While it runs, the
  // speed is half the starting speed: 4 becomes 2.
  EXPECT_GT(behind->SpeedCooldown(), 9.0f);
  EXPECT_FLOAT_EQ(behind->SplineController()->Speed(), 2.0f);
  EXPECT_FLOAT_EQ(ahead->SpeedCooldown(), 0.0f) << "nothing ahead of the first car";
  EXPECT_FLOAT_EQ(ahead->SplineController()->Speed(), 4.0f);
  // Once the car ahead is out of reach, the slow-down wears off.
  ahead->SplineController()->SetSpeed(30.0f);
  // Step is called on the rear car directly, so ten seconds of cooldown pass in ten calls without
  // ticking the world.
  for (int i = 0; i < 10; ++i) behind->Step(1.0f);
  EXPECT_LE(behind->SpeedCooldown(), 0.0f);
  EXPECT_FLOAT_EQ(behind->SplineController()->Speed(), 4.0f);
}

TEST(Car, DoesNotSlowForBodiesOnOtherLayers) {
  CarRig rig;
  eng::LogCapture log;
  cCar* car = rig.Car(0.0f, 4.0f);
  auto* wall = rig.world.CreateGameObject("Wall");
  // The wall stands where the slowing test has its leading car, 4 units on from the start at x =
  // -20. It keeps the layer a new object gets, and that makes the car ignore it.
  wall->GetTransform().SetPosition({-16.0f, 0.5f, -5.0f});
  wall->AddComponent<eng::BoxCollider>()->SetSize({1, 1, 1});
  rig.Frames(3);
  EXPECT_FALSE(log.Contains("Slowing Car..."));
  EXPECT_FLOAT_EQ(car->SpeedCooldown(), 0.0f);
}

// A particle effect with a lifetime counted in frames: Play gives it three, and each Update takes
// one away until IsAlive turns false. This lets the test know exactly when the particles are gone.
class BurstProbe final : public eng::Component, public iParticleEffect {
 public:
  int framesLeft = 0, plays = 0;
  void Play(bool) override {
    framesLeft = 3;
    ++plays;
  }
  void Stop(bool) override { framesLeft = 0; }
  void Clear(bool) override {}
  bool IsAlive(bool) const override { return framesLeft > 0; }
  void Update() override {
    if (framesLeft > 0) --framesLeft;
  }
  void Simulate(float, bool) override {}
  template <class V> void Describe(V&) {}
};
ENG_COMPONENT(BurstProbe);

TEST(Effect, PlaysOnInitAndSwitchesItselfOffOnceItsParticlesDie) {
  CrowdTestRig rig;
  auto* go = rig.world.CreateGameObject("Effect");
  // The effect starts switched off, with the probe below it, so Init has to activate the object as
  // well as play the particles.
  go->SetActive(false);
  auto* probe = rig.world.CreateGameObject("Particles", &go->GetTransform())->AddComponent<BurstProbe>();
  auto* effect = go->AddComponent<cEffect>();
  effect->Init();
  EXPECT_TRUE(go->ActiveSelf());
  EXPECT_EQ(probe->plays, 1);
  // Two updates bring the probe from 3 down to 1, so it is still alive and the object has to stay
  // on.
  rig.Frames(2);
  EXPECT_TRUE(go->ActiveSelf());
  // The probe reaches 0 in the first of these frames; the others give the effect time to notice,
  // whichever of the two updates first.
  rig.Frames(3);
  EXPECT_FALSE(go->ActiveSelf());
}

TEST(LevelProps, BuildsCarsOnTheirPathsAndLeavesOutBadEntries) {
  CrowdTestRig rig;
  eng::LogCapture log;
  auto* level = rig.world.CreateGameObject("Level");
  // The lists have to be filled before activation, which is when the cars are built.
  level->SetActive(false);
  auto* props = level->AddComponent<cLevelProps>();
  // The second entry has a single point and the gate below has no width. Both are left out with an
  // error, while the valid car is still built.
  props->m_Cars = {{.m_Path = {{0, 0, 0}, {10, 0, 0}}, .m_Closed = false, .m_Speed = 3.0f, .m_StartDistance = 2.0f},
                   {.m_Path = {{0, 0, 0}}}};
  cLevelProps::sGate flat;
  flat.m_Width = 0.0f;
  props->m_Gates = {flat};
  level->SetActive(true);
  std::vector<cCar*> cars;
  level->GetComponentsInChildren(cars);
  ASSERT_EQ(cars.size(), 1u);
  EXPECT_FLOAT_EQ(cars[0]->StartingSpeed(), 3.0f);
  // The path runs along x from 0, so a start distance of 2 means x = 2.
  EXPECT_NEAR(cars[0]->GetTransform().Position().x, 2.0f, 0.01f);
  EXPECT_TRUE(log.Contains("has a path of 1 points", eng::LogLevel::Error));
  EXPECT_TRUE(log.Contains("it is left out", eng::LogLevel::Error));
}

}  // namespace
