#pragma once
// PrivacyHelper: the framework's consent gateway. No consent platform is built
// in, so when the framework manager creates the helper (on a child "PrivacyHelper"
// of the manager, registered before any scene loads) it declares consent
// bypassed, tells its listeners, and removes its object. Listeners registered
// later hear the state at once. State and listener lists are static.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Ventrix::Privacy {

class IPrivacyListener {
 public:
  virtual ~IPrivacyListener() = default;
  virtual void OnConsentWaiting() = 0;
  virtual void OnConsentGiven(bool bConsented) = 0;
  virtual void OnConsentBypassed() = 0;
};

class IConsentListener {
 public:
  virtual ~IConsentListener() = default;
  virtual void OnATTrackingAuthorizationChange() = 0;
  virtual void OnCMPNotIntegrated() = 0;
  virtual void OnCMPLoaded() = 0;
};

class PrivacyHelper final : public eng::Component {
 public:
  enum class ConsentState { Waiting = 0, Bypassed = 1 };

  static constexpr const char* EditorLocale = "Europe/London";
  // VentrixConfig setting with the privacy-policy address, and its default.
  static constexpr const char* PrivacyPolicySetting = "PrivacyPolicyURL";
  static constexpr const char* DefaultPrivacyPolicyURL = "https://www.quorvin.com/privacy";

  template <class V>
  void Describe(V&) {}

  // Queues the helper for the framework manager's start. Runs by itself before
  // main(); call it again after VentrixManager::ResetStatics (tests).
  static void AddToVentrixManager();

  static bool ConsentRequired() { return _consentState == ConsentState::Waiting; }
  static ConsentState State() { return _consentState; }
  static bool Started() { return _started; }

  // Listeners are not owned and must unregister before they die.
  static void RegisterListener(IPrivacyListener* listener);
  static void UnregisterListener(IPrivacyListener* listener);
  static void RegisterListener(IConsentListener* listener);
  static void UnregisterListener(IConsentListener* listener);

  static void SetConsentGiven(bool) {}
  static bool ConsentGrantedForTCFPurposes(const std::vector<int>&) { return false; }
  static std::optional<bool> ATTrackingAuthorized() { return std::nullopt; }
  static std::optional<bool> AnalyticsConsent() { return std::nullopt; }
  static std::optional<bool> GDPRApplies() { return std::nullopt; }
  static bool CMPIntegrated() { return false; }
  static bool CMPLoaded() { return false; }
  static const char* TCFPurposeConsents() { return nullptr; }
  // Opens the makers' privacy-policy page in the system browser.
  static void PerformPrivacyButtonAction();

  // Waiting, not started, no listeners (tests).
  static void ResetStatics();

  void Start() override;

 private:
  static ConsentState _consentState;
  static bool _started;
  static std::vector<IPrivacyListener*> OldListeners;
  static std::vector<IConsentListener*> Listeners;
};

}  // namespace Ventrix::Privacy
