#pragma once
// Image: an RGBA8 picture in memory, rows top to bottom, and PNG in/out.
//
// Read-back from the GPU, reference images in tests and screenshots all use this
// one layout, so comparing two images is a plain byte walk.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

struct Image {
  int width = 0;   // [Unit: px]
  int height = 0;  // [Unit: px]
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, first row is the top

  Image() = default;
  Image(int w, int h, uint32_t rgba = 0x000000ffu);  // rgba: 0xRRGGBBAA

  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* At(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  void FlipVertically();
};

// Writes a PNG; false (and a logged error) when the file cannot be written or the
// image is empty.
bool WritePng(const std::filesystem::path& path, const Image& image);
// Reads any PNG as RGBA8; an empty image (and a logged error) when unreadable.
Image ReadPng(const std::filesystem::path& path);
// Encodes to PNG bytes in memory (empty on failure).
std::vector<uint8_t> EncodePng(const Image& image);

// Per-pixel comparison for reference-image tests.
struct ImageDiff {
  bool sameSize = false;
  int maxChannelDelta = 0;     // largest |a - b| over all channels
  int64_t pixelsOver = 0;      // pixels whose largest channel delta exceeds the tolerance
  Image difference;            // black where equal, red scaled by the delta elsewhere
};
// channelTolerance: deltas up to this value count as equal [Limit: 0..255].
ImageDiff CompareImages(const Image& a, const Image& b, int channelTolerance);

}  // namespace eng
