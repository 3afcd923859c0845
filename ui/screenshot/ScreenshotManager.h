#pragma once
// cScreenshotManager: the two screenshot cameras and the picture they make.
//
// The game camera draws the world as the frame's screen cameras saw it and the
// interface camera draws the interface over it, both into the interface camera's
// render target (screen-sized, remade when the screen changes). They draw only
// for a capture: once the helper asks, after the frame's own cameras, so play
// does not pay for a second picture every frame. QuorApp::TakeScreenshot reads
// that target into its kept texture through the capture this manager installs,
// and the screenshot screen shows the result.
//
// Both camera components stay disabled in the scene, so the render system never
// draws them on its own; their objects being active is what "enabled" means here.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng { class CameraComponent; class CanvasRender; class RawImage; class RenderTarget; class Texture; }

class cScreenshotManager : public eng::Component {
 public:
  eng::Ref<eng::CameraComponent> m_Screenshot_Game_Camera;
  eng::Ref<eng::CameraComponent> m_Screen_UI_Camera;
  // The screenshot screen's image, taken at start.
  eng::Ref<eng::RawImage> m_SavedScreenshotImage;

  cScreenshotManager();
  ~cScreenshotManager() override;

  void EnableScreenShotCameras();
  void DisableScreenShotCameras();
  // Both camera objects are active in the hierarchy.
  bool GetAreCamerasEnabled() const;
  void ClearSavedScreenshot();
  void SaveScreenshot(std::shared_ptr<eng::Texture> newTex);

  // Draws the shareable picture into the interface camera's target now; false
  // (with an error) when the cameras are off or missing or nothing renders.
  bool RenderScreenshot();
  // The interface camera's target (null before the first picture).
  const std::shared_ptr<eng::RenderTarget>& Target() const { return m_target; }
  // The capture QuorApp runs: RenderScreenshot, then the target's pixels, opaque,
  // into `kept` (or a new texture when it is missing or of another size), shown
  // on the screenshot screen. Null when nothing could be drawn.
  std::shared_ptr<eng::Texture> Capture(std::shared_ptr<eng::Texture> kept);

  template <class V> void Describe(V& v) {
    v("m_Screenshot_Game_Camera", m_Screenshot_Game_Camera);
    v("m_Screen_UI_Camera", m_Screen_UI_Camera);
  }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetCamerasActive(bool active);

  std::shared_ptr<eng::RenderTarget> m_target;
  std::unique_ptr<eng::CanvasRender> m_canvasRender;
};
