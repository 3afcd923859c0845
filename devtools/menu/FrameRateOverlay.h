#pragma once
// The frame-rate overlay (FRAMERATE_OVERLAY_SCREEN): a strip at the bottom of the
// screen, over the game, with the real frame rate (smoothed, shown twice a
// second) and the buttons Graph (the developer bar's graph), Adverts (the advert
// page, which hides the strip until it closes) and Close. It builds itself the
// first time it wakes.

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng { class Label; }

class cFrameRateOverlay : public eng::Component {
 public:
  static constexpr float kRefresh = 0.5f;  // [Unit: s, real time]

  void Awake() override;
  void Update() override;
  // One frame of `unscaledDt` seconds; the label changes every kRefresh seconds.
  void Advance(float unscaledDt);
  float FramesPerSecond() const { return m_fDeltaTime > 0.0f ? 1.0f / m_fDeltaTime : 0.0f; }
  eng::Label* RateLabel() const { return m_Rate.Get(); }
  template <class V> void Describe(V&) {}

 private:
  eng::Ref<eng::Label> m_Rate;
  float m_fDeltaTime = 0.0f;  // smoothed frame time [Unit: s]
  float m_fTimer = 0.0f;
};
