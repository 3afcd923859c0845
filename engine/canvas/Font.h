#pragma once
// Font: a TrueType face read with stb_truetype, with metrics for layout and glyphs
// rasterised on demand into the shared glyph atlas (CanvasTextures, id 1).
//
// Sizes are em sizes, like font sizes elsewhere: a 36 font has a 36-unit em.
// Layout only reads metrics; glyph bitmaps are made when something is drawn, so
// headless runs never rasterise.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct AtlasGlyph {
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // v up
  glm::vec2 offset{0.0f};              // bitmap's bottom-left from the pen, y up [Unit: atlas pixels]
  glm::vec2 size{0.0f};                // [Unit: atlas pixels]
  bool valid = false;                  // false: nothing to draw (a space, or the atlas is full)
};

class Font {
 public:
  ~Font();
  // "DejaVuSans" and "DejaVuSans-Bold" (or any .ttf name in the DejaVu folder, or an
  // absolute path). Cached; null (error logged once) when the file cannot be read.
  static Font* Get(std::string_view name);
  // The folder searched for names. [Default: /usr/share/fonts/truetype/dejavu]
  static void SetSearchFolder(std::string folder);

  const std::string& Name() const { return m_name; }
  float Ascent(float size) const;      // above the baseline, positive
  float Descent(float size) const;     // below the baseline, negative
  float LineHeight(float size) const;  // ascent - descent + line gap
  float Advance(char32_t cp, float size) const;
  float Kerning(char32_t a, char32_t b, float size) const;

  // Rasterises (once) the glyph at this pixel size into the atlas.
  AtlasGlyph Glyph(char32_t cp, int pixelSize);
  // Bumped whenever the atlas had to be cleared to make room: glyphs handed out
  // before are stale.
  static uint64_t AtlasGeneration();

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  std::string m_name;
};

}  // namespace eng
