#pragma once
// cAdvertRemovalLink: advert removal (Main::NoAds, a store monitor) as the rooms
// below the store see it. The store fills it when it starts; pages such as the
// title's remove-adverts holder read Owned() and listen to Changed, which the
// store raises on every gain or loss (and once when it learns the saved state).
// Without a store, nothing is owned and nothing is raised.

#include <functional>

#include "engine/core/Event.h"

struct cAdvertRemovalLink {
  static inline std::function<bool()> owned;
  // (owned now)
  static inline eng::Event<bool> Changed;

  static bool Owned() { return owned && owned(); }
  static void Reset() {
    owned = nullptr;
    Changed.Clear();
  }
};
