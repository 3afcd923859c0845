// The shipped settings, restore, privacy and credits pages: the quality slider's
// choice applied on leaving (rounded half to even), the switch markers, the
// restore page's timings on real time, the privacy page's fit and the credits
// version line, and the language buttons switching the term tables.

#include <gtest/gtest.h>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Label.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/services/TermTables.h"
#include "foundation/privacy/Widgets.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "foundation/runtime/VentrixManager.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/quality/QualityManager.h"
#include "tests/ui/screens/PagesRig.h"
#include "ui/controls/Localisation.h"
#include "ui/controls/Slider.h"
#include "ui/controls/Toggle.h"
#include "ui/screens/settings/PrivacyCreditsScreens.h"
#include "ui/screens/settings/RestoreService.h"
#include "ui/screens/settings/RestoringPurchaseScreen.h"
#include "ui/screens/settings/SettingsScreen.h"
#include "ui/screenfit/GetUIReferenceRes.h"

namespace {

using Ventrix::Base::Runtime::LocalisationBridge;
using eQuality = cQualityManager::eQuality;
using settingstest::PagesRig;

// Calls TryApplyQualityChanges directly in place of leaving the page. Slider positions 0, 1 and 2
// stand for LOW, MEDIUM and HIGH.
TEST(SettingsScreen, TheQualityChoiceIsRoundedHalfToEvenAndAppliedOnlyOnLeaving) {
  PagesRig rig;
  // Set before the page is shown, so that the slider has a known level to pick up: HIGH is 2.
  rig.quality->SetQualityLevel(eQuality::HIGH);
  rig.Show(ePage::SETTINGS_SCREEN);
  cSettingsScreen* screen = Main::SettingsScreen.Get();
  ASSERT_NE(screen, nullptr);
  cSlider* slider = screen->m_QualitySlider.Get();
  ASSERT_NE(slider, nullptr);
  const cPage* page = rig.manager->TryGetPage(ePage::SETTINGS_SCREEN);
  EXPECT_EQ(page->TryGetSlider(cSlider::eSlider::GRAPHICS_QUALITY), slider) << "the page lists it by id";
  EXPECT_EQ(page->TryGetSlider(cSlider::eSlider::NOT_SET), nullptr);
  EXPECT_EQ(slider->Value(), 2.0f) << "the slider shows the quality in force";

  struct Case { float moved; eQuality applied; };
  // The two halves tell the rounding apart: 0.5 goes down to 0 and 1.5 up to 2. Rounding halves up
  // would give MEDIUM for the first, and rounding them down would give MEDIUM for the last.
  for (const Case c : {Case{0.6f, eQuality::MEDIUM}, Case{0.5f, eQuality::LOW}, Case{1.5f, eQuality::HIGH}}) {
    // Every round starts again from HIGH, and the refresh reloads the slider, so the previous
    // round's choice can't carry over.
    rig.quality->SetQualityLevel(eQuality::HIGH);
    screen->Refresh();
    slider->SetValue(c.moved);
    EXPECT_EQ(rig.quality->m_CurrentQuality, eQuality::HIGH) << "nothing applies while the page is open";
    screen->TryApplyQualityChanges();
    EXPECT_EQ(rig.quality->m_CurrentQuality, c.applied) << c.moved;
    // The choice is also stored. The fallback of -1 matches no level, so a missing entry fails the
    // check.
    EXPECT_EQ(eng::Prefs::GetInt(cQualityManager::kQualityPrefsKey, -1), static_cast<int>(c.applied));
  }

  // Unmoved: nothing is applied (not even the same level again).
  rig.quality->SetQualityLevel(eQuality::MEDIUM);
  // The refresh moves the slider to MEDIUM itself; that must not count as a choice by the player.
  screen->Refresh();
  int applied = 0;
  // Subscribed after the level is set, so that call isn't counted. The handler refers to a local
  // counter and the event outlives the test, so the token is kept to unsubscribe below.
  const auto token = cQualityManager::QualityApplied().Subscribe([&] { ++applied; });
  screen->TryApplyQualityChanges();
  EXPECT_EQ(applied, 0);
  // A switch refresh after moving the slider discards the choice.
  slider->SetValue(0.0f);
  // The slider stood at 0, which would have applied LOW. The refresh puts it back to the level in
  // force and forgets the move.
  screen->Refresh();
  screen->TryApplyQualityChanges();
  EXPECT_EQ(applied, 0);
  cQualityManager::QualityApplied().Unsubscribe(token);

  // 2.5 gives 2 where rounding halves up would give 3. The values just beside a half, 0.49 and
  // 0.51, go to the nearest number as usual.
  for (const auto& [v, n] : std::vector<std::pair<float, int>>{{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {0.49f, 0}, {0.51f, 1}, {1.0f, 1}})
    EXPECT_EQ(cSettingsScreen::RoundHalfToEven(v), n) << v;
}

// An active marker object means that its switch is off. Music and vibration come from the player
// record, the battery saver from the preferences, so the test changes both stores.
TEST(SettingsScreen, TheMarkersShowWhichSwitchesAreOff) {
  PagesRig rig;
  cSaveDataPlayer& player = *Main::SaveDataPlayer();
  const std::string base = "Content/Panel/";
  rig.Show(ePage::SETTINGS_SCREEN);
  EXPECT_FALSE(rig.Active(ePage::SETTINGS_SCREEN, base + "Music/Switch/MusicOff"));
  EXPECT_FALSE(rig.Active(ePage::SETTINGS_SCREEN, base + "Vibration/Switch/VibrationOff"));
  // The rig deletes all preferences first, so this is the state with no battery saver entry
  // stored.
  EXPECT_TRUE(rig.Active(ePage::SETTINGS_SCREEN, base + "BatterySaver/Switch/BatterySaverOff"))
      << "a fresh install has the battery saver off";

  {
    eng::LogCapture quiet;  // no save manager here to write the file
    player.SetPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_AUDIO, true);
    player.SetPlayerSetting(ePlayerSettings::PLAYER_HAS_HAPTIC_DISABLED, true);
  }
  eng::Prefs::SetInt(cQualityManager::kBatterySaverPrefsKey, 1);
  // Makes the open page read the record and the preferences again.
  Main::SettingsScreen->Refresh();
  EXPECT_TRUE(rig.Active(ePage::SETTINGS_SCREEN, base + "Music/Switch/MusicOff"));
  // The audio flag concerns music only, so the sound switch must not follow it.
  EXPECT_FALSE(rig.Active(ePage::SETTINGS_SCREEN, base + "Sound/Switch/SoundOff"));
  EXPECT_TRUE(rig.Active(ePage::SETTINGS_SCREEN, base + "Vibration/Switch/VibrationOff"));
  EXPECT_FALSE(rig.Active(ePage::SETTINGS_SCREEN, base + "BatterySaver/Switch/BatterySaverOff"));
  // The marker has only just become active, so a frame is run before its label is read.
  rig.Tick();
  const eng::GameObject* musicText = rig.Find(ePage::SETTINGS_SCREEN, base + "Music/Switch/MusicOff/State");
  ASSERT_NE(musicText, nullptr);
  EXPECT_EQ(musicText->GetComponent<eng::Label>()->Text(), "Off");

  // An installed audio manager is asked instead of the record.
  cSettingsScreen::s_MusicEnabled = [] { return true; };
  Main::SettingsScreen->Refresh();
  EXPECT_FALSE(rig.Active(ePage::SETTINGS_SCREEN, base + "Music/Switch/MusicOff"));
  // The hook is static and would answer for the pages of later tests if it stayed set.
  cSettingsScreen::s_MusicEnabled = nullptr;
}

TEST(SettingsScreen, TheLanguageButtonsSwitchTheTermsThePagesShow) {
  PagesRig rig;
  rig.Show(ePage::SETTINGS_SCREEN);
  const std::string base = "Content/Panel/";
  // The pointer is kept across the language changes, so the later checks show that the existing
  // label is updated in place.
  const eng::Label* title = rig.Find(ePage::SETTINGS_SCREEN, base + "Title")->GetComponent<eng::Label>();
  EXPECT_EQ(title->Text(), "Settings");
  auto on = [&](const char* code) {
    return rig.Find(ePage::SETTINGS_SCREEN, base + "Language/" + code)->GetComponent<cToggle>()->isOn();
  };
  EXPECT_TRUE(on("EN"));
  EXPECT_FALSE(on("DE"));

  // Tap sends a press and a release at the button's centre with a frame after each, so the switch
  // goes through the real input path.
  rig.Tap(rig.Find(ePage::SETTINGS_SCREEN, base + "Language/DE"));
  EXPECT_EQ(LocalisationBridge::Get().CurrentLanguageCode(), "de");
  EXPECT_EQ(title->Text(), "Einstellungen");
  EXPECT_TRUE(on("DE")) << "the row is a toggle group: one language is on";
  EXPECT_FALSE(on("EN"));
  // A toggle on its own would go off at a second tap; within the group the last one that is on has
  // to stay on.
  rig.Tap(rig.Find(ePage::SETTINGS_SCREEN, base + "Language/DE"));
  EXPECT_TRUE(on("DE")) << "tapping the language in force keeps it on";
  EXPECT_EQ(LocalisationBridge::Get().CurrentLanguageCode(), "de");
  const eng::Label* music = rig.Find(ePage::SETTINGS_SCREEN, base + "Music/Switch/State")->GetComponent<eng::Label>();
  EXPECT_EQ(music->Text(), "Ein") << "the music switch's text updater reads the new table";

  rig.Show(ePage::CREDITS_SCREEN);
  EXPECT_EQ(rig.Find(ePage::CREDITS_SCREEN, "Content/Panel/Title")->GetComponent<eng::Label>()->Text(), "Mitwirkende")
      << "a page shown later reads the current language too";

  rig.Tap(rig.Find(ePage::CREDITS_SCREEN, "Content/Panel/Close"));  // no router here: the close does nothing
  // The credits page comes after the settings page in the draw order, so it has to be gone before
  // the language row beneath it is tapped again.
  rig.manager->HidePage(ePage::CREDITS_SCREEN);
  for (int i = 0; i < 120 && rig.manager->IsTransitioning(); ++i) rig.Tick();
  rig.Tap(rig.Find(ePage::SETTINGS_SCREEN, base + "Language/EN"));
  EXPECT_EQ(title->Text(), "Settings");
}

// Frames are 1/60 s, so the frame counts stand just before and just after each limit: 170 and 182
// frames around 3 s, 290 and 302 around 5 s.
TEST(RestoringPurchaseScreen, AFailureAfterOneSecondShowsForThreeSecondsAndNoAnswerFailsAtFive) {
  PagesRig rig;
  int requests = 0;
  // Stands in for the store: it counts requests but never answers. The test raises Completed
  // itself, which lets it choose the moment and the result.
  cRestoreService::Request = [&] { ++requests; };
  rig.Show(ePage::SETTINGS_SCREEN);
  rig.Tap(rig.Find(ePage::SETTINGS_SCREEN, "Content/Panel/Restore"));
  EXPECT_EQ(requests, 1) << "the settings button asks the store";
  ASSERT_TRUE(rig.manager->IsPageActive(ePage::RESTORE_IN_PROGRESS_SCREEN));
  const std::string base = "Content/Panel/";
  auto shows = [&](const char* holder) { return rig.Active(ePage::RESTORE_IN_PROGRESS_SCREEN, base + holder); };
  EXPECT_TRUE(shows("Restoring"));

  // The game is paused meanwhile: the page runs on real time.
  eng::Time::SetTimeScale(0.0f);
  rig.Tick(60);  // 1 s
  cRestoreService::Completed().Raise(false);
  EXPECT_TRUE(shows("Failed"));
  EXPECT_FALSE(shows("Restoring"));
  EXPECT_FALSE(shows("Succeeded"));
  rig.Tick(170);  // 2.83 s of the 3
  EXPECT_TRUE(rig.manager->IsPageActive(ePage::RESTORE_IN_PROGRESS_SCREEN));
  // A page that is fading out may still count as active, so both checks are needed to show that
  // hiding hasn't begun.
  EXPECT_FALSE(rig.manager->TryGetPage(ePage::RESTORE_IN_PROGRESS_SCREEN)->IsTransitioningOut());
  rig.Tick(12);
  // Either state is accepted, because the hiding may be under way or already finished by this
  // frame.
  EXPECT_TRUE(rig.manager->TryGetPage(ePage::RESTORE_IN_PROGRESS_SCREEN)->IsTransitioningOut()
              || !rig.manager->IsPageActive(ePage::RESTORE_IN_PROGRESS_SCREEN))
      << "hidden 3 s after the answer";
  // The limit of 120 frames makes a transition that never ends fail the next check instead of
  // hanging the test.
  for (int i = 0; i < 120 && rig.manager->IsTransitioning(); ++i) rig.Tick();
  EXPECT_FALSE(rig.manager->IsPageActive(ePage::RESTORE_IN_PROGRESS_SCREEN));

  // No store at all: the request goes unanswered and fails at 5 s.
  cRestoreService::Request = nullptr;
  {
    // Captures the warning expected from a request without a store, so that it can be checked.
    eng::LogCapture log;
    rig.Tap(rig.Find(ePage::SETTINGS_SCREEN, "Content/Panel/Restore"));
    EXPECT_TRUE(log.Contains("no store", eng::LogLevel::Warning));
  }
  cRestoringPurchaseScreen* screen = Main::RestoringPurchaseScreen.Get();
  ASSERT_NE(screen, nullptr);
  rig.Tick(290);  // 4.83 s
  EXPECT_TRUE(shows("Restoring"));
  rig.Tick(12);
  EXPECT_TRUE(shows("Failed")) << "no answer within 5 s counts as a failure";
  // A timeout leaves the same state as a refusal: complete, but not succeeded.
  EXPECT_TRUE(screen->m_bComplete);
  EXPECT_FALSE(screen->m_bSucceded);

  // A late answer replaces the result and restarts the 3 s.
  rig.Tick(120);
  cRestoreService::Completed().Raise(true);
  EXPECT_TRUE(shows("Succeeded"));
  EXPECT_FALSE(shows("Failed"));
  // About 4.5 s have passed since the failure but only 2.5 s since the late answer, so the page is
  // still up only if the answer restarted the countdown.
  rig.Tick(150);
  EXPECT_TRUE(rig.manager->IsPageActive(ePage::RESTORE_IN_PROGRESS_SCREEN));
  EXPECT_FALSE(rig.manager->TryGetPage(ePage::RESTORE_IN_PROGRESS_SCREEN)->IsTransitioningOut());
}

TEST(PrivacyAndCredits, ThePrivacyPageFitsTheReferenceCanvasAndCreditsShowTheVersion) {
  // 750 / 640 = 1.171875 is just below 1334 / 1136, about 1.174, so at this scale the layout fits
  // in both directions. The next case works out the same way: 1080 / 640 = 1.6875 against about
  // 1.690.
  EXPECT_FLOAT_EQ(cPrivacyScreen::FitScale({750, 1334}, {640, 1136}), 1.171875f);
  EXPECT_FLOAT_EQ(cPrivacyScreen::FitScale({1080, 1920}, {640, 1136}), 1.6875f);
  EXPECT_FLOAT_EQ(cPrivacyScreen::FitScale({1080, 1920}, {0, 1136}), 1.0f) << "a broken layout size keeps the page";

  // Both values are set before the credits page is shown, so its version line can be built from
  // them.
  Ventrix::Base::Runtime::VentrixManager::SetBuildVersion("1.4.2");
  Ventrix::Base::Runtime::VentrixManager::SetP4Version(8817);
  PagesRig rig;
  rig.Show(ePage::PRIVACY_SCREEN);
  ASSERT_NE(Main::PrivacyScreen.Get(), nullptr);
  const glm::vec3 scale = Main::PrivacyScreen->GetTransform().LocalScale();
  EXPECT_FLOAT_EQ(scale.x, 1.6875f);
  EXPECT_FLOAT_EQ(scale.y, 1.6875f);

  rig.Show(ePage::CREDITS_SCREEN);
  const eng::GameObject* version = rig.Find(ePage::CREDITS_SCREEN, "Content/Panel/Version");
  ASSERT_NE(version, nullptr);
  EXPECT_TRUE(version->ActiveSelf());
  EXPECT_EQ(version->GetComponent<eng::Label>()->Text(), "1.4.2 - 8817");
  // These values are static and outlive the rig, so they are reset for the tests that follow.
  Ventrix::Base::Runtime::VentrixManager::SetBuildVersion("");
  Ventrix::Base::Runtime::VentrixManager::SetP4Version(0);
}

// The restore page shows a different text in each of its states, so every language is checked
// three times: waiting, failed and restored.
TEST(SettingsPages, EveryTextFitsItsBoxInEveryLanguage) {
  PagesRig rig;
  for (ePage page : {ePage::SETTINGS_SCREEN, ePage::CREDITS_SCREEN, ePage::PRIVACY_SCREEN}) rig.Show(page);
  ASSERT_NE(Main::RestoringPurchaseScreen.Get(), nullptr);
  // Opens the restore page directly, without going through the settings button or sending a
  // request.
  Main::RestoringPurchaseScreen->ShowRestore();
  rig.Tick(30);

  auto check = [&](const std::string& when) {
    for (ePage page : {ePage::SETTINGS_SCREEN, ePage::CREDITS_SCREEN, ePage::PRIVACY_SCREEN, ePage::RESTORE_IN_PROGRESS_SCREEN}) {
      std::vector<eng::Label*> labels;
      rig.manager->TryGetPage(page)->GetGameObject().GetComponentsInChildren<eng::Label>(labels, false);
      // Keeps a page without labels from passing unnoticed. A failed ASSERT inside the lambda
      // leaves only the lambda, so the remaining states are still checked.
      ASSERT_FALSE(labels.empty());
      for (const eng::Label* l : labels)
        EXPECT_TRUE(l->ComputeLayout().fits) << when << ": " << PageName(page) << " " << l->GetGameObject().Name() << " \""
                                             << l->Text() << "\"";
    }
  };
  for (const char* language : {"en", "de", "fr", "es"}) {
    LocalisationBridge::Get().SetCurrentLanguageCode(language);
    // Without this check a language that failed to load would leave the previous one in force, and
    // its texts would be measured twice.
    ASSERT_EQ(LocalisationBridge::Get().CurrentLanguageCode(), language);
    check(std::string(language) + ", restoring");
    // No frame runs between the answers and the checks, so the 3 s countdown never gets to hide
    // the page inside this loop.
    cRestoreService::Completed().Raise(false);
    check(std::string(language) + ", failed");
    cRestoreService::Completed().Raise(true);
    check(std::string(language) + ", restored");
    // Returns the page to its waiting state, which the next language's first check expects.
    Main::RestoringPurchaseScreen->ShowRestore();
  }
}

}  // namespace
