#pragma once
// Utf8: the one UTF-8 decoder, strict, so the log's escaping and the labels'
// glyphs agree on what is text.
//
//   size_t i = 0;
//   while (i < s.size()) { const eng::Utf8Char c = eng::DecodeUtf8(s, i); ...; i += c.length; }
//
// A sequence is valid when it is the shortest form of a code point up to
// U+10FFFF that is not a surrogate (U+D800..U+DFFF). Anything else (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, a value
// beyond U+10FFFF) is one invalid byte: U+FFFD, length 1, and decoding goes on
// at the next byte.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
  char32_t codePoint = kReplacementCharacter;
  size_t length = 1;  // [Unit: bytes] 1..4
  bool valid = false;
};

// The character starting at text[i] (i < text.size()).
constexpr Utf8Char DecodeUtf8(std::string_view text, size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) return {b, 1, true};
  size_t len = 0;
  char32_t cp = 0, min = 0;
  if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
  else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
  else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
  if (len == 0 || i + len > text.size()) return {};
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, len, true};
}

}  // namespace eng
