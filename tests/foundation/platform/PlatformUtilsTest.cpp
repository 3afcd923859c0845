/*
 * Checks the platform helpers against a simulated device: safe area insets, display changes, store
 * links, effective DPI, the share sheet and tagged logging. A test sets a device profile or calls
 * an update directly, then reads the resulting value or the list of announcements the fixture has
 * recorded. Hard insets come from the device and soft ones from the caller, and the larger of the
 * two is announced for a side. The profile and the PlatformUtils statics are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include "foundation/platform/PlatformUtils.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/MainThread.h"
#include "foundation/runtime/VentrixManager.h"
#include "tests/support/TestSupport.h"

using namespace Ventrix::Base::Runtime;

namespace {

class PlatformUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformUtils::ResetStatics();
    VentrixManager::ResetStatics();
    eng::MainThread::Clear();
    // The handler captures the fixture, so it must not be called once the fixture is gone.
    // Subscribing comes after the reset so that each test starts with a fresh recording.
    PlatformUtils::SafeAreaChanged.Subscribe([this](SafeAreaInsets s) { raised.push_back(s); });
  }
  void TearDown() override {
    PlatformUtils::ResetStatics();
    eng::DeviceProfile::Set({});
  }
  // Replaces the whole profile, so fields not named here return to their defaults instead of
  // keeping values from an earlier call.
  static void Device(int top, int decorHeight, bool notch = true) {
    eng::DeviceProfileData d;
    d.hasNotch = notch;
    d.safeInsetTop = top;
    d.decorViewHeight = decorHeight;
    eng::DeviceProfile::Set(d);
  }
  std::vector<SafeAreaInsets> raised;
};

TEST_F(PlatformUtilsTest, RefreshRaisesASmallTopInsetToATwentiethOfTheWindow) {
  struct Case { int top; int decorHeight; float stored; };
  // A twentieth of 2400 is 120, so 10 rises to 120 while 150 is kept. 2419 / 20 is 120.95 and is
  // stored as 120, so the fraction is dropped. An inset of 0 stays 0 and is not raised.
  const Case cases[] = {{10, 2400, 120}, {150, 2400, 150}, {1, 2419, 120}, {0, 2400, 0}};
  for (const Case& c : cases) {
    // Clears the hard insets so that the previous case cannot supply the value checked below.
    PlatformUtils::UpdateSafeArea(0, 0, 0, 0);
    Device(c.top, c.decorHeight);
    PlatformUtils::RefreshSafeArea();
    EXPECT_FLOAT_EQ(PlatformUtils::SafeArea().Top, c.stored) << c.top << " at " << c.decorHeight;
  }
}

TEST_F(PlatformUtilsTest, SameHardInsetsAnnounceAgainButCoveringSoftInsetsSwallowTheChange) {
  PlatformUtils::UpdateSafeArea(50, 0, 0, 0);
  PlatformUtils::UpdateSafeArea(50, 0, 0, 0);
  // A repeated hard update is announced even though no value changed.
  EXPECT_EQ(raised.size(), 2u);
  raised.clear();
  // Soft 100 exceeds hard 50, so the announced top becomes 100.
  PlatformUtils::UpdateSoftSafeArea(100, 100, 100, 100);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_FLOAT_EQ(raised[0].Top, 100.0f);
  raised.clear();
  // 80 lies under the soft 100, so the result does not change and nothing is announced. 120 then
  // exceeds it: the top becomes 120 while the left stays at the soft 100.
  PlatformUtils::UpdateSafeArea(80, 0, 0, 0);
  EXPECT_TRUE(raised.empty());
  PlatformUtils::UpdateSafeArea(120, 0, 0, 0);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_FLOAT_EQ(raised[0].Top, 120.0f);
  EXPECT_FLOAT_EQ(raised[0].Left, 100.0f);
  raised.clear();
  // Soft values below the hard ones on the sides given matter neither way.
  PlatformUtils::UpdateSoftSafeArea(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  PlatformUtils::UpdateSoftSafeArea(10, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_TRUE(raised.empty());
}

TEST_F(PlatformUtilsTest, DisplayChangeOnAnotherThreadRefreshesOnTheMainThread) {
  Device(10, 2400);
  eng::World world;
  eng::MainThread::Install(world);
  PlatformUtils::SafeAreaDisplayListener::Register();
  std::thread::id raisedOn;
  PlatformUtils::SafeAreaChanged.Subscribe([&](SafeAreaInsets) { raisedOn = std::this_thread::get_id(); });
  // Joining first makes the next check meaningful: the change has been fully reported by then, yet
  // nothing may be raised until the world ticks on this thread.
  std::thread([] {
    eng::DisplayManager::SimulateDisplayChange([](eng::DeviceProfileData& d) { d.safeInsetTop = 200; });
  }).join();
  EXPECT_TRUE(raised.empty());
  world.Tick(0.016f);
  ASSERT_EQ(raised.size(), 1u);
  // 200 is above the minimum of 120 for a height of 2400, so it arrives unaltered.
  EXPECT_FLOAT_EQ(raised[0].Top, 200.0f);
  EXPECT_EQ(raisedOn, std::this_thread::get_id());
  PlatformUtils::SafeAreaDisplayListener::Unregister();
  EXPECT_EQ(eng::DisplayManager::ListenerCount(), 0u);
}

TEST_F(PlatformUtilsTest, StoreLinksFallBackToTheHomePageWithoutAnIdentifier) {
  EXPECT_EQ(PlatformUtils::GetAppInStoreURL("x.y.z"), "market://details?id=x.y.z");
  // Spaces and tabs count as no identifier, just like an empty string.
  for (const char* blank : {"", "   ", "\t"})
    EXPECT_EQ(PlatformUtils::GetAppInStoreURL(blank), PlatformUtils::DefaultHomePage) << "[" << blank << "]";
  VentrixManager::SetAppIdentifier("a.b");
  EXPECT_EQ(PlatformUtils::AppInStoreURL(), "market://details?id=a.b");
  EXPECT_EQ(PlatformUtils::ShareAppURL(), "https://play.google.com/store/apps/details?id=a.b");
}

TEST_F(PlatformUtilsTest, EffectiveDpiScalesByTheWindowAndFallsBackWithoutOne) {
  struct Case { float dpi; int screen; int decor; float expected; };
  // The value is dpi * screen width / window width, so a half-width window gives 420 * 1080 / 540
  // = 840. A window width of 0 cannot be divided by, so the plain 420 is returned.
  const Case cases[] = {{420, 1080, 1080, 420}, {420, 1080, 540, 840}, {420, 1080, 0, 420}};
  for (const Case& c : cases) {
    eng::DeviceProfileData d;
    d.dpi = c.dpi;
    d.screenWidth = c.screen;
    d.decorViewWidth = c.decor;
    eng::DeviceProfile::Set(d);
    EXPECT_FLOAT_EQ(PlatformUtils::EffectiveDPI(), c.expected) << c.decor;
  }
}

TEST_F(PlatformUtilsTest, ShareSheetSendsBase64OrNullAndSwallowsFailures) {
  test::TempDir dir;
  const auto previous = eng::Application::PersistentDataPath();
  eng::Application::SetPersistentDataPath(dir.Path());
  PlatformUtils::ShowShareSheet("T", "S", {'P', 'N', 'G'}, "u");
  // The file holds the raw bytes, so the Base64 used for the hand-over has been decoded before
  // writing.
  EXPECT_EQ(test::ReadFile(dir / "share.png"), "PNG");
  // Removed so that the check after the next call can tell whether an empty image writes a file.
  std::filesystem::remove(dir / "share.png");
  PlatformUtils::ShowShareSheet("T", "S", {}, "u");
  EXPECT_FALSE(std::filesystem::exists(dir / "share.png"));
  // An unwritable folder fails on the Android side; the caller never hears of it.
  eng::Application::SetPersistentDataPath(dir / "missing" / "deeper");
  // Removed after the path is set, so the folder is absent even if setting the path created it.
  std::filesystem::remove_all(dir / "missing");
  EXPECT_NO_THROW(PlatformUtils::ShowShareSheet("T", "S", {1}, "u"));
  eng::Application::SetPersistentDataPath(previous);
}

TEST_F(PlatformUtilsTest, TimestampLogGoesToTheLogWithItsTag) {
  eng::LogCapture log;
  PlatformUtils::TimestampLog("hello");
  EXPECT_TRUE(log.Contains("[Ventrix] hello", eng::LogLevel::Info));
}

}  // namespace
