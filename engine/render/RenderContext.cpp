/*
 * Creates and owns the process's single OpenGL context together with its SDL window, and offers
 * drawing, resizing, presenting and reading back through it. Creation runs in a fixed order: SDL
 * video, GL attributes, window, context, version check, then framebuffers or vsync. Each step
 * records what it acquired in the object, so an early return lets the destructor undo just that
 * much. Offscreen contexts draw into their own framebuffer object behind a tiny hidden window,
 * while windowed ones use framebuffer 0.
 */
#include "engine/render/RenderContext.h"

#include "engine/core/Log.h"
#include "engine/render/GlCommon.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

namespace eng {

namespace gl {
namespace {
// Zero means no context is alive. Generations are incremented before use and so start at 1, which
// keeps a real one from being mistaken for none.
uint64_t g_live = 0;
uint64_t g_nextGeneration = 0;
}  // namespace
uint64_t LiveContext() { return g_live; }
void SetLiveContext(uint64_t generation) { g_live = generation; }
uint64_t NewContextGeneration() { return ++g_nextGeneration; }
}  // namespace gl

std::unique_ptr<RenderContext> RenderContext::CreateOffscreen(int width, int height, int samples) {
  RenderContextOptions o;
  o.offscreen = true;
  o.width = width;
  o.height = height;
  o.samples = samples;
  return Create(o);
}

std::unique_ptr<RenderContext> RenderContext::Create(const RenderContextOptions& options) {
  if (gl::LiveContext() != 0) {
    Log::Error("render context not created: one is already alive (one per process)");
    return nullptr;
  }
  const int width = std::clamp(options.width, 1, 8192);
  const int height = std::clamp(options.height, 1, 8192);
  std::unique_ptr<RenderContext> ctx(new RenderContext());
  ctx->m_offscreen = options.offscreen;
  // Requests of 1 or less become 0 (off), 4 stays 4 and 40 becomes 16.
  ctx->m_samples = options.samples > 1 ? std::min(options.samples, 16) : 0;

  // The driver is chosen when SDL video starts, so the hint matters only before that. A driver
  // named in the environment takes precedence.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && options.offscreen && !std::getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Errorf("render context not created: SDL video failed: {}", SDL_GetError());
    return nullptr;
  }
  // Set only after a successful start. SDL counts subsystem starts, so the destructor's matching
  // quit leaves video running for other users of it.
  ctx->m_ownsVideo = true;

  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Offscreen draws into its own framebuffer object; the window surface is a stub.
  const bool windowSamples = !options.offscreen && ctx->m_samples > 0;
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, windowSamples ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, windowSamples ? ctx->m_samples : 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen || options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (!options.offscreen && options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  const int ww = options.offscreen ? 16 : width, wh = options.offscreen ? 16 : height;
  ctx->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
  // A driver may have no multisampled format for a window. Clearing both attributes and trying
  // once more gives up smooth edges rather than the whole window.
  if (!ctx->m_window && windowSamples) {
    Log::Warning("no multisampled window; trying without");
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    ctx->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
  }
  if (!ctx->m_window) {
    Log::Errorf("render context not created: no window: {}", SDL_GetError());
    return nullptr;
  }
  ctx->m_gl = SDL_GL_CreateContext(ctx->m_window);
  if (!ctx->m_gl) {
    Log::Errorf("render context not created: no OpenGL 3.3 core context: {}", SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(ctx->m_window, ctx->m_gl);
  // epoxy reports the version as ten times major plus minor, so 3.3 is 33 and 4.6 is 46. It asks
  // the current context, hence the call to make it current first.
  if (epoxy_gl_version() < 33) {
    Log::Errorf("render context not created: OpenGL {}.{} is below 3.3", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return nullptr;
  }
  ctx->m_generation = gl::NewContextGeneration();
  // Registered before the framebuffers are made; if they fail, the destructor sees its own
  // generation and clears the entry, so a later Create is not refused.
  gl::SetLiveContext(ctx->m_generation);
  ctx->m_description = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", OpenGL " +
                       reinterpret_cast<const char*>(glGetString(GL_VERSION));

  if (options.offscreen) {
    if (!ctx->MakeFramebuffers(width, height)) return nullptr;
  } else {
    ctx->SetVsync(options.vsync);
  }
  Log::Infof("render context: {} ({})", ctx->m_description, options.offscreen ? "offscreen" : "window");
  return ctx;
}

// Tears down in reverse order of creation. Framebuffers go first because deleting GL objects needs
// the context, and the context goes before the window it was made for.
RenderContext::~RenderContext() {
  if (m_gl) {
    FreeFramebuffers();
    if (gl::LiveContext() == m_generation) gl::SetLiveContext(0);
    SDL_GL_DeleteContext(m_gl);
  }
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Builds the offscreen colour and depth buffers, plus a single-sampled copy target when
// multisampling is on. Old buffers are released first, so Resize() can call this repeatedly. On
// success the drawing framebuffer is left bound with a viewport covering it.
bool RenderContext::MakeFramebuffers(int width, int height) {
  FreeFramebuffers();
  m_width = width;
  m_height = height;
  glGenFramebuffers(1, &m_drawFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
  glGenRenderbuffers(1, &m_colourRb);
  glBindRenderbuffer(GL_RENDERBUFFER, m_colourRb);
  if (m_samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colourRb);
  glGenRenderbuffers(1, &m_depthRb);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depthRb);
  // Colour and depth must have the same sample count, or the framebuffer is incomplete.
  if (m_samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRb);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Errorf("offscreen framebuffer {}x{} ({} samples) is incomplete", width, height, m_samples);
    return false;
  }
  // Resolving copies colour only, so this second framebuffer has no depth buffer.
  if (m_samples > 0) {
    glGenFramebuffers(1, &m_resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
    glGenRenderbuffers(1, &m_resolveRb);
    glBindRenderbuffer(GL_RENDERBUFFER, m_resolveRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveRb);
  }
  // Creating the resolve target changed the binding, so drawing is pointed back at the main
  // framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
  glViewport(0, 0, width, height);
  return true;
}

// Each name is zeroed after deletion, so a second call does nothing and ReadPixels() can take a
// zero resolve name to mean there is none.
void RenderContext::FreeFramebuffers() {
  if (!m_gl) return;
  for (GLuint* fbo : {&m_drawFbo, &m_resolveFbo})
    if (*fbo) glDeleteFramebuffers(1, fbo), *fbo = 0;
  for (GLuint* rb : {&m_colourRb, &m_depthRb, &m_resolveRb})
    if (*rb) glDeleteRenderbuffers(1, rb), *rb = 0;
}

glm::ivec2 RenderContext::Size() const {
  if (m_offscreen) return {m_width, m_height};
  int w = 0, h = 0;
  // Drawable pixels can outnumber window units on high-density screens: a 540-unit width at double
  // scale reports 1080. The floor of 1 keeps image and buffer sizes from being zero.
  SDL_GL_GetDrawableSize(m_window, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

// Offscreen the numbers are pixels; for a window they are screen units, so Size() may report
// something else afterwards.
void RenderContext::Resize(int width, int height) {
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  if (m_offscreen)
    MakeFramebuffers(width, height);
  else
    SDL_SetWindowSize(m_window, width, height);
}

bool RenderContext::SetVsync(bool on) {
  if (m_offscreen) return false;
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    Log::Warningf("vsync {} refused by the driver: {}", on ? "on" : "off", SDL_GetError());
    return false;
  }
  return true;
}

void RenderContext::Present() {
  if (m_offscreen)
    glFlush();
  else
    SDL_GL_SwapWindow(m_window);
}

// Copies the drawing framebuffer into an image, resolving multisampling first if needed, and then
// rebinds the framebuffer that was bound on entry. For a window, call it before Present(), since a
// swap leaves the back buffer's contents undefined.
Image RenderContext::ReadPixels() const {
  const glm::ivec2 size = Size();
  Image img(size.x, size.y);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLint sampleBuffers = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
  // GL is asked about the bound framebuffer rather than relying on m_samples, because a window may
  // have been created without the requested samples.
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  GLuint tempFbo = 0, tempRb = 0;
  GLuint readFbo = m_drawFbo;
  if (sampleBuffers > 0) {
    // Multisampled buffers cannot be read directly: resolve first.
    readFbo = m_resolveFbo;
    // A multisampled window has no resolve buffer of its own, so a temporary one is made for this
    // call.
    if (!readFbo) {
      glGenFramebuffers(1, &tempFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, tempFbo);
      glGenRenderbuffers(1, &tempRb);
      glBindRenderbuffer(GL_RENDERBUFFER, tempRb);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, tempRb);
      readFbo = tempFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFbo);
    // A multisample resolve needs source and destination rectangles of equal size, so both span
    // the full image.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
  if (readFbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  if (tempFbo) glDeleteFramebuffers(1, &tempFbo);
  if (tempRb) glDeleteRenderbuffers(1, &tempRb);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  // GL returns the bottom row first, while the image keeps its top row first.
  img.FlipVertically();
  return img;
}

}  // namespace eng
