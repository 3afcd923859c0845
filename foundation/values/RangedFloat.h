#pragma once
// RangedFloat: a float range set in the editor, e.g. a spawn delay of 0.5 to 2 s.
// The constructor orders its ends, so (5, 2) is the range 2 to 5.

struct RangedFloat {
  float minValue = 0.0f;
  float maxValue = 0.0f;

  RangedFloat() = default;
  RangedFloat(float min, float max);

  // Uniform in [minValue, maxValue], both ends included (the engine's random source).
  float Random() const;
  // t clamped to [0, 1].
  float Lerp(float t) const;
  float LerpUnclamped(float t) const;
  // Hermite ease (3t^2 - 2t^3) with t clamped to [0, 1].
  float SmoothStep(float t) const;

  template <class V> void Describe(V& v) {
    v("minValue", minValue);
    v("maxValue", maxValue);
  }
};
