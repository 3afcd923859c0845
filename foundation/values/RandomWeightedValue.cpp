#include "foundation/values/RandomWeightedValue.h"

#include "engine/core/Random.h"

std::vector<float> cRandomWeightedValue::m_Items;
float cRandomWeightedValue::m_fTotalWeighting = 0.0f;

void cRandomWeightedValue::Reset() {
  m_Items.clear();
  m_fTotalWeighting = 0.0f;
}

void cRandomWeightedValue::AddWeighting(float fValue) {
  m_Items.push_back(fValue);
  m_fTotalWeighting += fValue;
}

int cRandomWeightedValue::GetRandomItem() {
  if (m_Items.empty()) return -1;
  const float r = m_fTotalWeighting * eng::Random::Value();
  float sum = 0.0f;
  int lastPositive = -1;
  for (int i = 0; i < static_cast<int>(m_Items.size()); ++i) {
    sum += m_Items[i];
    if (m_Items[i] > 0.0f) lastPositive = i;
    if (r < sum) return i;
  }
  // The unit value includes 1, so r can equal the total and pass every bucket; that
  // draw belongs to the last bucket that has any weight, never to a zero weight.
  return lastPositive >= 0 ? lastPositive : static_cast<int>(m_Items.size()) - 1;
}
