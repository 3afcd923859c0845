/*
 * A share button's action calls TakeScreenshot, which only records the request; the work happens
 * in OnPostRenderFn, once the renderer reports a finished frame. There the picture is captured,
 * encoded into m_png and handed to the share sheet, and the request is cleared. The next frame
 * finds no request and disables the component again. ShareScreenShot sends the PNG already held,
 * without a new capture.
 */
#include "ui/screenshot/ScreenShotHelper.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "foundation/Main.h"
#include "foundation/app/QuorApp.h"
#include "foundation/platform/PlatformUtils.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "foundation/runtime/VentrixManager.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/pages/UIManager.h"

ENG_COMPONENT(cScreenShotHelper);

using Ventrix::Base::Runtime::LocalisationBridge;
using Ventrix::Base::Runtime::PlatformUtils;

namespace {
eng::Ref<cScreenShotHelper> g_current;

// The search resumes behind the inserted text, so a replacement that contains the tag is not
// expanded again: replacing a with aa turns ba into baa.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// The app shell's name comes first, then the translated one, then the setting.
std::string AppName() {
  if (const QuorApp* app = Main::QuorApp.Get()) return app->GetAppName();
  if (auto name = LocalisationBridge::Get().Translate("App_Name")) return *name;
  return Ventrix::Base::Runtime::VentrixManager::Setting("AppName", "this game");
}
}  // namespace

cScreenShotHelper* cScreenShotHelper::Current() { return g_current.Get(); }

namespace {
constexpr eButton kShareButtons[] = {eButton::GAME_RESULT_SHARE, eButton::SHARE_CHARACTER_SHARE, eButton::SAVE_SCREENSHOT};
}  // namespace

void cScreenShotHelper::Awake() {
  g_current = this;
  for (eButton id : kShareButtons)
    cButtonActions::Register(id, [id](cButton*) {
      // Goes through Current instead of a captured this, so the action reaches the newest helper
      // and does nothing once that is gone.
      if (cScreenShotHelper* helper = Current()) helper->TakeScreenshot(id);
    });
  if (eng::RenderSystem* render = eng::RenderSystem::Current())
    m_token = render->onFrameRendered.Subscribe([this] { OnPostRenderFn(); });
  SetEnabled(false);
}

void cScreenShotHelper::OnDestroy() {
  if (eng::RenderSystem* render = eng::RenderSystem::Current(); render && m_token)
    render->onFrameRendered.Unsubscribe(m_token);
  m_token = 0;
  // A newer helper may have taken over the buttons; then its registrations must survive this one's
  // end.
  if (g_current == this) {
    g_current = nullptr;
    for (eButton id : kShareButtons) cButtonActions::Unregister(id);
  }
}

void cScreenShotHelper::TakeScreenshot(eShare type) {
  m_bTakeScreenshot = true;
  m_Type = type;
  SetEnabled(true);
}

std::string cScreenShotHelper::ShareText(const std::string& storeLink) {
  std::string text = LocalisationBridge::Get().Translate(kShareScoreTerm).value_or(kShareScoreText);
  ReplaceAll(text, m_GameName, AppName());
  ReplaceAll(text, m_StoreLinkTag, storeLink);
  return text;
}

void cScreenShotHelper::OnPostRenderFn() {
  if (!m_bTakeScreenshot) {
    m_Type = eShare::NO_ID;
    SetEnabled(false);
    return;
  }
  switch (m_Type) {
    case eShare::SAVE_SCREENSHOT:
      if (TakeScreenShot()) shareScreenshot("");
      break;
    case eShare::GAME_RESULT_SHARE: {
      // The link goes to the share sheet on its own, not inside the text.
      const std::string text = ShareText("");
      if (TakeScreenShot()) shareScreenshot(text);
      break;
    }
    default: break;  // no share exists for a character yet
  }
  // Cleared after a failed capture too, so a request is tried once and not again on later frames.
  m_bTakeScreenshot = false;
}

bool cScreenShotHelper::TakeScreenShot() {
  QuorApp* app = Main::QuorApp.Get();
  if (!app) {
    eng::Log::Error("cScreenShotHelper: no app shell, so there is no picture to share");
    return false;
  }
  // The screenshot cameras' picture: the world and the interface as the player saw them.
  const std::shared_ptr<eng::Texture> picture = app->TakeScreenshot();
  // Counts the attempts that reached the app, including those that return no picture.
  ++m_captures;
  if (!picture) return false;
  // A failure before this point leaves the earlier PNG in place.
  m_png = eng::EncodePng(picture->Pixels());
  if (m_png.empty()) {
    eng::Log::Error("cScreenShotHelper: the picture could not be encoded");
    return false;
  }
  return true;
}

void cScreenShotHelper::shareScreenshot(const std::string& shareText) {
  PlatformUtils::ShowShareSheet(shareText, AppName(), m_png, PlatformUtils::ShareAppURL());
  // The player sees what went out: the screenshot screen shows the picture.
  if (cUIManager* ui = Main::UIManager.Get(); ui && ui->TryGetPage(ePage::SCREENSHOT_SCREEN))
    ui->ShowPage(ePage::SCREENSHOT_SCREEN);
}

// Only the game result is handled here; its text carries the app's link, whereas the capture path
// blanks that tag.
void cScreenShotHelper::ShareScreenShot(eShare type) {
  if (type != eShare::GAME_RESULT_SHARE) return;
  shareScreenshot(ShareText(PlatformUtils::ShareAppURL()));
}
