// The camera rig: tall screens, follow and zoom, fever and win distances, and the
// cached frustum test.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "foundation/pools/EffectManager.h"
#include "gameplay/camera/CameraManager.h"

#include "foundation/pools/EffectManager.h"
#include "gameplay/run/RunServices.h"
#include "tests/gameplay/run/RunTestRig.h"
#include "tests/support/Globals.h"

namespace {

// A rig with a main and an indicator camera, the main one 1.25 up and 1 back.
struct Rig {
  eng::GameObject* rigObject = nullptr;
  cCameraManager* rig = nullptr;
  eng::CameraComponent* main = nullptr;
  eng::CameraComponent* indicator = nullptr;

  explicit Rig(eng::World& world, float fov = 50.0f) {
    rigObject = world.CreateGameObject("CameraRig");
    rigObject->SetActive(false);
    auto* camObject = world.CreateGameObject("Main Camera", &rigObject->GetTransform());
    camObject->GetTransform().SetLocalPosition({0.0f, 1.25f, -1.0f});
    main = camObject->AddComponent<eng::CameraComponent>();
    main->fieldOfView = fov;
    indicator = world.CreateGameObject("Indicator Camera", &rigObject->GetTransform())->AddComponent<eng::CameraComponent>();
    rig = rigObject->AddComponent<cCameraManager>();
    rig->m_MainCamera = main;
    rig->m_IndicatorCamera = indicator;
    rig->m_CameraSpeed = 4.0f;
    rigObject->SetActive(true);
  }
  glm::vec3 Direction() const { return glm::normalize(glm::vec3(0.0f, 1.25f, -1.0f)); }
};

struct CameraRigTest : ::testing::Test {
  CameraRigTest() {
    test::ResetGlobals();
  }
  ~CameraRigTest() override {
    test::ResetGlobals();
  }
  eng::World world;
};

TEST_F(CameraRigTest, CreationStoresTheOffsetDirectionAndBindsTheRunSlots) {
  Rig r(world);
  EXPECT_EQ(Main::CameraManager.Get(), r.rig);
  EXPECT_NEAR(glm::length(r.rig->m_CameraNormalizedPosition - r.Direction()), 0.0f, 1e-6f);
  auto& slots = cRunServices::Get().camera;
  ASSERT_TRUE(slots.setDistance && slots.setFeverFlag && slots.moveTo);
  slots.setDistance(10.0f);
  EXPECT_NEAR(glm::length(r.rig->m_CameraTargetPosition - r.Direction() * 10.0f), 0.0f, 1e-5f);
  slots.moveTo({3.0f, 0.0f, -4.0f});
  EXPECT_EQ(r.rigObject->GetTransform().Position(), glm::vec3(3.0f, 0.0f, -4.0f));
  world.DestroyImmediate(r.rigObject);
  EXPECT_FALSE(cRunServices::Get().camera.setDistance);  // a dead rig leaves the slots empty
}

TEST_F(CameraRigTest, ACameraAtTheRigsOriginHasNoDirection) {
  auto* go = world.CreateGameObject("Rig");
  go->SetActive(false);
  auto* cam = world.CreateGameObject("Cam", &go->GetTransform())->AddComponent<eng::CameraComponent>();
  auto* rig = go->AddComponent<cCameraManager>();
  rig->m_MainCamera = cam;
  go->SetActive(true);
  EXPECT_EQ(rig->m_CameraNormalizedPosition, glm::vec3(0.0f));
}

// A screen twice as tall as wide, exactly, already counts as tall.
TEST_F(CameraRigTest, TallScreensGetTheFieldOfViewAdjustment) {
  auto config = std::make_shared<cGameplayConfiguration>();
  config->m_IPhoneXFOVAdjustment = 6.0f;
  Main::Config = config;
  struct Case { int width, height; float fov; } cases[] = {
      {1080, 2160, 56.0f}, {1080, 2159, 50.0f}, {1080, 1920, 50.0f}, {1080, 2400, 56.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    Rig r(world);
    world.Tick(1.0f / 60.0f);  // Start takes the reference size
    r.main->GetCamera().SetTargetSize(c.width, c.height);
    r.rig->TweakCameras();
    EXPECT_FLOAT_EQ(r.main->fieldOfView, c.fov);
    r.rig->TweakCameras();  // from the reference size, never added twice
    EXPECT_FLOAT_EQ(r.main->fieldOfView, c.fov);
    world.DestroyImmediate(r.rigObject);
  }
}

TEST_F(CameraRigTest, OrthographicCamerasAdjustTheirSize) {
  auto config = std::make_shared<cGameplayConfiguration>();
  config->m_IPhoneXFOVAdjustment = 1.5f;
  Main::Config = config;
  Rig r(world);
  r.main->orthographic = true;
  r.main->orthographicSize = 8.0f;
  world.Tick(1.0f / 60.0f);
  r.main->GetCamera().SetTargetSize(1080, 2160);
  r.rig->TweakCameras();
  EXPECT_FLOAT_EQ(r.main->orthographicSize, 9.5f);
  EXPECT_FLOAT_EQ(r.main->fieldOfView, 50.0f);
}

TEST_F(CameraRigTest, FollowAndZoomApproachWithoutOvershootingEvenOnAHugeFrame) {
  Rig r(world);
  auto* target = world.CreateGameObject("Leader");
  target->GetTransform().SetPosition({10.0f, 0.0f, 20.0f});
  r.rig->UpdateDistance(15.0f);

  // Nothing moves without a target.
  eng::Time::s.deltaTime = 0.1f;
  r.rig->LateUpdate();
  EXPECT_EQ(r.rigObject->GetTransform().Position(), glm::vec3(0.0f));

  r.rig->SetPlayerTarget(&target->GetTransform());
  r.rig->LateUpdate();  // t2 = 0.4, t1 = 0.2
  EXPECT_NEAR(r.rigObject->GetTransform().Position().x, 4.0f, 1e-5f);
  const glm::vec3 start(0.0f, 1.25f, -1.0f);
  const glm::vec3 goal = r.Direction() * 15.0f;
  EXPECT_NEAR(glm::length(r.main->GetTransform().LocalPosition() - glm::mix(start, goal, 0.2f)), 0.0f, 1e-4f);
  EXPECT_EQ(r.indicator->GetTransform().LocalPosition(), r.main->GetTransform().LocalPosition());

  eng::Time::s.deltaTime = 1000.0f;
  r.rig->LateUpdate();
  EXPECT_NEAR(glm::length(r.rigObject->GetTransform().Position() - glm::vec3(10.0f, 0.0f, 20.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(r.main->GetTransform().LocalPosition() - goal), 0.0f, 1e-4f);
}

TEST_F(CameraRigTest, FeverLocksTheDistanceUntilItEnds) {
  Rig r(world);
  r.rig->UpdateDistance(15.0f);
  r.rig->UpdateDistance(25.0f);  // the level's fever distance, then the lock
  r.rig->SetFeverMode(true);
  r.rig->UpdateDistance(17.0f);  // a member joins during fever
  EXPECT_NEAR(glm::length(r.rig->m_CameraTargetPosition), 25.0f, 1e-4f);
  r.rig->SetFeverMode(false);
  r.rig->UpdateDistance(17.0f);
  EXPECT_NEAR(glm::length(r.rig->m_CameraTargetPosition), 17.0f, 1e-4f);
}

// A level won during fever: the win distance must survive fever's end, in
// whichever order the two arrive.
TEST(CameraRigWin, TheWinDistanceSurvivesTheEndOfFever) {
  for (float feverLeft : {5.0f, 0.5f}) {
    SCOPED_TRACE(feverLeft);
    test::RunTestRig run;
    auto& slots = cRunServices::Get().camera;
    slots.setDistance = nullptr;  // the real rig instead of the recorder
    slots.setFeverFlag = nullptr;
    Rig r(run.world);
    run.run->Restart(true);
    run.levels->SetFeverMode(true);
    run.Seconds(10.0f - feverLeft);
    run.CompleteObjectives();
    ASSERT_EQ(run.State(), eGameState::LEVEL_COMPLETE);
    run.Seconds(3.0f);  // the win sequence and fever's end have both run
    EXPECT_FALSE(run.levels->FeverModeActive());
    EXPECT_FALSE(r.rig->m_FeverMode);
    EXPECT_NEAR(glm::length(r.rig->m_CameraTargetPosition), cLevelManager::kLevelCompleteCamera, 1e-4f);
  }
}

TEST_F(CameraRigTest, TheWinHoldsOnlyUntilTheNextLevelStarts) {
  Rig r(world);
  auto* go = world.CreateGameObject("Run");
  auto* run = go->AddComponent<cPrototypeGameManager>();
  auto& slots = cRunServices::Get().camera;
  slots.setDistance(25.0f);
  slots.setFeverFlag(true);
  run->SetState(cPrototypeGameManager::eState::LEVEL_COMPLETE);
  slots.setDistance(15.0f);   // the win, during fever
  slots.setFeverFlag(false);  // fever's end ...
  slots.setDistance(17.0f);   // ... and its crowd-size distance
  EXPECT_NEAR(glm::length(r.rig->m_CameraTargetPosition), 15.0f, 1e-4f);
  slots.moveTo(glm::vec3(0.0f));  // the next level loads
  run->SetState(cPrototypeGameManager::eState::GAMEPLAY);
  slots.setDistance(16.0f);
  EXPECT_NEAR(glm::length(r.rig->m_CameraTargetPosition), 16.0f, 1e-4f);
}

// Planes of the box |x|, |y|, |z| <= 10, facing in: exact numbers for the boundaries.
void UseBoxPlanes(cCameraManager& rig) {
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int i = 0; i < 6; ++i) rig.m_FrustumPlanes[size_t(i)] = eng::Plane{normals[i], 10.0f};
  rig.m_FrustumFrame = eng::Time::FrameCount();
}

TEST_F(CameraRigTest, SphereTestBoundaries) {
  Rig r(world);
  UseBoxPlanes(*r.rig);
  using I = cCameraManager::eIntersectionType;
  struct Case { glm::vec3 centre; float radius, padding; I expected; } cases[] = {
      {{0, 0, 0}, 1.0f, 0.0f, I::Inside},
      {{10, 0, 0}, 0.0f, 0.0f, I::Intersecting},     // centred on a plane, radius 0
      {{-11.5f, 0, 0}, 1.0f, 0.5f, I::Intersecting},  // exactly -(radius + padding): not outside
      {{-11.75f, 0, 0}, 1.0f, 0.5f, I::Outside},
      {{0, 10.75f, 0}, 0.5f, 0.5f, I::Intersecting},  // outside, within the padding
      {{0, 0, 9.0f}, 1.0f, 0.0f, I::Intersecting},    // touching from inside
      {{0, 0, 8.5f}, 1.0f, 0.0f, I::Inside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.centre.x << "," << c.centre.y << "," << c.centre.z);
    EXPECT_EQ(r.rig->GetSphereIntersection(c.centre, c.radius, c.padding), c.expected);
  }
  EXPECT_EQ(r.rig->FrustumComputations(), 0);  // the planes set for this frame were used as they are
}

// The effect manager's spawns with a cull radius ask the rig's sphere test.
TEST_F(CameraRigTest, TheRigInstallsTheEffectVisibilityTestWhileItLives) {
  cEffectManager::VisibilityTest = nullptr;
  {
    Rig r(world);
    ASSERT_TRUE(cEffectManager::VisibilityTest);
    UseBoxPlanes(*r.rig);
    EXPECT_TRUE(cEffectManager::VisibilityTest({0, 0, 0}, 1.0f));
    EXPECT_TRUE(cEffectManager::VisibilityTest({10.5f, 0, 0}, 1.0f)) << "a sphere the view cuts counts";
    EXPECT_FALSE(cEffectManager::VisibilityTest({-12.0f, 0, 0}, 1.0f));
    world.DestroyImmediate(r.rigObject);
  }
  EXPECT_FALSE(cEffectManager::VisibilityTest);
}

TEST_F(CameraRigTest, ThePlanesAreComputedOncePerFrame) {
  Rig r(world);
  world.Tick(1.0f / 60.0f);
  for (int i = 0; i < 50; ++i) r.rig->GetSphereIntersection({0, 0, float(i)}, 1.0f, 0.0f);
  EXPECT_EQ(r.rig->FrustumComputations(), 1);
  world.Tick(1.0f / 60.0f);
  r.rig->GetSphereIntersection({0, 0, 5}, 1.0f, 0.0f);
  r.rig->GetSphereIntersection({0, 0, 6}, 1.0f, 0.0f);
  EXPECT_EQ(r.rig->FrustumComputations(), 2);
  r.rig->UpdateFrustumPlanes(true);
  EXPECT_EQ(r.rig->FrustumComputations(), 3);
}

// The rig looks along +Z: what is ahead is inside, what is behind is outside, and
// +X is on the right of the screen.
TEST_F(CameraRigTest, TheRealFrustumMatchesWhatTheCameraSees) {
  Rig r(world);
  r.main->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  using I = cCameraManager::eIntersectionType;
  EXPECT_EQ(r.rig->GetSphereIntersection({0, 0, 20}, 1.0f, 0.0f), I::Inside);
  EXPECT_EQ(r.rig->GetSphereIntersection({0, 0, -20}, 1.0f, 0.0f), I::Outside);
  eng::Camera& cam = r.main->GetCamera();
  const glm::vec3 right = cam.WorldToScreen({2, 0, 10});
  EXPECT_GT(right.x, cam.PixelWidth() * 0.5f);
  EXPECT_GT(right.z, 0.0f);
}

}  // namespace
