#include "engine/canvas/Label.h"

#include <gtest/gtest.h>

#include "engine/canvas/Font.h"
#include "engine/core/Log.h"
#include "tests/engine/canvas/CanvasTestUtil.h"

using namespace canvastest;

namespace {

std::string Plain(const std::vector<eng::RichChar>& chars) {
  std::string s;
  for (const auto& c : chars) s += static_cast<char>(c.cp < 128 ? c.cp : '?');
  return s;
}

TEST(RichText, TagsColourTheTextAndUnknownTagsStay) {
  const glm::vec4 base{1, 1, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
  struct Case { const char* text; const char* plain; std::vector<glm::vec4> colours; };
  const Case cases[] = {
      {"a<color=#FF0000>b</color>c", "abc", {base, red, base}},
      {"<color=#FF0000>a<color=#00FF00>b</color>c</color>d", "abcd", {red, green, red, base}},
      {"<color=#00FF0080>a", "a", {{0, 1, 0, 128 / 255.0f}}},
      {"<color=red>a<color=white>/b", "a/b", {red, base, base}},  // open tags run to the end
      {"<color=\"lime\">a</color>", "a", {green}},
      {"x<size=3>y", "x<size=3>y", std::vector<glm::vec4>(10, base)},
      {"<color=#GG0000>a", "<color=#GG0000>a", std::vector<glm::vec4>(16, base)},
      {"<color=nosuch>a", "<color=nosuch>a", std::vector<glm::vec4>(15, base)},
      {"a</color>b", "a</color>b", std::vector<glm::vec4>(10, base)},
      {"1 < 2 > 0", "1 < 2 > 0", std::vector<glm::vec4>(9, base)},
      {"a<b", "a<b", std::vector<glm::vec4>(3, base)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto chars = eng::ParseRichText(c.text, base, false, true);
    EXPECT_EQ(Plain(chars), c.plain);
    ASSERT_EQ(chars.size(), c.colours.size());
    for (size_t i = 0; i < chars.size(); ++i) EXPECT_EQ(chars[i].colour, c.colours[i]) << i;
  }
  // Rich text off: tags are text. Bold tags switch the face. UTF-8 decodes; bad bytes are U+FFFD.
  EXPECT_EQ(eng::ParseRichText("<b>x</b>", base, false, false).size(), 8u);
  const auto bold = eng::ParseRichText("a<b>b</b>c", base, false, true);
  ASSERT_EQ(bold.size(), 3u);
  EXPECT_FALSE(bold[0].bold);
  EXPECT_TRUE(bold[1].bold);
  EXPECT_FALSE(bold[2].bold);
  const auto utf = eng::ParseRichText("\xC3\xA9\xFFz", base, false, true);
  ASSERT_EQ(utf.size(), 3u);
  EXPECT_EQ(utf[0].cp, U'\u00e9');
  EXPECT_EQ(utf[1].cp, U'\uFFFD');
  // A tagged span fades with the label.
  EXPECT_FLOAT_EQ(eng::ParseRichText("<color=red>a", {1, 1, 1, 0.5f}, false, true)[0].colour.a, 0.5f);
}

struct LabelFixture : ::testing::Test {
  UiWorld ui;
  eng::Label* Make(const char* text, glm::vec2 size, float fontSize = 40.0f) {
    eng::GameObject* go = Ui(ui.world, "Label", ui.root, {0, 0}, {0, 0}, {0, 0}, size, {0, 0});
    auto* l = go->AddComponent<eng::Label>();
    l->SetText(text);
    l->SetFontSize(fontSize);
    return l;
  }
};

TEST_F(LabelFixture, DejaVuMetricsDriveWidthWrappingAndAlignment) {
  ASSERT_NE(eng::Font::Get("DejaVuSans"), nullptr);
  ASSERT_NE(eng::Font::Get("DejaVuSans-Bold"), nullptr);
  eng::Label* l = Make("Level 12", {1000, 100});
  const float plain = l->PreferredSize().x;
  // DejaVu Sans at 40: "Level 12" is a little over 150 units wide.
  EXPECT_GT(plain, 140.0f);
  EXPECT_LT(plain, 170.0f);
  l->SetText("<color=#FF0000>Level</color> 12");
  EXPECT_NEAR(l->PreferredSize().x, plain, 1e-3f);  // tags take no room
  l->SetText("<b>Level 12</b>");
  EXPECT_GT(l->PreferredSize().x, plain);  // the bold face is wider
  l->SetText("iiii");
  const float narrow = l->PreferredSize().x;
  l->SetText("WWWW");
  EXPECT_GT(l->PreferredSize().x, 2 * narrow);

  // Wrapping at spaces within the width; a word longer than the line is split.
  eng::Label* w = Make("one two three four five six", {200, 1000});
  eng::TextLayout t = w->ComputeLayout();
  EXPECT_GT(t.lineWidths.size(), 1u);
  for (float lw : t.lineWidths) EXPECT_LE(lw, 200.0f + 1e-3f);
  EXPECT_EQ(t.glyphs.size(), 22u);  // every letter, no spaces
  w->SetText("Supercalifragilistic");
  t = w->ComputeLayout();
  EXPECT_GE(t.lineWidths.size(), 2u);
  for (float lw : t.lineWidths) EXPECT_LE(lw, 200.0f + 1e-3f);

  // Alignment: a centred line sits in the middle of the rectangle.
  eng::Label* c = Make("Hi", {400, 100});
  c->SetAlignment(eng::TextAnchor::MiddleCenter);
  t = c->ComputeLayout();
  ASSERT_EQ(t.lineWidths.size(), 1u);
  EXPECT_NEAR(t.glyphs.front().pen.x, (400.0f - t.lineWidths[0]) / 2.0f, 1e-3f);
}

TEST_F(LabelFixture, TruncateAndBestFit) {
  eng::Label* l = Make("a b c d e f g h", {30, 100});  // one letter per line, ~47 units a line
  eng::TextLayout t = l->ComputeLayout();
  EXPECT_EQ(t.lineWidths.size(), 2u);
  EXPECT_FALSE(t.fits);
  l->SetVerticalOverflow(eng::VerticalOverflow::Overflow);
  EXPECT_EQ(l->ComputeLayout().lineWidths.size(), 8u);

  eng::Label* fit = Make("Best fit text", {200, 60});
  fit->SetHorizontalOverflow(eng::HorizontalOverflow::Overflow);
  fit->SetBestFit(true, 10, 80);
  t = fit->ComputeLayout();
  EXPECT_TRUE(t.fits);
  EXPECT_LT(t.fontSize, 40.0f);
  EXPECT_LE(t.extent.x, 200.0f);
  fit->SetFontSize(t.fontSize + 1);
  fit->SetBestFit(false, 10, 80);
  EXPECT_FALSE(fit->ComputeLayout().fits);  // one size larger no longer fits
}

TEST(Font, MissingFontIsAnErrorAndANeutralResult) {
  eng::LogCapture log;
  EXPECT_EQ(eng::Font::Get("NoSuchFont"), nullptr);
  EXPECT_EQ(eng::Font::Get("NoSuchFont"), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);  // once
  UiWorld ui;
  eng::GameObject* go = Ui(ui.world, "L", ui.root, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  auto* l = go->AddComponent<eng::Label>();
  l->SetFontName("NoSuchFont");
  l->SetText("x");
  EXPECT_TRUE(l->ComputeLayout().glyphs.empty());
  EXPECT_EQ(l->PreferredSize(), glm::vec2(0.0f));
}

}  // namespace

TEST_F(LabelFixture, AColouredTitleKeepsBothWordsOnOneLineInTheirColours) {
  // The results title in its rectangle: a second line that does not fit would be cut,
  // which once left only "LEVEL" on screen.
  eng::Label* l = Make("LEVEL <color=#FFD23F>COMPLETE</color>", {860, 130}, 84.0f);
  l->SetBold(true);
  const eng::TextLayout t = l->ComputeLayout();
  EXPECT_TRUE(t.fits);
  ASSERT_EQ(t.lineWidths.size(), 1u);
  std::string text;
  for (const auto& g : t.glyphs)
    if (g.cp != U' ') text += static_cast<char>(g.cp);
  EXPECT_EQ(text, "LEVELCOMPLETE");
  const glm::vec4 yellow{1.0f, 0xD2 / 255.0f, 0x3F / 255.0f, 1.0f};
  for (const auto& g : t.glyphs) {
    if (g.cp == U' ') continue;
    const bool inComplete = &g >= &t.glyphs.back() - 7;
    EXPECT_EQ(g.colour, inComplete ? yellow : glm::vec4(1.0f)) << static_cast<char>(g.cp);
  }
}

TEST_F(LabelFixture, OutlineAndShadowDrawBehindTheFace) {
  eng::Label* l = Make("Ab", {200, 60});
  eng::MeshBuilder plain;
  l->PopulateMesh(plain);
  l->SetOutline(3.0f, {0, 0, 0, 1});
  l->SetShadow({0, -4}, {0, 0, 0, 0.5f});
  eng::MeshBuilder decorated;
  l->PopulateMesh(decorated);
  ASSERT_EQ(decorated.vertices.size(), plain.vertices.size() * 10) << "shadow, eight outline offsets, face";
  // The face comes last, so it is drawn on top, in the label's own colour.
  const size_t face = plain.vertices.size() * 9;
  EXPECT_EQ(decorated.vertices[face].colour, plain.vertices[0].colour);
  EXPECT_EQ(decorated.vertices[0].colour, glm::vec4(0, 0, 0, 0.5f));
}
