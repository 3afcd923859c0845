#pragma once
// The app's rendering: the world's render system (installed before the main scene
// loads, drawing with the null back-end until a window or an offscreen context is
// made), the windowed loop and the screenshot run.
//
//   crowdgame                                            a window, real-time frames
//   crowdgame --headless --screenshot out.png --at-frame 120   offscreen GL, fixed steps
//   crowdgame --headless                                 no GL context, no SDL video at all

#include <functional>
#include <string>

#include "app/Options.h"

union SDL_Event;
namespace eng { class RenderSystem; class World; }

namespace app {

// One frame of the app (ticks the world and keeps the frame statistics).
using FrameFn = std::function<void(float dt)>;
// True once the process was asked to stop (a signal).
using QuitFn = std::function<bool()>;

eng::RenderSystem& InstallRendering(eng::World& world);
// Drops the render system; call after the world is gone.
void UninstallRendering();
eng::RenderSystem* Rendering();
// "null", "gl", or "none" before InstallRendering.
std::string RendererBackend();

// Every SDL event of the windowed loop after the app has looked at it (quit and
// resize are handled already). The input room hooks in here.
void SetSdlEventHook(std::function<void(const SDL_Event&)> hook);
void OnSdlEvent(const SDL_Event& event);

// A window of the options' size scaled to fit the desktop; runs until closed,
// --frames ends or quit. Returns the exit code.
int RunWindow(const Options& options, eng::World& world, const FrameFn& frame, const QuitFn& quit);
// Offscreen context of the options' size, fixed steps; writes options.screenshot
// after frame options.atFrame (a --bot-script run without --at-frame: the frame
// its script ends on) and returns 0 (1 when no context or no file).
int RunScreenshot(const Options& options, eng::World& world, const FrameFn& frame, const QuitFn& quit);

// Writes the frame drawn last by the loop that runs; false when nothing draws.
bool SaveDrawnFrame(const std::string& path);

// Where F12 writes: <data folder>/screenshot-YYYYMMDD-HHMMSS-NNN.png
std::string NextScreenshotPath();
// Sleeps what is left of the frame for the target frame rate (-1: no limit).
class FrameLimiter {
 public:
  void Wait(int targetFrameRate);
  void Reset();

 private:
  double m_next = -1.0;  // [Unit: s] steady clock
};

}  // namespace app
