/*
 * Drives QuorApp from showing a native alert to acting on its answer. An alert is queued for the
 * UI thread, where a scripted presenter picks a button; the answer then comes back through the
 * main thread queue and is delivered by a world tick. Store links go to a recording opener and the
 * settings screen is recognised by its log line, so nothing outside the process is started. Other
 * tests call the answer callback directly to cover odd texts. The rule under test throughout is
 * that an answer belongs to the alert it was given to, even when others were shown later.
 */
#include "foundation/app/QuorApp.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/AndroidActivity.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/NativeAlertPresenter.h"
#include "engine/platform/OpenURL.h"
#include "foundation/Main.h"
#include "foundation/app/QuorApp_AndroidJava.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "foundation/runtime/VentrixManager.h"
#include "tests/support/Globals.h"

using Type = QuorApp::eNativeMessageType;

namespace {

class QuorAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::MainThread::Clear();
    Ventrix::Base::Runtime::VentrixManager::ResetStatics();
    Ventrix::Base::Runtime::VentrixManager::SetAppIdentifier("x.y.z");
    presenter = std::make_shared<eng::ScriptedAlertPresenter>();
    eng::NativeAlerts::SetPresenter(presenter);
    // Returning true tells the caller that the link was opened, and the list lets tests count and
    // compare the links. The old opener is restored in TearDown because this one captures the
    // fixture.
    previousOpener = eng::SetUrlOpener([this](const std::string& u) { opened.push_back(u); return true; });
    app = world.CreateGameObject("QuorApp")->AddComponent<QuorApp>();
  }
  void TearDown() override {
    eng::SetUrlOpener(previousOpener);
    eng::NativeAlerts::SetPresenter(nullptr);
    test::ResetGlobals();
    eng::MainThread::Clear();
  }
  // Lets the UI thread show everything queued, then delivers the answers.
  void Answer() {
    // Wait first, tick second: the answers are queued for the main thread while the UI thread
    // works, so a tick before it is idle could find nothing to deliver.
    eng::AndroidActivity::Current().WaitForUiThreadIdle();
    world.Tick(0.016f);
  }
  eng::World world;
  QuorApp* app = nullptr;
  std::shared_ptr<eng::ScriptedAlertPresenter> presenter;
  eng::UrlOpener previousOpener;
  std::vector<std::string> opened;
};

TEST_F(QuorAppTest, RegistersItselfAndKeepsTheCultureOfTheLanguage) {
  EXPECT_EQ(Main::QuorApp.Get(), app);
  EXPECT_TRUE(app->CanAccessOSSettings());
  EXPECT_EQ(app->GetCultureInfo().Name(), "en-US");
  // No culture matches this code, so the component created next falls back to the invariant
  // culture and does not fail. The first app is not affected, having read its language earlier.
  Ventrix::Base::Runtime::LocalisationBridge::Get().currentLanguageCode = [] { return std::string("??"); };
  eng::LogCapture log;
  auto* other = world.CreateGameObject("Other")->AddComponent<QuorApp>();
  EXPECT_TRUE(other->GetCultureInfo().IsInvariant());
  // With this switch off, the unusable code from the bridge is bypassed and the locale is plain
  // "en".
  other->m_UseLocTransalation = false;
  EXPECT_EQ(other->GetCurrentLocale(), "en");
}

TEST_F(QuorAppTest, SeedFromTheClockIsIgnoredWhenTheRunLocksItsSeed) {
  eng::Random::InitState(1234);
  eng::Random::LockSeed(true);
  // A separate generator with the same seed gives the first value of the sequence. The shared
  // generator returns that same value below only if creating the component neither reseeded it nor
  // drew from it.
  const float expected = [] {
    eng::MersenneRandomSource s;
    s.Seed(1234);
    return s.Value();
  }();
  world.CreateGameObject("Second")->AddComponent<QuorApp>();
  EXPECT_EQ(eng::Random::Value(), expected);
  eng::Random::LockSeed(false);
}

TEST_F(QuorAppTest, TwoAlertsOfOneFrameAppearInOrderWithTheirButtons) {
  app->_ShowNativeAlert("Store", "Something failed", "OK");
  app->ShowVersionUpdate();
  Answer();
  const auto shown = presenter->History();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "Store");
  EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(shown[1].title, "New Version");
  EXPECT_EQ(shown[1].buttons, (std::vector<std::string>{"Not Now", "OK"}));
  // Both entries have left the queue, so neither alert would be shown a second time.
  EXPECT_EQ(Quorvin::QuorApp_AndroidJava::QueuedCount(), 0u);
}

// One row of the table below: which alert to show, which button to press and which effects to
// expect. show is a plain function pointer, so the lambdas in the table cannot capture anything.
struct AnswerCase {
  const char* name;
  void (*show)(QuorApp&);
  int button;  // index in the dialog's buttons
  bool opensStore;
  bool opensSettings;
};

class QuorAppAnswers : public QuorAppTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QuorAppAnswers, AnswerActsAsTheAlertThatWasAnswered) {
  const AnswerCase& c = GetParam();
  // The script is set before the alert is shown, because the UI thread may present the dialog at
  // once, before Answer is called.
  presenter->Script({c.button});
  eng::LogCapture log;
  c.show(*app);
  // Holds even if the UI thread has already answered, since the answer takes effect only in the
  // tick inside Answer.
  EXPECT_TRUE(app->IsShowingNativeMessage());
  Answer();
  EXPECT_EQ(!opened.empty(), c.opensStore) << c.name;
  if (c.opensStore) {
    EXPECT_EQ(opened[0], "market://details?id=x.y.z");
  }
  EXPECT_EQ(log.Contains("startActivity android.settings.SETTINGS"), c.opensSettings) << c.name;
  EXPECT_FALSE(app->IsShowingNativeMessage());
}

// The same index means different things per alert. The suggested update lists "Not Now" first, so
// 1 accepts it, while the forced update has a single button and 0 already opens the store.
INSTANTIATE_TEST_SUITE_P(
    Alerts, QuorAppAnswers,
    ::testing::Values(AnswerCase{"suggest_not_now", [](QuorApp& a) { a.ShowVersionUpdate(); }, 0, false, false},
                      AnswerCase{"suggest_ok", [](QuorApp& a) { a.ShowVersionUpdate(); }, 1, true, false},
                      AnswerCase{"force_ok", [](QuorApp& a) { a.ShowVersionForceUpdate(); }, 0, true, false},
                      AnswerCase{"notif_not_now", [](QuorApp& a) { a.RespondToNotificationsNotAuthorized(); }, 0,
                                 false, false},
                      AnswerCase{"notif_settings", [](QuorApp& a) { a.RespondToNotificationsNotAuthorized(); }, 1,
                                 false, true},
                      AnswerCase{"image_settings", [](QuorApp& a) { a.onImageSaveFailed(""); }, 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuorAppTest, AnswerToAnEarlierAlertIsNotActedOnAsALaterOnesType) {
  // The store's one-button error is answered after a forced update was asked for:
  // only the update's own answer opens the store page.
  presenter->Script({0, 0});
  app->_ShowNativeAlert("Store", "Purchase failed", "OK");
  app->ShowVersionForceUpdate();
  Answer();
  // Both dialogs are answered with button 0. If the error's answer were read with the type of the
  // latest alert, the store would open twice.
  EXPECT_EQ(opened.size(), 1u);
  // And a settings prompt answered "Settings" after a suggested update opened.
  opened.clear();
  // Button 1 is "Settings" on the first prompt and 0 is "Not Now" on the second. Read as the later
  // update's type, the 1 would mean "OK" and open the store.
  presenter->Script({1, 0});
  app->RespondToNotificationsNotAuthorized();
  app->ShowVersionUpdate();
  eng::LogCapture log;
  Answer();
  EXPECT_TRUE(log.Contains("startActivity android.settings.SETTINGS"));
  EXPECT_TRUE(opened.empty());
}

// Shows alerts and never answers them.
struct Silent : eng::NativeAlertPresenter {
  // Atomic because Present is called on the UI thread while the test reads the count on its own.
  std::atomic<int> shown{0};
  void Present(eng::NativeAlertDialog) override { ++shown; }
};

TEST_F(QuorAppTest, SecondSuggestedUpdateWhileOneIsOpenShowsNothing) {
  auto silent = std::make_shared<Silent>();
  eng::NativeAlerts::SetPresenter(silent);
  app->ShowVersionUpdate();
  app->ShowVersionUpdate();
  app->ShowVersionForceUpdate();
  eng::AndroidActivity::Current().WaitForUiThreadIdle();
  // Three requests, two dialogs: the repeated suggestion is dropped, but a forced update is shown
  // even over an open suggestion.
  EXPECT_EQ(silent->shown, 2);
  EXPECT_EQ(app->GetLastShownNativeMessage(), Type::NATIVE_MESSAGE_FORCE_UPDATE_VERSION);
  // The text is the button index, a semicolon and the alert's type. This one closes the
  // suggestion, and the flag stays set until the forced update has its answer too.
  app->onNativeAlertCallback("0;3");
  EXPECT_TRUE(app->IsShowingNativeMessage());  // the forced update is still open
  app->onNativeAlertCallback("0;2");
  EXPECT_FALSE(app->IsShowingNativeMessage());
}

TEST_F(QuorAppTest, MalformedAnswersOnlyClearTheShowingFlag) {
  // The cases cover a missing or unreadable button, a missing or unreadable type after the
  // semicolon, and stray characters after the number. A new alert is shown for each, so the flag
  // is set again before it is checked.
  for (const char* bad : {"", "x", "1;", "1;x", "1x", ";3"}) {
    app->ShowNativeAlert(Type::NATIVE_MESSAGE_FORCE_UPDATE_VERSION, "t", "m", "OK");
    eng::LogCapture log;
    app->onNativeAlertCallback(bad);
    EXPECT_TRUE(log.Contains("Can't determine the button press")) << "[" << bad << "]";
    EXPECT_FALSE(app->IsShowingNativeMessage()) << "[" << bad << "]";
  }
  eng::AndroidActivity::Current().WaitForUiThreadIdle();
  // The alerts shown in the loop also got real answers from the presenter. These are dropped once
  // the UI thread is idle, so the list of opened links reflects only the malformed texts.
  eng::MainThread::Clear();
  EXPECT_TRUE(opened.empty());
  // An answer without a type is taken as the last typed alert's.
  eng::LogCapture log;
  app->onNativeAlertCallback("0");
  EXPECT_TRUE(log.Contains("Button pressed = 0"));
  // The last typed alert was a forced update, whose button 0 is "OK", so the store page opens.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(QuorAppTest, PreparedTextsUseTranslationsAndTheGameName) {
  Ventrix::Base::Runtime::LocalisationBridge::Get().translate =
      [](std::string_view term) -> std::optional<std::string> {
    if (term == "App_Name") return "Crowd!";
    if (term == "System/SYS_NOTIF_01") return "Benachrichtigungen";
    // Terms without a translation give nullopt, and the app then uses its built-in English text.
    // That is why the title is translated while the message below is English with the game's name
    // put in.
    return std::nullopt;
  };
  app->RespondToNotificationsNotAuthorized();
  Answer();
  const auto shown = presenter->History();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Benachrichtigungen");
  EXPECT_NE(shown[0].message.find("Block all for Crowd! to the OFF"), std::string::npos);
  EXPECT_EQ(app->GetAppName(), "Crowd!");
}

}  // namespace
