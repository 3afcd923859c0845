#pragma once
// cRandomWeightedValue: one shared list of weights and a weighted index draw.
//
//   cRandomWeightedValue::Reset();
//   cRandomWeightedValue::AddWeighting(1.0f);
//   cRandomWeightedValue::AddWeighting(3.0f);
//   int i = cRandomWeightedValue::GetRandomItem();  // 0 a quarter of the time, else 1
//
// Shared state: main thread only.

#include <vector>

class cRandomWeightedValue {
 public:
  static void Reset();
  static void AddWeighting(float fValue);
  // An index into the weights, with probability proportional to its weight; -1 when
  // there are none. A zero weight is never drawn while a positive one exists.
  static int GetRandomItem();

  static std::vector<float> m_Items;
  static float m_fTotalWeighting;
};
