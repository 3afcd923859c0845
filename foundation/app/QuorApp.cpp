/*
 * Runs the app-level side of native alerts: a typed alert is recorded as open, handed to
 * QuorApp_AndroidJava, and its answer comes back through OnMessage to onNativeAlertCallback, which
 * acts on it and takes it off the open list. That list also keeps the version prompts from
 * stacking up. Awake has to run first, since it publishes the component in Main::QuorApp, picks
 * the culture and installs the main-thread dispatcher that answers travel through. Prepared texts
 * pass through one helper that translates them and fills in the app name.
 */
#include "foundation/app/QuorApp.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/OpenURL.h"
#include "foundation/Main.h"
#include "foundation/app/QuorApp_AndroidJava.h"
#include "foundation/platform/PlatformUtils.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "foundation/runtime/VentrixManager.h"

ENG_COMPONENT(QuorApp);

using Quorvin::CultureInfo;
using Quorvin::QuorApp_AndroidJava;

using Ventrix::Base::Runtime::LocalisationBridge;
using Ventrix::Base::Runtime::PlatformUtils;
using Ventrix::Base::Runtime::VentrixManager;

namespace {
// The answer type of alerts shown without one (the store's errors).
constexpr int kUntypedAlert = -1;

// Shared by every QuorApp and not cleared in OnDestroy, so an installed capture outlives the
// component. It is empty until SetScreenshotCapture is called.
QuorApp::ScreenshotCapture g_screenshotCapture;

// The search resumes after the inserted text, so a replacement that itself contains the
// placeholder is not expanded again. The text searched for must not be empty, because an empty
// match is found at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}
}  // namespace

void QuorApp::Awake() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Only the part below one second is kept, so the seed lies between 0 and 999.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
  eng::Random::InitState(static_cast<uint32_t>(ms));  // ignored when the run's seed is locked
  Main::QuorApp = this;
  m_CanAccessOSSettings = true;
  // The culture is read once here; m_CultureInfo does not follow a later change of language.
  if (auto culture = CultureInfo::CreateSpecificCulture(GetCurrentLocale())) {
    m_CultureInfo = *culture;
  } else {
    eng::Log::Warning(ToString() + ": no culture for \"" + GetCurrentLocale() + "\"; using the invariant culture");
    m_CultureInfo = CultureInfo::Invariant();
  }
  // Alert answers come back through the main-thread dispatcher.
  eng::MainThread::Install(GetGameObject().GetWorld());
}

void QuorApp::OnDestroy() {
  // Another instance may have put itself in Main::QuorApp since this one awoke, and its
  // registration must survive this one's destruction.
  if (Main::QuorApp.Get() == this) Main::QuorApp.Reset();
}

std::string QuorApp::GetCurrentLocale() const {
  return m_UseLocTransalation ? LocalisationBridge::Get().CurrentLanguageCode() : "en";
}

std::string QuorApp::GetAppName() const {
  // This lookup does not depend on m_UseLocTransalation, so English alert texts can still carry a
  // translated app name.
  if (auto name = LocalisationBridge::Get().Translate("App_Name")) return *name;
  return VentrixManager::Setting("AppName", "this game");
}

void QuorApp::SetScreenshotCapture(ScreenshotCapture capture) { g_screenshotCapture = std::move(capture); }

std::shared_ptr<eng::Texture> QuorApp::TakeScreenshot() {
  if (!g_screenshotCapture) {
    eng::Log::Error(ToString() + ": no screenshot cameras in the scene; nothing is captured");
    return nullptr;
  }
  // The capture gets its own reference to the kept texture. When it returns null the member is
  // left as it was, so GetLastScreenShot still gives the previous picture.
  std::shared_ptr<eng::Texture> captured = g_screenshotCapture(m_ScreenshotTexture);
  if (!captured) return nullptr;
  m_ScreenshotTexture = std::move(captured);
  return m_ScreenshotTexture;
}

std::string QuorApp::Text(std::string_view term, std::string_view english) const {
  std::string text(english);
  if (m_UseLocTransalation)
    if (auto t = LocalisationBridge::Get().Translate(term)) text = *t;
  // Done after the translation is chosen, so translated and English texts can both use the
  // placeholder.
  ReplaceAll(text, "[GameName]", GetAppName());
  return text;
}

bool QuorApp::OnMessage(std::string_view method, std::string_view argument) {
  // The name must equal QuorApp_AndroidJava::kReceiverMethod, which is what the alert buttons
  // send.
  if (method == "onNativeAlertCallback") onNativeAlertCallback(argument);
  else if (method == "onImageSaveSuccess") onImageSaveSuccess(argument);
  else if (method == "onImageSaveFailed") onImageSaveFailed(argument);
  else return false;
  return true;
}

// ============================================================== showing

void QuorApp::_ShowNativeAlert(const std::string& title, const std::string& message, const std::string& cancelButton) {
  // The explicit -1 makes the answer "0;-1", which the callback ignores. Passing nullopt would
  // send a bare "0", and that would be taken as the answer to the last typed alert. Untyped alerts
  // are not put on the open list either.
  QuorApp_AndroidJava::ShowNativeAlert(title, message, cancelButton, std::nullopt, kUntypedAlert);
}

void QuorApp::_ShowNativeAlertTwoButtons(const std::string& title, const std::string& message,
                                         const std::string& cancelButton, const std::string& otherButton) {
  QuorApp_AndroidJava::ShowNativeAlert(title, message, cancelButton, otherButton, kUntypedAlert);
}

// Every typed alert goes through here, so the open list gains one entry per alert shown. The same
// type may be listed twice, and each typed answer removes one entry.
void QuorApp::ShowTyped(eNativeMessageType type, const std::string& title, const std::string& message,
                        const std::string& cancel, std::optional<std::string> other) {
  m_LastNativeMessageType = type;
  QuorApp_AndroidJava::ShowNativeAlert(title, message, cancel, std::move(other), static_cast<int>(type));
  m_OpenNativeMessages.push_back(type);
}

void QuorApp::ShowNativeAlert(eNativeMessageType messageType, const std::string& title, const std::string& message,
                              const std::string& cancelButton) {
  ShowTyped(messageType, title, message, cancelButton, std::nullopt);
}

void QuorApp::ShowNativeAlert(eNativeMessageType messageType, const std::string& title, const std::string& message,
                              const std::string& cancelButton, const std::string& otherButton) {
  ShowTyped(messageType, title, message, cancelButton, otherButton);
}

bool QuorApp::IsOpen(eNativeMessageType type) const {
  return std::find(m_OpenNativeMessages.begin(), m_OpenNativeMessages.end(), type) != m_OpenNativeMessages.end();
}

void QuorApp::ShowVersionUpdate() {
  // A repeated request is dropped while this prompt is unanswered, so calling this regularly shows
  // one dialog at a time.
  if (IsOpen(eNativeMessageType::NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION)) return;
  ShowTyped(eNativeMessageType::NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION,
            Text("System/SYS_NEW_VERSION_01", "New Version"),
            Text("System/SYS_NEW_VERSION_03", "A new version is available. Update now?"),
            Text("System/SYS_NOTNOW_01", "Not Now"), Text("System/SYS_OK_01", "OK"));
}

void QuorApp::ShowVersionForceUpdate() {
  if (IsOpen(eNativeMessageType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION)) return;
  // With a single button the only answer is "0;2", so the callback must not wait for button 1
  // here.
  ShowTyped(eNativeMessageType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION,
            Text("System/SYS_NEW_VERSION_01", "New Version"),
            Text("System/SYS_NEW_VERSION_02", "A new version is available. Update now?"),
            Text("System/SYS_OK_01", "OK"), std::nullopt);
}

void QuorApp::RespondToNotificationsNotAuthorized() {
  ShowTyped(eNativeMessageType::NATIVE_MESSAGE_GO_TO_SETTINGS, Text("System/SYS_NOTIF_01", "Notifications"),
            Text("System/SYS_NOTIF_02_GP",
                 "To ensure you receive notifications, open Settings - Sound & notification - App notifications and "
                 "set Block all for [GameName] to the OFF position."),
            Text("System/SYS_NOTNOW_01", "Not Now"), Text("System/SYS_SETTINGS_01", "Settings"));
}

void QuorApp::onImageSaveSuccess(std::string_view) { eng::Log::Info("Image Save Succeeded"); }

void QuorApp::onImageSaveFailed(std::string_view) {
  eng::Log::Info("Image Save Failed");
  const std::string title = Text("System/SYS_ERR_01", "Error");
  const std::string message =
      Text("System/SYS_WALL_SAVE_ERR_01",
           "The wallpaper could not be saved to your camera roll. Please check your settings to ensure [GameName] "
           "has permission to save to your photos and you have enough free space.");
  // The Settings button is offered only when settings can be opened. Otherwise the alert is of the
  // standard type, whose answer does nothing but leave the open list.
  if (m_CanAccessOSSettings)
    ShowTyped(eNativeMessageType::NATIVE_MESSAGE_GO_TO_SETTINGS, title, message,
              Text("System/SYS_CANCEL_01", "Cancel"), Text("System/SYS_SETTINGS_01", "Settings"));
  else
    ShowTyped(eNativeMessageType::NATIVE_MESSAGE_STANDARD, title, message, Text("System/SYS_OK_01", "OK"),
              std::nullopt);
}

// ============================================================== answers

void QuorApp::onNativeAlertCallback(std::string_view data) {
  // For "1;3" the first parse stops at the semicolon with button 1, and the second reads type 3 up
  // to the end. A bare "1" ends at once and leaves the type empty. "1;" and "1;3x" are refused,
  // because the type must have digits and nothing may follow it.
  int button = 0;
  std::optional<int> type;
  const char* end = data.data() + data.size();
  auto [p, ec] = std::from_chars(data.data(), end, button);
  bool ok = ec == std::errc() && p != data.data();
  if (ok && p != end) {
    int t = 0;
    auto [q, ec2] = std::from_chars(p + 1, end, t);
    ok = *p == ';' && ec2 == std::errc() && q == end && q != p + 1;
    type = t;
  }
  if (!ok) {
    eng::Log::Info("Can't determine the button press");
    // An unreadable answer cannot be matched to an alert, so all are counted as closed. Otherwise
    // IsShowingNativeMessage would stay true and the version prompts would stay blocked.
    m_OpenNativeMessages.clear();
    return;
  }
  eng::Log::Info(fmt::format("Button pressed = {}", button));
  if (type && *type == kUntypedAlert) return;  // a plain message: nothing to act on
  // An answer without a type is taken as the last typed alert's.
  const eNativeMessageType answered = type ? static_cast<eNativeMessageType>(*type) : m_LastNativeMessageType;
  // The type comes from message text and may be a number outside the enum; such a value reaches
  // the default case and matches nothing in the open list.
  switch (answered) {
    case eNativeMessageType::NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION:
      if (button == 1) OpenStorePage();
      break;
    case eNativeMessageType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION:
      OpenStorePage();
      break;
    case eNativeMessageType::NATIVE_MESSAGE_GO_TO_SETTINGS:
      if (button == 1) _OpenSettings();
      break;
    default:
      break;
  }
  if (type) {
    // Only the oldest entry of the answered type goes: with types 1 and 3 open, "1;3" leaves 1
    // open.
    auto it = std::find(m_OpenNativeMessages.begin(), m_OpenNativeMessages.end(), answered);
    if (it != m_OpenNativeMessages.end()) m_OpenNativeMessages.erase(it);
  } else {
    // Without a type it is not known which alert was closed, so none is kept as open.
    m_OpenNativeMessages.clear();
  }
}

void QuorApp::OpenStorePage() const { eng::OpenURL(PlatformUtils::AppInStoreURL()); }


void QuorApp::_OpenSettings() {
  try {
    PlatformUtils::PlayerActivity().Call("startActivity", {std::string("android.settings.SETTINGS")});
  } catch (const eng::AndroidJavaException& e) {
    // The Java exception stops here, so onNativeAlertCallback goes on to remove the answered alert
    // from the open list.
    eng::Log::Exception(ToString() + ": cannot open the settings: " + e.what());
  }
}
