#include "app/Rendering.h"

#include "devtools/DevTools.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiAlertPresenter.h"
#include "engine/platform/NativeAlertPresenter.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/canvas/Canvas.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "foundation/Main.h"
#include "gameplay/run/PrototypeGameManager.h"

namespace app {

namespace {

std::unique_ptr<eng::RenderSystem> g_render;
eng::World* g_renderWorld = nullptr;
bool g_drewWithGl = false;  // the summary reports what drew, after the context is gone
std::function<void(const SDL_Event&)> g_sdlHook;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Until the title page and its tap to play exist, a drawn run starts the first
// level itself once the scene has started, so there is something to look at.


glm::ivec2 FitToDesktop(int width, int height) {
  SDL_Rect usable{0, 0, width, height};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {width, height};
  const float scale = std::min({1.0f, 0.92f * float(usable.h) / float(height), 0.92f * float(usable.w) / float(width)});
  return {std::max(1, int(float(width) * scale)), std::max(1, int(float(height) * scale))};
}

bool Save(const eng::RenderContext& ctx, const std::string& path) {
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!ctx.SaveScreenshot(path)) return false;
  eng::Log::Info("Screenshot written: " + path);
  return true;
}

}  // namespace

eng::RenderSystem& InstallRendering(eng::World& world) {
  if (!g_render) g_render = std::make_unique<eng::RenderSystem>(nullptr);
  if (g_renderWorld != &world) {
    if (g_renderWorld) g_renderWorld->RemoveSystem(g_render.get());
    world.AddSystem(g_render.get());
    g_renderWorld = &world;
  }
  return *g_render;
}

void UninstallRendering() {
  g_render.reset();
  g_renderWorld = nullptr;
}
eng::RenderSystem* Rendering() { return g_render.get(); }
std::string RendererBackend() { return g_drewWithGl ? "gl" : g_render ? g_render->BackendName() : "none"; }

void SetSdlEventHook(std::function<void(const SDL_Event&)> hook) { g_sdlHook = std::move(hook); }
void OnSdlEvent(const SDL_Event& event) {
  if (g_sdlHook) g_sdlHook(event);
}

std::string NextScreenshotPath() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return (eng::Application::PersistentDataPath() / fmt::format("screenshot-{}-{:03}.png", stamp, ms)).string();
}

void FrameLimiter::Reset() { m_next = -1.0; }

void FrameLimiter::Wait(int targetFrameRate) {
  if (targetFrameRate <= 0) {
    m_next = -1.0;
    return;
  }
  const double period = 1.0 / double(targetFrameRate);
  const double now = Now();
  // More than a frame behind (a stall, a breakpoint): start counting again
  // instead of racing to catch up.
  if (m_next < 0.0 || now - m_next > period) m_next = now;
  m_next += period;
  const double wait = m_next - Now();
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

int RunWindow(const Options& options, eng::World& world, const FrameFn& frame, const QuitFn& quit) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    eng::Log::Error(std::string("No window: SDL video failed: ") + SDL_GetError());
    return 1;
  }
  eng::RenderContextOptions o;
  const glm::ivec2 size = FitToDesktop(options.width, options.height);
  o.width = size.x;
  o.height = size.y;
  o.resizable = true;
  o.vsync = false;  // the frame limiter paces frames at the target rate
  o.samples = eng::QualitySettings::Current().antiAliasing;
  auto ctx = eng::RenderContext::Create(o);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the context holds its own reference
  if (!ctx) return 1;

  eng::RenderSystem& render = InstallRendering(world);
  render.UseContext(ctx.get());
  g_drewWithGl = true;
  eng::Canvas::SetScreenSize(ctx->Size());
  // Native alerts show as modals over the game while the window is open.
  eng::Gui gui(ctx->Window());
  auto alerts = std::make_shared<eng::GuiAlertPresenter>();
  eng::NativeAlerts::SetPresenter(alerts);

  FrameLimiter limiter;
  double last = Now();
  long frames = 0;
  bool running = true, screenshot = false;
  while (running && !quit() && (options.frames < 0 || frames < options.frames)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        eng::Canvas::SetScreenSize(ctx->Size());
      // Back from the browser a social-media unlock opened, for one.
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
        world.ApplicationFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshot = true;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
        eng::RenderSettings& settings = render.GetRenderer().settings;
        if (settings.runtimeDebugDisplay) settings.wireframe = !settings.wireframe;
      }
      if (e.type == SDL_KEYDOWN && !e.key.repeat && devtools::OnKey(e.key.keysym.sym)) continue;
      if (gui.ProcessEvent(e)) continue;  // a modal or a GUI window takes it
      OnSdlEvent(e);
    }
    if (!running) break;
    const double now = Now();
    frame(float(now - last));
    last = now;
    ++frames;
    devtools::Tick();
    gui.BeginFrame();
    devtools::OnGui();
    alerts->Draw();
    gui.EndFrame();
    if (screenshot) {
      Save(*ctx, NextScreenshotPath());
      screenshot = false;
    }
    // --screenshot in a window: the picture of the frame asked for, then the run ends.
    if (!options.screenshot.empty() && frames >= std::max(1L, options.atFrame)) {
      const int rc = Save(*ctx, options.screenshot) ? 0 : 1;
      eng::NativeAlerts::SetPresenter(nullptr);
      render.UseContext(nullptr);
      return rc;
    }
    ctx->Present();
    limiter.Wait(eng::Application::TargetFrameRate());
  }
  eng::NativeAlerts::SetPresenter(nullptr);
  render.UseContext(nullptr);  // GPU objects go while their context still exists
  return 0;
}

int RunScreenshot(const Options& options, eng::World& world, const FrameFn& frame, const QuitFn& quit) {
  auto ctx = eng::RenderContext::CreateOffscreen(options.width, options.height,
                                                 eng::QualitySettings::Current().antiAliasing);
  if (!ctx) {
    eng::Log::Error("--screenshot: no offscreen OpenGL context (is EGL or the SDL offscreen driver missing?)");
    return 1;
  }
  eng::RenderSystem& render = InstallRendering(world);
  render.UseContext(ctx.get());
  g_drewWithGl = true;
  eng::Canvas::SetScreenSize({options.width, options.height});
  const long at = std::max(1L, options.atFrame);
  // The developer bar draws over the offscreen frames only when asked for.
  std::unique_ptr<eng::Gui> gui;
  if (!options.debugBar.empty() && ctx->Window()) {
    gui = std::make_unique<eng::Gui>(ctx->Window());
    gui->SetDisplaySize(options.width, options.height);
  }
  int rc = 1;
  for (long f = 1; f <= at && !quit(); ++f) {
    frame(options.fixedDt);
    if (gui) {
      devtools::Tick();
      gui->BeginFrame();
      devtools::OnGui();
      gui->EndFrame();
    }
    if (f == at) rc = Save(*ctx, options.screenshot) ? 0 : 1;
  }
  render.UseContext(nullptr);
  return rc;
}

}  // namespace app
