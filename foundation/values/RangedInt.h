#pragma once
// RangedInt: an integer range set in the editor, e.g. 2 to 5 members per spawn.
// The constructor orders its ends.

struct RangedInt {
  int minValue = 0;
  int maxValue = 0;

  RangedInt() = default;
  RangedInt(int min, int max);

  // Uniform from minValue up to maxValue (included when maxInclusive, else excluded;
  // an empty range gives minValue). Safe at the ends of the int range.
  int Random(bool maxInclusive) const;

  template <class V> void Describe(V& v) {
    v("minValue", minValue);
    v("maxValue", maxValue);
  }
};
