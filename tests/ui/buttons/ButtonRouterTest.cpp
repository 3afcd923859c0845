// The button: press rules (own pointer-down, cancelling, transitions, back key),
// the common feedback, the seam for higher rooms, and router actions that have
// no app state machine behind them.

#include <gtest/gtest.h>

#include "engine/canvas/EventSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "gameplay/quality/QualityManager.h"
#include "tests/ui/UiTestRig.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/popups/UIBackButtonManager.h"

namespace {

using uitest::UiRig;

// One object serves as both the haptics and the sound receiver. It counts taps, keeps only the
// latest intensity and sharpness, and appends each sound id in order, so a dropped press shows as
// an unchanged count. The toggles and the music call are ignored.
struct Feedback : IButtonHaptics, IButtonSound {
  int taps = 0;
  float intensity = 0.0f, sharpness = 0.0f;
  std::vector<int> sounds;
  void PlayTransient(float i, float s) override {
    ++taps;
    intensity = i;
    sharpness = s;
  }
  void ToggleHaptic(bool) override {}
  void TryPlaySound(int sound) override { sounds.push_back(sound); }
  void ToggleMusicGlobal(bool) override {}
  void ToggleSoundsGlobal(bool) override {}
  void PlayMusic(int) override {}
};

struct ButtonRig : UiRig {
  eng::EventSystem* events = nullptr;
  Feedback feedback;
  std::map<eButton, int> presses;  // handler runs per id
  std::map<eButton, int> clicks;

  ButtonRig() : UiRig(Order({ePage::HUD_SCREEN, ePage::TITLE_SCREEN, ePage::PAUSE_SCREEN})) {
    // The registrations are static and outlast any one rig, so leftovers are dropped first. The
    // order matters: a Reset after the Register calls below would throw the counting handlers away
    // again.
    cButtonActions::Reset();
    events = world.CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    cButtonActions::SetHaptics(&feedback);
    cButtonActions::SetSound(&feedback);
    // Every id the title and pause pages carry counts its presses; none reaches
    // a state machine (there is none here), so their own actions only warn.
    for (eButton id : {eButton::TITLE_SCREEN_PLAY, eButton::SETTINGS_SCREEN_ENTER, eButton::STORE_ENTER,
                       eButton::PAUSE_CONTINUE, eButton::PAUSE_QUIT})
      cButtonActions::Register(id, [this, id](cButton*) { ++presses[id]; });
    // The title page has to be fully up before a test taps: a press during a page transition is
    // dropped.
    manager->ShowPage(ePage::TITLE_SCREEN);
    SettleTransitions();
    for (cButton* b : world.FindObjectsOfType<cButton>()) {
      // The id is copied when subscribing, so clicks stay filed under the id a button had at this
      // point, even if a test changes its m_Button later.
      const eButton id = b->m_Button;
      b->OnClick().Subscribe([this, id] { ++clicks[id]; });
    }
  }
  // The registered handlers capture this rig, and the haptics and sound pointers lead to its
  // feedback member. All of them must be let go before the rig's memory is.
  ~ButtonRig() { cButtonActions::Reset(); }

  // Returns the first match of a world scan, or null. Centre dereferences the result unchecked, so
  // pass it only ids of buttons that the scan can find.
  cButton* Find(eButton id) {
    for (cButton* b : world.FindObjectsOfType<cButton>())
      if (b->m_Button == id) return b;
    return nullptr;
  }
  glm::vec2 Centre(eButton id) {
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre: (100, 100) and
    // (300, 200) would give (200, 150).
    const auto c = static_cast<eng::RectTransform&>(Find(id)->GetTransform()).WorldCorners();
    return glm::vec2((c[0] + c[2]) * 0.5f);  // overlay canvas: world units are pixels
  }
  void Pointer(int finger, eng::PointerPhase phase, glm::vec2 at) {
    // The sample goes straight to the event system as a span of one, so the hit test and the
    // button's reaction are done when this returns. No frame has to pass.
    const eng::PointerSample s{finger, phase, at};
    events->ProcessPointers(std::span<const eng::PointerSample>(&s, 1));
  }
  void Tap(eButton id, int finger = 0) {
    Pointer(finger, eng::PointerPhase::Began, Centre(id));
    Pointer(finger, eng::PointerPhase::Ended, Centre(id));
  }
};

TEST(ButtonRouter, APressRunsTheActionThenTheFeedbackThenTheClickEvent) {
  ButtonRig rig;
  std::vector<std::string> order;
  cButtonActions::Register(eButton::TITLE_SCREEN_PLAY, [&](cButton*) { order.push_back("action"); });
  // The click handler looks at the tap count while it runs. That way two entries in the list prove
  // the order of three steps: action, tap, click.
  rig.Find(eButton::TITLE_SCREEN_PLAY)->OnClick().Subscribe([&] {
    order.push_back(rig.feedback.taps == 1 ? "click after the tap" : "click without the tap");
  });
  // A sound id given to this one button, so the list below can be checked for exactly that value.
  rig.Find(eButton::TITLE_SCREEN_PLAY)->m_ButtonSoundOnPress = 7;
  rig.Tap(eButton::TITLE_SCREEN_PLAY);
  EXPECT_EQ(order, (std::vector<std::string>{"action", "click after the tap"}));
  EXPECT_FLOAT_EQ(rig.feedback.intensity, 0.3f);
  EXPECT_FLOAT_EQ(rig.feedback.sharpness, 0.5f);
  EXPECT_EQ(rig.feedback.sounds, std::vector<int>{7});
  rig.Find(eButton::SETTINGS_SCREEN_ENTER)->m_ButtonSoundOnPress = cButton::kNoSound;
  rig.Tap(eButton::SETTINGS_SCREEN_ENTER);  // no sound set: the tap only
  EXPECT_EQ(rig.feedback.taps, 2);
  // The size is still 1 from the first button, while the tap count went from 1 to 2.
  EXPECT_EQ(rig.feedback.sounds.size(), 1u);
}

TEST(ButtonRouter, DownOnOneButtonAndUpOnAnotherPressesNeither) {
  ButtonRig rig;
  // The press needs both halves on one button: the first gets a pointer-down without its release,
  // the second a release without a pointer-down of its own.
  rig.Pointer(0, eng::PointerPhase::Began, rig.Centre(eButton::TITLE_SCREEN_PLAY));
  rig.Pointer(0, eng::PointerPhase::Moved, rig.Centre(eButton::STORE_ENTER));
  rig.Pointer(0, eng::PointerPhase::Ended, rig.Centre(eButton::STORE_ENTER));
  EXPECT_EQ(rig.presses[eButton::TITLE_SCREEN_PLAY], 0);
  EXPECT_EQ(rig.presses[eButton::STORE_ENTER], 0);
  EXPECT_EQ(rig.feedback.taps, 0);
}

TEST(ButtonRouter, ASecondFingerCancelsTheFirstSoOnlyTheSecondCompletes) {
  ButtonRig rig;
  rig.Pointer(0, eng::PointerPhase::Began, rig.Centre(eButton::SETTINGS_SCREEN_ENTER));
  rig.Pointer(1, eng::PointerPhase::Began, rig.Centre(eButton::STORE_ENTER));
  // The cancel happens when the second finger goes down, not when a finger lifts, so it is checked
  // before either Ended sample is sent.
  EXPECT_FALSE(rig.Find(eButton::SETTINGS_SCREEN_ENTER)->hasPointerDown);
  EXPECT_FALSE(rig.Find(eButton::SETTINGS_SCREEN_ENTER)->IsPressed()) << "its pressed look is cleared too";
  rig.Pointer(0, eng::PointerPhase::Ended, rig.Centre(eButton::SETTINGS_SCREEN_ENTER));
  rig.Pointer(1, eng::PointerPhase::Ended, rig.Centre(eButton::STORE_ENTER));
  EXPECT_EQ(rig.presses[eButton::SETTINGS_SCREEN_ENTER], 0);
  EXPECT_EQ(rig.presses[eButton::STORE_ENTER], 1);

  // A button that keeps its press when others are pressed completes as well.
  rig.Find(eButton::SETTINGS_SCREEN_ENTER)->m_CancelledByOtherButtons = false;
  // The same four samples as above, but now the first button holds on to its pointer-down. Its
  // count goes from 0 to 1, and the store's from 1 to 2.
  rig.Pointer(0, eng::PointerPhase::Began, rig.Centre(eButton::SETTINGS_SCREEN_ENTER));
  rig.Pointer(1, eng::PointerPhase::Began, rig.Centre(eButton::STORE_ENTER));
  rig.Pointer(0, eng::PointerPhase::Ended, rig.Centre(eButton::SETTINGS_SCREEN_ENTER));
  rig.Pointer(1, eng::PointerPhase::Ended, rig.Centre(eButton::STORE_ENTER));
  EXPECT_EQ(rig.presses[eButton::SETTINGS_SCREEN_ENTER], 1);
  EXPECT_EQ(rig.presses[eButton::STORE_ENTER], 2);
}

TEST(ButtonRouter, NothingAnswersWhileAPageTransitionsNotEvenTheHapticTap) {
  ButtonRig rig;
  // Not settled on purpose: the transition must still be running for each attempt below.
  rig.manager->ShowPage(ePage::HUD_SCREEN);
  ASSERT_TRUE(rig.manager->IsTransitioning());
  cButton* play = rig.Find(eButton::TITLE_SCREEN_PLAY);
  // Being switched off would also stop a press. Setting it interactable leaves the transition as
  // the reason for the refusal.
  play->SetInteractable(true);  // the title page itself is up
  rig.Tap(eButton::TITLE_SCREEN_PLAY);
  // Set by hand because the tap could not leave a pointer-down behind. Press then has what it
  // needs and gets as far as the transition check. The tap, Press and the back key are three
  // separate ways in, and all must refuse.
  play->hasPointerDown = true;  // a pointer-down from before the transition
  play->Press();
  EXPECT_FALSE(play->BackButtonPressed());
  EXPECT_EQ(rig.presses[eButton::TITLE_SCREEN_PLAY], 0);
  EXPECT_EQ(rig.clicks[eButton::TITLE_SCREEN_PLAY], 0);
  EXPECT_EQ(rig.feedback.taps, 0);
  rig.SettleTransitions();
  rig.Tap(eButton::TITLE_SCREEN_PLAY);
  // Exactly 1: the attempts made during the transition were dropped, not kept and run afterwards.
  EXPECT_EQ(rig.presses[eButton::TITLE_SCREEN_PLAY], 1);
}

TEST(ButtonRouter, TheBackKeyRunsTheActionAndFeedbackButNotTheClickEvent) {
  ButtonRig rig;
  auto* back = rig.world.CreateGameObject("Back")->AddComponent<cUIBackButtonManager>();
  rig.manager->ShowPage(ePage::PAUSE_SCREEN);  // its continue button answers the back key
  rig.SettleTransitions();
  back->HandleBackKey();
  EXPECT_EQ(rig.presses[eButton::PAUSE_CONTINUE], 1);
  EXPECT_EQ(rig.clicks[eButton::PAUSE_CONTINUE], 0);
  EXPECT_EQ(rig.feedback.taps, 1);
  EXPECT_EQ(rig.presses[eButton::PAUSE_QUIT], 0) << "the quit button does not take the back key";
}

TEST(ButtonRouter, AGateDropsThePressWithoutFeedbackAndAnUnsetIdLogsItsObject) {
  ButtonRig rig;
  bool inProgress = true;
  // A gate answers true to let the press through. It holds inProgress by reference, so flipping
  // the flag below opens this same gate without registering it again.
  cButtonActions::RegisterGate(eButton::STORE_ENTER, [&](cButton*) { return !inProgress; });
  rig.Tap(eButton::STORE_ENTER);
  EXPECT_EQ(rig.presses[eButton::STORE_ENTER], 0);
  EXPECT_EQ(rig.clicks[eButton::STORE_ENTER], 0);
  EXPECT_EQ(rig.feedback.taps, 0);
  inProgress = false;
  rig.Tap(eButton::STORE_ENTER);
  EXPECT_EQ(rig.presses[eButton::STORE_ENTER], 1);

  eng::LogCapture log;
  cButton* unset = rig.Find(eButton::SETTINGS_SCREEN_ENTER);
  unset->m_Button = eButton::NOT_SET;
  // The tap looks its button up by id, so after the change above NOT_SET finds the settings
  // button. The error names the game object, which is how a designer would trace it in the scene.
  rig.Tap(eButton::NOT_SET);
  EXPECT_TRUE(log.Contains("Button not set! SettingsButton", eng::LogLevel::Error));
  // One tap is from the store press after its gate opened, one from this press; the gated press
  // added none.
  EXPECT_EQ(rig.feedback.taps, 2) << "an unset button still gives the common feedback";
}

TEST(ButtonRouter, ActionsWhoseManagerIsMissingWarnAndLeaveThePagesAsTheyAre) {
  ButtonRig rig;
  // Drops the rig's counting handlers, so RunAction reaches the built-in actions. They get a null
  // button here and must cope without one.
  cButtonActions::Reset();
  eng::LogCapture log;
  struct Case { eButton id; const char* says; };
  const Case cases[] = {
      {eButton::SETTINGS_SCREEN_ENTER, "the page SETTINGS_SCREEN is not in the scene"},
      {eButton::STORE_ENTER, "the page STORE_SCREEN is not in the scene"},
      {eButton::TITLE_SCREEN_PLAY, "no app state machine"},
      {eButton::ADS_WATCH_AD, "rewarded video is not in this build"},
      {eButton::SAVE_SCREENSHOT, "the screenshot helper is not in this build"},
      {eButton::DEBUG_AD_LOCATIONS_TOGGLE, "Consider adding the AdLocationScreen to the UIManager"},
  };
  for (const Case& c : cases) {
    cButton::RunAction(c.id, nullptr);
    // The capture runs on through the whole loop, so each case needs a text of its own; a shared
    // one could be satisfied by an earlier case.
    EXPECT_TRUE(log.Contains(c.says, eng::LogLevel::Warning)) << ButtonName(c.id);
  }
  EXPECT_TRUE(rig.manager->IsPageActive(ePage::TITLE_SCREEN));
  EXPECT_FALSE(rig.manager->IsTransitioning());
}

TEST(ButtonRouter, APageListsOnlyItsGloballyReachableButtonsById) {
  ButtonRig rig;
  const cPage* title = rig.manager->TryGetPage(ePage::TITLE_SCREEN);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->TryGetButton(eButton::TITLE_SCREEN_PLAY), rig.Find(eButton::TITLE_SCREEN_PLAY));
  EXPECT_EQ(title->TryGetButton(eButton::STORE_ENTER), nullptr) << "not marked for global access";
  // The play button is reachable through its own page, but a page's lookup does not extend to the
  // buttons of other pages.
  EXPECT_EQ(rig.manager->TryGetPage(ePage::PAUSE_SCREEN)->TryGetButton(eButton::TITLE_SCREEN_PLAY), nullptr);
}

TEST(ButtonRouter, TheEnabledListIsWhatAScanOfTheWorldFindsInTheSameOrder) {
  // The bot looks buttons up in this list every frame instead of scanning the world:
  // a stale entry or another order would tap a different button than a scan would.
  ButtonRig rig;
  auto same = [&](const char* when) {
    std::vector<cButton*> listed;
    // The enabled list is static and may hold buttons of other worlds, so it is narrowed to this
    // one. Comparing whole vectors checks the order as well as the members.
    for (cButton* b : cButton::Enabled())
      if (&b->GetGameObject().GetWorld() == &rig.world) listed.push_back(b);
    EXPECT_EQ(listed, rig.world.FindObjectsOfType<cButton>()) << when;
    // Two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(listed.empty()) << when;
  };
  same("title up");
  rig.manager->ShowPage(ePage::PAUSE_SCREEN);
  rig.SettleTransitions();
  same("pause over the title");
  rig.manager->HidePage(ePage::TITLE_SCREEN);
  rig.SettleTransitions();
  same("title hidden");
  cButton* resume = rig.Find(eButton::PAUSE_CONTINUE);
  ASSERT_NE(resume, nullptr);
  resume->SetEnabled(false);
  same("one button switched off");
  // Switching on again must put the button back at its place in the scan order; adding it at the
  // end of the list could change the order.
  resume->SetEnabled(true);
  same("and on again");
  // Destroyed within this call, with no frame in between, so the list must have dropped its
  // pointer by the time it is read below.
  rig.world.DestroyImmediate(&resume->GetGameObject());
  same("one button destroyed");
}

TEST(ButtonRouter, TheBatterySaverToggleOnAFreshInstallStoresOneThenZero) {
  test::TempDir dir;
  // A file in a new directory gives the fresh install: the key is absent, not stored as 0.
  eng::Prefs::UseFile(dir / "prefs.json");
  const char* key = cQualityManager::kBatterySaverPrefsKey;
  ASSERT_FALSE(eng::Prefs::HasKey(key));
  cButton::RunAction(eButton::SETTINGS_TOGGLE_BATTERY_SAVER, nullptr);
  // The fallback of -1 keeps a missing key apart from a stored 0, which matters for the second
  // toggle.
  EXPECT_EQ(eng::Prefs::GetInt(key, -1), 1);
  cButton::RunAction(eButton::SETTINGS_TOGGLE_BATTERY_SAVER, nullptr);
  EXPECT_EQ(eng::Prefs::GetInt(key, -1), 0);
  // Prefs are static, so the stored key is cleared before another test can read it.
  eng::Prefs::DeleteAll();
}

}  // namespace
