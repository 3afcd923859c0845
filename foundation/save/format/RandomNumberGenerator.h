#pragma once
// RandomNumberGenerator: the standard 32-bit MT19937 generator.
//
// Kept apart from the engine's random source on purpose: the save-file key is
// derived from it, so its sequence must never change with engine tuning.

#include <array>
#include <cstdint>

namespace Ventrix::Base::Helpers {

class RandomNumberGenerator {
 public:
  static constexpr int N = 624;
  static constexpr int M = 397;
  static constexpr uint32_t UPPER_MASK = 0x80000000u;
  static constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;
  static constexpr uint32_t TWIST_MATRIX = 0x9908B0DFu;
  static constexpr uint32_t INIT_F = 1812433253u;

  // The seed is taken as an unsigned 32-bit value (seed 5489 gives 3499211612 first).
  explicit RandomNumberGenerator(int32_t seed);
  void Reset(int32_t seed);
  // Next tempered output, uniform in [0, 2^32).
  uint32_t Random();

 private:
  void Twist();
  std::array<uint32_t, N> _mt{};
  int _mti = N;
};

}  // namespace Ventrix::Base::Helpers
