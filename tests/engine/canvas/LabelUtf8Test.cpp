#include <gtest/gtest.h>

#include "engine/canvas/Label.h"
#include "engine/core/Log.h"

namespace {

// What a label shows for a text and what the log writes for it: one decoder, so
// a byte the log escapes is a replacement character on the label.
struct Utf8Case {
  const char* what;
  std::string_view bytes;
  std::u32string shown;
  const char* logged;
};

TEST(LabelText, ShowsTheReplacementCharacterWhereTheLogEscapes) {
  using namespace std::string_view_literals;
  const Utf8Case cases[] = {
      {"plain and valid", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"sv, U"a\u00E9\u20AC\U0001F600", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"overlong NUL", "\xC0\x80"sv, U"\uFFFD\uFFFD", "\\xC0\\x80"},
      {"overlong slash", "\xE0\x80\xAF"sv, U"\uFFFD\uFFFD\uFFFD", "\\xE0\\x80\\xAF"},
      {"surrogate", "\xED\xA0\x80"sv, U"\uFFFD\uFFFD\uFFFD", "\\xED\\xA0\\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"sv, U"\uFFFD\uFFFD\uFFFD\uFFFD", "\\xF4\\x90\\x80\\x80"},
      {"cut sequence", "x\xE2\x82"sv, U"x\uFFFD\uFFFD", "x\\xE2\\x82"},
      {"stray continuation", "\x80y"sv, U"\uFFFDy", "\\x80y"},
      {"bad byte then valid", "\xFF\xC3\xA9"sv, U"\uFFFD\u00E9", "\\xFF\xC3\xA9"},
  };
  for (const Utf8Case& c : cases) {
    std::u32string shown;
    for (const eng::RichChar& rc : eng::ParseRichText(c.bytes, glm::vec4(1), false, false)) shown += rc.cp;
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(eng::Log::Escape(c.bytes), c.logged) << c.what;
  }
}

}  // namespace
