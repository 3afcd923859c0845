/*
 * Fills a 624-word state from a seed and hands it out one tempered word per call, regenerating the
 * whole state whenever it runs out.
 */
#include "foundation/save/format/RandomNumberGenerator.h"

namespace Ventrix::Base::Helpers {

RandomNumberGenerator::RandomNumberGenerator(int32_t seed) { Reset(seed); }

void RandomNumberGenerator::Reset(int32_t seed) {
  _mt[0] = static_cast<uint32_t>(seed);
  for (int i = 1; i < N; ++i) _mt[i] = INIT_F * (_mt[i - 1] ^ (_mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
  // Marks the state as used up, so the first Random call after seeding twists before it reads.
  _mti = N;
}

void RandomNumberGenerator::Twist() {
  for (int i = 0; i < N; ++i) {
    uint32_t y = (_mt[i] & UPPER_MASK) | (_mt[(i + 1) % N] & LOWER_MASK);
    uint32_t next = _mt[(i + M) % N] ^ (y >> 1);
    if (y & 1u) next ^= TWIST_MATRIX;
    _mt[i] = next;
  }
  _mti = 0;
}

uint32_t RandomNumberGenerator::Random() {
  if (_mti >= N) Twist();
  uint32_t y = _mt[_mti++];
  y ^= (y >> 11) & 0xFFFFFFFFu;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

}  // namespace Ventrix::Base::Helpers
