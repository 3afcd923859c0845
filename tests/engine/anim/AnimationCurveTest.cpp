/*
 * Checks how keyframes become values: Hermite interpolation between keys, clamping and wrapping
 * outside them, and the reading of curves from JSON. Most checks go through Evaluate, with
 * expected numbers worked out by hand from the cubic basis or a straight line. The JSON tests
 * share Parse and Read, which load a curve under a fixed file name and field path, so that error
 * messages can be compared with both.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eng::AnimationCurve;
using eng::Keyframe;
using eng::WrapMode;

// Slope by central difference, to check tangents through Evaluate alone.
float Slope(const AnimationCurve& c, float t) {
  // Evaluate is read on both sides of t, so t must lie more than h inside the curve; nearer to an
  // end, one sample would fall in the wrapped or clamped part and bend the result.
  const float h = 1e-3f;
  return (c.Evaluate(t + h) - c.Evaluate(t - h)) / (2.0f * h);
}

struct HermiteCase {
  const char* name;
  std::vector<Keyframe> keys;
  float t;
  float value;
};

class HermiteTable : public ::testing::TestWithParam<HermiteCase> {};

TEST_P(HermiteTable, Evaluates) {
  const HermiteCase& c = GetParam();
  AnimationCurve curve(c.keys);
  EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f) << c.name;
}

const float kInf = std::numeric_limits<float>::infinity();

// With s the fraction of the segment: flat_quarter is 3/16 - 2/64 = 0.15625. long_segment is
// h10(0.5) * dt * tangent = 0.125 * 2 * 1 = 0.25. in_tangent_only is h11(0.5) * 4 = -0.125 * 4 =
// -0.5. The case name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Curves, HermiteTable,
    ::testing::Values(
        // Flat tangents: the smoothstep 3s^2 - 2s^3.
        HermiteCase{"flat_mid", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.5f, 0.5f},
        HermiteCase{"flat_quarter", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
        // Tangents equal to the chord: a straight line.
        HermiteCase{"linear_quarter", {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.25f, 0.25f},
        // Out-tangent 2 on a flat pair: h10(s) * 2 * dt.
        HermiteCase{"out_tangent_bump", {{0, 0, 0, 2}, {1, 0, 0, 0}}, 0.5f, 0.25f},
        // Tangents are per second: a segment of 2 s scales them by dt.
        HermiteCase{"long_segment", {{0, 0, 0, 1}, {2, 0, 0, 0}}, 1.0f, 0.25f},
        HermiteCase{"in_tangent_only", {{0, 0, 0, 0}, {1, 0, 4, 0}}, 0.5f, -0.5f},
        // An infinite tangent makes a step holding the first key's value.
        HermiteCase{"step", {{0, 2, 0, kInf}, {1, 5, 0, 0}}, 0.99f, 2.0f},
        HermiteCase{"at_last_key", {{0, 2, 0, 0}, {1, 5, 0, 0}}, 1.0f, 5.0f},
        HermiteCase{"before_first_clamped", {{1, 3, 0, 0}, {2, 5, 0, 0}}, -4.0f, 3.0f},
        HermiteCase{"one_key", {{0.5f, 7, 0, 0}}, 100.0f, 7.0f},
        HermiteCase{"no_keys", {}, 0.3f, 0.0f},
        // Keys given out of order are sorted.
        HermiteCase{"unsorted", {{1, 1, 1, 1}, {0, 0, 1, 1}}, 0.75f, 0.75f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationCurve, SlopeAtKeysMatchesTangents) {
  AnimationCurve c({{0, 0, 0, 3}, {1, 1, -2, -2}, {2, 0, 0.5f, 0}});
  // Taken at 0.002 and not at 0, because the samples at 0.001 and 0.003 then both lie in the first
  // segment. The slope has barely moved from 3 by then, well within the tolerance.
  EXPECT_NEAR(Slope(c, 0.002f), 3.0f, 0.05f);
  // Either side of the middle key: its in- and out-tangent.
  EXPECT_NEAR((c.Evaluate(1.0f) - c.Evaluate(0.999f)) / 0.001f, -2.0f, 0.05f);
  EXPECT_NEAR((c.Evaluate(1.001f) - c.Evaluate(1.0f)) / 0.001f, -2.0f, 0.05f);
  // One-sided, since the curve is clamped after its last key and a sample beyond 2 would flatten
  // the slope.
  EXPECT_NEAR((c.Evaluate(2.0f) - c.Evaluate(1.999f)) / 0.001f, 0.5f, 0.05f);
}

struct WrapCase {
  WrapMode pre, post;
  float t;
  float value;
};

TEST(AnimationCurve, WrapModes) {
  // A straight line from (1, 0) to (3, 2).
  const WrapCase cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, 5.0f, 2.0f},    {WrapMode::Clamp, WrapMode::Clamp, 0.0f, 0.0f},
      {WrapMode::Clamp, WrapMode::Loop, 3.5f, 0.5f},     {WrapMode::Clamp, WrapMode::Loop, 7.25f, 0.25f},
      {WrapMode::Loop, WrapMode::Clamp, 0.5f, 1.5f},     {WrapMode::Loop, WrapMode::Clamp, -2.0f, 1.0f},
      {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 1.5f}, {WrapMode::Clamp, WrapMode::PingPong, 5.5f, 0.5f},
      {WrapMode::PingPong, WrapMode::Clamp, 0.5f, 0.5f}, {WrapMode::PingPong, WrapMode::Clamp, -1.5f, 1.5f},
  };
  // The span is 2 s from time 1, and the value equals the time past the start. Loop at 7.25: 6.25
  // mod 2 = 0.25. PingPong at 5.5: 4.5 mod 4 = 0.5, on a forward leg. Loop before the start at -2:
  // -3 wraps up to 1. PingPong at -1.5: -2.5 wraps to 1.5 in the period of 4.
  for (const WrapCase& c : cases) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    curve.SetPreWrap(c.pre);
    curve.SetPostWrap(c.post);
    EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f) << "t=" << c.t << " pre=" << int(c.pre) << " post=" << int(c.post);
  }
}

TEST(AnimationCurve, ZeroSpanCurveDoesNotDivideByZeroWhenWrapping) {
  // Both keys stand at time 1, so the wrap period is zero; each side must still yield the key
  // value, not NaN.
  AnimationCurve c({{1, 4, 0, 0}, {1, 4, 0, 0}});
  c.SetPostWrap(WrapMode::Loop);
  c.SetPreWrap(WrapMode::PingPong);
  EXPECT_EQ(c.Evaluate(10.0f), 4.0f);
  EXPECT_EQ(c.Evaluate(-10.0f), 4.0f);
}

eng::Json Parse(const char* text) { return eng::Json::parse(text); }

AnimationCurve Read(const eng::Json& j) {
  eng::LoadContext ctx;
  ctx.file = "curve.json";
  AnimationCurve c;
  eng::ReadValue(j, c, ctx, "curve");
  return c;
}

TEST(AnimationCurve, JsonFillsMissingTangentsByMode) {
  // The middle key leaves out both tangents and the last gives only its in-tangent, so filled and
  // given values can be told apart.
  const char* keys = R"([{"time": 0, "value": 0}, {"time": 1, "value": 1}, {"time": 2, "value": 0, "inTangent": 5}])";
  struct Case {
    const char* mode;
    float in1, out1, in2;
  };
  const Case cases[] = {{"Flat", 0, 0, 5}, {"Linear", 1, -1, 5}, {"Smooth", 0, 0, 5}};
  // The chords around the middle key have slopes 1 and -1. Linear takes one for each side, while
  // for Smooth they cancel to 0.
  for (const Case& c : cases) {
    AnimationCurve curve = Read(Parse((std::string(R"({"tangents": ")") + c.mode + R"(", "keys": )" + keys + "}").c_str()));
    ASSERT_EQ(curve.KeyCount(), 3u) << c.mode;
    EXPECT_FLOAT_EQ(curve.Keys()[1].inTangent, c.in1) << c.mode;
    EXPECT_FLOAT_EQ(curve.Keys()[1].outTangent, c.out1) << c.mode;
    EXPECT_FLOAT_EQ(curve.Keys()[2].inTangent, c.in2) << c.mode << " keeps a given tangent";
  }
  // Smooth is the default; two keys make a straight line.
  AnimationCurve two = Read(Parse(R"({"keys": [{"time": 0, "value": 0}, {"time": 2, "value": 1}], "postWrap": "PingPong"})"));
  // The line rises 0.5 per second, so 0.5 s gives 0.25. At 3 s PingPong folds back to 1 s, which
  // gives 0.5.
  EXPECT_NEAR(two.Evaluate(0.5f), 0.25f, 1e-6f);
  EXPECT_NEAR(two.Evaluate(3.0f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, JsonErrorsNameTheField) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"keys": [{"time": "x", "value": 0}]})", "curve.keys[0].time"},
      {R"({"keys": [], "postWrap": "Bounce"})", "curve.postWrap"},
      {R"({"keys": [{"time": 0, "value": 0, "slope": 1}]})", "unknown field \"slope\""},
  };
  for (const Case& c : cases) {
    try {
      Read(Parse(c.json));
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const eng::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("curve.json"), std::string::npos) << e.what();
    }
  }
}

TEST(AnimationCurve, AddKeyKeepsOrder) {
  AnimationCurve c;
  c.AddKey(1.0f, 10.0f);
  // AddKey returns the index the key has after sorting, not the order in which it was added.
  EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0u);
  EXPECT_EQ(c.AddKey(0.5f, 5.0f), 1u);
  EXPECT_FLOAT_EQ(c.StartTime(), 0.0f);
  EXPECT_FLOAT_EQ(c.EndTime(), 1.0f);
  // Set after the last key is in, because a linear tangent depends on the neighbouring keys. The
  // slope is then 10 per second, so 0.25 s gives 2.5.
  c.SetTangents(eng::TangentMode::Linear);
  EXPECT_NEAR(c.Evaluate(0.25f), 2.5f, 1e-5f);
}

}  // namespace
