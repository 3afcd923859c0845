#pragma once
// cRestoreService: how the settings page reaches the store for a restore of
// purchases. The store fills Request and raises Completed with its answer; until
// a store exists a request goes unanswered and the restore page times out.

#include <functional>

#include "engine/core/Event.h"

struct cRestoreService {
  // Starts a restore of purchases (empty: there is no store).
  static inline std::function<void()> Request;
  // The store's answer: true when the restore succeeded.
  static eng::Event<bool>& Completed();
  static void Reset();
};
