#pragma once
// QuorApp: the app-level scene component. Seeds the engine random source, keeps
// the culture of the current language, shows native alert dialogs and acts on
// their answers, and opens the system settings. Its object must be named
// "QuorApp": alert answers arrive as the message "onNativeAlertCallback".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/app/CultureInfo.h"

namespace eng { class Texture; }

// At global scope, where the service locator names it; Quorvin::QuorApp too.
class QuorApp final : public eng::Component {
 public:
  enum class eNativeMessageType {
    NATIVE_MESSAGE_STANDARD = 0,
    NATIVE_MESSAGE_GO_TO_SETTINGS = 1,
    NATIVE_MESSAGE_FORCE_UPDATE_VERSION = 2,
    NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION = 3,
    NATIVE_MESSAGE_NO_CONNECTION_FOR_PURCHASE = 4,
  };

  struct cCoreSpotlightSetup {
    std::string m_Title;
    std::vector<std::string> m_AlternateNames;
    std::string m_description;
    std::vector<std::string> m_Keywords;
    std::string m_Image = "AppIcon76x76";
    template <class V>
    void Describe(V& v) {
      v("m_Title", m_Title);
      v("m_AlternateNames", m_AlternateNames);
      v("m_description", m_description);
      v("m_Keywords", m_Keywords);
      v("m_Image", m_Image);
    }
  };

  bool m_UseLocTransalation = true;
  std::vector<cCoreSpotlightSetup> m_CoreSpotlightSetup;  // unused on this platform

  template <class V>
  void Describe(V& v) {
    v("m_UseLocTransalation", m_UseLocTransalation);
    v("m_CoreSpotlightSetup", m_CoreSpotlightSetup);
  }

  // ---- alerts
  // One button, no type: the store's error messages. Its answer does nothing.
  void _ShowNativeAlert(const std::string& title, const std::string& message, const std::string& cancelButton);
  void _ShowNativeAlertTwoButtons(const std::string& title, const std::string& message,
                                  const std::string& cancelButton, const std::string& otherButton);
  void ShowNativeAlert(eNativeMessageType messageType, const std::string& title, const std::string& message,
                       const std::string& cancelButton);
  void ShowNativeAlert(eNativeMessageType messageType, const std::string& title, const std::string& message,
                       const std::string& cancelButton, const std::string& otherButton);
  void ShowVersionUpdate();
  void ShowVersionForceUpdate();
  void RespondToNotificationsNotAuthorized();
  void onImageSaveSuccess(std::string_view data);
  void onImageSaveFailed(std::string_view data);
  // "0"/"1", optionally followed by ";" and the answered alert's type.
  void onNativeAlertCallback(std::string_view data);

  bool IsShowingNativeMessage() const { return !m_OpenNativeMessages.empty(); }
  eNativeMessageType GetLastShownNativeMessage() const { return m_LastNativeMessageType; }
  const Quorvin::CultureInfo& GetCultureInfo() const { return m_CultureInfo; }
  std::string GetCurrentLocale() const;

  // ---- platform
  bool _CanOpenSettings() const { return true; }
  void _OpenSettings();
  std::string GetAppName() const;
  bool IsOtherAudioPlaying() const { return false; }
  void EnableScreenEdgeProtection(bool) {}
  void TakeSaveDataSnapshot(const std::string&) {}
  void SpotlightRegisterSearchTerms() {}
  bool CanAccessOSSettings() const { return m_CanAccessOSSettings; }

  // ---- screenshot
  // Copies what the screenshot interface camera drew into the kept texture
  // (remade when the size changes), shows it on the screenshot screen and returns
  // it; null when nothing can be captured. The copy is the interface room's
  // (it knows cameras and render targets): it installs it with
  // SetScreenshotCapture, and is handed the kept texture to reuse.
  std::shared_ptr<eng::Texture> TakeScreenshot();
  const std::shared_ptr<eng::Texture>& GetLastScreenShot() const { return m_ScreenshotTexture; }
  using ScreenshotCapture = std::function<std::shared_ptr<eng::Texture>(std::shared_ptr<eng::Texture> kept)>;
  static void SetScreenshotCapture(ScreenshotCapture capture);

  void Awake() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view method, std::string_view argument) override;

 private:
  // A text of a prepared alert: its translation, or the English text.
  std::string Text(std::string_view term, std::string_view english) const;
  void ShowTyped(eNativeMessageType type, const std::string& title, const std::string& message,
                 const std::string& cancel, std::optional<std::string> other);
  bool IsOpen(eNativeMessageType type) const;
  void OpenStorePage() const;

  eNativeMessageType m_LastNativeMessageType = eNativeMessageType::NATIVE_MESSAGE_STANDARD;
  bool m_CanAccessOSSettings = false;
  // The typed alerts shown and not answered yet, oldest first.
  std::vector<eNativeMessageType> m_OpenNativeMessages;
  Quorvin::CultureInfo m_CultureInfo = Quorvin::CultureInfo::Invariant();
  std::shared_ptr<eng::Texture> m_ScreenshotTexture;
};

namespace Quorvin {
using QuorApp = ::QuorApp;
}  // namespace Quorvin
