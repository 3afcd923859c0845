/*
 * Checks the solver that finds the point nearest to a set of rays, and the value that eases to its
 * target over a set time. The solver functions are static and get inputs whose results can be
 * worked out by hand. The smoothing tests advance a value through the global delta time, which the
 * fixture sets before ticking and resets after the test.
 */
#include "foundation/sampling/LeastSquaresSolver.h"
#include "foundation/sampling/SmoothValue.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/Globals.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(LeastSquaresSolver, NearestPointOfSkewAndMeetingRays) {
  // The first line is the x axis and the second runs along y at x=0, z=1. Their closest points are
  // (0, 0, 0) and (0, 0, 1), so the answer is the midpoint.
  ExpectNear(cLeastSquaresSolver::FindNearestPoint({{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 1}, {0, 1, 0}}}), {0, 0, 0.5f});

  // Three rays aimed from different places at (1, 2, 3) meet there exactly.
  const glm::vec3 target{1, 2, 3};
  std::vector<cRay> rays;
  for (glm::vec3 from : {glm::vec3(10, 0, 0), glm::vec3(0, -7, 1), glm::vec3(-3, 4, 20)})
    rays.push_back({from, glm::normalize(target - from)});
  ExpectNear(cLeastSquaresSolver::FindNearestPoint(rays), target);
}

TEST(LeastSquaresSolver, DegenerateSetsFallBackToTheOrigins) {
  eng::LogCapture capture;
  ExpectNear(cLeastSquaresSolver::FindNearestPoint({}), {0, 0, 0});
  ExpectNear(cLeastSquaresSolver::FindNearestPoint({{{1, 2, 3}, {0, 0, 1}}}), {1, 2, 3});
  // Parallel lines: the mean of the origins lies on the middle line.
  ExpectNear(cLeastSquaresSolver::FindNearestPoint({{{0, 0, 0}, {1, 0, 0}}, {{0, 2, 0}, {1, 0, 0}}}), {0, 1, 0});
  const glm::vec3 d = glm::normalize(glm::vec3(0.3f, 0.7f, -0.2f));
  // The direction is not along an axis, so rounding may hide that the lines are parallel. The test
  // asks for a finite result only.
  const glm::vec3 r = cLeastSquaresSolver::FindNearestPoint({{{1, 0, 0}, d}, {{3, 0, 0}, d}, {{2, 1, 0}, d}});
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
  // One warning for each of the four calls: no ray, one ray, two parallel rays and three parallel
  // rays.
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 4);
}

TEST(LeastSquaresSolver, EliminationPivotsAndSwaps) {
  // Row 0 starts with a zero, so the first pivot must come from another row.
  // Rows: [0 2 1] [1 1 1] [2 1 3]; x = (1, 2, 3) gives b = (7, 6, 13).
  glm::mat3 m(0.0f);
  const float rows[3][3] = {{0, 2, 1}, {1, 1, 1}, {2, 1, 3}};
  // glm indexes the column first, so the row and column indices are swapped here.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[c][r] = rows[r][c];
  glm::vec3 b(7, 6, 13);
  ExpectNear(cLeastSquaresSolver::SolveLinearEquations(m, b), {1, 2, 3});

  glm::mat3 s(1, 2, 3, 4, 5, 6, 7, 8, 9);  // columns
  glm::vec3 sb(10, 20, 30);
  // Swapping rows 0 and 2 exchanges the first and last component of each column: (1, 2, 3) becomes
  // (3, 2, 1). The right-hand side must move along with them.
  cLeastSquaresSolver::SwapRow(s, sb, 0, 2);
  EXPECT_EQ(s[0], glm::vec3(3, 2, 1));
  EXPECT_EQ(s[2], glm::vec3(9, 8, 7));
  EXPECT_EQ(sb, glm::vec3(30, 20, 10));
  cLeastSquaresSolver::SwapRow(s, sb, 1, 1);
  EXPECT_EQ(sb, glm::vec3(30, 20, 10));
}

class SmoothValueTest : public testing::Test {
 protected:
  void TearDown() override { test::ResetGlobals(); }
  void TickFor(cSmoothValue& v, float dt, int frames) {
    // Tick takes no argument and reads this global, so it must be set first.
    eng::Time::s.deltaTime = dt;
    for (int i = 0; i < frames; ++i) v.Tick();
  }
};

TEST_F(SmoothValueTest, EasesToTheTargetOverTheSmoothTime) {
  cSmoothValue v(0.0f, 1.0f);
  EXPECT_TRUE(v.IsDone());
  EXPECT_EQ(v.GetProgress(), 1.0f);
  v.SetValue(10.0f);
  EXPECT_TRUE(v.IsBusy());
  EXPECT_EQ(v.GetProgress(), 0.0f);
  TickFor(v, 0.125f, 2);
  // Two ticks of 0.125 s are a quarter of the 1 s smooth time.
  EXPECT_NEAR(v.GetValue(), 10.0f * cSmoothValue::EaseInOut(0.25f), 1e-5f);
  TickFor(v, 0.125f, 2);
  EXPECT_NEAR(v.GetValue(), 5.0f, 1e-5f);
  EXPECT_NEAR(v.GetProgress(), 0.5f, 1e-6f);
  TickFor(v, 0.25f, 2);
  EXPECT_EQ(v.GetValue(), 10.0f);
  EXPECT_TRUE(v.IsDone());
  // Setting the value already reached starts no new ease.
  v.SetValue(10.0f);
  EXPECT_TRUE(v.IsDone());
}

TEST_F(SmoothValueTest, RetargetStartsFromTheShownValueAndSkipJumps) {
  cSmoothValue v(0.0f, 2.0f);
  v.SetValue(10.0f);
  TickFor(v, 1.0f, 1);  // half way: 5
  v.SetValue(0.0f);     // back down from 5
  EXPECT_EQ(v.m_fFromValue, 5.0f);
  TickFor(v, 1.0f, 1);
  // Half of the 2 s has passed on the way from 5 to 0, which gives 2.5.
  EXPECT_NEAR(v.GetValue(), 2.5f, 1e-5f);
  v.Skip();
  EXPECT_TRUE(v.IsDone());
  EXPECT_EQ(v.GetValue(), 0.0f);

  cSmoothValue instant(1.0f, 0.0f);  // a zero smooth time finishes on the next tick
  instant.SetValue(3.0f);
  EXPECT_EQ(instant.GetProgress(), 1.0f);
  TickFor(instant, 0.016f, 1);
  EXPECT_EQ(instant.GetValue(), 3.0f);
  EXPECT_TRUE(instant.IsDone());
}

}  // namespace
