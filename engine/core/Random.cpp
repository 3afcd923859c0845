/*
 * Draws every number from one replaceable source, so a seed or a scripted source decides all
 * results. The shape helpers build on Value and Range and use up several draws per call.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace eng {

float MersenneRandomSource::Value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out exactly.
  return static_cast<float>(m_engine() >> 8) / 16777215.0f;
}

namespace Random {
namespace {
std::unique_ptr<RandomSource>& Holder() {
  static std::unique_ptr<RandomSource> s = std::make_unique<MersenneRandomSource>();
  return s;
}
bool g_locked = false;
}  // namespace

void InitState(uint32_t seed) {
  if (!g_locked) Source().Seed(seed);
}
void LockSeed(bool locked) { g_locked = locked; }
bool SeedLocked() { return g_locked; }

RandomSource& Source() { return *Holder(); }

std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source) {
  auto previous = std::move(Holder());
  Holder() = source ? std::move(source) : std::make_unique<MersenneRandomSource>();
  return previous;
}

float Value() { return Source().Value(); }

float Range(float min, float max) { return min + (max - min) * Source().Value(); }

int Range(int min, int max) {
  if (max <= min) return min;
  // Taken in 64 bits because max - min can overflow an int. Range(-2, 3) has span 5, so a draw of
  // 7 gives -2 + 7 % 5 = 0.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Source().Bits() % span));
}

glm::vec2 InsideUnitCircle() {
  const float angle = Range(0.0f, 6.28318530718f);
  // The square root spreads points evenly by area: a quarter of the draws fall within radius 0.5,
  // as a quarter of the area does.
  const float r = std::sqrt(Value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

glm::vec3 OnUnitSphere() {
  // Bands of equal height on a sphere have equal area, so a uniform z covers it evenly.
  const float z = Range(-1.0f, 1.0f);
  const float angle = Range(0.0f, 6.28318530718f);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius, hence the cube root.
glm::vec3 InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

}  // namespace Random
}  // namespace eng
