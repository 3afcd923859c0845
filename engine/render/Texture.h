#pragma once
// Texture and RenderTarget.
//
// A Texture is either made from an Image (CPU pixels, uploaded on first use) or
// belongs to a render target (GPU only). A RenderTarget is a colour texture and/or
// a depth texture a camera draws into; both can be sampled afterwards by binding
// them to material properties or shader globals (refraction, minimaps).

#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>

namespace eng {

enum class TextureFormat { RGBA8, Depth24 };
enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

class Texture {
 public:
  // CPU texture from pixels (copied). Uploaded by the GL back-end on first use.
  static std::shared_ptr<Texture> FromImage(const Image& image, std::string name = {});
  // GPU-only texture of the given size, for render targets.
  // [Limit: width, height in 1..8192] larger or smaller values are clamped.
  static std::shared_ptr<Texture> CreateTarget(int width, int height, TextureFormat format, std::string name = {});

  const std::string& Name() const { return m_name; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  TextureFormat Format() const { return m_format; }
  bool IsRenderTarget() const { return m_renderTarget; }
  const Image& Pixels() const { return m_image; }  // empty for render-target textures
  // Replaces the pixels (size may change); the GPU copy is refreshed on next use.
  void SetPixels(const Image& image);
  // The pixels to change in place (a texture updated often keeps no second copy);
  // the GPU copy is refreshed on next use. Width, height and pixels must agree.
  Image& EditPixels();

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
  uint64_t Version() const { return m_version; }
  uint64_t Id() const { return m_id; }
  GpuSlot& Gpu() const { return m_gpu; }

 private:
  Texture() = default;
  std::string m_name;
  int m_width = 0, m_height = 0;
  TextureFormat m_format = TextureFormat::RGBA8;
  bool m_renderTarget = false;
  Image m_image;
  uint64_t m_version = 1;
  uint64_t m_id = 0;
  mutable GpuSlot m_gpu;
};

// Where a camera draws: a colour buffer, a depth buffer, or both. Built from two
// textures so a camera can draw colour into one target's texture and depth into
// another's (the water refraction pass does).
class RenderTarget {
 public:
  // [Limit: width, height in 1..8192] colour: RGBA8 texture; depth: 24-bit depth texture.
  static std::shared_ptr<RenderTarget> Create(int width, int height, bool colour = true, bool depth = true,
                                              std::string name = {});
  // Sizes must match; either texture may be null (but not both).
  static std::shared_ptr<RenderTarget> FromTextures(std::shared_ptr<Texture> colour, std::shared_ptr<Texture> depth);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const std::shared_ptr<Texture>& ColourTexture() const { return m_colour; }
  const std::shared_ptr<Texture>& DepthTexture() const { return m_depth; }
  uint64_t Id() const { return m_id; }
  GpuSlot& Gpu() const { return m_gpu; }

 private:
  RenderTarget() = default;
  int m_width = 0, m_height = 0;
  std::shared_ptr<Texture> m_colour, m_depth;
  uint64_t m_id = 0;
  mutable GpuSlot m_gpu;
};

}  // namespace eng
