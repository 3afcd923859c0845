/*
 * Checks a set of static helpers, mostly through tables of cases: picking and sorting by distance,
 * weighted draws, rounding and short number text, positions on a circle, launch velocities and
 * converting saved pairs. Random helpers take their draws from ScriptedRandom, so results can be
 * compared exactly. Bad input shows up in two ways: the collection helpers throw, with the message
 * compared, while the launch helper returns a zero vector, logging an error for targets it cannot
 * reach.
 */
#include "foundation/values/StaticExtensions.h"

#include "engine/core/Log.h"
#include "tests/support/ScriptedRandom.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// A scene-like object with a position, to exercise the position customisation point.
struct Marker {
  // Tells markers apart after sorting, when two of them may be equally far away.
  int id;
  glm::vec3 at;
};

}  // namespace

// An explicit specialisation may not be declared inside an unrelated namespace, so the unnamed one
// is closed around it. It has to come before the first distance call on a Marker, which would
// otherwise instantiate the general template.
template <>
struct cWorldPosition<Marker> {
  static glm::vec3 Of(const Marker& m) { return m.at; }
};

namespace {

TEST(StaticExtensions, NearestOfPrefersTheFirstExaminedAmongEquals) {
  // Distances 5, 3, 4, 3 from the origin: object 3 is examined before object 1.
  const std::vector<glm::vec3> points{{5, 0, 0}, {0, 3, 0}, {0, 0, 4}, {-3, 0, 0}};
  int index = -1;
  float distance = 0.0f;
  // Object 3 replaces object 0 because 3 < 5; object 1 is equally near but not nearer, so it does
  // not replace object 3.
  EXPECT_EQ(cStaticExtensions::NearestOf(glm::vec3(0.0f), index, distance, points), glm::vec3(-3, 0, 0));
  EXPECT_EQ(index, 3);
  EXPECT_FLOAT_EQ(distance, 3.0f);

  // Examination order n-1, 1, n-2, 2, ... with the middle last: among five equal
  // distances object 0 stays; with 0 farther, object 4 wins.
  const std::vector<glm::vec3> ring{{9, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, 2}, {0, 0, -2}};
  cStaticExtensions::NearestOf(glm::vec3(0.0f), index, ring);
  EXPECT_EQ(index, 4);
  const std::vector<glm::vec3> one{{1, 1, 1}};
  EXPECT_EQ(cStaticExtensions::NearestOf(glm::vec3(0.0f), distance, one), glm::vec3(1, 1, 1));
  EXPECT_FLOAT_EQ(distance, std::sqrt(3.0f));

  // Markers go through cWorldPosition, and a plain array is accepted like a vector. The position
  // is returned, not the marker.
  const Marker markers[] = {{7, {0, 0, 10}}, {8, {0, 0, 1}}};
  EXPECT_EQ(cStaticExtensions::NearestOf(glm::vec3(0.0f), markers), glm::vec3(0, 0, 1));

  const std::vector<glm::vec3> empty;
  // Caught by hand and not with EXPECT_THROW so that the message can be compared. FAIL leaves the
  // test when nothing was thrown.
  try {
    cStaticExtensions::NearestOf(glm::vec3(0.0f), empty);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "The input array of objects is empty!");
  }
}

TEST(StaticExtensions, SortByDistanceIsStable) {
  // The distances are 3, 1, 3, 1. Markers 1 and 3 tie, as do 0 and 2, and each pair keeps its
  // input order.
  const std::vector<Marker> markers{{0, {3, 0, 0}}, {1, {1, 0, 0}}, {2, {0, 3, 0}}, {3, {0, 0, -1}}};
  const auto sorted = cStaticExtensions::SortByDistance(glm::vec3(0.0f), markers);
  std::vector<int> ids;
  for (const auto& m : sorted) ids.push_back(m.id);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 0, 2}));
  try {
    cStaticExtensions::SortByDistance(glm::vec3(0.0f), std::vector<Marker>{});
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "The objects array is empty!");
  }
}

TEST(StaticExtensions, WeightedValueFollowsInsertionOrder) {
  struct Case {
    float u;
    const char* expected;
  };
  // Weights b = 1, a = 1, z = 0, c = 2 (insertion order, total 4).
  const cOrderedDictionary<std::string, float> weights{{"b", 1.0f}, {"a", 1.0f}, {"z", 0.0f}, {"c", 2.0f}};
  // The draw is scaled by the total of 4 and must be strictly below a running sum. 0.24 gives
  // 0.96, below b's 1; 0.25 gives 1, so a takes it; 0.5 gives 2, which passes a and the weightless
  // z, whose sums are both 2, and lands on c.
  const Case cases[] = {{0.0f, "b"}, {0.24f, "b"}, {0.25f, "a"}, {0.5f, "c"}, {0.99f, "c"},
                        // u = 1 gives r = total, which no bucket holds strictly: the last
                        // weighted key takes it instead of a failure.
                        {1.0f, "c"}};
  for (const Case& c : cases) {
    test::ScriptedRandom random({c.u});
    EXPECT_EQ(cStaticExtensions::GetRandomWeightedValue(weights), c.expected) << c.u;
  }
  // Two equal weights at u = 0.5: r = 1 is not below a's 1, so b.
  const cOrderedDictionary<std::string, float> two{{"a", 1.0f}, {"b", 1.0f}};
  // The first draw is for the call just below, the second for the trailing case after it.
  test::ScriptedRandom random({0.5f, 1.0f});
  EXPECT_EQ(cStaticExtensions::GetRandomWeightedValue(two), "b");
  // A trailing zero weight is not drawn at u = 1.
  const cOrderedDictionary<int, float> trailing{{1, 3.0f}, {2, 0.0f}};
  // The draw is 3, equal to the total, so no sum exceeds it and the last key with weight above
  // zero is taken.
  EXPECT_EQ(cStaticExtensions::GetRandomWeightedValue(trailing), 1);
}

TEST(StaticExtensions, WeightedValueErrors) {
  const cOrderedDictionary<std::string, float> empty;
  try {
    cStaticExtensions::GetRandomWeightedValue(empty);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Weights dictionary cannot be null or empty.");
  }
  try {
    cStaticExtensions::CalculatePercentageChances(empty);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Weights dictionary cannot be null or empty.");
  }
  // Not empty, but with nothing to draw from, which is a separate failure with its own exception
  // type and message.
  const cOrderedDictionary<std::string, float> zeros{{"a", 0.0f}, {"b", 0.0f}};
  try {
    cStaticExtensions::GetRandomWeightedValue(zeros);
    FAIL();
  } catch (const std::logic_error& e) {
    // std::invalid_argument derives from std::logic_error, so this handler would catch the
    // empty-dictionary error too; the message tells them apart.
    EXPECT_STREQ(e.what(),
                 "Weighted random calculation failed. This should never happen if weights are properly provided.");
  }
}

TEST(StaticExtensions, PercentageChancesKeepKeyOrder) {
  const cOrderedDictionary<std::string, float> thirds{{"z", 1.0f}, {"a", 1.0f}, {"m", 1.0f}};
  const auto p = cStaticExtensions::CalculatePercentageChances(thirds);
  EXPECT_EQ(p.Keys(), (std::vector<std::string>{"z", "a", "m"}));
  // Each share is 100 / 3 rounded to two decimals, so the three add up to 99.99 and not 100.
  for (const auto& [k, v] : p) EXPECT_FLOAT_EQ(v, 33.33f) << k;

  // A std::map works as well as the ordered dictionary. The weights total 4, so 1 becomes 25 and 3
  // becomes 75.
  const std::map<int, float> quarter{{1, 1.0f}, {2, 3.0f}};
  const auto q = cStaticExtensions::CalculatePercentageChances(quarter);
  EXPECT_FLOAT_EQ(q.At(1), 25.0f);
  EXPECT_FLOAT_EQ(q.At(2), 75.0f);

  const cOrderedDictionary<std::string, float> zeros{{"a", 0.0f}};
  // A zero total gives 0 percent here and not the NaN of 0 / 0, whereas the weighted draw throws
  // for the same input.
  EXPECT_EQ(cStaticExtensions::CalculatePercentageChances(zeros).At("a"), 0.0f);
}

TEST(StaticExtensions, ClampToTwoDecimalPlaces) {
  // Rounds to the nearest hundredth, halves away from zero: 0.125 is exact in binary and goes to
  // 0.13. 2.675 and -1.005 are stored slightly nearer to zero than written, so they go to 2.67 and
  // -1.
  const std::pair<float, float> cases[] = {{1.234f, 1.23f},  {0.125f, 0.13f}, {-0.125f, -0.13f}, {2.675f, 2.67f},
                                           {1.0f, 1.0f},     {0.0f, 0.0f},    {99.999f, 100.0f}, {-1.005f, -1.0f},
                                           {1e7f, 1e7f}};
  for (const auto& [in, out] : cases) EXPECT_FLOAT_EQ(cStaticExtensions::ClampToTwoDecimalPlaces(in), out) << in;
  // NaN never compares equal, even to itself, so it needs isnan; infinity can be compared
  // directly.
  EXPECT_TRUE(std::isnan(cStaticExtensions::ClampToTwoDecimalPlaces(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(cStaticExtensions::ClampToTwoDecimalPlaces(std::numeric_limits<float>::infinity()),
            std::numeric_limits<float>::infinity());
}

TEST(StaticExtensions, KiloFormatter) {
  const cStaticExtensions::KiloFormatter f;
  EXPECT_EQ(f.Format("K", 1500), "1.5K");
  // The space in the format is not carried over to the M suffix.
  EXPECT_EQ(f.Format(" K", 2000000), "2M");
  // Rounded, not cut: 3.456 becomes 3.46.
  EXPECT_EQ(f.Format("K", 3.456e9), "3.46B");
  EXPECT_EQ(f.Format("K", 999), "999");
  EXPECT_EQ(f.Format("K", 1234.5678f), "1.23K");
  // Negative numbers are not shortened, however large their size.
  EXPECT_EQ(f.Format("K", -5000), "-5000");
  EXPECT_EQ(f.Format("", 1500), "1500");
  // 2.25 is an exact tie, and fixed formatting rounds it to the even digit, 2.2.
  EXPECT_EQ(f.Format(".1f", 2.25), "2.2");
  EXPECT_EQ(f.Format("k", 1500), "1500");       // not a K format, not a valid spec either
  // A format that cannot be applied falls back to the plain number, decimals included.
  EXPECT_EQ(f.Format("N0", 1500.5f), "1500.5");
}

TEST(StaticExtensions, ExpValueAndCircles) {
  EXPECT_FLOAT_EQ(cStaticExtensions::GetExpValue(0, 2.0f, 1.0f), 2.0f);
  // Levels at or below zero all give the starting value.
  EXPECT_FLOAT_EQ(cStaticExtensions::GetExpValue(-3, 2.0f, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(cStaticExtensions::GetExpValue(2, 1.0f, 0.0f), 1.0f);
  // 2 x e^(3 ln 2) = 2 x 8 = 16.
  EXPECT_NEAR(cStaticExtensions::GetExpValue(3, 2.0f, std::log(2.0f)), 16.0f, 1e-4f);

  test::ScriptedRandom random({0.25f, 0.5f});
  const glm::vec2 p = cStaticExtensions::GetRandomPositionOnCircle2D(2.0f);  // a quarter turn
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  // Between +x (0) and +z (pi/2) on the ground, half way: 45 degrees.
  const glm::vec2 q = cStaticExtensions::GetRandomPositionBetweenDirections2D(1.0f, {0, 0, 1}, {1, 0, 0});
  // The ground's z axis becomes y in the 2D result, and cos 45 and sin 45 are both sqrt(0.5). The
  // directions are passed with the larger angle first.
  EXPECT_NEAR(q.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(q.y, std::sqrt(0.5f), 1e-5f);
}

// Flies the launch under gravity with small steps and returns how close it passes.
float MissDistance(glm::vec3 start, glm::vec3 velocity, glm::vec3 target, float g) {
  // Doubles keep the rounding of up to 400000 steps far below the 0.01 the caller allows.
  glm::dvec3 p(start), v(velocity);
  const double dt = 1e-4;
  // Starts from the launch point and can only shrink. Distance is sampled at step ends, and at 20
  // units per second a step is 0.002 long, so the gaps between samples stay small against the
  // tolerance.
  double best = glm::length(p - glm::dvec3(target));
  for (int i = 0; i < 400000; ++i) {
    // Exact within a step for constant acceleration.
    p += v * dt + glm::dvec3(0, -0.5 * g * dt * dt, 0);
    // Comes after the position update, whose formula needs the velocity at the start of the step.
    v.y -= g * dt;
    best = std::min(best, glm::length(p - glm::dvec3(target)));
    // Once falling and 50 below the lower of the two ends, the flight cannot come back, so the
    // rest of the 40 simulated seconds is skipped.
    if (v.y < 0 && p.y < std::min<double>(target.y, start.y) - 50.0) break;
  }
  return static_cast<float>(best);
}

TEST(StaticExtensions, CalculateForceHitsRaisedLoweredAndLevelTargets) {
  struct Case {
    glm::vec3 start, target;
    float angle;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 45.0f},   {{0, 0, 0}, {10, 5, 0}, 60.0f},  {{1, 2, 3}, {-6, 8, 11}, 70.0f},
      {{0, 0, 0}, {4, -10, -3}, 30.0f}, {{0, 10, 0}, {20, 0, 0}, -10.0f}, {{0, 0, 0}, {0.5f, 0, 30}, 15.0f},
  };
  for (const Case& c : cases) {
    const glm::vec3 v = cStaticExtensions::CalculateForce(c.start, c.target, c.angle, 9.81f);
    // A refusal returns the zero vector, which has no angle to measure, so the case stops here.
    ASSERT_GT(glm::length(v), 0.0f);
    EXPECT_LT(MissDistance(c.start, v, c.target, 9.81f), 0.01f) << c.target.x << "," << c.target.y;
    // Leaves at the asked angle above the horizontal.
    const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
    // 57.29578 converts radians to degrees.
    EXPECT_NEAR(std::atan2(v.y, horizontal) * 57.29578f, c.angle, 1e-3f);
  }
  // On level ground it is the textbook speed sqrt(R g / sin 2a).
  const glm::vec3 level = cStaticExtensions::CalculateForce({0, 0, 0}, {10, 0, 0}, 45.0f);
  // No gravity is passed, so this also holds the default to 9.81. With sin 90 = 1 the speed is
  // sqrt(98.1), about 9.9.
  EXPECT_NEAR(glm::length(level), std::sqrt(10.0f * 9.81f), 1e-4f);
}

TEST(StaticExtensions, CalculateForceRefusesUnreachableTargets) {
  eng::LogCapture capture;
  struct Case {
    glm::vec3 target;
    float angle;
  };
  // A target can be hit when it lies below the launch line, that is when distance x tan(angle)
  // exceeds the height: at 45 degrees, (10, 10) gives 10 - 10 = 0 and (10, 20) gives -10. The rest
  // are angles with no forward arc to the target and values that are not finite.
  const Case cases[] = {
      {{10, 10, 0}, 45.0f},  // on the launch line itself
      {{10, 20, 0}, 45.0f},  // above it
      {{0, 5, 0}, 45.0f},    // straight above
      {{10, 0, 0}, 90.0f},   {{10, 0, 0}, 0.0f},  {{10, 0, 0}, 120.0f},
      {{10, 0, 0}, std::numeric_limits<float>::quiet_NaN()},
      {{std::numeric_limits<float>::infinity(), 0, 0}, 45.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cStaticExtensions::CalculateForce({0, 0, 0}, c.target, c.angle), glm::vec3(0.0f)) << c.angle;
  // One error per refused target. The count is taken before the zero-gravity call, so that call is
  // not part of it.
  EXPECT_EQ(capture.Count(eng::LogLevel::Error), static_cast<int>(std::size(cases)));
  EXPECT_EQ(cStaticExtensions::CalculateForce({0, 0, 0}, {10, 0, 0}, 45.0f, 0.0f), glm::vec3(0.0f));
}

// The conversion is a template and is told nothing else about this type, so renaming these fields
// can break it.
struct SavedPair {
  std::string m_String;
  int m_Value;
};
// Built by the conversion from a looked-up resource and an amount. The pointer is not owned: in
// the test it points into the resources map, which must outlive the values.
struct ResourceValue {
  ResourceValue(const std::string* r, int a) : resource(r), amount(a) {}
  const std::string* resource;
  int amount;
};

TEST(StaticExtensions, ConvertSaveDataResourceValues) {
  const std::map<std::string, std::string> resources{{"wood", "Wood"}, {"gold", "Gold"}};
  const std::vector<SavedPair> saved{{"gold", 5}, {"stone", 2}};
  const auto values = cStaticExtensions::ConvertSaveDataResourceValues<ResourceValue>(
      saved, [&](const std::string& name) -> const std::string* {
        // Returns the address of the map's own string, not of a copy, so it stays valid after the
        // lookup ends.
        auto it = resources.find(name);
        return it == resources.end() ? nullptr : &it->second;
      });
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(*values[0].resource, "Gold");
  EXPECT_EQ(values[0].amount, 5);
  // A name the lookup does not know still produces an entry, with a null resource, so results line
  // up with the saved pairs and callers must check the pointer.
  EXPECT_EQ(values[1].resource, nullptr);
}

}  // namespace
