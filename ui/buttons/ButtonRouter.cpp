// The button action router: what each button id does. Actions reach their
// managers through Main; those that live above the UI come from the handlers
// registered with cButtonActions (run after the action here).

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/privacy/PrivacyHelper.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/quality/QualityManager.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/hud/HUDScreen.h"
#include "ui/pages/UIManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/settings/SettingsScreen.h"
#include "ui/state/GameManager.h"

namespace {
using eState = cGameManager::eState;

// Names the press in warnings: the object's name with the id in brackets, or the id alone for a
// null button, which RunAction accepts.
std::string Who(eButton id, const cButton* button) {
  return button ? button->GetGameObject().Name() + " (" + ButtonName(id) + ")" : ButtonName(id);
}

cUIManager* UI() { return Main::UIManager.Get(); }

// Show and Hide do nothing, without a warning, when there is no UI manager. Cases that must not
// strand the player therefore ask NeedPage first.
void Show(ePage page) {
  if (cUIManager* ui = UI()) ui->ShowPage(page);
}
void Hide(ePage page) {
  if (cUIManager* ui = UI()) ui->HidePage(page);
}
// False without a UI manager as well as for a page the manager does not have, so NeedPage gives
// the same warning for both.
bool PageExists(ePage page) {
  const cUIManager* ui = UI();
  return ui && ui->TryGetPage(page);
}
// Shows a hidden page and hides an active one. A missing page is passed over silently here, unlike
// in NeedPage.
void Toggle(ePage page) {
  cUIManager* ui = UI();
  if (!ui || !ui->TryGetPage(page)) return;
  if (ui->IsPageActive(page)) ui->HidePage(page);
  else ui->ShowPage(page);
}

// A button that would leave the player on a page that is not built yet stays
// where it is, with a warning, rather than hiding the page it stands on.
bool NeedPage(ePage page, eButton id, const cButton* button) {
  if (PageExists(page)) return true;
  eng::Log::Warning("Button " + Who(id, button) + ": the page " + PageName(page) + " is not in the scene; nothing happens");
  return false;
}

// Logs the missing manager itself, so callers only test the result and go on with the rest of
// their case.
cGameManager* Game(eButton id, const cButton* button) {
  cGameManager* gm = Main::GameManager.Get();
  if (!gm) eng::Log::Warning("Button " + Who(id, button) + ": no app state machine; nothing happens");
  return gm;
}

// The settings page shows the switch that was just flipped.
void RefreshSettings() {
  // Pulls the new state from the stored settings into the page; when the page does not exist, the
  // flip still stands.
  if (cSettingsScreen* settings = Main::SettingsScreen.Get()) settings->Refresh();
}

// Flips one of the player's on/off settings; the new value, or none without a record.
std::optional<bool> FlipPlayerSetting(ePlayerSettings setting) {
  cSaveDataPlayer* player = Main::SaveDataPlayer();
  if (!player) return std::nullopt;
  // The settings used with this are "disabled" flags, so a returned true means the feature is now
  // off.
  const bool now = !player->GetPlayerSetting(setting);
  player->SetPlayerSetting(setting, now);
  return now;
}

// The part of an action that a higher room provides; warns while it is absent.
void Delegate(eButton id, cButton* button, const char* what) {
  // A successful call has already run the handler. Each caller then sets delegated, or the end of
  // RunAction would run the same handler a second time.
  if (!cButtonActions::RunHandler(id, button))
    eng::Log::Warning(fmt::format("Button {}: {} is not in this build; nothing happens", Who(id, button), what));
}
}  // namespace

// Runs the case for the id, then the registered handler unless the case ran it already. A break
// after a failed NeedPage leaves only the switch, so a handler registered for that id still runs.
// The button may be null and is used here only for log names and as the handler's argument.
void cButton::RunAction(eButton id, cButton* button) {
  bool delegated = false;  // the registered handler already ran
  switch (id) {
    case eButton::NOT_SET:
      eng::Log::Error("Button not set! " + (button ? button->GetGameObject().Name() : std::string("(none)")));
      break;

    case eButton::GAME_RESULT_SHARE:
    case eButton::SHARE_CHARACTER_SHARE:
    case eButton::SAVE_SCREENSHOT:
      // Handlers are looked up by id, so each of these three ids needs its own registration even
      // though they share this case.
      Delegate(id, button, "the screenshot helper");
      delegated = true;
      break;

    case eButton::ACCEPT_PRIVACY:
      Ventrix::Privacy::PrivacyHelper::SetConsentGiven(true);
      Hide(ePage::PRIVACY_SCREEN);
      break;

    case eButton::SETTINGS_SCREEN_ENTER:
      if (!NeedPage(ePage::SETTINGS_SCREEN, id, button)) break;
      Hide(ePage::TITLE_SCREEN);
      Show(ePage::SETTINGS_SCREEN);
      break;

    case eButton::SETTINGS_SCREEN_LEAVE:
      // Quality changes are applied first, before the state change and before the page is hidden.
      if (cSettingsScreen* settings = Main::SettingsScreen.Get()) settings->TryApplyQualityChanges();
      if (cGameManager* gm = Game(id, button)) gm->StartStateAfterAds(cGameManager::kSettingsLocation, eState::TITLE_SCREEN);
      Hide(ePage::SETTINGS_SCREEN);
      break;

    case eButton::TOGGLE_MUSIC:
      // The stored flag says disabled while the front expects enabled, hence the negation: a flag
      // going from false to true passes false and turns the music off. Without a player record
      // nothing is stored or switched.
      if (const auto disabled = FlipPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_AUDIO))
        if (IButtonSound* sound = cButtonActions::Sound()) sound->ToggleMusicGlobal(!*disabled);
      // Outside the condition, so the page is refreshed even when there was no record to flip.
      RefreshSettings();
      break;

    case eButton::TOGGLE_SFX:
      if (const auto disabled = FlipPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_SFX))
        if (IButtonSound* sound = cButtonActions::Sound()) sound->ToggleSoundsGlobal(!*disabled);
      RefreshSettings();
      break;

    case eButton::SETTINGS_TOGGLE_BATTERY_SAVER: {
      const char* key = cQualityManager::kBatterySaverPrefsKey;
      // A key never stored is first written as 0, so the first press always ends at 1. After that,
      // 0 becomes 1 and any other value becomes 0.
      if (!eng::Prefs::HasKey(key)) eng::Prefs::SetInt(key, 0);
      eng::Prefs::SetInt(key, eng::Prefs::GetInt(key) == 0 ? 1 : 0);
      if (cQualityManager* quality = Main::QualityManager.Get()) quality->UpdateTargetFrameRate();
      RefreshSettings();
      break;
    }

    case eButton::SETTINGS_HAPTICS_TOGGLE:
      // No negation here, unlike the music and sound switches: ToggleHaptic takes the disabled
      // flag itself.
      if (const auto disabled = FlipPlayerSetting(ePlayerSettings::PLAYER_HAS_HAPTIC_DISABLED))
        if (IButtonHaptics* haptics = cButtonActions::Haptics()) haptics->ToggleHaptic(*disabled);
      RefreshSettings();
      break;

    case eButton::SHOW_PRIVACY_POLICY: Ventrix::Privacy::PrivacyHelper::PerformPrivacyButtonAction(); break;

    case eButton::CREDITS_SCREEN_ENTER:
      if (NeedPage(ePage::CREDITS_SCREEN, id, button)) Show(ePage::CREDITS_SCREEN);
      break;
    case eButton::CREDITS_SCREEN_LEAVE: Hide(ePage::CREDITS_SCREEN); break;

    case eButton::ADS_NO_THANKS:
      if (cGameManager* gm = Game(id, button)) gm->StartState(eState::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON);
      break;

    case eButton::ADS_WATCH_AD:
    case eButton::STORE_WATCH_VIDEO_AD:
      Delegate(id, button, "rewarded video");
      delegated = true;
      break;

    case eButton::NO_ADS_OK:
      // Closes only the popup; no game state is started from here.
      if (cPopupManager* popups = Main::PopupManager.Get()) popups->HidePopup(cPopupManager::ePopup::NO_AD_POPUP, true);
      break;

    case eButton::NO_ADS_SKIP:
      Delegate(id, button, "the no-advert reward");
      delegated = true;
      break;

    case eButton::TITLE_SCREEN_PLAY:
      if (cGameManager* gm = Game(id, button)) gm->StartState(eState::PLAYING);
      break;

    case eButton::CHARACTER_SELECT_ENTER:
      if (!NeedPage(ePage::CHARACTER_SELECT_SCREEN, id, button)) break;
      // The page was checked above, before the state changes, so a missing page leaves both the
      // state and the title page as they were.
      if (cGameManager* gm = Game(id, button)) gm->StartState(eState::CHARACTER_SELECT_DISPLAY);
      Hide(ePage::TITLE_SCREEN);
      break;

    case eButton::CHARACTER_SELECT_LEAVE:
      Hide(ePage::CHARACTER_SELECT_SCREEN);
      if (cGameManager* gm = Game(id, button)) gm->StartStateAfterAds(cGameManager::kCharacterSelectLeaveLocation, eState::TITLE_SCREEN);
      break;

    case eButton::GAMEPLAY_PAUSE:
      if (!NeedPage(ePage::PAUSE_SCREEN, id, button)) break;
      // The 3-2-1 starts play again when it ends, in real time: a pause taken during it
      // would be run over, the game going on under the pause page.
      if (cHUDScreen* hud = Main::HUD.Get(); hud && hud->IsCountingDown()) break;
      Show(ePage::PAUSE_SCREEN);
      // Stops scaled game time. PAUSE_CONTINUE starts it again, so code that has to move under the
      // pause page must count unscaled time, as the submit fade does.
      eng::Time::SetTimeScale(0.0f);
      break;

    case eButton::LANGUAGE_SELECT_ENTER:
      if (NeedPage(ePage::LANGUAGE_SELECT_SCREEN, id, button)) Show(ePage::LANGUAGE_SELECT_SCREEN);
      break;
    case eButton::LANGUAGE_SELECT_LEAVE: Hide(ePage::LANGUAGE_SELECT_SCREEN); break;

    case eButton::RESTART:
      // The results page gives way to the heads-up display before the run restarts. Neither page
      // is checked with NeedPage, and the restart is attempted whatever pages exist.
      Hide(ePage::RESULTS_SCREEN);
      Show(ePage::HUD_SCREEN);
      if (cPrototypeGameManager* run = Main::PrototypeGameManager.Get()) run->Restart(false);
      break;

    case eButton::STORE_ENTER:
      if (!NeedPage(ePage::STORE_SCREEN, id, button)) break;
      // Neither store case shows or hides a page here, unlike the settings cases; they only start
      // a state.
      if (cGameManager* gm = Game(id, button)) gm->StartState(eState::STORE);
      break;

    case eButton::STORE_LEAVE:
      if (cGameManager* gm = Game(id, button)) gm->StartState(eState::TITLE_SCREEN);
      break;

    case eButton::PAUSE_CONTINUE:
      // An ordinary resume: the attempt goes on as it was, not as bought extra time,
      // after the heads-up display's 3-2-1 (at once without one).
      Hide(ePage::PAUSE_SCREEN);
      // The time scale is set to 1 here only when there is no heads-up display. With one, time
      // stays stopped until the countdown ends, so setting it here as well would let play run
      // during the 3-2-1.
      if (cHUDScreen* hud = Main::HUD.Get()) hud->BeginCountdown(false);
      else eng::Time::SetTimeScale(1.0f);
      break;

    case eButton::PAUSE_QUIT:
      Hide(ePage::PAUSE_SCREEN);
      if (cGameManager* gm = Game(id, button)) gm->TransitionToState(eState::TITLE_SCREEN);
      break;

    // Each of these developer pages opens and closes with the same button: the first press shows
    // it, the next hides it.
    case eButton::SHOW_DEBUG_INFO: Toggle(ePage::FRAMERATE_OVERLAY_SCREEN); break;
    case eButton::SHOW_DEBUG_MENU: Toggle(ePage::DEBUG_MENU_SCREEN); break;
    case eButton::SHOW_DEBUG_CONSOLE: Toggle(ePage::DEBUG_CONSOLE_SCREEN); break;
    case eButton::SHOW_DEBUG_HISTORY: Toggle(ePage::DEBUG_USER_HISTORY_SCREEN); break;
    case eButton::DEBUG_AD_LOCATIONS_ENTER:
      // The advert location page takes the place of the frame rate overlay, and the leave case
      // below swaps them back.
      Hide(ePage::FRAMERATE_OVERLAY_SCREEN);
      Show(ePage::AD_LOCATION_SCREEN);
      break;
    case eButton::DEBUG_AD_LOCATIONS_LEAVE:
      Hide(ePage::AD_LOCATION_SCREEN);
      Show(ePage::FRAMERATE_OVERLAY_SCREEN);
      break;
    case eButton::DEBUG_AD_LOCATIONS_TOGGLE:
      // Calls RunHandler directly rather than Delegate to log its own warning, and so must set
      // delegated in the same way.
      if (!cButtonActions::RunHandler(id, button)) eng::Log::Warning("Consider adding the AdLocationScreen to the UIManager");
      delegated = true;
      break;

    case eButton::NATIVE_TEST_SCREEN_ENTER:
      if (!NeedPage(ePage::NATIVE_TEST_SCREEN, id, button)) break;
      Hide(ePage::SETTINGS_SCREEN);
      Show(ePage::NATIVE_TEST_SCREEN);
      break;
    case eButton::NATIVE_TEST_SCREEN_LEAVE:
      Show(ePage::SETTINGS_SCREEN);
      Hide(ePage::NATIVE_TEST_SCREEN);
      break;

    case eButton::RESULTS_EXTRA_TIME:
      if (cLevelManager* level = Main::LevelManager.Get()) level->AddExtraTime();
      break;

    default:
      // Ids without an action of their own act through their click event.
      break;
  }
  // By now the router's own action is done and a handler sees its results: one registered for
  // TOGGLE_MUSIC finds the setting already flipped. The return value is ignored because an id
  // without a handler is normal here.
  if (!delegated) cButtonActions::RunHandler(id, button);
}
