#pragma once
// ExtensionMethods: small string helpers. Lengths and indices count bytes.

#include <string>
#include <string_view>

struct ExtensionMethods {
  // Empties a growable string; a null pointer is left alone.
  static void Clear(std::string* sb);

  // The value when it is at most maxLen bytes long, else its first maxLen bytes,
  // shortened further so that a UTF-8 sequence is never cut in half.
  // [Limit: maxLen >= 0] throws std::out_of_range for a negative maxLen on a value
  // that would need cutting.
  static std::string Truncate(std::string_view value, int maxLen);

  // s[0, index) + replacement + s[index + length, end).
  // Throws std::out_of_range when index or length lie outside s.
  static std::string Replace(std::string_view s, int index, int length, std::string_view replacement);
};
