// The quality manager (stored level, battery saver, device score) and the two
// quality switches.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/QualitySettings.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "foundation/pools/QualityLevel.h"
#include "gameplay/colour/MaterialTimeProperty.h"
#include "gameplay/quality/QualityManager.h"
#include "gameplay/quality/QualitySwitches.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Globals.h"

namespace {

using Q = cQualityManager::eQuality;

// Preferences, frame rate, config and the quality provider are process-wide, so this fixture sets
// them before each test and puts them back afterwards. The world is declared after the directory
// and so is destroyed first, while the preference file's folder still exists.
struct QualityTest : ::testing::Test {
  test::TempDir dir;
  eng::World world;

  QualityTest() {
    test::ResetGlobals();
    // Every test gets a file in its own temporary directory, so no stored level or battery saver
    // setting carries over from another test.
    eng::Prefs::UseFile(dir / "prefs.json");
    // The first test finds this -1 again in the logged start framerate.
    eng::Application::SetTargetFrameRate(-1);
    test::ResetGlobals();
    auto config = std::make_shared<cGameplayConfiguration>();
    // Scores below 17 mean LOW, scores above 19.5 mean HIGH, and both limits themselves belong to
    // MEDIUM.
    config->m_fAndroidLowDeviceScore = 17.0f;
    config->m_fAndroidHighDeviceScore = 19.5f;
    Main::Config = config;
  }
  // Runs before the members are destroyed, so the world and any manager left in it still exist
  // while the globals are reset.
  ~QualityTest() override {
    test::ResetGlobals();
    QualityLevel::SetProvider(nullptr);
    eng::Application::SetTargetFrameRate(-1);
  }
  // The object is active, so the manager starts inside AddComponent and reads the preferences
  // there. Store any preference a test depends on before calling this.
  cQualityManager* Make() { return world.CreateGameObject("QualityManager")->AddComponent<cQualityManager>(); }
};

TEST_F(QualityTest, AFirstStartStoresMediumAndNoBatterySaverAndRunsAt60) {
  eng::LogCapture log;
  cQualityManager* q = Make();
  EXPECT_EQ(Main::QualityManager.Get(), q);
  EXPECT_EQ(q->m_CurrentQuality, Q::MEDIUM);
  // The fallback -9 is no valid level, so a key that was never written cannot be mistaken for
  // MEDIUM, which is stored as 1.
  EXPECT_EQ(eng::Prefs::GetInt(cQualityManager::kQualityPrefsKey, -9), 1);
  ASSERT_TRUE(eng::Prefs::HasKey(cQualityManager::kBatterySaverPrefsKey));
  EXPECT_EQ(eng::Prefs::GetInt(cQualityManager::kBatterySaverPrefsKey, -9), 0);
  EXPECT_EQ(eng::Application::TargetFrameRate(), 60);
  // The engine's levels lie three above the game's: LOW 0 is 3, MEDIUM 1 is 4 and HIGH 2 is 5.
  EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 4);
  EXPECT_EQ(QualityLevel::Current(), 1);
  const auto lines = log.Texts(eng::LogLevel::Info);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "$!$Quality$!$Start framerate: -1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "$!$Quality$!$Target framerate: 60"), lines.end());
  // What was stored is on disk, not only in memory.
  eng::Prefs::UseFile(dir / "prefs.json");
  EXPECT_EQ(eng::Prefs::GetInt(cQualityManager::kQualityPrefsKey, -9), 1);
}

TEST_F(QualityTest, StoredLevelsAreClampedIntoRange) {
  struct Case { int stored; Q expected; int engineLevel; } cases[] = {
      {7, Q::HIGH, 5}, {-1, Q::LOW, 3}, {0, Q::LOW, 3}, {2, Q::HIGH, 5}, {1, Q::MEDIUM, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    eng::Prefs::SetInt(cQualityManager::kQualityPrefsKey, c.stored);
    cQualityManager* q = Make();
    EXPECT_EQ(q->m_CurrentQuality, c.expected);
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), c.engineLevel);
    // The clamped level is written back, so a stored 7 becomes 2 and a stored -1 becomes 0.
    EXPECT_EQ(eng::Prefs::GetInt(cQualityManager::kQualityPrefsKey), static_cast<int>(c.expected));
    // Removed at once, so that the next case starts its manager with no other one in the world.
    world.DestroyImmediate(&q->GetGameObject());
  }
}

TEST_F(QualityTest, TheBatterySaverKeeps30ThroughEveryChange) {
  // Stored before the manager exists, so the saver is already on when it starts.
  eng::Prefs::SetInt(cQualityManager::kBatterySaverPrefsKey, 1);
  cQualityManager* q = Make();
  for (Q level : {Q::LOW, Q::HIGH, Q::MEDIUM}) {
    q->SetQualityLevel(level);
    EXPECT_EQ(eng::Application::TargetFrameRate(), 30);
  }
  // UpdateTargetFrameRate reads the preference again, so the change takes effect without a new
  // manager or a level change.
  eng::Prefs::SetInt(cQualityManager::kBatterySaverPrefsKey, 0);
  q->UpdateTargetFrameRate();
  EXPECT_EQ(eng::Application::TargetFrameRate(), 60);
}

TEST_F(QualityTest, DeviceScoresAgainstTheThresholds) {
  cQualityManager* q = Make();
  // The cases sit on and just beside each threshold: 16.9 is LOW, 17 and 19.5 are both MEDIUM,
  // 19.6 is HIGH.
  struct Case { float score; Q expected; const char* line; const char* rating; } cases[] = {
      {16.9f, Q::LOW, "AdjustedQuality based on score: 16.9 Quality LOW", "Device rating score 16.9"},
      {17.0f, Q::MEDIUM, "AdjustedQuality based on score: 17 Quality MEDIUM", "Device rating score 17"},
      {19.5f, Q::MEDIUM, "AdjustedQuality based on score: 19.5 Quality MEDIUM", "Device rating score 19.5"},
      {19.6f, Q::HIGH, "AdjustedQuality based on score: 19.6 Quality HIGH", "Device rating score 19.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    // A new capture for each case keeps the previous case's lines out of the check on the last
    // two.
    eng::LogCapture log;
    q->AdjustQualityBasedOnDeviceScore(c.score);
    EXPECT_EQ(q->m_CurrentQuality, c.expected);
    EXPECT_FLOAT_EQ(q->m_fPerformanceScore, c.score);
    EXPECT_EQ(eng::Prefs::GetInt(cQualityManager::kQualityPrefsKey), static_cast<int>(c.expected));
    const auto lines = log.Texts(eng::LogLevel::Info);
    // Must stop the test when it fails: with fewer than two lines, size() - 2 would wrap round to
    // a huge index.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.line);
    EXPECT_EQ(lines.back(), c.rating);
  }
}

TEST_F(QualityTest, ChangesAreAnnouncedToTheSharedAccessor) {
  cQualityManager* q = Make();
  std::vector<std::pair<int, int>> seen;
  // Listeners get the old level, then the new one. From the starting MEDIUM the two real changes
  // give (1, 0) and (0, 2).
  auto token = QualityLevel::Changed().Subscribe([&](int a, int b) { seen.emplace_back(a, b); });
  q->SetQualityLevel(Q::LOW);
  q->SetQualityLevel(Q::LOW);  // no change, no announcement
  q->SetQualityLevel(Q::HIGH);
  // The event is shared and outlives this test, while the lambda refers to the local list, so it
  // has to be removed before returning.
  QualityLevel::Changed().Unsubscribe(token);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {0, 2}}));
  EXPECT_EQ(QualityLevel::Current(), 2);
  world.DestroyImmediate(&q->GetGameObject());
  // Once its manager is gone, the accessor falls back to the default and no longer reports HIGH.
  EXPECT_EQ(QualityLevel::Current(), QualityLevel::kDefault);
}

// An object built inactive, its switch set, then activated (its creation).
template <class T>
struct Switched {
  eng::GameObject* go;
  T* sw;
  // The order matters: extra runs before the switch is added, so setup can refer to components
  // that extra made, and activation comes last because the switch acts on its settings then.
  Switched(eng::World& world, const std::function<void(T&)>& setup, const std::function<void(eng::GameObject&)>& extra = {}) {
    go = world.CreateGameObject("Switched");
    go->SetActive(false);
    if (extra) extra(*go);
    sw = go->AddComponent<T>();
    setup(*sw);
    go->SetActive(true);
  }
};

TEST_F(QualityTest, DisableOnMediumActsOnMediumAndLow) {
  cQualityManager* q = Make();
  struct Case { Q level; bool active; } cases[] = {{Q::HIGH, true}, {Q::MEDIUM, false}, {Q::LOW, false}};
  for (const Case& c : cases) {
    // The level has to be set before the object is built, since each switch is checked right after
    // its activation.
    q->SetQualityLevel(c.level);
    Switched<cDisableOnQuality> s(world, [](cDisableOnQuality& d) { d.m_bDisableOnMedium = true; });
    EXPECT_EQ(s.go->ActiveSelf(), c.active) << static_cast<int>(c.level);
  }
}

TEST_F(QualityTest, LowSwapsTheSharedShaderStopsTheTimeAndDropsShadows) {
  cQualityManager* q = Make();
  q->SetQualityLevel(Q::LOW);
  auto shared = eng::Material::Create("Lit", "shared");
  // Both pointers are filled by the second lambda, which captures them by reference, and are read
  // after activation.
  eng::MeshRenderer* renderer = nullptr;
  cMaterialTimeProperty* time = nullptr;
  Switched<cDisableOnQuality> s(
      world,
      [](cDisableOnQuality& d) {
        d.m_ShaderToSwap = "Unlit";
        d.m_bDisableShadowsOnLowEnd = true;
      },
      [&](eng::GameObject& go) {
        renderer = go.AddComponent<eng::MeshRenderer>();
        renderer->material = shared;
        time = go.AddComponent<cMaterialTimeProperty>();
      });
  // Disabling on MEDIUM was not asked for, so on LOW only the chosen parts change and the object
  // itself stays active.
  EXPECT_TRUE(s.go->ActiveSelf());
  EXPECT_EQ(shared->GetShader()->Name(), "Unlit");  // every user of the material changes
  EXPECT_FALSE(time->Enabled());
  EXPECT_FALSE(renderer->castShadows);
  EXPECT_FALSE(renderer->receiveShadows);
  // Its work done, the switch turns itself off.
  EXPECT_FALSE(s.sw->Enabled());
}

TEST_F(QualityTest, DisableBasedOnQualityPrefersTheNamedComponent) {
  cQualityManager* q = Make();
  q->SetQualityLevel(Q::LOW);
  eng::CameraComponent* target = nullptr;
  // The target is captured by reference because it is still null here. The second lambda creates
  // the camera before the first one assigns it.
  Switched<cDisableBasedOnQuality> named(
      world, [&](cDisableBasedOnQuality& d) { d.m_ScriptToDisable = target, d.m_DisableBelow = Q::MEDIUM; },
      [&](eng::GameObject& go) { target = go.AddComponent<eng::CameraComponent>(); });
  EXPECT_TRUE(named.go->ActiveSelf());
  EXPECT_FALSE(target->Enabled());
  // With no component named, the switch turns off its whole object.
  Switched<cDisableBasedOnQuality> own(world, [](cDisableBasedOnQuality& d) { d.m_DisableBelow = Q::MEDIUM; });
  EXPECT_FALSE(own.go->ActiveSelf());
  q->SetQualityLevel(Q::MEDIUM);
  // The threshold is exclusive: below MEDIUM means LOW only, so at MEDIUM the object is kept.
  Switched<cDisableBasedOnQuality> kept(world, [](cDisableBasedOnQuality& d) { d.m_DisableBelow = Q::MEDIUM; });
  EXPECT_TRUE(kept.go->ActiveSelf());
}

}  // namespace
