/*
 * Stateless helpers for launch velocities, level scaling, random points on a circle and short
 * number text. Random points draw from the engine's source, and FormatKilo rounds through
 * ClampToTwoDecimalPlaces before FloatText writes the digits.
 */
#include "foundation/values/StaticExtensions.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

glm::vec3 cStaticExtensions::CalculateForce(glm::vec3 start, glm::vec3 target, float angle, float gravity) {
  // The launch is aimed in the ground plane toward the target and tilted up by the
  // angle; the height difference then fixes the one speed whose parabola passes
  // through the target: y = R tan(a) - g R^2 / (2 v^2 cos^2(a)).
  const glm::vec3 d = target - start;
  const double horizontal = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.z) * d.z);
  const double theta = static_cast<double>(angle) * 0.017453292519943295;
  const double cosT = std::cos(theta);
  // Height by which the straight launch line passes above the target, which gravity must use up
  // during the flight. At zero or below, no speed reaches the target.
  const double rise = horizontal * std::tan(theta) - static_cast<double>(d.y);
  const bool finite = std::isfinite(horizontal) && std::isfinite(theta) && std::isfinite(d.y) &&
                      std::isfinite(gravity);
  // The negated comparisons also reject NaN. The limits keep the divisions below away from zero
  // and refuse vertical or backward launches.
  if (!finite || !(gravity > 0.0f) || horizontal < 1e-5 || !(cosT > 1e-6) || !(rise > 1e-6 * (1.0 + horizontal))) {
    eng::Log::Errorf("cStaticExtensions.CalculateForce: no launch at {} degrees reaches the target ({}, {}, {})",
                     angle, d.x, d.y, d.z);
    return glm::vec3(0.0f);
  }
  // With gravity 10, a level target 10 away and 45 degrees, rise is 10 and speed is sqrt(1000 /
  // 10) = 10.
  const double speed = std::sqrt(static_cast<double>(gravity) * horizontal * horizontal / (2.0 * cosT * cosT * rise));
  // Scales d.x and d.z so that their combined length becomes the horizontal speed, speed * cosT.
  const double along = speed * cosT / horizontal;
  return glm::vec3(static_cast<float>(d.x * along), static_cast<float>(speed * std::sin(theta)),
                   static_cast<float>(d.z * along));
}

float cStaticExtensions::GetExpValue(int level, float startValue, float power) {
  if (level <= 0) return startValue;
  // Equals startValue * e^(power * level): 100 with power 0.1 at level 2 gives about 122.14.
  return startValue * std::pow(std::exp(power), static_cast<float>(level));
}

glm::vec2 cStaticExtensions::GetRandomPositionOnCircle2D(float radius) {
  const float a = eng::Random::Range(0.0f, 6.2831855f);
  return {std::cos(a) * radius, std::sin(a) * radius};
}

glm::vec2 cStaticExtensions::GetRandomPositionBetweenDirections2D(float radius, glm::vec3 dir1, glm::vec3 dir2) {
  // Only x and z count, and the length of a direction has no effect. The draw runs from the
  // smaller angle to the larger.
  const float a1 = std::atan2(dir1.z, dir1.x);
  const float a2 = std::atan2(dir2.z, dir2.x);
  const float a = eng::Random::Range(std::min(a1, a2), std::max(a1, a2));
  return {std::cos(a) * radius, std::sin(a) * radius};
}

float cStaticExtensions::ClampToTwoDecimalPlaces(float value) {
  const double scaled = static_cast<double>(value) * 100.0;
  double whole;
  const double fraction = std::modf(scaled, &whole);
  // Rounds halves away from zero: 1.125 scales to 112.5 and gives 1.13, and -1.125 gives -1.13.
  if (std::fabs(fraction) >= 0.5) whole += fraction > 0.0 ? 1.0 : -1.0;
  return static_cast<float>(whole / 100.0);
}

bool cStaticExtensions::KiloFormatter::StartsWithK(std::string_view format) {
  // Leading white space is skipped and the match is case-sensitive; empty or blank text gives
  // false.
  const auto first = format.find_first_not_of(" \t\r\n\f\v");
  return first != std::string_view::npos && format[first] == 'K';
}

std::string cStaticExtensions::KiloFormatter::FormatKilo(float x) {
  // Largest unit first, so each test needs only a lower bound: 1234567 becomes "1.23M". Negative
  // values fail all three tests and get no suffix.
  if (x >= 1e9f) return FloatText(ClampToTwoDecimalPlaces(x / 1e9f)) + "B";
  if (x >= 1e6f) return FloatText(ClampToTwoDecimalPlaces(x / 1e6f)) + "M";
  if (x >= 1000.0f) return FloatText(ClampToTwoDecimalPlaces(x / 1000.0f)) + "K";
  return FloatText(ClampToTwoDecimalPlaces(x));
}
