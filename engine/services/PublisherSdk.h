#pragma once
// PublisherSdk: the stand-in for the publisher's SDK, of which the game needs
// only the initialisation and consent step and its "finished" report.
//
//   PublisherSdk::Initialise();                      // the app, at start
//   token = PublisherSdk::SubscribeInitFinished(h);  // h(adConsent, analyticsConsent)
//
// The stand-in has no consent step of its own: Initialise finishes at once with
// both consents given, unless SetHeld(true) keeps it silent (tests of a hung SDK;
// FinishInitialisation then reports by hand). A handler subscribed after the step
// finished is called at once and not kept (token 0). Main thread only.

#include <functional>

#include "engine/core/Event.h"

namespace eng::services {

class PublisherSdk {
 public:
  using InitFinishedHandler = std::function<void(bool adConsent, bool analyticsConsent)>;

  static void Initialise();
  // Initialise was called (the SDK is part of this run).
  static bool IsStarted() { return s_started; }
  static bool IsInitialised() { return s_finished; }
  static EventToken SubscribeInitFinished(InitFinishedHandler handler);
  static void UnsubscribeInitFinished(EventToken token);

  static void SetHeld(bool held) { s_held = held; }
  static void FinishInitialisation(bool adConsent, bool analyticsConsent);
  static void Reset();

 private:
  static inline Event<bool, bool> s_initFinished;
  static inline bool s_started = false;
  static inline bool s_finished = false;
  static inline bool s_held = false;
  static inline bool s_adConsent = false;
  static inline bool s_analyticsConsent = false;
};

}  // namespace eng::services
