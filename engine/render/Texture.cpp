/*
 * Creates textures from CPU images or as GPU-only targets, and joins target textures into render
 * targets. A CPU texture raises its version whenever its pixels are replaced or handed out for
 * editing, which lets a reader notice a stale copy. RenderTarget::Create makes its own textures
 * and passes them through FromTextures, where all the checks on a pair are made.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>

namespace eng {

// Textures and render targets draw from one counter, so they never share an id. It starts at 1,
// leaving 0 for objects not yet numbered.
static uint64_t NextResourceId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, std::string name) {
  std::shared_ptr<Texture> t(new Texture());
  t->m_name = std::move(name);
  t->m_id = NextResourceId();
  t->SetPixels(image);
  return t;
}

void Texture::SetPixels(const Image& image) {
  if (m_renderTarget) {
    Log::Errorf("texture '{}' belongs to a render target; its pixels cannot be set", m_name);
    return;
  }
  // Four bytes per pixel: a 2x3 image needs exactly 24. The factors are widened before multiplying
  // so that large sizes do not overflow int.
  if (image.Empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
    Log::Errorf("texture '{}': empty or malformed image, using one white pixel", m_name);
    m_image = Image(1, 1, 0xffffffffu);
  } else {
    m_image = image;
  }
  m_width = m_image.width;
  m_height = m_image.height;
  ++m_version;
}

Image& Texture::EditPixels() {
  // Counted when the reference is handed out, not when pixels are written, so each new round of
  // edits needs a fresh call.
  ++m_version;
  return m_image;
}

std::shared_ptr<Texture> Texture::CreateTarget(int width, int height, TextureFormat format, std::string name) {
  std::shared_ptr<Texture> t(new Texture());
  t->m_name = std::move(name);
  t->m_id = NextResourceId();
  t->m_width = std::clamp(width, 1, 8192);
  t->m_height = std::clamp(height, 1, 8192);
  t->m_format = format;
  t->m_renderTarget = true;
  if (format == TextureFormat::Depth24) t->filter = TextureFilter::Nearest;
  return t;
}

std::shared_ptr<RenderTarget> RenderTarget::Create(int width, int height, bool colour, bool depth, std::string name) {
  if (!colour && !depth) {
    Log::Errorf("render target '{}' asked for neither colour nor depth; giving it colour", name);
    colour = true;
  }
  // Both textures clamp the same request alike, so their sizes match: 10000x0 gives 8192x1 for
  // each.
  auto c = colour ? Texture::CreateTarget(width, height, TextureFormat::RGBA8, name + ".colour") : nullptr;
  auto d = depth ? Texture::CreateTarget(width, height, TextureFormat::Depth24, name + ".depth") : nullptr;
  return FromTextures(std::move(c), std::move(d));
}

std::shared_ptr<RenderTarget> RenderTarget::FromTextures(std::shared_ptr<Texture> colour, std::shared_ptr<Texture> depth) {
  if (!colour && !depth) {
    Log::Error("render target needs a colour or a depth texture");
    return nullptr;
  }
  if ((colour && !colour->IsRenderTarget()) || (depth && !depth->IsRenderTarget())) {
    Log::Error("render target textures must be made with Texture::CreateTarget");
    return nullptr;
  }
  if (colour && depth && (colour->Width() != depth->Width() || colour->Height() != depth->Height())) {
    Log::Errorf("render target textures differ in size ({}x{} and {}x{})", colour->Width(), colour->Height(),
                depth->Width(), depth->Height());
    return nullptr;
  }
  if ((colour && colour->Format() != TextureFormat::RGBA8) || (depth && depth->Format() != TextureFormat::Depth24)) {
    Log::Error("render target: colour must be RGBA8 and depth Depth24");
    return nullptr;
  }
  std::shared_ptr<RenderTarget> rt(new RenderTarget());
  rt->m_id = NextResourceId();
  rt->m_colour = std::move(colour);
  rt->m_depth = std::move(depth);
  // Read through `rt`, as the parameters are empty after the moves. The first check guarantees
  // that one of the two exists, and equal sizes make either one valid here.
  const Texture& any = rt->m_colour ? *rt->m_colour : *rt->m_depth;
  rt->m_width = any.Width();
  rt->m_height = any.Height();
  return rt;
}

}  // namespace eng
