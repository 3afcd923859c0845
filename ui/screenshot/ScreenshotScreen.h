#pragma once
// cScreenshotScreen: the page that shows the picture last captured for sharing
// (SCREENSHOT_SCREEN). It opens after a share, over the page that was shared, and
// its close button (SHARE_CHARACTER_LEAVE) hides it again.
//
// The image draws whatever texture is bound to its "runtime:" texture path; the
// capture binds the kept screenshot texture there (SetScreenshot).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "ui/pages/IAwake.h"

namespace eng { class GameObject; class RawImage; class Texture; }
class cButton;

class cScreenshotScreen : public eng::Component, public IAwake {
 public:
  eng::Ref<eng::RawImage> m_SavedScreenshotImage;
  eng::Ref<eng::GameObject> m_DebugScreenshotImage;  // no code reads it
  eng::Ref<cButton> m_CloseButton;

  // The image shows `texture` (null: nothing).
  void SetScreenshot(std::shared_ptr<eng::Texture> texture);
  void ClearScreenshot() { SetScreenshot(nullptr); }
  // What the image shows now, or null.
  std::shared_ptr<eng::Texture> Screenshot() const;

  template <class V> void Describe(V& v) {
    v("m_SavedScreenshotImage", m_SavedScreenshotImage);
    v("m_DebugScreenshotImage", m_DebugScreenshotImage);
    v("m_CloseButton", m_CloseButton);
  }

  void OnAwake() override;
  void OnDestroy() override;

 private:
  eng::EventToken m_closeToken = 0;
};
