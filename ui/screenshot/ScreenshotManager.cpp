/*
 * Builds the shareable picture off screen: the frame's screen cameras are replayed into one render
 * target, the interface is drawn over them, and the pixels are read back into a texture. Awake
 * installs Capture as the app shell's capture function; Capture runs RenderScreenshot first and
 * then hands the texture to the screenshot screen. The target is kept between captures. Without a
 * current render system or with either camera object inactive, an error is logged and the capture
 * yields null.
 */
#include "ui/screenshot/ScreenshotManager.h"

#include <algorithm>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasRender.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "foundation/Main.h"
#include "foundation/app/QuorApp.h"
#include "ui/screenshot/ScreenshotScreen.h"

ENG_COMPONENT(cScreenshotManager);

cScreenshotManager::cScreenshotManager() = default;
cScreenshotManager::~cScreenshotManager() = default;

void cScreenshotManager::Awake() {
  Main::ScreenshotManager = this;
  EnableScreenShotCameras();
  // The reference is resolved at each call, so the callback answers null when the manager is gone
  // instead of using a dangling pointer.
  QuorApp::SetScreenshotCapture([self = eng::Ref<cScreenshotManager>(this)](std::shared_ptr<eng::Texture> kept) {
    cScreenshotManager* manager = self.Get();
    return manager ? manager->Capture(std::move(kept)) : nullptr;
  });
}

void cScreenshotManager::Start() {
  if (cScreenshotScreen* screen = Main::ScreenshotScreen.Get()) m_SavedScreenshotImage = screen->m_SavedScreenshotImage;
}

void cScreenshotManager::OnDestroy() {
  // Only the registered manager removes the capture; another instance going away must not
  // uninstall the one in use.
  if (Main::ScreenshotManager.Get() != this) return;
  Main::ScreenshotManager.Reset();
  QuorApp::SetScreenshotCapture(nullptr);
}

void cScreenshotManager::SetCamerasActive(bool active) {
  // Either camera may be missing; the other is still switched.
  for (eng::CameraComponent* camera : {m_Screenshot_Game_Camera.Get(), m_Screen_UI_Camera.Get()})
    if (camera) camera->GetGameObject().SetActive(active);
}

void cScreenshotManager::EnableScreenShotCameras() { SetCamerasActive(true); }
void cScreenshotManager::DisableScreenShotCameras() { SetCamerasActive(false); }

bool cScreenshotManager::GetAreCamerasEnabled() const {
  const eng::CameraComponent* game = m_Screenshot_Game_Camera.Get();
  const eng::CameraComponent* ui = m_Screen_UI_Camera.Get();
  return game && ui && game->GetGameObject().ActiveInHierarchy() && ui->GetGameObject().ActiveInHierarchy();
}

void cScreenshotManager::ClearSavedScreenshot() {
  if (cScreenshotScreen* screen = Main::ScreenshotScreen.Get()) screen->ClearScreenshot();
  if (eng::RawImage* image = m_SavedScreenshotImage.Get()) eng::CanvasRender::BindTexture(image->Texture(), nullptr);
}

void cScreenshotManager::SaveScreenshot(std::shared_ptr<eng::Texture> newTex) {
  if (eng::RawImage* image = m_SavedScreenshotImage.Get()) eng::CanvasRender::BindTexture(image->Texture(), std::move(newTex));
}

bool cScreenshotManager::RenderScreenshot() {
  eng::RenderSystem* render = eng::RenderSystem::Current();
  if (!render) {
    eng::Log::Error(ToString() + ": nothing renders, so there is no picture");
    return false;
  }
  if (!GetAreCamerasEnabled()) {
    eng::Log::Error(ToString() + ": the screenshot cameras are off or missing; no picture");
    return false;
  }
  const glm::ivec2 size = eng::Canvas::ScreenSize();
  if (!m_target || m_target->Width() != size.x || m_target->Height() != size.y)
    m_target = eng::RenderTarget::Create(size.x, size.y, true, true, "screenshot");
  eng::Renderer& renderer = render->GetRenderer();

  // The world, pass for pass as the screen saw it this frame: each screen camera's
  // pose, lens, clear and layers, drawn by the game camera into the target.
  std::vector<const eng::Camera*> seen;
  // Cameras with a target of their own are left out, because they do not draw straight to the
  // screen.
  for (const eng::Camera* c : render->Cameras())
    if (c && c->enabled && !c->target) seen.push_back(c);
  // Lower depths draw first, so higher ones land on top. The stable sort keeps equal depths in
  // list order: depths 0, 1, 0 draw as first, third, second.
  std::stable_sort(seen.begin(), seen.end(), [](const eng::Camera* a, const eng::Camera* b) { return a->depth < b->depth; });
  eng::Camera& game = m_Screenshot_Game_Camera->GetCamera();
  const std::string gameName = m_Screenshot_Game_Camera->GetGameObject().Name();
  for (const eng::Camera* c : seen) {
    // The copy overwrites the whole camera, name and target included, so both are put back on
    // every pass. That is why the name is saved before the loop.
    game = *c;
    game.name = gameName;
    game.target = m_target;
    renderer.RenderCamera(render->List(), game);
  }
  if (seen.empty()) {
    // No world camera drew this frame: the picture starts from the clear colour.
    game.target = m_target;
    game.name = gameName;
    game.clearFlags = eng::ClearFlags::ColourAndDepth;
    // An empty mask selects no layer, so this pass only clears the target before the interface is
    // drawn.
    game.cullingMask = 0;
    renderer.RenderCamera(render->List(), game);
  }

  // The interface over it, through the interface camera's target.
  eng::Camera& ui = m_Screen_UI_Camera->GetCamera();
  ui.target = m_target;
  if (!m_canvasRender) m_canvasRender = std::make_unique<eng::CanvasRender>();
  m_canvasRender->Render(renderer, ui.target);
  return true;
}

std::shared_ptr<eng::Texture> cScreenshotManager::Capture(std::shared_ptr<eng::Texture> kept) {
  if (!RenderScreenshot()) return nullptr;
  // RenderScreenshot has just succeeded, so the render system, the interface camera and its target
  // are known to be there.
  eng::Image image = eng::RenderSystem::Current()->GetRenderer().ReadPixels(m_Screen_UI_Camera->GetCamera().target.get());
  if (image.Empty()) {
    eng::Log::Error(ToString() + ": the screenshot target could not be read");
    return nullptr;
  }
  // A picture, not a layer: the interface's blending leaves alpha that means nothing to a viewer.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  // A kept texture of the same size is refilled in place, so those already holding it get the new
  // picture without binding again.
  if (kept && kept->Width() == image.width && kept->Height() == image.height) kept->SetPixels(image);
  else kept = eng::Texture::FromImage(image, "screenshot");
  if (cScreenshotScreen* screen = Main::ScreenshotScreen.Get()) screen->SetScreenshot(kept);
  return kept;
}
