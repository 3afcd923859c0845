/*
 * Builds the manager component in a fresh world, ticks frames by hand and checks the static state
 * it fills: build properties, deferred actions, queued components, polled reachability and the
 * safe area. That state outlives a world, so the fixture resets it around its tests and feeds the
 * platform answers in through a device profile and a network probe. MakeManager hands over the
 * config before the object wakes, and the first Tick runs the start step that empties the
 * component queue. The tests without the fixture cover the pairing of settings and assets and the
 * outlets, which need no manager.
 */
#include "foundation/runtime/VentrixManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AndroidActivity.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Reachability.h"
#include "foundation/platform/PlatformUtils.h"
#include "foundation/privacy/PrivacyHelper.h"
#include "foundation/runtime/VentrixMain.h"
#include "tests/support/TestSupport.h"

using namespace Ventrix::Base::Runtime;

namespace {

class Marker : public eng::Component {};

class VentrixManagerTest : public ::testing::Test {
 protected:
  // Some tests call DoLater or AddComponentOnStart before a manager exists, so anything left in
  // the static queues would run in their first frame.
  void SetUp() override {
    VentrixManager::ResetStatics();
    PlatformUtils::ResetStatics();
    Ventrix::Privacy::PrivacyHelper::ResetStatics();
    eng::MainThread::Clear();
    eng::DeviceProfile::Set({});  // no cutout
    // The lambda reads the member when it is called, so a test changes the answer by assigning
    // network; no new probe is needed.
    eng::Reachability::SetProbe([this] { return network; });
  }
  void TearDown() override {
    // The probe holds a pointer to this fixture and must not outlive it.
    eng::Reachability::SetProbe(nullptr);
    VentrixManager::ResetStatics();
    PlatformUtils::ResetStatics();
  }
  // Without a cfg it fills in a small default one. The returned component lives in the world, so
  // it must not be used after the world is gone.
  VentrixManager* MakeManager(eng::World& world, std::shared_ptr<VentrixConfig> cfg = nullptr) {
    if (!cfg) {
      cfg = std::make_shared<VentrixConfig>();
      cfg->appIdentifier = "x.y.z";
      cfg->p4Version = 42;
      cfg->buildVersion = "1.2.3";
      cfg->buildYear = "2024";
      // Keys and values alternate in one flat list, so this reads as a=1 and b=2.
      cfg->settings = {"a", "1", "b", "2"};
    }
    auto* go = world.CreateGameObject("VentrixManager");
    // The object stays inactive until config is set, because activation is what makes the
    // component copy the config. Callers can then read the properties without a Tick.
    go->SetActive(false);
    auto* m = go->AddComponent<VentrixManager>();
    m->config = cfg;
    go->SetActive(true);
    return m;
  }
  eng::NetworkReachability network = eng::NetworkReachability::LocalAreaNetwork;
};

// In the first case a=1 and b=2 are stored, then the third pair overwrites a with 3, leaving two
// entries. A last key without a value is dropped, so a lone key gives an empty dictionary.
TEST(ManagedSettings, InflatesPairsLaterKeysWinOddTailIgnored) {
  struct Case { std::vector<std::string> in; SettingsDictionary out; };
  const Case cases[] = {
      {{"a", "1", "b", "2", "a", "3"}, {{"a", "3"}, {"b", "2"}}},
      {{"a", "1", "b"}, {{"a", "1"}}},
      {{}, {}},
      {{"only"}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Settings::ManagedSettings::Inflate(c.in), c.out);
}

TEST(ManagedAssets, PairsKeysWithReferencesAndLogsAMismatch) {
  auto x = std::make_shared<VentrixConfig>();
  auto y = std::make_shared<VentrixConfig>();
  // The key k comes twice, first with x and then with y. The later pair wins, so three pairs give
  // two entries.
  auto d = ManagedAssets::Inflate({"k", "j", "k"}, {x, y, y});
  EXPECT_EQ(d.size(), 2u);
  EXPECT_EQ(d["k"], y);
  eng::LogCapture log;
  // Three keys meet two references: the two full pairs are kept, the key without a partner is left
  // out, and the mismatch is logged without a throw.
  d = ManagedAssets::Inflate({"k", "j", "extra"}, {x, y});
  EXPECT_EQ(d.size(), 2u);
  EXPECT_EQ(d.count("extra"), 0u);
  EXPECT_TRUE(log.Contains("3 asset keys but 2 asset references", eng::LogLevel::Error));
}

TEST_F(VentrixManagerTest, ConfigAssetFileLoadsIntoBuildProperties) {
  eng::Assets::SetRoot(test::AssetsDir());
  auto cfg = eng::Assets::Load<VentrixConfig>("config/VentrixConfig.json");
  ASSERT_TRUE(cfg);
  eng::World world;
  MakeManager(world, cfg);
  EXPECT_EQ(VentrixManager::AppIdentifier(), cfg->appIdentifier);
  EXPECT_EQ(VentrixManager::Setting("BuildType"), "Store");
  EXPECT_EQ(PlatformUtils::AppInStoreURL(), "market://details?id=" + cfg->appIdentifier);
  // The root is shared by the whole process, so it is set back for the tests that follow.
  eng::Assets::SetRoot("assets");
}

TEST_F(VentrixManagerTest, CreationCopiesConfigWakesActivityAndLeavesSafeAreaAloneWithoutCutout) {
  eng::World world;
  int sawChange = 0;
  PlatformUtils::SafeAreaChanged.Subscribe([&](SafeAreaInsets) { ++sawChange; });
  // The activity is shared by the process and its count is not reset by SetUp, so the test
  // compares against the count before creation.
  const int awakeBefore = eng::AndroidActivity::Current().AwakeCount();
  MakeManager(world);
  EXPECT_EQ(VentrixManager::AppIdentifier(), "x.y.z");
  EXPECT_EQ(VentrixManager::P4Version(), 42);
  EXPECT_EQ(VentrixManager::BuildVersion(), "1.2.3");
  EXPECT_EQ(VentrixManager::Settings().at("b"), "2");
  EXPECT_EQ(eng::AndroidActivity::Current().AwakeCount(), awakeBefore + 1);
  EXPECT_FALSE(PlatformUtils::SafeAreaDisplayListener::Registered());
  EXPECT_EQ(PlatformUtils::SafeArea(), SafeAreaInsets{});
  EXPECT_EQ(sawChange, 0);
}

TEST_F(VentrixManagerTest, CutoutDisplayIsWatchedAndRefreshedAtOnce) {
  eng::DeviceProfileData d;
  d.hasNotch = true;
  d.safeInsetTop = 10;
  d.decorViewHeight = 2400;
  eng::DeviceProfile::Set(d);
  eng::World world;
  auto* m = MakeManager(world);
  EXPECT_TRUE(PlatformUtils::SafeAreaDisplayListener::Registered());
  EXPECT_FALSE(eng::AndroidActivity::Current().AutorotateToPortraitUpsideDown());
  // No Tick has run yet, so the insets must have been read during creation and not by a later
  // display change.
  EXPECT_FLOAT_EQ(PlatformUtils::SafeArea().Top, 120.0f);
  m->OnApplicationQuit();
  EXPECT_FALSE(PlatformUtils::SafeAreaDisplayListener::Registered());
  // Creation turned upside-down rotation off on the shared activity; it is turned on again for
  // later tests.
  eng::AndroidActivity::Current().SetAutorotateToPortraitUpsideDown(true);
}

TEST_F(VentrixManagerTest, DeferredActionsRunNextFrameInOrderAndNestedOnesAFrameLater) {
  std::vector<std::string> ran;
  // The queue is static, so an action can wait in it before any manager exists and still runs
  // first, ahead of those queued later.
  VentrixManager::DoLater([&] { ran.push_back("queued-before-manager"); });
  eng::World world;
  MakeManager(world);
  VentrixManager::DoLater([&] {
    ran.push_back("a");
    // This is queued while the first frame's actions are running and waits for the next frame:
    // three entries after the first Tick, four after the second. An action that queues itself
    // again therefore cannot hold up a single frame for good.
    VentrixManager::DoLater([&] { ran.push_back("nested"); });
  });
  VentrixManager::DoLater([&] { ran.push_back("b"); });
  EXPECT_TRUE(ran.empty());
  world.Tick(0.016f);
  EXPECT_EQ(ran, (std::vector<std::string>{"queued-before-manager", "a", "b"}));
  world.Tick(0.016f);
  EXPECT_EQ(ran.back(), "nested");
  EXPECT_EQ(ran.size(), 4u);
}

TEST_F(VentrixManagerTest, ThrowingDeferredActionIsLoggedAndLaterDeferralsStillRun) {
  eng::World world;
  MakeManager(world);
  std::vector<int> ran;
  VentrixManager::DoLater([] { throw std::runtime_error("deferred boom"); });
  VentrixManager::DoLater([&] { ran.push_back(1); });
  eng::LogCapture log;
  world.Tick(0.016f);
  // The exception ends its own action only; the one queued behind it still runs in the same frame.
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_TRUE(log.Contains("deferred boom", eng::LogLevel::Exception));
  // Three more frames show that the queue keeps accepting and running actions after the throw.
  for (int frame = 2; frame <= 4; ++frame) {
    VentrixManager::DoLater([&, frame] { ran.push_back(frame); });
    world.Tick(0.016f);
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(VentrixManagerTest, StartCreatesQueuedComponentsThenClosesTheQueue) {
  Ventrix::Privacy::PrivacyHelper::AddToVentrixManager();
  // Without a name the component goes on the manager's own object; with a name it goes on a child
  // of that name.
  VentrixManager::AddComponentOnStart<Marker>(std::nullopt);
  eng::World world;
  auto* m = MakeManager(world);
  world.Tick(0.016f);
  EXPECT_NE(m->GetGameObject().GetComponent<Marker>(), nullptr);
  // An empty optional means that the queue is closed, which is different from an open queue
  // holding zero entries.
  EXPECT_FALSE(VentrixManager::QueuedComponentCount().has_value());
  // The helper ran its start step on its own child and removed it again.
  EXPECT_EQ(Ventrix::Privacy::PrivacyHelper::State(), Ventrix::Privacy::PrivacyHelper::ConsentState::Bypassed);
  EXPECT_EQ(m->GetTransform().ChildCount(), 0u);
  try {
    VentrixManager::AddComponentOnStart<Marker>(std::string("Late"));
    FAIL() << "expected a throw";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "VentrixManager has already started");
  }
  EXPECT_EQ(world.Find("Late"), nullptr);
}

TEST_F(VentrixManagerTest, NamedChildIsCreatedUnderTheManager) {
  VentrixManager::AddComponentOnStart<Marker>(std::string("PrivacyHelper"));
  eng::World world;
  auto* m = MakeManager(world);
  world.Tick(0.016f);
  eng::Transform* child = m->GetTransform().Find("PrivacyHelper");
  ASSERT_NE(child, nullptr);
  EXPECT_NE(child->GetGameObject().GetComponent<Marker>(), nullptr);
  EXPECT_EQ(m->GetGameObject().GetComponent<Marker>(), nullptr);
}

TEST_F(VentrixManagerTest, ReachabilityIsPolledThreeSecondsAfterStartThenEveryThreeSeconds) {
  eng::World world;
  MakeManager(world);
  std::vector<std::pair<double, bool>> raised;
  VentrixManager::PolledReachabilityChanged.Subscribe(
      [&](ReachabilityState, bool wasNot) { raised.emplace_back(eng::Time::TimeSinceStart(), wasNot); });
  std::vector<double> polls;
  // This takes the place of the fixture's probe so that the time of each poll is recorded; it
  // still answers from network.
  eng::Reachability::SetProbe([&] {
    polls.push_back(eng::Time::TimeSinceStart());
    return network;
  });
  // The 40 ticks of 0.25 s cover the polls at 3.25, 6.25 and 9.25 s; the next one, at 12.25 s,
  // falls outside.
  for (int i = 0; i < 40; ++i) world.Tick(0.25f);  // 10 s
  // The manager starts in the first frame, at 0.25 s.
  ASSERT_EQ(polls.size(), 3u);
  EXPECT_NEAR(polls[0], 3.25, 1e-6);
  EXPECT_NEAR(polls[1], 6.25, 1e-6);
  EXPECT_NEAR(polls[2], 9.25, 1e-6);
  // Three polls give one event, because only a change is raised. The first poll goes from not
  // reachable to the local network, so the flag is true.
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_TRUE(raised[0].second);
  EXPECT_EQ(VentrixManager::PolledReachability(), ReachabilityState::LocalAreaNetwork);
  network = eng::NetworkReachability::NotReachable;
  // Twelve more ticks move the clock from 10 to 13 s, which takes in the poll at 12.25 s. The
  // state before it was reachable, so the flag is false.
  for (int i = 0; i < 12; ++i) world.Tick(0.25f);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_FALSE(raised[1].second);
}

TEST(Outlets, VentrixMainHoldsThreeIndependentOutlets) {
  struct Links : IAppLinkConsumer {
    void Refresh(const std::string&) override {}
  };
  bool connected = false;
  // With no consumer set yet, Connect returns false and keeps the callback; SetConsumer then runs
  // it. The other two outlets stay empty throughout.
  EXPECT_FALSE(VentrixMainOutlets::AppLinkOutlet.Connect([&] { connected = true; }));
  VentrixMainOutlets::AppLinkOutlet.SetConsumer(std::make_shared<Links>());
  EXPECT_TRUE(connected);
  EXPECT_FALSE(VentrixMainOutlets::RemoteConfigOutlet.Consumer());
  EXPECT_FALSE(VentrixMainOutlets::AppInstanceIdOutlet.Consumer());
}

}  // namespace
