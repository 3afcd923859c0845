#pragma once
// LocalisationBridge: what the framework needs from the localisation package,
// until that package exists and installs itself here.
//
// Defaults: the current language is "en", the enabled languages are {"en"} and
// no term has a translation (callers then use their English text).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ventrix::Base::Runtime {

struct LocalisationBridge {
  std::function<std::string()> currentLanguageCode;
  std::function<void(const std::string& code)> setCurrentLanguageCode;
  std::function<std::vector<std::string>()> enabledLanguageCodes;
  // nullopt when the term has no translation.
  std::function<std::optional<std::string>(std::string_view term)> translate;

  // Never has an empty member: unset ones fall back to the defaults.
  static LocalisationBridge& Get();
  // Restores the defaults (tests, a package going away).
  static void Reset();

  std::string CurrentLanguageCode() const;
  void SetCurrentLanguageCode(const std::string& code) const;
  std::vector<std::string> EnabledLanguageCodes() const;
  std::optional<std::string> Translate(std::string_view term) const;
};

}  // namespace Ventrix::Base::Runtime
