/*
 * Computes the canvas scale from a fixed override size; the real screen size is passed on only in
 * constant-pixel mode, which is left to the base scaler.
 */
#include "ui/screenshot/ScreenshotCanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

ENG_COMPONENT(cScreenshotCanvasScaler);

float cScreenshotCanvasScaler::HandleScaleWithScreenSize() const {
  const glm::vec2 o = m_OverrideScreenSize, r = ReferenceResolution();
  if (!(o.x > 0.0f && o.y > 0.0f && r.x > 0.0f && r.y > 0.0f)) return 1.0f;
  switch (MatchMode()) {
    case eng::ScreenMatchMode::Expand: return std::min(o.x / r.x, o.y / r.y);
    case eng::ScreenMatchMode::Shrink: return std::max(o.x / r.x, o.y / r.y);
    case eng::ScreenMatchMode::MatchWidthOrHeight: break;
  }
  const float t = std::clamp(MatchWidthOrHeight(), 0.0f, 1.0f);
  // Averaging in log2 lets opposite ratios cancel: with t 0.5, ratios 2 and 0.5 give 2^0 = 1,
  // where a plain mean gives 1.25.
  return std::exp2((1.0f - t) * std::log2(o.x / r.x) + t * std::log2(o.y / r.y));
}

float cScreenshotCanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
  if (Mode() == eng::ScaleMode::ConstantPixelSize) return eng::CanvasScaler::ComputeScaleFactor(screenSize);
  return HandleScaleWithScreenSize();
}
