#pragma once
// CultureInfo: the culture of a language, as kept by the app shell (not applied
// to any thread). The invariant culture has an empty name.

#include <optional>
#include <string>
#include <string_view>

namespace Quorvin {

class CultureInfo {
 public:
  const std::string& Name() const { return m_name; }
  bool IsInvariant() const { return m_name.empty(); }
  static CultureInfo Invariant() { return CultureInfo(""); }
  // The specific culture of a language code: "en" gives "en-US", "fr" gives
  // "fr-FR", "pt-BR" stays. nullopt for text that is not a language code.
  static std::optional<CultureInfo> CreateSpecificCulture(std::string_view code);

 private:
  explicit CultureInfo(std::string name) : m_name(std::move(name)) {}
  std::string m_name;
};

}  // namespace Quorvin
