#pragma once
// cUIHaptics: the taps and buzzes that screens ask for. The haptics facade lives in
// a higher room: short taps go through the buttons' vibrator front
// (cButtonActions::SetHaptics), the success preset through the slot below, which
// the facade fills. An empty slot plays nothing.

#include <functional>

#include "ui/buttons/ButtonActions.h"

struct cUIHaptics {
  // The haptics package's success preset (an objective completed).
  static inline std::function<void()> playSuccess;

  static void Success() { if (playSuccess) playSuccess(); }
  // [Limit: 0..1] intensity and sharpness.
  static void Transient(float intensity, float sharpness) {
    if (IButtonHaptics* h = cButtonActions::Haptics()) h->PlayTransient(intensity, sharpness);
  }
};
