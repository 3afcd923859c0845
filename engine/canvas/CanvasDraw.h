#pragma once
// CanvasDraw: the plain CPU geometry a canvas hands to a GL back-end each frame.
//
// One CanvasDrawData per canvas: vertices, 16-bit-safe 32-bit indices, and batches
// in draw order (sibling order, depth first). A batch is a run of triangles that
// share one texture and one scissor rectangle; nothing is reordered, so drawing the
// batches in order with alpha blending (src alpha, one minus src alpha), no depth
// test and no culling reproduces the canvas. Vertex colours are straight (not
// premultiplied) alpha and multiply the texture sample.
//
// Texture ids: 0 is a 1x1 white texture, 1 the glyph atlas (RGBA, white with the
// glyph coverage in alpha; re-upload when CanvasTextures::AtlasVersion() changes),
// other ids name image files through CanvasTextures::Path().

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

using CanvasTextureId = uint32_t;
constexpr CanvasTextureId kWhiteTexture = 0;
constexpr CanvasTextureId kGlyphAtlasTexture = 1;

struct UiVertex {
  glm::vec3 position{0.0f};  // canvas world space (pixels for an overlay canvas)
  glm::vec4 colour{1.0f};
  glm::vec2 uv0{0.0f};
  glm::vec2 uv1{0.0f};
};

// Pixels of the target, origin bottom-left.
struct ScissorRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScissorRect&) const = default;
};

struct UiBatch {
  CanvasTextureId texture = kWhiteTexture;
  std::optional<ScissorRect> scissor;  // none: unclipped
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct CanvasDrawData {
  glm::mat4 viewProjection{1.0f};  // world -> clip (an orthographic pixel projection for overlays)
  glm::ivec2 targetSize{0};        // [Unit: px]
  int sortOrder = 0;               // canvases draw in increasing sort order, overlays after cameras
  bool overlay = true;
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;

  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

// Texture ids for image files, and the glyph atlas pixels.
struct CanvasTextures {
  // Stable id for a texture path (relative to the assets folder); ids start at 2.
  static CanvasTextureId Id(const std::string& path);
  // "" for the two built-in ids and unknown ones.
  static const std::string& Path(CanvasTextureId id);

  // The glyph atlas: coverage, one byte per texel, AtlasSize() x AtlasSize(), the
  // row of v = 0 first; empty until the first glyph is rasterised. The version grows
  // with every change.
  static int AtlasSize();
  static const std::vector<uint8_t>& AtlasPixels();
  static uint64_t AtlasVersion();
};

}  // namespace eng
