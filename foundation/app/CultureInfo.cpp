/*
 * Builds a culture name from a language code by checking and lowercasing the language part, then
 * joining it to the region given, a region from a table, or the language itself in capitals. Only
 * lengths and character classes are checked, so an unknown "xx" still gives "xx-XX".
 */
#include "foundation/app/CultureInfo.h"

#include <cctype>

namespace Quorvin {

std::optional<CultureInfo> CultureInfo::CreateSpecificCulture(std::string_view code) {
  // Without a separator this is npos and substr takes the whole text; an empty code then fails the
  // length check below.
  const size_t dash = code.find_first_of("-_");
  const std::string_view lang = code.substr(0, dash);
  if (lang.size() < 2 || lang.size() > 3) return std::nullopt;
  std::string language;
  for (char c : lang) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
    language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (dash != std::string_view::npos) {
    // Everything after the first separator counts as the region: "PT_br" gives "pt-BR", while
    // "zh-Hans-CN" leaves the seven characters "Hans-CN" and is refused.
    const std::string_view region = code.substr(dash + 1);
    if (region.size() < 2 || region.size() > 4) return std::nullopt;
    std::string r;
    for (char c : region) {
      if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
      r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return CultureInfo(language + "-" + r);
  }
  // The region a bare language most often means.
  static const std::pair<const char*, const char*> kDefaults[] = {
      {"en", "US"}, {"pt", "BR"}, {"zh", "CN"}, {"ja", "JP"}, {"ko", "KR"}, {"ar", "SA"},
      {"hi", "IN"}, {"sv", "SE"}, {"da", "DK"}, {"nb", "NO"}, {"uk", "UA"}, {"el", "GR"},
      {"he", "IL"}, {"cs", "CZ"}, {"vi", "VN"}, {"fa", "IR"}, {"ms", "MY"}};
  for (const auto& [l, r] : kDefaults)
    if (language == l) return CultureInfo(language + "-" + r);
  std::string region = language;
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return CultureInfo(language + "-" + region);
}

}  // namespace Quorvin
