#include "app/Rendering.h"

#include "devtools/DevTools.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiAlertPresenter.h"
#include "engine/gui/GuiToast.h"
#include "engine/platform/NativeAlertPresenter.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/canvas/Canvas.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Image.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "foundation/Main.h"
#include "gameplay/run/PrototypeGameManager.h"

namespace app {

namespace {

std::unique_ptr<eng::RenderSystem> g_render;
eng::World* g_renderWorld = nullptr;
const eng::RenderContext* g_drawing = nullptr;  // the context of the loop that runs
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

// The window's place and size, kept in the preferences between runs. Only the
// windowed geometry is kept: a fullscreen window reports the display's.
constexpr const char* kWindowX = "WindowX";
constexpr const char* kWindowY = "WindowY";
constexpr const char* kWindowWidth = "WindowWidth";
constexpr const char* kWindowHeight = "WindowHeight";

void RestoreGeometry(SDL_Window* window) {
  if (!eng::Prefs::HasKey(kWindowWidth) || !eng::Prefs::HasKey(kWindowHeight)) return;
  const int w = eng::Prefs::GetInt(kWindowWidth), h = eng::Prefs::GetInt(kWindowHeight);
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return;
  SDL_SetWindowSize(window, w, h);
  if (!eng::Prefs::HasKey(kWindowX) || !eng::Prefs::HasKey(kWindowY)) return;
  // A place on a display that is gone (a monitor unplugged) would hide the window.
  const SDL_Point corner{eng::Prefs::GetInt(kWindowX), eng::Prefs::GetInt(kWindowY)};
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
      SDL_SetWindowPosition(window, corner.x, corner.y);
      return;
    }
  }
}

void KeepGeometry(SDL_Window* window) {
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  eng::Prefs::SetInt(kWindowX, x);
  eng::Prefs::SetInt(kWindowY, y);
  eng::Prefs::SetInt(kWindowWidth, w);
  eng::Prefs::SetInt(kWindowHeight, h);
}

void ToggleFullscreen(SDL_Window* window) {
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
  if (!full) KeepGeometry(window);  // the size to come back to
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    eng::Log::Warning(std::string("Fullscreen not switched: ") + SDL_GetError());
}

// The icon the desktop menu shows (installed beside it) is the window's too.
void SetWindowIcon(SDL_Window* window) {
  const auto path = eng::Application::AssetsPath() / "ui/icons/AppIcon.png";
  if (!std::filesystem::exists(path)) return;
  eng::Image icon = eng::ReadPng(path);
  if (icon.pixels.empty()) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return false;
  return key.keysym.sym == SDLK_F11 ||
         ((key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

// A window minimised or left for another is a phone app sent to the background:
// the game hears the application pause (and saves), no frame runs, so its time
// stands still, and the sound is paused until the window is back.
class AwayFromWindow {
 public:
  void OnWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST: m_unfocused = true; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: m_unfocused = false; break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: m_minimised = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED: m_minimised = false; break;
      default: break;
    }
  }
  // Raises the pause or the resume when the window went or came back; true while away.
  bool Update(eng::World& world) {
    const bool away = m_minimised || m_unfocused;
    if (away != m_away) {
      m_away = away;
      if (away) {
        eng::Log::Info("Window away: the game is paused");
        world.ApplicationPause(true);
        m_soundWasPaused = eng::AudioListener::Paused();
        eng::AudioListener::SetPause(true);
      } else {
        eng::Log::Info("Window back: the game resumes");
        eng::AudioListener::SetPause(m_soundWasPaused);
        world.ApplicationPause(false);
      }
    }
    return m_away;
  }

 private:
  bool m_minimised = false, m_unfocused = false, m_away = false;
  bool m_soundWasPaused = false;
};

bool Save(const eng::RenderContext& ctx, const std::string& path) {
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!ctx.SaveScreenshot(path)) return false;
  eng::Log::Info("Screenshot written: " + path);
  return true;
}

}  // namespace

bool SaveDrawnFrame(const std::string& path) { return g_drawing && Save(*g_drawing, path); }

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

  if (!options.sizeGiven) RestoreGeometry(ctx->Window());
  SetWindowIcon(ctx->Window());
  eng::RenderSystem& render = InstallRendering(world);
  render.UseContext(ctx.get());
  g_drewWithGl = true;
  g_drawing = ctx.get();
  eng::Canvas::SetScreenSize(ctx->Size());
  // Native alerts show as modals over the game while the window is open.
  eng::Gui gui(ctx->Window());
  auto alerts = std::make_shared<eng::GuiAlertPresenter>();
  eng::NativeAlerts::SetPresenter(alerts);

  FrameLimiter limiter;
  eng::GuiToast toast;
  double last = Now();
  long frames = 0;
  bool running = true, screenshot = false;
  AwayFromWindow away;
  while (running && !quit() && (options.frames < 0 || frames < options.frames)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        eng::Canvas::SetScreenSize(ctx->Size());
      if (e.type == SDL_WINDOWEVENT) away.OnWindowEvent(e.window);
      // Back from the browser a social-media unlock opened, for one.
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
        world.ApplicationFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshot = true;
      if (e.type == SDL_KEYDOWN && IsFullscreenKey(e.key)) {
        ToggleFullscreen(ctx->Window());
        continue;
      }
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
        eng::RenderSettings& settings = render.GetRenderer().settings;
        if (settings.runtimeDebugDisplay) settings.wireframe = !settings.wireframe;
      }
      if (e.type == SDL_KEYDOWN && !e.key.repeat && devtools::OnKey(e.key.keysym.sym)) continue;
      if (gui.ProcessEvent(e)) continue;  // a modal or a GUI window takes it
      OnSdlEvent(e);
    }
    if (!running) break;
    if (away.Update(world)) {
      // Nothing runs while away; the next event (the window back, a quit) wakes the loop.
      SDL_WaitEventTimeout(nullptr, 100);
      last = Now();  // the time away is not a frame's time
      limiter.Reset();
      continue;
    }
    const double now = Now();
    frame(float(now - last));
    last = now;
    ++frames;
    devtools::Tick();
    gui.BeginFrame();
    devtools::OnGui();
    alerts->Draw();
    toast.Draw(Now());
    gui.EndFrame();
    if (screenshot) {
      // Written from the frame just drawn, before the toast that reports it shows.
      if (Save(*ctx, NextScreenshotPath())) toast.Show("Screenshot saved", Now());
      screenshot = false;
    }
    // --screenshot in a window: the picture of the frame asked for, then the run ends.
    if (!options.screenshot.empty() && frames >= std::max(1L, options.atFrame)) {
      const int rc = Save(*ctx, options.screenshot) ? 0 : 1;
      g_drawing = nullptr;
      eng::NativeAlerts::SetPresenter(nullptr);
      render.UseContext(nullptr);
      return rc;
    }
    ctx->Present();
    limiter.Wait(eng::Application::TargetFrameRate());
  }
  KeepGeometry(ctx->Window());
  g_drawing = nullptr;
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
  g_drawing = ctx.get();
  eng::Canvas::SetScreenSize({options.width, options.height});
  // A scripted run without --at-frame pictures the frame its script ends on.
  const bool atScriptEnd = !options.atFrameGiven && !options.botScript.empty();
  const long at = atScriptEnd ? std::numeric_limits<long>::max() : std::max(1L, options.atFrame);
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
    if (f == at || (atScriptEnd && quit())) rc = Save(*ctx, options.screenshot) ? 0 : 1;
  }
  g_drawing = nullptr;
  render.UseContext(nullptr);
  return rc;
}

}  // namespace app
