#pragma once
// MinMaxRangeAttribute: the slider limits an inspector shows for a RangedFloat or
// RangedInt field, e.g. {0, 50, 0.5f}. The constructors order min and max.

#include <algorithm>

struct MinMaxRangeAttribute {
  float Min = 0.0f;
  float Max = 0.0f;
  float Increment = 0.0f;

  MinMaxRangeAttribute(float min, float max, float increment)
      : Min(std::min(min, max)), Max(std::max(min, max)), Increment(increment) {}
  MinMaxRangeAttribute(int min, int max, int increment)
      : MinMaxRangeAttribute(static_cast<float>(min), static_cast<float>(max), static_cast<float>(increment)) {}
};
