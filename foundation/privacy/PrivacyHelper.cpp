/*
 * Registers itself for start-up during static initialisation, tells two kinds of listener about
 * consent once, then destroys its own object. The listener lists and the state are static, so they
 * outlive that object and listeners can register before or after Start. The lists hold plain
 * pointers, so a listener must unregister before it dies.
 */
#include "foundation/privacy/PrivacyHelper.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/OpenURL.h"
#include "foundation/runtime/VentrixManager.h"

namespace Ventrix::Privacy {

ENG_COMPONENT(PrivacyHelper);

PrivacyHelper::ConsentState PrivacyHelper::_consentState = PrivacyHelper::ConsentState::Waiting;
bool PrivacyHelper::_started = false;
std::vector<IPrivacyListener*> PrivacyHelper::OldListeners;
std::vector<IConsentListener*> PrivacyHelper::Listeners;

namespace {
// The earliest start-up stage this engine has: static initialisation, before any
// scene is loaded.
[[maybe_unused]] const bool g_registered = (PrivacyHelper::AddToVentrixManager(), true);
}  // namespace

void PrivacyHelper::AddToVentrixManager() {
  Base::Runtime::VentrixManager::AddComponentOnStart<PrivacyHelper>(std::string("PrivacyHelper"));
}

void PrivacyHelper::RegisterListener(IPrivacyListener* listener) {
  if (!listener || std::find(OldListeners.begin(), OldListeners.end(), listener) != OldListeners.end()) return;
  OldListeners.push_back(listener);
  // Before Start has finished, storing the listener is enough, because Start will tell it.
  // Afterwards it is told here, at once, from the kept state. A duplicate returned above and hears
  // nothing again.
  if (!_started) return;
  if (_consentState == ConsentState::Bypassed) listener->OnConsentBypassed();
  else listener->OnConsentWaiting();
}

void PrivacyHelper::UnregisterListener(IPrivacyListener* listener) { std::erase(OldListeners, listener); }

void PrivacyHelper::RegisterListener(IConsentListener* listener) {
  // Unlike the older kind, a listener added after Start is only stored and gets no call.
  if (listener && std::find(Listeners.begin(), Listeners.end(), listener) == Listeners.end())
    Listeners.push_back(listener);
}

void PrivacyHelper::UnregisterListener(IConsentListener* listener) { std::erase(Listeners, listener); }

void PrivacyHelper::PerformPrivacyButtonAction() {
  eng::OpenURL(Base::Runtime::VentrixManager::Setting(PrivacyPolicySetting, DefaultPrivacyPolicyURL));
}

void PrivacyHelper::ResetStatics() {
  _consentState = ConsentState::Waiting;
  _started = false;
  OldListeners.clear();
  Listeners.clear();
}

namespace {
// Tells every listener once, in registration order, including listeners that
// register while others are told; one that unregisters before its turn is skipped.
template <class L, class Fn>
void TellEachOnce(std::vector<L*>& live, Fn&& tell) {
  std::vector<L*> told;
  for (;;) {
    // The search begins anew each round because a callback may change the list and invalidate
    // iterators. If A registers C while A and B are listed, the order is A, B, C.
    auto next = std::find_if(live.begin(), live.end(),
                             [&](L* l) { return std::find(told.begin(), told.end(), l) == told.end(); });
    if (next == live.end()) return;
    L* l = *next;
    // Recorded before the call, so a listener that unregisters and registers again inside it is
    // not told twice.
    told.push_back(l);
    tell(l);
  }
}
}  // namespace

void PrivacyHelper::Start() {
  if (ConsentRequired()) {
    _consentState = ConsentState::Bypassed;
    TellEachOnce(OldListeners, [](IPrivacyListener* l) { l->OnConsentBypassed(); });
  }
  TellEachOnce(Listeners, [](IConsentListener* l) { l->OnCMPNotIntegrated(); });
  GetGameObject().GetWorld().Destroy(&GetGameObject());
  // Set last: were it true during the callbacks, an older listener registering from one would be
  // told by RegisterListener and again by the loop.
  _started = true;
}

}  // namespace Ventrix::Privacy
