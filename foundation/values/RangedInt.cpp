#include "foundation/values/RangedInt.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>

RangedInt::RangedInt(int min, int max) : minValue(std::min(min, max)), maxValue(std::max(min, max)) {}

int RangedInt::Random(bool maxInclusive) const {
  if (!maxInclusive) return eng::Random::Range(minValue, maxValue);
  // maxValue + 1 would overflow at INT_MAX, so the inclusive span is drawn in 64 bits
  // the way the engine draws its own integer ranges.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxValue) - minValue) + 1u;
  if (span == 0u) return minValue;
  return static_cast<int>(static_cast<int64_t>(minValue) +
                          static_cast<int64_t>(eng::Random::Source().Bits() % span));
}
