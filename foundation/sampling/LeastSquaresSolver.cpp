/*
 * Finds the point with the smallest summed squared distance to a set of lines. FindNearestPoint
 * adds one matrix and one vector term per ray, then passes the 3x3 system to
 * TrySolveLinearEquations, which eliminates in place with SwapRow's help. When the solve refuses
 * or gives a non-finite point, the mean of the origins is returned instead.
 */
#include "foundation/sampling/LeastSquaresSolver.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

glm::vec3 cLeastSquaresSolver::FindNearestPoint(std::span<const cRay> lines) {
  glm::mat3 a(0.0f);
  glm::vec3 b(0.0f);
  glm::vec3 originSum(0.0f);
  for (const cRay& ray : lines) {
    const glm::vec3 d = ray.direction;
    const glm::vec3 o = ray.origin;
    const float dd = glm::dot(d, d);
    // Adds d dT - (d.d) I, which is zero along d, so a ray never constrains the point along its
    // own line. The header's example sums to diag(-1, -1, -2) with b = (0, 0, -1), hence (0, 0,
    // 0.5).
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) a[c][r] += d[r] * d[c] - (r == c ? dd : 0.0f);
    b += d * glm::dot(d, o) - o * dd;
    originSum += o;
  }
  // The pivot floor scales with the matrix so that rays parallel up to rounding are
  // caught instead of giving a point far off in the noise.
  float scale = 0.0f;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) scale = std::max(scale, std::fabs(a[c][r]));
  glm::vec3 x;
  // The scale test matters because a minPivot of 0 would switch the solver's pivot checks off.
  if (lines.size() >= 2 && scale > 0.0f && TrySolveLinearEquations(a, b, scale * 1e-5f, x) &&
      std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z))
    return x;
  eng::Log::Warning("cLeastSquaresSolver.FindNearestPoint: fewer than two rays or parallel rays; "
                    "using the mean of their origins");
  return lines.empty() ? glm::vec3(0.0f) : originSum / static_cast<float>(lines.size());
}

void cLeastSquaresSolver::SwapRow(glm::mat3& mtx, glm::vec3& b, int rowA, int rowB) {
  if (rowA == rowB) return;
  for (int c = 0; c < 3; ++c) std::swap(mtx[c][rowA], mtx[c][rowB]);
  std::swap(b[rowA], b[rowB]);
}

bool cLeastSquaresSolver::TrySolveLinearEquations(glm::mat3& mtx, glm::vec3& b, float minPivot, glm::vec3& x) {
  for (int k = 0; k < 2; ++k) {
    int best = k;
    for (int r = k + 1; r < 3; ++r)
      if (std::fabs(mtx[k][r]) > std::fabs(mtx[k][best])) best = r;
    SwapRow(mtx, b, k, best);
    // Written as a negated comparison so that a NaN pivot is refused too.
    if (minPivot > 0.0f && !(std::fabs(mtx[k][k]) > minPivot)) return false;
    for (int r = k + 1; r < 3; ++r) {
      const float f = mtx[k][r] / mtx[k][k];
      for (int c = k + 1; c < 3; ++c) mtx[c][r] -= f * mtx[c][k];
      mtx[k][r] = 0.0f;
      b[r] -= f * b[k];
    }
  }
  if (minPivot > 0.0f && !(std::fabs(mtx[2][2]) > minPivot)) return false;
  // Back substitution fills a local, so x changes only on success; mtx and b are already altered
  // by then.
  glm::vec3 result(0.0f);
  for (int r = 2; r >= 0; --r) {
    float sum = b[r];
    for (int c = r + 1; c < 3; ++c) sum -= result[c] * mtx[c][r];
    result[r] = sum / mtx[r][r];
  }
  x = result;
  return true;
}

glm::vec3 cLeastSquaresSolver::SolveLinearEquations(glm::mat3& mtx, glm::vec3& b) {
  glm::vec3 x(0.0f);
  TrySolveLinearEquations(mtx, b, 0.0f, x);
  return x;
}
