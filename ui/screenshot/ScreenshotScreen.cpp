/*
 * Shows the captured picture by binding a texture to the runtime path its image draws from, and
 * hides the page when the close button is clicked. OnAwake registers the screen and subscribes to
 * the button; OnDestroy takes back the subscription, the bound picture and the registration.
 */
#include "ui/screenshot/ScreenshotScreen.h"

#include "engine/canvas/CanvasRender.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "ui/buttons/Button.h"
#include "ui/pages/UIManager.h"

ENG_COMPONENT(cScreenshotScreen);

void cScreenshotScreen::OnAwake() {
  Main::ScreenshotScreen = this;
  if (cButton* close = m_CloseButton.Get())
    m_closeToken = close->OnClick().Subscribe([] {
      if (cUIManager* ui = Main::UIManager.Get()) ui->HidePage(ePage::SCREENSHOT_SCREEN);
    });
}

void cScreenshotScreen::OnDestroy() {
  if (cButton* close = m_CloseButton.Get(); close && m_closeToken) close->OnClick().Unsubscribe(m_closeToken);
  m_closeToken = 0;
  ClearScreenshot();
  if (Main::ScreenshotScreen.Get() == this) Main::ScreenshotScreen.Reset();
}

void cScreenshotScreen::SetScreenshot(std::shared_ptr<eng::Texture> texture) {
  eng::RawImage* image = m_SavedScreenshotImage.Get();
  if (!image) return;
  // rfind from position 0 can match only at the start, so this is a prefix test: "runtime:shot"
  // passes and "ui/runtime:shot" does not.
  if (image->TexturePath().rfind("runtime:", 0) != 0) {
    eng::Log::Error(ToString() + ": the screenshot image needs a \"runtime:\" texture path to show a capture");
    return;
  }
  eng::CanvasRender::BindTexture(image->Texture(), std::move(texture));
}

std::shared_ptr<eng::Texture> cScreenshotScreen::Screenshot() const {
  const eng::RawImage* image = m_SavedScreenshotImage.Get();
  return image ? eng::CanvasRender::BoundTexture(image->Texture()) : nullptr;
}
