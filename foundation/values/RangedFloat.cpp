/*
 * Orders the ends of a float range and draws or interpolates between them.
 */
#include "foundation/values/RangedFloat.h"

#include "engine/core/Random.h"

#include <algorithm>

RangedFloat::RangedFloat(float min, float max) : minValue(std::min(min, max)), maxValue(std::max(min, max)) {}

float RangedFloat::Random() const { return eng::Random::Range(minValue, maxValue); }

float RangedFloat::Lerp(float t) const { return minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue); }

// Outside [0, 1] this extrapolates: on the range 2 to 5, t = 2 gives 8.
float RangedFloat::LerpUnclamped(float t) const { return minValue + (maxValue - minValue) * t; }

float RangedFloat::SmoothStep(float t) const {
  const float c = std::clamp(t, 0.0f, 1.0f);
  // Eases both ends: c = 0.25 gives s = 0.1875 - 0.03125 = 0.15625.
  const float s = 3.0f * c * c - 2.0f * c * c * c;
  return (1.0f - s) * minValue + s * maxValue;
}
