/*
 * Loads TrueType faces by name, scales their metrics for layout, and rasterises glyphs into one
 * atlas page that the fonts share. A glyph request tries the font's own glyph map first, then asks
 * the atlas for room and has stb_truetype draw the bitmap there. When the page has no room it is
 * wiped and its generation rises; other fonts notice on their next glyph request and drop what
 * they remembered. The version counter rises when the pixels change, so a holder of a copy can
 * tell that it is out of date.
 */
#include "engine/canvas/Font.h"

#include <stb/stb_truetype.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/canvas/CanvasDraw.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr int kAtlasSize = 1024;
// Empty texels kept around each glyph, so that filtered sampling at its edge does not pick up a
// neighbour.
constexpr int kPad = 1;

// The shared glyph atlas: one page of coverage (a byte per texel), filled shelf by
// shelf. It is the only copy kept on the CPU side but the drawing texture's.
struct Atlas {
  std::vector<uint8_t> pixels;
  uint64_t version = 0;
  uint64_t generation = 0;
  int shelfX = kPad, shelfY = kPad, shelfHeight = 0;
  bool warnedFull = false;

  // Leaves the generation alone: the caller must raise it when glyphs already handed out lose
  // their place.
  void Clear() {
    pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    shelfX = kPad;
    shelfY = kPad;
    shelfHeight = 0;
    ++version;
  }
  // Finds room for w x h; false when the page is full.
  bool Place(int w, int h, int& x, int& y) {
    // The page is allocated on the first request, so a run that only reads metrics never pays for
    // it.
    if (pixels.empty()) Clear();
    // Also guarantees that a fresh shelf is wide enough, so one wrap below suffices.
    if (w + 2 * kPad > kAtlasSize || h + 2 * kPad > kAtlasSize) return false;
    // With shelfX at 1015, a glyph 10 wide would need 1026 texels, so it starts a new shelf above
    // the tallest glyph of this one.
    if (shelfX + w + kPad > kAtlasSize) {
      shelfY += shelfHeight + kPad;
      shelfX = kPad;
      shelfHeight = 0;
    }
    if (shelfY + h + kPad > kAtlasSize) return false;
    x = shelfX;
    y = shelfY;
    shelfX += w + kPad;
    shelfHeight = std::max(shelfHeight, h);
    return true;
  }
};

Atlas& TheAtlas() {
  static Atlas a;
  return a;
}

std::string g_folder = "/usr/share/fonts/truetype/dejavu";

}  // namespace

struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  // With 2048 units to the em this is 1/2048, so an advance of 1024 units at size 36 is 18 pixels.
  float emScale = 0.0f;  // font units -> pixels for a 1-pixel em
  struct Key {
    char32_t cp;
    int size;
    bool operator<(const Key& o) const { return cp != o.cp ? cp < o.cp : size < o.size; }
  };
  std::map<Key, AtlasGlyph> glyphs;
  uint64_t generation = 0;
};

// Defined here because destroying m_impl needs the complete Impl type.
Font::~Font() = default;

void Font::SetSearchFolder(std::string folder) { g_folder = std::move(folder); }

Font* Font::Get(std::string_view name) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::unique_ptr<Font>> cache;
  // Held through the load, so two threads asking for one name cannot both read the file. Entries
  // are never removed, so the returned pointer stays good while the cache lives.
  std::lock_guard lock(mutex);
  const std::string key(name);
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  std::string path = key;
  // An absolute path is used exactly as given, with no extension added. The cache key is the name
  // as passed, so a name with ".ttf" and one without load separately, and changing the folder does
  // not affect names already cached.
  if (path.empty() || path[0] != '/') path = g_folder + "/" + key + (key.ends_with(".ttf") ? "" : ".ttf");
  std::ifstream in(path, std::ios::binary);
  std::unique_ptr<Font> font;
  if (in) {
    // The constructor is private, so make_unique cannot call it.
    auto f = std::unique_ptr<Font>(new Font());
    f->m_impl = std::make_unique<Impl>();
    f->m_name = key;
    // Read whole: a font file is hundreds of kilobytes, too many for a character iterator.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
      f->m_impl->data.resize(static_cast<size_t>(size));
      if (!in.read(reinterpret_cast<char*>(f->m_impl->data.data()), size)) f->m_impl->data.clear();
    }
    const unsigned char* d = f->m_impl->data.data();
    const int offset = f->m_impl->data.size() > 12 ? stbtt_GetFontOffsetForIndex(d, 0) : -1;
    // The font info keeps pointing into the data buffer, which must therefore not be resized or
    // freed while the font is in use.
    if (offset >= 0 && stbtt_InitFont(&f->m_impl->info, d, offset)) {
      stbtt_GetFontVMetrics(&f->m_impl->info, &f->m_impl->ascent, &f->m_impl->descent, &f->m_impl->lineGap);
      f->m_impl->emScale = stbtt_ScaleForMappingEmToPixels(&f->m_impl->info, 1.0f);
      font = std::move(f);
    } else {
      Log::Error("Font \"" + path + "\" is not a TrueType font");
    }
  } else {
    Log::Error("Font \"" + path + "\" cannot be read");
  }
  Font* out = font.get();
  cache[key] = std::move(font);  // a failure is cached too, so it is logged once
  return out;
}

float Font::Ascent(float size) const { return static_cast<float>(m_impl->ascent) * m_impl->emScale * size; }
float Font::Descent(float size) const { return static_cast<float>(m_impl->descent) * m_impl->emScale * size; }
float Font::LineHeight(float size) const {
  // Descent is negative, so subtracting it adds the depth below the baseline.
  return static_cast<float>(m_impl->ascent - m_impl->descent + m_impl->lineGap) * m_impl->emScale * size;
}
float Font::Advance(char32_t cp, float size) const {
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&m_impl->info, static_cast<int>(cp), &adv, &lsb);
  return static_cast<float>(adv) * m_impl->emScale * size;
}
float Font::Kerning(char32_t a, char32_t b, float size) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&m_impl->info, static_cast<int>(a), static_cast<int>(b))) *
         m_impl->emScale * size;
}

uint64_t Font::AtlasGeneration() { return TheAtlas().generation; }

AtlasGlyph Font::Glyph(char32_t cp, int pixelSize) {
  Atlas& atlas = TheAtlas();
  // Another font may have caused the page to be wiped, which leaves the places remembered here
  // pointing at someone else's pixels.
  if (m_impl->generation != atlas.generation) {
    m_impl->glyphs.clear();
    m_impl->generation = atlas.generation;
  }
  const Impl::Key key{cp, pixelSize};
  if (auto it = m_impl->glyphs.find(key); it != m_impl->glyphs.end()) return it->second;
  AtlasGlyph g;
  const float scale = m_impl->emScale * static_cast<float>(pixelSize);
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&m_impl->info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    int ax, ay;
    if (!atlas.Place(w, h, ax, ay)) {
      // Full: start a new page. Everything drawn so far rebuilds against it.
      if (!atlas.warnedFull) {
        Log::Warning("Glyph atlas is full; clearing it (too many font sizes on screen?)");
        atlas.warnedFull = true;
      }
      atlas.Clear();
      ++atlas.generation;
      m_impl->glyphs.clear();
      m_impl->generation = atlas.generation;
      if (!atlas.Place(w, h, ax, ay)) return g;  // larger than a page
    }
    std::vector<unsigned char> bmp(static_cast<size_t>(w) * h);
    stbtt_MakeCodepointBitmap(&m_impl->info, bmp.data(), w, h, w, scale, scale, static_cast<int>(cp));
    // Bitmap rows run top-down; atlas rows run bottom-up (v up).
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        atlas.pixels[static_cast<size_t>(ay + h - 1 - row) * kAtlasSize + ax + col] = bmp[static_cast<size_t>(row) * w + col];
    ++atlas.version;
    const float s = static_cast<float>(kAtlasSize);
    g.uvMin = {ax / s, ay / s};
    g.uvMax = {(ax + w) / s, (ay + h) / s};
    // stb_truetype measures y downwards from the baseline: a box from y0 = -20 to y1 = 5 gives an
    // offset of -5 and a height of 25.
    g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.valid = true;
  }
  // Glyphs without a bitmap, such as a space, are remembered too, with valid left false.
  m_impl->glyphs[key] = g;
  return g;
}

int CanvasTextures::AtlasSize() { return kAtlasSize; }
const std::vector<uint8_t>& CanvasTextures::AtlasPixels() { return TheAtlas().pixels; }
uint64_t CanvasTextures::AtlasVersion() { return TheAtlas().version; }

}  // namespace eng
