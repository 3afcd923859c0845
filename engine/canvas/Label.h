#pragma once
// Label: a text graphic with rich-text colour tags, alignment, wrapping and an
// optional best-fit size, drawn from the DejaVu faces through the glyph atlas.
//
// Rich text (when richText is on):
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=name> ... </color>   (nested: a stack)
//   <b> ... </b>                                                   (the bold face)
// Colour names: white, black, red, green, blue, yellow, cyan, magenta, grey/gray,
// orange, purple, brown, lime, clear. A colour tag left open runs to the end of the
// text (texts such as "<color=#FF0000FF>3<color=white>/5" rely on it). Anything
// else that looks like a tag, a malformed colour or a closing tag with nothing
// open is kept as plain text, so a stray "<" never eats characters.
//
// Units: font size is the em size in canvas units; rectangles in canvas units.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Layout.h"

namespace eng {

class Font;

struct RichChar {
  char32_t cp;
  glm::vec4 colour;
  bool bold;
};

// UTF-8 with tags -> characters with their colour and face. Each byte that is not
// strict UTF-8 (engine/core/Utf8.h) becomes one U+FFFD.
std::vector<RichChar> ParseRichText(std::string_view text, const glm::vec4& baseColour, bool baseBold, bool richText);
bool ParseColourName(std::string_view name, glm::vec4& out);

enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
enum class VerticalOverflow { Truncate = 0, Overflow = 1 };

struct TextLayout {
  struct Glyph {
    char32_t cp;
    glm::vec2 pen;  // baseline start, in the label's local space
    glm::vec4 colour;
    bool bold;
  };
  std::vector<Glyph> glyphs;
  std::vector<float> lineWidths;
  float fontSize = 0.0f;  // the size used (best fit may shrink it)
  glm::vec2 extent{0.0f};  // width of the widest line, height of all lines
  bool fits = true;        // every line fit in the rectangle's height
};

class Label : public Graphic, public ILayoutElement {
 public:
  const std::string& Text() const { return m_text; }
  void SetText(std::string text);
  float FontSize() const { return m_fontSize; }
  void SetFontSize(float s) { m_fontSize = s; SetDirty(); }
  void SetFontName(std::string name) { m_font = std::move(name); SetDirty(); }
  void SetBold(bool b) { m_bold = b; SetDirty(); }
  void SetAlignment(TextAnchor a) { m_alignment = a; SetDirty(); }
  void SetRichText(bool on) { m_richText = on; SetDirty(); }
  void SetHorizontalOverflow(HorizontalOverflow o) { m_hOverflow = o; SetDirty(); }
  void SetVerticalOverflow(VerticalOverflow o) { m_vOverflow = o; SetDirty(); }
  void SetBestFit(bool on, float minSize, float maxSize);
  void SetLineSpacing(float s) { m_lineSpacing = s; SetDirty(); }
  // An outline drawn around every glyph (0: none), and a drop shadow (zero offset
  // or zero alpha: none). [Unit: canvas units]
  void SetOutline(float width, const glm::vec4& colour) { m_outlineWidth = width; m_outlineColour = colour; SetDirty(); }
  void SetShadow(glm::vec2 offset, const glm::vec4& colour) { m_shadowOffset = offset; m_shadowColour = colour; SetDirty(); }

  // Lays the text out in the current rectangle (metrics only, no rasterising).
  TextLayout ComputeLayout() const;
  // Unwrapped size at the font size (the text's natural extent).
  glm::vec2 PreferredSize() const override;

  void PopulateMesh(MeshBuilder& mb) const override;
  CanvasTextureId Texture() const override { return kGlyphAtlasTexture; }
  uint64_t Version() const override;

  template <class V> void Describe(V& v) {
    Graphic::Describe(v);
    v("text", m_text);
    v("font", m_font);
    v("fontSize", m_fontSize);
    v("bold", m_bold);
    v("alignment", m_alignment);
    v("richText", m_richText);
    v("lineSpacing", m_lineSpacing);
    v("horizontalOverflow", m_hOverflow);
    v("verticalOverflow", m_vOverflow);
    v("bestFit", m_bestFit);
    v("minSize", m_minSize);
    v("maxSize", m_maxSize);
    v("outlineWidth", m_outlineWidth);
    v("outlineColour", m_outlineColour);
    v("shadowOffset", m_shadowOffset);
    v("shadowColour", m_shadowColour);
  }

 private:
  TextLayout LayoutAt(const std::vector<RichChar>& chars, float size, const eng::Rect& r, bool wrap, bool truncate) const;
  Font* FaceFor(bool bold) const;

  std::string m_text;
  std::string m_font = "DejaVuSans";
  float m_fontSize = 36.0f;
  bool m_bold = false;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  bool m_richText = true;
  float m_lineSpacing = 1.0f;
  HorizontalOverflow m_hOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow m_vOverflow = VerticalOverflow::Truncate;
  bool m_bestFit = false;
  float m_minSize = 10.0f;
  float m_maxSize = 40.0f;
  float m_outlineWidth = 0.0f;
  glm::vec4 m_outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec2 m_shadowOffset{0.0f};
  glm::vec4 m_shadowColour{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace eng

ENG_ENUM_NAMES(eng::HorizontalOverflow, {{eng::HorizontalOverflow::Wrap, "Wrap"}, {eng::HorizontalOverflow::Overflow, "Overflow"}});
ENG_ENUM_NAMES(eng::VerticalOverflow, {{eng::VerticalOverflow::Truncate, "Truncate"}, {eng::VerticalOverflow::Overflow, "Overflow"}});
