/*
 * Turns tagged UTF-8 text into positioned glyphs and then into textured quads. ParseRichText
 * flattens the tags into one colour and bold flag per character, LayoutAt breaks those into lines
 * and places a pen position for each glyph, and PopulateMesh draws them from the atlas.
 * ComputeLayout chooses the size between the two steps, by a search when best fit is on.
 * PreferredSize goes through the same parser and layout without a rectangle. Setters mark the
 * graphic dirty, and Version also follows the glyph atlas.
 */
#include "engine/canvas/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Font.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace eng {

// ------------------------------------------------------------------ rich text

bool ParseColourName(std::string_view name, glm::vec4& out) {
  struct Named { const char* name; glm::vec4 c; };
  static const Named kNames[] = {
      {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
      {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"lime", {0, 1, 0, 1}}, {"clear", {0, 0, 0, 0}},
  };
  // The match is exact and case-sensitive, and out is left untouched when no name matches.
  for (const Named& n : kNames)
    if (name == n.name) { out = n.c; return true; }
  return false;
}

namespace {

bool ParseTagColour(std::string_view v, glm::vec4& out) {
  // Strips one matching pair of quotes, so "red" in quotes reads as red. The size test keeps a
  // lone quote from serving as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') return ParseHexColour(v, out);
  return ParseColourName(v, out);
}

}  // namespace

std::vector<RichChar> ParseRichText(std::string_view text, const glm::vec4& base, bool baseBold, bool rich) {
  std::vector<RichChar> out;
  out.reserve(text.size());
  // The base colour sits at the bottom and is never popped, so colours.back() is valid throughout.
  std::vector<glm::vec4> colours{base};
  // A depth rather than a flag: in <b><b>x</b>y</b> the y is still bold.
  int boldDepth = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool taken = false;
        glm::vec4 c;
        // A colour that does not parse leaves taken false, so the tag is shown as typed.
        if (tag.starts_with("color=") && ParseTagColour(tag.substr(6), c)) {
          // The tag's alpha multiplies the label's, so fading a label fades it all.
          colours.push_back({c.r, c.g, c.b, c.a * base.a});
          taken = true;
        } else if (tag == "/color" && colours.size() > 1) {
          colours.pop_back();
          taken = true;
        } else if (tag == "b") {
          ++boldDepth;
          taken = true;
        } else if (tag == "/b" && boldDepth > 0) {
          --boldDepth;
          taken = true;
        }
        // When the tag is not taken, only the "<" is emitted and scanning resumes right after it.
        // In "<x<b>" the text "<x" is kept and the <b> that follows still works.
        if (taken) {
          i = close + 1;
          continue;
        }
      }
    }
    // A byte that is not UTF-8 shows as the replacement character.
    const eng::Utf8Char c = eng::DecodeUtf8(text, i);
    i += c.length;
    out.push_back({c.codePoint, colours.back(), baseBold || boldDepth > 0});
  }
  return out;
}

// ------------------------------------------------------------------ label

void Label::SetText(std::string text) {
  if (text == m_text) return;
  m_text = std::move(text);
  SetDirty();
}

void Label::SetBestFit(bool on, float minSize, float maxSize) {
  m_bestFit = on;
  // The lower limit is at least 1 and the upper is never below it. Limits given in reverse, such
  // as 40 and 10, both become 10.
  m_minSize = std::max(1.0f, std::min(minSize, maxSize));
  m_maxSize = std::max(m_minSize, maxSize);
  SetDirty();
}

// The atlas generation goes in above bit 40, so a new generation changes the version even when the
// label itself did not change, provided the graphic's own count stays below that bit.
uint64_t Label::Version() const { return Graphic::Version() + (Font::AtlasGeneration() << 40); }

// A font name that already ends in "-Bold" serves both weights instead of gaining a second suffix.
// The result can be null, which callers check or replace with the regular face.
Font* Label::FaceFor(bool bold) const {
  if (!bold || m_font.ends_with("-Bold")) return Font::Get(m_font);
  return Font::Get(m_font + "-Bold");
}

TextLayout Label::LayoutAt(const std::vector<RichChar>& chars, float size, const eng::Rect& r, bool wrap, bool truncate) const {
  const float width = r.size.x, height = r.size.y;
  TextLayout lay;
  lay.fontSize = size;
  Font* regular = FaceFor(false);
  Font* boldFace = FaceFor(true);
  // Without a regular face the layout has no glyphs; PopulateMesh relies on this to never use a
  // null font.
  if (!regular) return lay;
  if (!boldFace) boldFace = regular;
  // Line height and ascent come from the regular face even for bold characters, so mixed lines
  // stay evenly spaced.
  const float lineHeight = regular->LineHeight(size) * m_lineSpacing;
  const float ascent = regular->Ascent(size);

  // Break into lines: [start, end) ranges with their widths (trailing spaces excluded).
  struct Line { size_t start, end; float width; };
  std::vector<Line> lines;
  std::vector<float> advance(chars.size(), 0.0f);
  for (size_t k = 0; k < chars.size(); ++k) {
    Font* f = chars[k].bold ? boldFace : regular;
    advance[k] = chars[k].cp == U'\n' ? 0.0f : f->Advance(chars[k].cp, size);
    // Kerning applies only to neighbours on the same line of text that share a face.
    if (k > 0 && chars[k - 1].bold == chars[k].bold && chars[k - 1].cp != U'\n') advance[k] += f->Kerning(chars[k - 1].cp, chars[k].cp, size);
  }
  auto widthOf = [&](size_t a, size_t b) {
    while (b > a && (chars[b - 1].cp == U' ' || chars[b - 1].cp == U'\n')) --b;
    float w = 0.0f;
    for (size_t k = a; k < b; ++k) w += advance[k];
    return w;
  };
  // start is the first character of the current line and lastBreak the index just after its latest
  // space; lastBreak equals start while the line has no space.
  size_t start = 0, lastBreak = 0;
  float x = 0.0f;
  for (size_t k = 0; k < chars.size(); ++k) {
    const char32_t cp = chars[k].cp;
    // The newline belongs to neither line. A text ending in one gets an extra empty line from the
    // push after the loop.
    if (cp == U'\n') {
      lines.push_back({start, k, widthOf(start, k)});
      start = lastBreak = k + 1;
      x = 0.0f;
      continue;
    }
    // Spaces never cause a wrap; they hang past the edge. k > start gives every line at least one
    // character, even in a zero-width rectangle, and the small slack absorbs rounding when a line
    // fits exactly. With width 50 and advances of 10, "ab cdef" overflows at e, is cut after the
    // space, and "cd" carries over with x = 20.
    if (wrap && cp != U' ' && k > start && x + advance[k] > width + 1e-3f) {
      const size_t cut = lastBreak > start ? lastBreak : k;  // break at a space, or split a long word
      lines.push_back({start, cut, widthOf(start, cut)});
      start = lastBreak = cut;
      x = 0.0f;
      for (size_t j = start; j < k; ++j) x += advance[j];
    }
    x += advance[k];
    if (cp == U' ') lastBreak = k + 1;
  }
  // Runs for empty text too, so an empty label still measures one line high.
  lines.push_back({start, chars.size(), widthOf(start, chars.size())});

  size_t shown = lines.size();
  // Counts all lines, before truncation hides some, because best fit must know whether the whole
  // text fits. Width is tested only without wrapping, where nothing else limits it.
  lay.fits = static_cast<float>(lines.size()) * lineHeight <= height + 1e-3f;
  if (!wrap)
    for (const Line& l : lines) lay.fits = lay.fits && l.width <= width + 1e-3f;
  // Drops whole lines: height 50 with a line height of 20 shows 2. The clamp to zero keeps a
  // negative height from becoming a huge unsigned count.
  if (truncate && lineHeight > 0.0f)
    shown = std::min(shown, static_cast<size_t>(std::max(0.0f, std::floor((height + 1e-3f) / lineHeight))));

  const glm::vec2 align = AnchorFraction(m_alignment);
  const float blockHeight = static_cast<float>(shown) * lineHeight;
  // y points up, so the block hangs down from the rectangle's top by a share of the free height.
  // With the top at 50, height 100 and a block of 40, middle alignment gives 50 - 60 * 0.5 = 20.
  const float top = r.Max().y - (r.size.y - blockHeight) * align.y;
  for (size_t li = 0; li < shown; ++li) {
    const Line& l = lines[li];
    lay.lineWidths.push_back(l.width);
    lay.extent.x = std::max(lay.extent.x, l.width);
    float pen = r.min.x + (r.size.x - l.width) * align.x;
    const float baseline = top - ascent - static_cast<float>(li) * lineHeight;
    for (size_t k = l.start; k < l.end; ++k) {
      // Spaces move the pen but produce no glyph.
      if (chars[k].cp != U' ' && chars[k].cp != U'\n') lay.glyphs.push_back({chars[k].cp, {pen, baseline}, chars[k].colour, chars[k].bold});
      pen += advance[k];
    }
  }
  lay.extent.y = blockHeight;
  return lay;
}

TextLayout Label::ComputeLayout() const {
  const std::vector<RichChar> chars = ParseRichText(m_text, Colour(), m_bold, m_richText);
  const RectTransform* rt = GetRectTransform();
  const eng::Rect r = rt ? rt->GetRect() : eng::Rect{};
  const bool wrap = m_hOverflow == HorizontalOverflow::Wrap, truncate = m_vOverflow == VerticalOverflow::Truncate;
  if (!m_bestFit) return LayoutAt(chars, m_fontSize, r, wrap, truncate);
  // The largest whole size that fits, searched between the limits.
  int lo = static_cast<int>(std::ceil(m_minSize)), hi = static_cast<int>(std::floor(m_maxSize));
  if (hi < lo) hi = lo;
  // The smallest size is the starting answer and stays the result even if it does not fit.
  TextLayout best = LayoutAt(chars, static_cast<float>(lo), r, wrap, truncate);
  while (lo < hi) {
    // Rounds up so that mid is above lo and the range shrinks each time. With lo 10 and hi 11,
    // rounding down would test 10 forever.
    const int mid = (lo + hi + 1) / 2;
    TextLayout t = LayoutAt(chars, static_cast<float>(mid), r, wrap, truncate);
    if (t.fits) { best = std::move(t); lo = mid; }
    else hi = mid - 1;
  }
  if (best.fontSize != static_cast<float>(lo)) best = LayoutAt(chars, static_cast<float>(lo), r, wrap, truncate);
  return best;
}

glm::vec2 Label::PreferredSize() const {
  Font* regular = FaceFor(false);
  if (!regular) return glm::vec2(0.0f);
  const std::vector<RichChar> chars = ParseRichText(m_text, Colour(), m_bold, m_richText);
  // With wrapping and truncation off, the empty rectangle affects only glyph positions, not the
  // extent returned. Best fit is ignored here.
  const TextLayout t = LayoutAt(chars, m_fontSize, eng::Rect{}, false, false);
  return {t.extent.x, t.extent.y};
}

void Label::PopulateMesh(MeshBuilder& mb) const {
  // Clearing comes before the empty test, so a label whose text was removed loses its old quads.
  mb.Clear();
  if (m_text.empty()) return;
  const TextLayout lay = ComputeLayout();
  const Canvas* canvas = GetCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // Glyphs are rasterised at their size on the canvas's pixels: 36 units at scale 1.5 use 54
  // pixels, and k = 36 / 54 brings the quads back to canvas units. Past the clamp k makes up the
  // difference, so 300 units at scale 1 use 256-pixel glyphs enlarged about 1.17 times.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(lay.fontSize * scale)), 4, 256);
  const float k = lay.fontSize / static_cast<float>(pixelSize);  // atlas pixels -> canvas units
  Font* regular = FaceFor(false);
  Font* boldFace = FaceFor(true);
  if (!boldFace) boldFace = regular;
  // Shadow, then the outline's eight offsets, then the face: later quads draw on top.
  auto pass = [&](glm::vec2 offset, const glm::vec4* colour) {
    for (const TextLayout::Glyph& g : lay.glyphs) {
      Font* f = g.bold ? boldFace : regular;
      const AtlasGlyph a = f->Glyph(g.cp, pixelSize);
      // Skipping a glyph leaves its gap, since the pen positions are already fixed.
      if (!a.valid) continue;
      const glm::vec2 lo = g.pen + a.offset * k + offset;
      // Outline and shadow keep the glyph's own alpha, so a faded label fades whole.
      const glm::vec4 c = colour ? glm::vec4(glm::vec3(*colour), colour->a * g.colour.a) : g.colour;
      mb.Quad(lo, lo + a.size * k, a.uvMin, a.uvMax, c);
    }
  };
  if (m_shadowColour.a > 0.0f && m_shadowOffset != glm::vec2(0.0f)) pass(m_shadowOffset, &m_shadowColour);
  if (m_outlineWidth > 0.0f && m_outlineColour.a > 0.0f) {
    const float w = m_outlineWidth;
    // About 1/√2, so the diagonal copies lie at the same distance as the straight ones: width 2
    // gives 1.414 on each axis.
    const float d = w * 0.7071f;
    const glm::vec2 offsets[] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (const glm::vec2 o : offsets) pass(o, &m_outlineColour);
  }
  pass({0.0f, 0.0f}, nullptr);
}

ENG_COMPONENT(Label);

}  // namespace eng
