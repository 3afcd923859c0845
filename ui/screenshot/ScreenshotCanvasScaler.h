#pragma once
// cScreenshotCanvasScaler: a canvas scaler that lays its canvas out as if the
// screen had a fixed size, so a picture made for sharing looks the same on every
// device. The reference-resolution step takes m_OverrideScreenSize in place of
// the real screen:
//   Expand:             min(ow / rw, oh / rh)
//   Shrink:             max(ow / rw, oh / rh)
//   MatchWidthOrHeight: 2 ^ ((1 - t) log2(ow / rw) + t log2(oh / rh)), t in [0, 1]
// (ow, oh the override size, rw, rh the reference resolution). A constant pixel
// size keeps its own factor.

#include <glm/vec2.hpp>

#include "engine/canvas/Canvas.h"

class cScreenshotCanvasScaler : public eng::CanvasScaler {
 public:
  // [Unit: px] [Limit: > 0 each]
  glm::vec2 m_OverrideScreenSize{768.0f, 1024.0f};

  // The scale factor of the reference-resolution step for the override size;
  // 1 when the override or the reference resolution is not a size.
  float HandleScaleWithScreenSize() const;
  float ComputeScaleFactor(glm::vec2 screenSize) const override;

  template <class V> void Describe(V& v) {
    eng::CanvasScaler::Describe(v);
    v("m_OverrideScreenSize", m_OverrideScreenSize);
  }
};
