/*
 * Byte-based helpers that return new strings or empty one in place, with range checks made before
 * any slicing.
 */
#include "foundation/text/ExtensionMethods.h"

#include <stdexcept>

void ExtensionMethods::Clear(std::string* sb) {
  if (sb) sb->clear();
}

std::string ExtensionMethods::Truncate(std::string_view value, int maxLen) {
  // Runs before the negative check, so an empty value comes back empty even with a negative
  // maxLen. Past this point value.size() exceeds maxLen, which keeps value[cut] in range. Cutting
  // the three bytes of "aé" to 2 lands inside the é and backs off to "a".
  if (value.empty() || (maxLen >= 0 && value.size() <= static_cast<size_t>(maxLen))) return std::string(value);
  if (maxLen < 0) throw std::out_of_range("ExtensionMethods.Truncate: maxLen is negative");
  size_t cut = static_cast<size_t>(maxLen);
  // Back off over continuation bytes (10xxxxxx) so the cut falls on a character start.
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0u) == 0x80u) --cut;
  return std::string(value.substr(0, cut));
}

std::string ExtensionMethods::Replace(std::string_view s, int index, int length, std::string_view replacement) {
  // The sum is taken in long long, since two large ints could overflow before the comparison.
  if (index < 0 || length < 0 || static_cast<long long>(index) + length > static_cast<long long>(s.size()))
    throw std::out_of_range("ExtensionMethods.Replace: index and length must lie within the text");
  std::string out;
  out.reserve(s.size() - static_cast<size_t>(length) + replacement.size());
  out.append(s.substr(0, static_cast<size_t>(index)));
  out.append(replacement);
  out.append(s.substr(static_cast<size_t>(index) + static_cast<size_t>(length)));
  return out;
}
