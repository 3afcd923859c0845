#pragma once
// cUIHaptics: the taps and buzzes that UI scripts ask for. The haptics facade lives
// in a higher room; it fills these slots when it exists, and an empty slot plays
// nothing, so the screens need not know whether the device can vibrate.

#include <functional>

struct cUIHaptics {
  // The haptics package's success preset (an objective completed).
  static inline std::function<void()> playSuccess;
  // A short tap. [Limit: 0..1] intensity and sharpness.
  static inline std::function<void(float intensity, float sharpness)> playTransient;

  static void Success() { if (playSuccess) playSuccess(); }
  static void Transient(float intensity, float sharpness) { if (playTransient) playTransient(intensity, sharpness); }
};
