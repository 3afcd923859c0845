/*
 * Fills, flips, compares and converts RGBA8 pictures to and from PNG through the stb libraries.
 * WritePng has EncodePng collect the encoder's output in a byte vector, then hands the finished
 * bytes to WriteFileAtomically. ReadPng goes the other way and asks for four channels, so both
 * directions keep the width * height * 4 layout that the row and pixel arithmetic relies on.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace eng {

// A negative size becomes 0, which leaves the buffer empty; cast to size_t unclamped, it would
// turn into a huge length.
Image::Image(int w, int h, uint32_t rgba) : width(std::max(w, 0)), height(std::max(h, 0)) {
  pixels.resize(size_t(width) * size_t(height) * 4);
  // Shifting puts red first in memory whatever the machine's byte order: 0x000000ff gives 0, 0, 0,
  // 255, opaque black.
  const uint8_t c[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
  for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], c, 4);
}

void Image::FlipVertically() {
  const size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Stops at half the height, or the swaps would undo themselves. With 5 rows, 0 swaps with 4 and
  // 1 with 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &pixels[size_t(y) * row];
    uint8_t* b = &pixels[size_t(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

bool WritePng(const std::filesystem::path& path, const Image& image) {
  // The encoder gets a bare pointer and reads width * height * 4 bytes, so a shorter vector would
  // be read past its end.
  if (image.Empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
    Log::Errorf("PNG not written to {}: the image is empty or malformed", path.string());
    return false;
  }
  // Encoded in memory and written whole (a temporary file, every write checked,
  // renamed): a full disk leaves no truncated PNG under the name.
  const std::vector<uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) {
    Log::Errorf("PNG not written to {}: the image could not be encoded", path.string());
    return false;
  }
  if (std::error_code ec = WriteFileAtomically(path, bytes)) {
    Log::Errorf("PNG not written to {}: {}", path.string(), ec.message());
    return false;
  }
  return true;
}

// The context is EncodePng's output vector; appending keeps earlier bytes if the encoder delivers
// several chunks.
static void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  if (image.Empty()) return out;
  if (!stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4))
    out.clear();
  return out;
}

Image ReadPng(const std::filesystem::path& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Errorf("cannot read image {}: {}", path.string(), stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return {};
  }
  Image img;
  img.width = w;
  img.height = h;
  img.pixels.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return img;
}

ImageDiff CompareImages(const Image& a, const Image& b, int channelTolerance) {
  ImageDiff d;
  d.sameSize = a.width == b.width && a.height == b.height && !a.Empty();
  if (!d.sameSize) {
    // Covers both pictures at their widest and tallest: 4x2 against 3x5 counts 4 * 5 = 20 pixels.
    // Two 0x0 images also land here, with 0 pixels over, so sameSize must be checked too.
    d.pixelsOver = int64_t(std::max(a.width, b.width)) * std::max(a.height, b.height);
    d.maxChannelDelta = 255;
    return d;
  }
  d.difference = Image(a.width, a.height, 0x000000ffu);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* pa = a.At(x, y);
      const uint8_t* pb = b.At(x, y);
      int m = 0;
      for (int c = 0; c < 4; ++c) m = std::max(m, std::abs(int(pa[c]) - int(pb[c])));
      d.maxChannelDelta = std::max(d.maxChannelDelta, m);
      if (m > channelTolerance) {
        ++d.pixelsOver;
        uint8_t* pd = d.difference.At(x, y);
        // The base of 64 keeps small deltas visible: a delta of 10 gives 104, and from 48 up the
        // red is capped at 255. Alpha keeps the 255 from the fill.
        pd[0] = uint8_t(std::min(255, 64 + m * 4));
        pd[1] = pa[1] / 4;
        pd[2] = pa[2] / 4;
      } else {
        // Keep a faint copy of the picture so a failure shows where it happened.
        uint8_t* pd = d.difference.At(x, y);
        pd[0] = pa[0] / 5;
        pd[1] = pa[1] / 5;
        pd[2] = pa[2] / 5;
      }
    }
  }
  return d;
}

}  // namespace eng
