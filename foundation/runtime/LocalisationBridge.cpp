/*
 * Forwards each language request to its hook when one is installed and otherwise answers from
 * built-in defaults; one shared instance holds the hooks.
 */
#include "foundation/runtime/LocalisationBridge.h"

namespace Ventrix::Base::Runtime {

namespace {
std::string g_defaultLanguage = "en";
}

LocalisationBridge& LocalisationBridge::Get() {
  static LocalisationBridge b;
  return b;
}

void LocalisationBridge::Reset() {
  // Assigning over the instance keeps references from Get() valid. The fallback language lives
  // outside it, so it needs its own reset.
  Get() = LocalisationBridge{};
  g_defaultLanguage = "en";
}

std::string LocalisationBridge::CurrentLanguageCode() const {
  return currentLanguageCode ? currentLanguageCode() : g_defaultLanguage;
}
void LocalisationBridge::SetCurrentLanguageCode(const std::string& code) const {
  if (setCurrentLanguageCode) setCurrentLanguageCode(code);
  else g_defaultLanguage = code;
}
std::vector<std::string> LocalisationBridge::EnabledLanguageCodes() const {
  return enabledLanguageCodes ? enabledLanguageCodes() : std::vector<std::string>{"en"};
}
std::optional<std::string> LocalisationBridge::Translate(std::string_view term) const {
  return translate ? translate(term) : std::nullopt;
}

}  // namespace Ventrix::Base::Runtime
