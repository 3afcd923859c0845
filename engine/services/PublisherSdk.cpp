/*
 * Runs a one-time initialisation and passes its two consent flags to handlers, whether they
 * subscribe before or after it finishes.
 */
#include "engine/services/PublisherSdk.h"

namespace eng::services {

void PublisherSdk::Initialise() {
  if (s_started) return;
  s_started = true;
  if (!s_held) FinishInitialisation(true, true);
}

EventToken PublisherSdk::SubscribeInitFinished(InitFinishedHandler handler) {
  if (!handler) return 0;
  if (s_finished) {
    handler(s_adConsent, s_analyticsConsent);
    return 0;
  }
  return s_initFinished.Subscribe(std::move(handler));
}

void PublisherSdk::UnsubscribeInitFinished(EventToken token) {
  if (token) s_initFinished.Unsubscribe(token);
}

void PublisherSdk::FinishInitialisation(bool adConsent, bool analyticsConsent) {
  if (s_finished) return;
  // The flag and both consents are set before the event is raised, so a handler subscribed from
  // inside another one is answered at once with the final values.
  s_finished = true;
  s_adConsent = adConsent;
  s_analyticsConsent = analyticsConsent;
  s_initFinished.Raise(adConsent, analyticsConsent);
}

void PublisherSdk::Reset() {
  s_initFinished.Clear();
  s_started = s_finished = s_held = false;
  s_adConsent = s_analyticsConsent = false;
}

}  // namespace eng::services
