/*
 * Decides what settings and privacy pages show as their objects come up: a language button hides
 * when its language is not enabled, a text pair falls back to its default half, and an object can
 * hide by platform or build kind. The button works through the localisation bridge; the build kind
 * comes from the manager's settings, which must be filled before that Awake runs.
 */
#include "foundation/privacy/Widgets.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "foundation/runtime/VentrixManager.h"

using Ventrix::Base::Runtime::LocalisationBridge;
using Ventrix::Base::Runtime::VentrixManager;

ENG_COMPONENT(cChangeLanguageButton);
ENG_COMPONENT(PrivacyButtonTextSwap);
ENG_COMPONENT_NAMED(Quorvin::UI::cDisableOnDevice, "cDisableOnDevice", cDisableOnDevice);

void cChangeLanguageButton::Awake() {
  if (s_ConnectClick) s_ConnectClick(*this);
  m_AvailableLanguageCodes = LocalisationBridge::Get().EnabledLanguageCodes();
  // The match is exact: a button set to "en-GB" hides when only "en" is enabled.
  if (std::find(m_AvailableLanguageCodes.begin(), m_AvailableLanguageCodes.end(), m_LanguageCode) ==
      m_AvailableLanguageCodes.end())
    GetGameObject().SetActive(false);
}

void cChangeLanguageButton::ButtonPress() {
  if (!IsCurrentLanguage()) LocalisationBridge::Get().SetCurrentLanguageCode(m_LanguageCode);
}

bool cChangeLanguageButton::IsCurrentLanguage() const {
  return LocalisationBridge::Get().CurrentLanguageCode() == m_LanguageCode;
}

void PrivacyButtonTextSwap::OnEnable() {
  if (defaultText) defaultText->SetActive(true);
  if (gdprAppliesText) gdprAppliesText->SetActive(false);
}

namespace Quorvin::UI {

void cDisableOnDevice::Awake() {
  // The review and store switches follow the kind of build that runs; taken
  // unconditionally they would hide the object in every build.
  const std::string kind = VentrixManager::Setting(BuildTypeSetting, "Development");
  // An unknown kind is only logged. It matches neither build switch below, so just the Android
  // switch can still hide the object.
  if (kind != "Store" && kind != "Review" && kind != "Development")
    eng::Log::Error(fmt::format("{}: unknown build type \"{}\" (expected Store, Review or Development)", ToString(), kind));
  bool off = m_DisableOnAndroid;
  off = off || (m_DisableOnReviewBuild && kind == "Review");
  off = off || (m_DisableOnStoreBuild && kind == "Store");
  if (off) GetGameObject().SetActive(false);
}

}  // namespace Quorvin::UI
