// The loading sequence: sessions, the SDK wait and its time-out, the main scene's
// activation and the unload of the loading scene, a main scene that fails, the bar.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/services/PublisherSdk.h"
#include "foundation/Main.h"
#include "gameplay/quality/QualityManager.h"
#include "tests/ui/UiTestRig.h"
#include "ui/loading/LoadingScreen.h"
#include "tests/support/Globals.h"

namespace {

using eng::services::PublisherSdk;
using L = cLoadingScreen::eState;

// Runs the loading scene in a world of its own, frame by frame, and checks what the loading screen
// leaves in the preferences, the log, its static error and the list of scenes. A rig clears the
// process-wide state, picks a preferences file and a fixture folder, and loads the Loading scene;
// a test then ticks it and watches the screen's state and the active scene. Preferences, asset
// root, SDK and the screen's statics are shared by the whole test binary, so the order of the
// set-up and the clean-up afterwards both matter.
struct LoadingRig {
  eng::World world;
  cLoadingScreen* screen = nullptr;
  std::vector<bool> reports;  // first-launch flags of the load-time reports

  LoadingRig(const std::filesystem::path& prefs, const char* fixture, bool sdkHeld = false) {
    uitest::ResetStatics();
    cLoadingScreen::ResetStatics();
    test::ResetGlobals();
    // The hold is set before Initialise, so a held SDK stays unanswered until a test calls
    // FinishInitialisation or the screen stops waiting.
    PublisherSdk::SetHeld(sdkHeld);
    PublisherSdk::Initialise();
    eng::Prefs::UseFile(prefs);
    eng::Assets::SetRoot(test::FixturesDir() / "ui/loading" / fixture);
    eng::MainThread::Install(world);
    // The callback keeps a pointer to this rig, which must therefore stay where it was built while
    // the screen can still report. It is in place before the scene loads, so no report is missed.
    cLoadingScreen::s_LogAppLoadTime = [this](bool first) { reports.push_back(first); };
    world.LoadScene("Loading");
    // The pointer is good only while the Loading scene exists. A test that ticks past the unload
    // must ask the world instead of reading it again.
    screen = world.FindObjectOfType<cLoadingScreen>();
  }
  // The body runs before the members are destroyed, so the world is still alive while the globals
  // and statics are reset.
  ~LoadingRig() {
    test::ResetGlobals();
    cLoadingScreen::ResetStatics();
    eng::Assets::SetRoot(test::AssetsDir());
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60.0f);
  }
  // Having no active scene counts as not active, which can happen while scenes change.
  bool MainActive() const { return world.ActiveScene() && world.ActiveScene()->Name() == "Main"; }
};

TEST(LoadingScreen, CountsSessionsAndReportsOnlyTheFirstLaunchAsFirst) {
  test::TempDir dir;
  {
    LoadingRig rig(dir / "prefs.json", "good");
    ASSERT_NE(rig.screen, nullptr);
    rig.Tick(60);
    EXPECT_EQ(eng::Prefs::GetInt("LS_SESSION_COUNT", -1), 1);
    EXPECT_EQ(rig.reports, std::vector<bool>{true});
    // The count must be on disk before the second rig opens the same file: it reads 1 there and
    // raises it to 2.
    eng::Prefs::Save();
  }
  LoadingRig rig(dir / "prefs.json", "good");
  rig.Tick(60);
  EXPECT_EQ(eng::Prefs::GetInt("LS_SESSION_COUNT", -1), 2);
  EXPECT_EQ(rig.reports, std::vector<bool>{false});
  eng::Prefs::DeleteAll();
}

TEST(LoadingScreen, MainBecomesActiveAndLoadingGoesNoEarlierThanTwoFramesLater) {
  test::TempDir dir;
  LoadingRig rig(dir / "prefs.json", "good");
  int activeAt = -1, unloadedAt = -1;
  for (int frame = 0; frame < 120 && unloadedAt < 0; ++frame) {
    rig.Tick();
    // Both frames are noted after the tick and only the first time, so their difference is the
    // number of ticks between the two events.
    if (activeAt < 0 && rig.MainActive()) activeAt = frame;
    if (!rig.world.GetScene("Loading")) unloadedAt = frame;
  }
  // At 60 ticks a second 0.2 s is 12 ticks, and frames count from 0, so index 12 is the thirteenth
  // tick.
  ASSERT_GE(activeAt, 12) << "0.2 s in INIT first";
  // An unload that never came leaves -1 and stops here, before the subtraction could give a
  // meaningless gap.
  ASSERT_GT(unloadedAt, 0);
  EXPECT_GE(unloadedAt - activeAt, 2);
  EXPECT_NE(rig.world.Find("MainMarker"), nullptr);
  EXPECT_EQ(rig.world.FindObjectOfType<cLoadingScreen>(true), nullptr) << "the loading screen went with its scene";
  EXPECT_FALSE(cLoadingScreen::LoadError());
  eng::Prefs::DeleteAll();
}

TEST(LoadingScreen, TheMainScenesTemplatesAssetsAndPhysicsAreMadeAheadBeforeItIsLetIn) {
  // Parsing them (and making the physics world) inside the main scene's first frame would stall it.
  test::TempDir dir;
  // Opened before the rig, so errors logged while the Loading scene is built are counted too.
  eng::LogCapture log;
  LoadingRig rig(dir / "prefs.json", "readahead");
  // Read from a copy, so that taking a file away shows whether it was read already.
  const std::filesystem::path copy = dir / "assets";
  std::filesystem::copy(test::FixturesDir() / "ui/loading/readahead", copy, std::filesystem::copy_options::recursive);
  // The Loading scene has already come from the fixture itself; what the ticks below read comes
  // from the copy.
  eng::Assets::SetRoot(copy);
  // The loop stops on the very frame the reading ends, so the main scene can still be caught
  // waiting.
  for (int frame = 0; frame < 120 && !rig.screen->TemplatesReadAhead(); ++frame) rig.Tick();
  ASSERT_TRUE(rig.screen->TemplatesReadAhead());
  ASSERT_FALSE(rig.MainActive()) << "read ahead while the screen still waits";
  EXPECT_NE(eng::PhysicsSystem::Find(&rig.world), nullptr);
  // Each once, in the order found, with the one a template names.
  EXPECT_EQ(rig.screen->m_TemplatesToRead, (std::vector<std::string>{"templates/A.json", "templates/B.json",
                                                                     "colour/Schemes.json", "templates/C.json"}));
  // With the files gone, the two loads below can succeed only from the cache.
  std::filesystem::remove(copy / "colour/Schemes.json");
  std::filesystem::remove(copy / "templates/C.json");
  EXPECT_NO_THROW(eng::Assets::Load<eng::Asset>("colour/Schemes.json")) << "in the cache";
  EXPECT_NO_THROW(eng::Assets::LoadTemplate("templates/C.json")) << "in the cache";

  for (int frame = 0; frame < 120 && rig.world.GetScene("Loading"); ++frame) rig.Tick();
  ASSERT_TRUE(rig.MainActive());
  EXPECT_NE(rig.world.Find("First"), nullptr);
  EXPECT_EQ(eng::PhysicsSystem::Find(&rig.world), nullptr) << "let go with the screen: nothing here uses physics";
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  // Drops what was read from the temporary copy, so no later test is served from it.
  eng::Assets::ClearCache();
  eng::Prefs::DeleteAll();
}

TEST(LoadingScreen, ASilentSdkHoldsTheBarAtItsFloorThenIsGivenUpOn) {
  test::TempDir dir;
  LoadingRig rig(dir / "prefs.json", "good", /*sdkHeld=*/true);
  // 4 s is still inside the 5 s wait; the 2 s further down bring the total to 6 s and past it.
  rig.Tick(4 * 60);
  EXPECT_EQ(rig.screen->m_State, L::INIT);
  EXPECT_FLOAT_EQ(rig.screen->m_fTimeoutTimer, 0.2f) << "the bar's clock is held in INIT";
  // Without a saved quality the expected time is 18 s, and 0.2 / 18 is about 0.01, so the floor of
  // 0.05 shows.
  EXPECT_FLOAT_EQ(rig.screen->BarValue(), 0.05f);
  eng::LogCapture log;
  rig.Tick(2 * 60);
  EXPECT_TRUE(log.Contains("did not finish its initialisation within 5 s", eng::LogLevel::Warning));
  rig.Tick(30);
  EXPECT_TRUE(rig.MainActive());
  eng::Prefs::DeleteAll();
}

TEST(LoadingScreen, AnSdkThatAnswersLateLetsTheLoadStartThen) {
  test::TempDir dir;
  LoadingRig rig(dir / "prefs.json", "good", /*sdkHeld=*/true);
  rig.Tick(60);
  EXPECT_EQ(rig.screen->m_State, L::INIT);
  // One second has gone by, well over the 0.2 s minimum in INIT, so the answer is the last thing
  // missing and a single tick leaves the state.
  PublisherSdk::FinishInitialisation(false, false);
  rig.Tick();
  EXPECT_EQ(rig.screen->m_State, L::SHADERS);
  rig.Tick(30);
  EXPECT_TRUE(rig.MainActive());
  eng::Prefs::DeleteAll();
}

TEST(LoadingScreen, AMainSceneThatCannotBeBuiltIsReportedNotActivated) {
  test::TempDir dir;
  eng::LogCapture log;
  LoadingRig rig(dir / "prefs.json", "broken");
  rig.Tick(60);
  // This must stop the test on failure, because the next line dereferences the error.
  ASSERT_TRUE(cLoadingScreen::LoadError());
  EXPECT_NE(cLoadingScreen::LoadError()->find("cNoSuchComponent"), std::string::npos) << *cLoadingScreen::LoadError();
  EXPECT_FALSE(rig.MainActive());
  // A failure also ends the sequence in DONE, but without a load-time report. The Loading scene
  // stays, so the screen pointer is still good here.
  EXPECT_EQ(rig.screen->m_State, L::DONE);
  EXPECT_TRUE(rig.reports.empty());
  eng::Prefs::DeleteAll();
}

TEST(LoadingScreen, TheExpectedTimeIsThatOfTheSavedQualityLevel) {
  // The loading scene has no quality manager: the saved preference decides.
  test::TempDir dir;
  struct Case { int saved; float expected; };  // -1: no preference (a first launch: MEDIUM)
  // Out-of-range levels are clamped to the nearest one: 7 gives the 14 s of level 2, and -3 the 30
  // s of level 0. Since -1 means that nothing is saved, it cannot serve as a negative case.
  const Case cases[] = {{0, 30.0f}, {1, 18.0f}, {2, 14.0f}, {-1, 18.0f}, {7, 14.0f}, {-3, 30.0f}};
  for (const Case& c : cases) {
    eng::Prefs::UseFile(dir / "prefs.json");
    // The cases share one file, so the level saved by the case before is removed first; otherwise
    // the -1 case would find it.
    eng::Prefs::DeleteAll();
    if (c.saved != -1) eng::Prefs::SetInt(cQualityManager::kQualityPrefsKey, c.saved);
    eng::Prefs::Save();
    LoadingRig rig(dir / "prefs.json", "good");
    ASSERT_EQ(Main::QualityManager.Get(), nullptr);
    rig.Tick();  // its start
    EXPECT_FLOAT_EQ(rig.screen->m_fTimeoutTimeEnd, c.expected) << "saved " << c.saved;
    rig.Tick(24);  // 0.2 s held in INIT, then real time
    // Even all 25 ticks, about 0.42 s, over the shortest time of 14 s give only 0.03, so the floor
    // is what shows.
    EXPECT_NEAR(rig.screen->BarValue(), std::max(0.05f, rig.screen->m_fTimeoutTimer / c.expected), 1e-5f);
  }
  eng::Prefs::DeleteAll();
}

TEST(LoadingScreen, TheBarFollowsRealTimeAgainstTheExpectedTimeWithinItsFloorAndOne) {
  cLoadingScreen screen;
  struct Case { float elapsed, expected, bar; };
  // 0.2 / 10 is 0.02 and is lifted to 0.05, 9 / 4 is cut to 1, and an expected time of 0 gives a
  // full bar instead of a division by zero.
  const Case cases[] = {{0.2f, 10.0f, 0.05f}, {2.0f, 4.0f, 0.5f}, {4.0f, 4.0f, 1.0f}, {9.0f, 4.0f, 1.0f}, {1.0f, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    screen.m_fTimeoutTimer = c.elapsed;
    screen.m_fTimeoutTimeEnd = c.expected;
    EXPECT_FLOAT_EQ(screen.BarValue(), c.bar) << c.elapsed << " of " << c.expected;
  }
}

}  // namespace
