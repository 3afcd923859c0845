#pragma once
// Swaps the engine's random source for one that replays given values, for as long
// as the guard lives. Once the script runs out it repeats its last value.

#include "engine/core/Random.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace test {

class ScriptedRandomSource final : public eng::RandomSource {
 public:
  ScriptedRandomSource(std::deque<float> values, std::deque<uint32_t> bits)
      : m_values(std::move(values)), m_bits(std::move(bits)) {}
  void Seed(uint32_t) override {}
  float Value() override { return Next(m_values, m_lastValue); }
  uint32_t Bits() override { return Next(m_bits, m_lastBits); }

 private:
  template <class T>
  static T Next(std::deque<T>& q, T& last) {
    if (!q.empty()) {
      last = q.front();
      q.pop_front();
    }
    return last;
  }
  std::deque<float> m_values;
  std::deque<uint32_t> m_bits;
  float m_lastValue = 0.0f;
  uint32_t m_lastBits = 0;
};

class ScriptedRandom {
 public:
  explicit ScriptedRandom(std::deque<float> values, std::deque<uint32_t> bits = {})
      : m_previous(eng::Random::SetSource(std::make_unique<ScriptedRandomSource>(std::move(values), std::move(bits)))) {}
  ~ScriptedRandom() { eng::Random::SetSource(std::move(m_previous)); }
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

 private:
  std::unique_ptr<eng::RandomSource> m_previous;
};

}  // namespace test
