#pragma once
// cLeastSquaresSolver: the point nearest, in the least-squares sense, to a set of rays'
// lines; e.g. where several camera rays aimed at one spot meet.
//
//   cLeastSquaresSolver::FindNearestPoint({{{0,0,0}, {1,0,0}}, {{0,1,1}, {0,1,0}}})
//     -> (0, 0, 0.5), the middle of the two lines' common perpendicular
//
// Directions should be unit length. glm matrices are columns: m[c][r] is row r of column c.

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <span>

struct cRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

struct cLeastSquaresSolver {
  // With fewer than two rays, or rays all (nearly) parallel, every point of a line is
  // equally near; the mean of the origins is returned then (one such point when the
  // rays are parallel), the zero vector for no rays, and a warning is logged.
  static glm::vec3 FindNearestPoint(std::span<const cRay> lines);
  static glm::vec3 FindNearestPoint(std::initializer_list<cRay> lines) {
    return FindNearestPoint(std::span<const cRay>(lines.begin(), lines.size()));
  }

  // Solves mtx x = b by Gaussian elimination with partial pivoting; mtx and b are
  // changed in place. A singular matrix gives non-finite components.
  static glm::vec3 SolveLinearEquations(glm::mat3& mtx, glm::vec3& b);
  // As above, but false (x untouched) when a pivot's magnitude is at most minPivot.
  static bool TrySolveLinearEquations(glm::mat3& mtx, glm::vec3& b, float minPivot, glm::vec3& x);

  // Exchanges two rows in all three columns and in b.
  static void SwapRow(glm::mat3& mtx, glm::vec3& b, int rowA, int rowB);
};
