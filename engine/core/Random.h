#pragma once
// Random: the engine's one seedable random source.
//
// Float ranges include both ends, int ranges exclude the top (Range(0, 3) gives
// 0, 1 or 2; Range(5, 5) gives 5). Tests may swap the source for a scripted one.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <random>

namespace eng {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(uint32_t seed) = 0;
  // Uniform in [0, 1], both ends included.
  virtual float Value() = 0;
  // Uniform in [0, 2^32).
  virtual uint32_t Bits() = 0;
};

// The default source: MT19937, seeded with 0 until told otherwise.
class MersenneRandomSource final : public RandomSource {
 public:
  void Seed(uint32_t seed) override { m_engine.seed(seed); }
  float Value() override;
  uint32_t Bits() override { return m_engine(); }

 private:
  std::mt19937 m_engine{0u};
};

namespace Random {

void InitState(uint32_t seed);
// When locked, InitState() calls are ignored: a run started with --seed keeps its
// sequence even where game code reseeds from the clock.
void LockSeed(bool locked);
bool SeedLocked();

float Value();                         // [0, 1]
float Range(float min, float max);     // [min, max]; min > max swaps the roles
int Range(int min, int max);           // [min, max) ; max <= min returns min
glm::vec2 InsideUnitCircle();
glm::vec3 InsideUnitSphere();
glm::vec3 OnUnitSphere();

// Replaces the source (nullptr restores the default). Returns the previous one.
std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);
RandomSource& Source();

}  // namespace Random

}  // namespace eng
