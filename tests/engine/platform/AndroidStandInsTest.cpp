/*
 * Tests the engine's replacements for Android services: a device profile read from JSON, an
 * activity that answers calls by method name, display changes, messages, links, reachability and
 * alerts. The fixture points the global data folder at a temporary directory, empties the
 * main-thread queue, and restores paths and profile afterwards. Tests with a second thread share
 * one pattern: the thread hands over work and is joined, nothing has reached the receiver yet, and
 * a world tick or a drain on the test's thread then delivers it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AndroidActivity.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/NativeAlertPresenter.h"
#include "engine/platform/OpenURL.h"
#include "engine/platform/Reachability.h"
#include "tests/support/TestSupport.h"

namespace {

class StandIns : public ::testing::Test {
 protected:
  void SetUp() override {
    previousData = eng::Application::PersistentDataPath();
    previousAssets = eng::Application::AssetsPath();
    eng::Application::SetPersistentDataPath(dir.Path());
    // A task left over from an earlier test would otherwise run here and upset the drain counts.
    eng::MainThread::Clear();
  }
  void TearDown() override {
    eng::MainThread::Clear();
    eng::Application::SetPersistentDataPath(previousData);
    eng::Application::SetAssetsPath(previousAssets);
    // The profile is global too, so it goes back to its built-in values.
    eng::DeviceProfile::Set({});
  }
  test::TempDir dir;
  std::filesystem::path previousData, previousAssets;
};

TEST_F(StandIns, ProfileReadsTheDefaultAndTakesOverridesKeyByKey) {
  // The assets path must be set before the reload, which takes the default profile from there and
  // then lays the two keys of device.json over it.
  eng::Application::SetAssetsPath(test::AssetsDir());
  test::WriteFile(dir / "device.json", R"({ "hasNotch": false, "dpi": 320.5 })");
  eng::DeviceProfile::Reload();
  const eng::DeviceProfileData d = eng::DeviceProfile::Get();
  EXPECT_FALSE(d.hasNotch);
  EXPECT_FLOAT_EQ(d.dpi, 320.5f);
  EXPECT_EQ(d.screenHeight, 2400);  // from assets/device/default.json
  EXPECT_EQ(d.safeInsetTop, 96);
}

TEST_F(StandIns, DamagedOverrideIsLoggedAndChangesNothing) {
  struct Case { const char* text; const char* fragment; };
  const Case cases[] = {
      {"{ not json", "not a JSON object"},
      {R"({ "dpi": "high", "screenWidth": 10 })", "\"dpi\" must be a number"},
      {R"({ "screenWidth": 10, "colour": 1 })", "unknown key \"colour\""},
  };
  // A file is applied whole or not at all: two of the cases carry a valid screenWidth of 10 beside
  // the bad key, yet the profile keeps its 1080.
  for (const Case& c : cases) {
    eng::DeviceProfileData d;
    test::WriteFile(dir / "device.json", c.text);
    eng::LogCapture log;
    EXPECT_FALSE(eng::DeviceProfile::ApplyFile(dir / "device.json", d)) << c.text;
    EXPECT_TRUE(log.Contains(c.fragment, eng::LogLevel::Error)) << c.text;
    EXPECT_EQ(d.screenWidth, 1080) << c.text;
  }
}

TEST_F(StandIns, ActivityAnswersFromTheProfileAndRaisesForUnknownMethods) {
  eng::DeviceProfileData d;
  d.hasNotch = true;
  d.safeInsetTop = 50;
  d.safeInsetRight = 7;
  d.decorViewHeight = 2300;
  eng::DeviceProfile::Set(d);
  auto& a = eng::AndroidActivity::Current();
  EXPECT_TRUE(eng::NotchLibrary::CallBool("hasNotch", a));
  EXPECT_EQ(eng::NotchLibrary::CallInt("getSafeInsetTop", a), 50);
  EXPECT_EQ(eng::NotchLibrary::CallInt("getSafeInsetRight", a), 7);
  EXPECT_EQ(a.CallInt("getDecorViewHeight"), 2300);
  // The activity is shared by the whole process, so the test compares with the count so far and
  // not with 0.
  const int before = a.AwakeCount();
  a.Call("awake");
  EXPECT_EQ(a.AwakeCount(), before + 1);
  // Three kinds of mismatch raise: an unknown method, arguments the method does not take, and
  // asking for an int from a method that answers with a bool.
  EXPECT_THROW(a.Call("finishAffinity"), eng::AndroidJavaException);
  EXPECT_THROW(a.Call("awake", {1}), eng::AndroidJavaException);
  EXPECT_THROW(eng::NotchLibrary::CallInt("hasNotch", a), eng::AndroidJavaException);
}

TEST_F(StandIns, ShareSheetWritesImageAndTextIntoTheDataFolder) {
  eng::LogCapture log;
  // "PNG" in Base64.
  eng::AndroidActivity::Current().Call("showShareSheet", {"Title", "Subject", std::string("UE5H"), "https://x.y/z"});
  EXPECT_EQ(test::ReadFile(dir / "share.png"), "PNG");
  EXPECT_NE(test::ReadFile(dir / "share.txt").find("url: https://x.y/z"), std::string::npos);
  EXPECT_TRUE(log.Contains((dir / "share.png").string()));
  // The old image is removed first, so a file found later could only come from the call without an
  // image.
  std::filesystem::remove(dir / "share.png");
  eng::AndroidActivity::Current().Call("showShareSheet", {"T", "S", eng::JavaValue{}, "u"});
  EXPECT_FALSE(std::filesystem::exists(dir / "share.png"));
  // The asterisk is not a Base64 character, so decoding fails and the call raises.
  EXPECT_THROW(eng::AndroidActivity::Current().Call("showShareSheet", {"T", "S", std::string("U*5H"), "u"}),
               eng::AndroidJavaException);
}

struct CountingListener : eng::DisplayListener {
  std::atomic<int> changed{0};
  std::thread::id on;
  void onDisplayAdded(int) override {}
  void onDisplayChanged(int) override {
    // The thread is noted so that the test can compare it with its own.
    on = std::this_thread::get_id();
    ++changed;
  }
  void onDisplayRemoved(int) override {}
};

TEST_F(StandIns, DisplayChangeFromAnotherThreadReachesListenersOnTheMainThread) {
  eng::World world;
  // Installing ties the queue to this world, which is why the ticks below deliver the change.
  eng::MainThread::Install(world);
  CountingListener l;
  eng::DisplayManager::RegisterDisplayListener(&l);
  // Joining first makes the checks free of races: the change is complete, the profile already has
  // the new value, and only the call to the listener is waiting.
  std::thread([] { eng::DisplayManager::SimulateDisplayChange([](eng::DeviceProfileData& d) { d.safeInsetTop = 77; }); })
      .join();
  EXPECT_EQ(l.changed, 0);  // not on the display thread
  EXPECT_EQ(eng::DeviceProfile::Get().safeInsetTop, 77);
  world.Tick(0.016f);
  EXPECT_EQ(l.changed, 1);
  EXPECT_EQ(l.on, std::this_thread::get_id());
  // A listener that leaves before the hand-over is not called.
  eng::DisplayManager::SimulateDisplayChange(nullptr);
  // The notice is already queued at this point. Delivery must look at who is registered when it
  // runs, as a listener may be gone by then.
  eng::DisplayManager::UnregisterDisplayListener(&l);
  world.Tick(0.016f);
  EXPECT_EQ(l.changed, 1);
}

TEST_F(StandIns, PlayerBridgeDeliversMessagesOnTheMainThread) {
  struct Receiver : eng::Component {
    std::string got;
    bool OnMessage(std::string_view m, std::string_view a) override {
      if (m != "onNativeAlertCallback") return false;
      // The text is copied into a string, because a view must not be kept beyond the call.
      got = a;
      return true;
    }
  };
  eng::World world;
  auto* r = world.CreateGameObject("QuorApp")->AddComponent<Receiver>();
  // The receiver is found by the name of its game object, so both names must match.
  std::thread([] { eng::PlayerBridge::SendMessage("QuorApp", "onNativeAlertCallback", "1"); }).join();
  EXPECT_EQ(r->got, "");
  EXPECT_EQ(eng::MainThread::Drain(), 1u);
  EXPECT_EQ(r->got, "1");
}

TEST_F(StandIns, MainThreadTaskThatThrowsDoesNotStopTheOthers) {
  int ran = 0;
  // The failing task is posted first, so the second one runs only if the drain carries on. The
  // count of 2 includes the task that threw.
  eng::MainThread::Post([] { throw std::runtime_error("boom"); });
  eng::MainThread::Post([&] { ++ran; });
  eng::LogCapture log;
  EXPECT_EQ(eng::MainThread::Drain(), 2u);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.Contains("boom", eng::LogLevel::Exception));
}

TEST(OpenURL, PassesOnlyStoreAndWebLinksAsOneString) {
  struct Case { const char* url; bool opened; };
  // Schemes match in upper or lower case. A link with nothing after the scheme, or with a space or
  // line break in it, is refused, and so is one with other text in front of the scheme.
  const Case cases[] = {
      {"market://details?id=x.y.z", true}, {"https://example.com/a?b=c", true}, {"HTTP://example.com", true},
      {"file:///etc/passwd", false},       {"javascript:alert(1)", false},      {"", false},
      {"https://", false},                 {"https://a.b/\nrm -rf", false},     {"https://a b", false},
      {"xdg-open https://a.b", false},
  };
  std::vector<std::string> opened;
  // The opener is global and holds a reference to the local list, so it must be replaced before
  // the test ends.
  auto previous = eng::SetUrlOpener([&](const std::string& u) { opened.push_back(u); return true; });
  for (const Case& c : cases) {
    eng::LogCapture log;
    const size_t before = opened.size();
    EXPECT_EQ(eng::OpenURL(c.url), c.opened) << c.url;
    // A refused link must not reach the opener at all.
    EXPECT_EQ(opened.size(), before + (c.opened ? 1 : 0)) << c.url;
    if (!c.opened) {
      EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << c.url;
    }
  }
  EXPECT_EQ(opened.front(), "market://details?id=x.y.z");
  eng::SetUrlOpener([](const std::string&) { return false; });
  eng::LogCapture log;
  EXPECT_FALSE(eng::OpenURL("https://a.b"));
  EXPECT_TRUE(log.Contains("could not open", eng::LogLevel::Error));
  eng::SetUrlOpener(previous);
}

TEST(Reachability, ProbeIsReplaceable) {
  eng::Reachability::SetProbe([] { return eng::NetworkReachability::CarrierData; });
  EXPECT_EQ(eng::Reachability::Current(), eng::NetworkReachability::CarrierData);
  // A null probe brings back the answer from the machine's interfaces, which is compared with a
  // fresh reading so the test passes with or without a network.
  eng::Reachability::SetProbe(nullptr);
  const auto fromInterfaces = eng::Reachability::FromInterfaces();  // whatever this machine has
  EXPECT_EQ(eng::Reachability::Current(), fromInterfaces);
}

TEST(ScriptedAlertPresenter, AnswersFromItsScriptThenWithTheFirstButton) {
  eng::ScriptedAlertPresenter p;
  // Entries are button indexes, and -1 cancels. So "a" gets button 1, "Yes", "b" is cancelled, and
  // "c" finds the script used up and gets button 0, "No".
  p.Script({1, -1});
  std::vector<std::string> answers;
  auto dialog = [&](const char* title) {
    eng::NativeAlertDialog d;
    d.title = title;
    // The title is captured by value, because the parameter is gone once the helper returns and
    // the call-back runs later.
    d.buttons.push_back({eng::NativeAlertDialog::kNegative, "No", [&, title] { answers.push_back(std::string(title) + ":No"); }});
    d.buttons.push_back({eng::NativeAlertDialog::kPositive, "Yes", [&, title] { answers.push_back(std::string(title) + ":Yes"); }});
    d.onCancel = [&, title] { answers.push_back(std::string(title) + ":cancel"); };
    return d;
  };
  p.Present(dialog("a"));
  p.Present(dialog("b"));
  p.Present(dialog("c"));
  EXPECT_EQ(answers, (std::vector<std::string>{"a:Yes", "b:cancel", "c:No"}));
  ASSERT_EQ(p.History().size(), 3u);
  EXPECT_EQ(p.History()[0].buttons, (std::vector<std::string>{"No", "Yes"}));
}

}  // namespace
