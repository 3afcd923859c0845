#pragma once
// RenderContext: an OpenGL 3.3 core context, either in an SDL window or
// offscreen (the SDL "offscreen" video driver, EGL, drawing into a framebuffer
// object of the asked size).
//
// Only code that really draws creates one: a headless run without a screenshot
// uses the NullRenderer and never touches SDL video or GL.
//
//   auto ctx = eng::RenderContext::CreateOffscreen(1080, 1920);
//   auto renderer = eng::CreateRenderer(ctx.get());
//   renderer->RenderFrame(list, cameras);
//   ctx->SaveScreenshot("out.png");

#include "engine/render/Image.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

struct RenderContextOptions {
  std::string title = "crowdgame";
  int width = 540;          // window: client size in screen units; offscreen: framebuffer [Unit: px]
  int height = 960;
  bool offscreen = false;
  bool vsync = true;        // windowed only
  bool resizable = true;    // windowed only
  bool hidden = false;      // windowed: create without showing
  int samples = 4;          // multisampling (0 or 1: off) [Limit: 0..16]
};

class RenderContext {
 public:
  // nullptr (and a logged error saying why) when no GL 3.3 core context can be made.
  static std::unique_ptr<RenderContext> Create(const RenderContextOptions& options);
  // Selects the SDL offscreen driver unless SDL_VIDEODRIVER says otherwise.
  static std::unique_ptr<RenderContext> CreateOffscreen(int width, int height, int samples = 4);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  bool Offscreen() const { return m_offscreen; }
  // Drawable size in pixels (follows window resizes).
  glm::ivec2 Size() const;
  // Offscreen: re-creates the framebuffer. Windowed: resizes the window.
  void Resize(int width, int height);
  // Windowed: true when the driver accepted the swap interval. Offscreen: false.
  bool SetVsync(bool on);
  // Shows the frame (windowed); offscreen it only flushes.
  void Present();
  // The framebuffer cameras without a target draw into (0 for a window).
  unsigned DrawFramebuffer() const { return m_drawFbo; }
  // What has been drawn so far into that framebuffer: RGBA8, first row on top.
  Image ReadPixels() const;
  bool SaveScreenshot(const std::filesystem::path& path) const { return WritePng(path, ReadPixels()); }

  SDL_Window* Window() const { return m_window; }
  // GL_RENDERER and GL_VERSION, for logs.
  const std::string& Description() const { return m_description; }

 private:
  RenderContext() = default;
  bool MakeFramebuffers(int width, int height);
  void FreeFramebuffers();

  SDL_Window* m_window = nullptr;
  void* m_gl = nullptr;
  bool m_offscreen = false;
  bool m_ownsVideo = false;
  int m_samples = 0;
  int m_width = 0, m_height = 0;  // offscreen framebuffer size
  unsigned m_drawFbo = 0, m_colourRb = 0, m_depthRb = 0;
  unsigned m_resolveFbo = 0, m_resolveRb = 0;  // multisampled offscreen only
  uint64_t m_generation = 0;
  std::string m_description;
};

}  // namespace eng
