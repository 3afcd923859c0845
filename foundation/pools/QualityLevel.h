#pragma once
// QualityLevel: the current graphics quality as the pools and effects see it,
// until the quality manager exists and installs itself here.
//
// Levels: 0 low, 1 medium, 2 high. Without a provider the level is 2 (high), the
// quality manager's own starting value. The quality manager raises Changed(prev,
// curr) when the level changes.

#include <functional>

#include "engine/core/Event.h"

struct QualityLevel {
  static constexpr int LOW = 0;
  static constexpr int MEDIUM = 1;
  static constexpr int HIGH = 2;
  static constexpr int kDefault = HIGH;

  static int Current();
  // nullptr restores the default.
  static void SetProvider(std::function<int()> provider);
  static eng::Event<int, int>& Changed();
};
