#pragma once
// cStaticExtensions: small geometry, random and value helpers, and mesh sampling.
//
// Section index
//   Distances and nearest objects   Sqrdist, NearestOf, SortByDistance
//   Weighted random                 GetRandomWeightedValue, CalculatePercentageChances
//   Ballistics and growth           CalculateForce, GetExpValue
//   Random positions                GetRandomPositionOnCircle2D, GetRandomPositionBetweenDirections2D
//   Values and text                 ClampToTwoDecimalPlaces, KiloFormatter
//   Saved resources                 ConvertSaveDataResourceValues
//   Mesh sampling                   GenerateBoundaryEdgePoints, GeneratePointsWithinMesh and helpers
//
// Random numbers come from the engine's random source (eng::Random): a unit value in
// [0, 1], float ranges with both ends, int ranges without the top.

#include "foundation/collections/OrderedDictionary.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/text/ValueText.h"

#include <fmt/format.h>

// World position of an object for the nearest-object helpers. Points are their own
// position; scene types (components, transforms) specialise this with
//   static glm::vec3 Of(const T& object);
template <class T>
struct cWorldPosition;
template <>
struct cWorldPosition<glm::vec3> {
  static glm::vec3 Of(const glm::vec3& p) { return p; }
};

// A triangle mesh placed in the world, as a mesh collider holds it.
struct cMeshView {
  std::span<const glm::vec3> vertices;  // local space
  std::span<const uint32_t> indices;    // three per triangle
  glm::mat4 localToWorld{1.0f};
};

// One edge used by a single triangle, in world space.
struct cBoundaryEdge {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  float length = 0.0f;
};

struct cEdgeKeyHash {
  size_t operator()(const std::pair<uint32_t, uint32_t>& k) const {
    return std::hash<uint64_t>{}((static_cast<uint64_t>(k.first) << 32) | k.second);
  }
};
// Undirected edge (smaller index, larger index) -> number of triangles using it,
// enumerated in the order the edges were first seen.
using cEdgeCountTable = cOrderedDictionary<std::pair<uint32_t, uint32_t>, int, cEdgeKeyHash>;

namespace detail {
template <class R>
using RangeElement = std::remove_cvref_t<std::ranges::range_reference_t<R>>;

template <class R>
int NearestImpl(glm::vec3 point, const R& objects, float& sqrDistance);
}  // namespace detail

class cStaticExtensions {
 public:
  // ---- Distances and nearest objects ----------------------------------------------
  static float Sqrdist(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
  }

  // The world position of the object nearest to the point. Among objects at the same
  // distance the one examined first wins: object 0, then the array's ends toward its
  // middle (n-1, 1, n-2, 2, ...). Throws std::out_of_range for an empty array.
  template <std::ranges::random_access_range R>
  static glm::vec3 NearestOf(glm::vec3 point, const R& objects) {
    float sqr;
    return Position(objects[detail::NearestImpl(point, objects, sqr)]);
  }
  template <std::ranges::random_access_range R>
  static glm::vec3 NearestOf(glm::vec3 point, int& index, const R& objects) {
    float sqr;
    index = detail::NearestImpl(point, objects, sqr);
    return Position(objects[index]);
  }
  // distance: [Unit: m] the distance itself, not its square.
  template <std::ranges::random_access_range R>
  static glm::vec3 NearestOf(glm::vec3 point, float& distance, const R& objects) {
    float sqr;
    const int index = detail::NearestImpl(point, objects, sqr);
    distance = std::sqrt(sqr);
    return Position(objects[index]);
  }
  template <std::ranges::random_access_range R>
  static glm::vec3 NearestOf(glm::vec3 point, int& index, float& distance, const R& objects) {
    float sqr;
    index = detail::NearestImpl(point, objects, sqr);
    distance = std::sqrt(sqr);
    return Position(objects[index]);
  }

  // A copy of the objects, nearest first; equal distances keep their input order.
  // Throws std::out_of_range for an empty array.
  template <std::ranges::random_access_range R>
  static std::vector<detail::RangeElement<R>> SortByDistance(glm::vec3 point, const R& objects) {
    using T = detail::RangeElement<R>;
    if (std::ranges::empty(objects)) throw std::out_of_range("The objects array is empty!");
    std::vector<std::pair<float, size_t>> keyed;
    const size_t n = static_cast<size_t>(std::ranges::size(objects));
    keyed.reserve(n);
    for (size_t i = 0; i < n; ++i) keyed.emplace_back(Sqrdist(Position(objects[i]), point), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(n);
    for (const auto& k : keyed) out.push_back(objects[k.second]);
    return out;
  }

  // ---- Weighted random ----------------------------------------------------------------
  // weights: any range of (key, weight) pairs, walked in its own order (use
  // cOrderedDictionary for insertion order). A key is drawn with probability
  // proportional to its weight; a zero weight is never drawn.
  // Throws std::invalid_argument when empty, std::logic_error when no weight is positive.
  template <std::ranges::forward_range TMap>
  static auto GetRandomWeightedValue(const TMap& weights) {
    using TKey = std::remove_cvref_t<decltype(std::ranges::begin(weights)->first)>;
    if (std::ranges::empty(weights)) throw std::invalid_argument("Weights dictionary cannot be null or empty.");
    float total = 0.0f;
    for (const auto& p : weights) total += static_cast<float>(p.second);
    float r = total * eng::Random::Value();
    const TKey* lastPositive = nullptr;
    for (const auto& p : weights) {
      const float w = static_cast<float>(p.second);
      if (w > 0.0f) lastPositive = &p.first;
      if (r < w) return p.first;
      r -= w;
    }
    // A unit value of exactly 1 (or rounding in the running subtraction) passes every
    // bucket; the draw then belongs to the last bucket that has weight.
    if (lastPositive) return *lastPositive;
    throw std::logic_error(
        "Weighted random calculation failed. This should never happen if weights are properly provided.");
  }

  // Same keys, same order, each mapped to its share of the total in percent, rounded
  // to two decimals. All-zero weights give 0 for every key.
  // Throws std::invalid_argument when empty.
  template <std::ranges::forward_range TMap>
  static auto CalculatePercentageChances(const TMap& weights) {
    using TKey = std::remove_cvref_t<decltype(std::ranges::begin(weights)->first)>;
    if (std::ranges::empty(weights)) throw std::invalid_argument("Weights dictionary cannot be null or empty.");
    float total = 0.0f;
    for (const auto& p : weights) total += static_cast<float>(p.second);
    cOrderedDictionary<TKey, float> out;
    for (const auto& p : weights)
      out.Add(p.first, total == 0.0f ? 0.0f : ClampToTwoDecimalPlaces(static_cast<float>(p.second) / total * 100.0f));
    return out;
  }

  // ---- Ballistics and growth ----------------------------------------------------------
  // The launch velocity that carries a projectile from start through target when it
  // leaves at `angle` degrees above the horizontal, under gravity of the given
  // magnitude. Returns the zero vector (and logs an error) when no such launch exists:
  // the target straight above or below, an angle outside (-90, 90), or a target at or
  // above the launch line. [Unit: m/s] [Limit: gravity > 0, m/s^2]
  static glm::vec3 CalculateForce(glm::vec3 start, glm::vec3 target, float angle, float gravity = 9.81f);

  // startValue * e^(power * level); startValue for level <= 0.
  static float GetExpValue(int level, float startValue, float power);

  // ---- Random positions -----------------------------------------------------------------
  // A point on the circle of this radius around the origin, (x, y).
  static glm::vec2 GetRandomPositionOnCircle2D(float radius);
  // A point on the circle between the ground-plane angles (atan2(z, x)) of two directions.
  static glm::vec2 GetRandomPositionBetweenDirections2D(float radius, glm::vec3 dir1, glm::vec3 dir2);

  // ---- Values and text ------------------------------------------------------------------
  // Rounded to two decimals in double precision, halves away from zero: 1.234 -> 1.23,
  // 0.125 -> 0.13, 2.675f (stored just below) -> 2.67. Non-finite values pass through.
  static float ClampToTwoDecimalPlaces(float value);

  // Short counts for the UI: with a format starting with "K", 1500 -> "1.5K",
  // 2000000 -> "2M", 3e9 -> "3B", 999 -> "999". Any other format is the number's own
  // formatting: a fmt format spec ("{:" + format + "}") when valid, else its plain text.
  class KiloFormatter {
   public:
    template <class T>
      requires std::is_arithmetic_v<T>
    std::string Format(std::string_view format, T arg) const {
      if (!StartsWithK(format)) {
        if (!format.empty()) {
          try {
            return fmt::format(fmt::runtime("{:" + std::string(format) + "}"), arg);
          } catch (const fmt::format_error&) {
          }
        }
        return ValueText(arg);
      }
      return FormatKilo(static_cast<float>(arg));
    }

   private:
    static bool StartsWithK(std::string_view format);
    static std::string FormatKilo(float x);
  };

  // ---- Saved resources -----------------------------------------------------------------
  // Element i becomes TResourceValue(findResource(saved[i].m_String), saved[i].m_Value).
  // findResource is the resource manager's lookup by name.
  template <class TResourceValue, std::ranges::forward_range R, class FindResource>
  static std::vector<TResourceValue> ConvertSaveDataResourceValues(const R& resourceValues,
                                                                    FindResource&& findResource) {
    std::vector<TResourceValue> out;
    for (const auto& v : resourceValues) out.emplace_back(findResource(v.m_String), v.m_Value);
    return out;
  }

  // ---- Mesh sampling --------------------------------------------------------------------
  // totalPoints evenly spaced along the mesh's rim (edges used by one triangle), walked
  // edge to edge from the first boundary edge. nullptr logs an error and returns
  // nullopt; a mesh without a rim logs a warning and returns an empty list; malformed
  // indices log an error and return an empty list.
  static std::optional<std::vector<glm::vec3>> GenerateBoundaryEdgePoints(const cMeshView* meshCollider,
                                                                          int totalPoints, bool flattenToGround);
  // Edges used by exactly one triangle, in the order the edges were first seen.
  static std::vector<cBoundaryEdge> FindBoundaryEdges(std::span<const glm::vec3> vertices,
                                                      std::span<const uint32_t> indices,
                                                      const glm::mat4& localToWorld, bool flattenToGround);
  static void AddEdge(cEdgeCountTable& edgeCount, uint32_t vertex1, uint32_t vertex2);
  // The distinct end points in first-seen order (start before end, edges in order).
  static std::vector<glm::vec3> RemoveDuplicateVertices(const std::vector<cBoundaryEdge>& edges);
  // The rim's distinct points in walking order: from the first edge's start, each step
  // takes the first unused edge at the current point; a new loop starts at the first
  // unused edge. For a fan or a quad this is the first-seen order.
  static std::vector<glm::vec3> ChainBoundaryVertices(const std::vector<cBoundaryEdge>& edges);
  // Exactly totalPoints points at equal spacing along the closed polyline through the
  // points, the first one spacing after point 0, the last on point 0. Fewer than two
  // points: the input unchanged; totalPoints <= 0: empty; a polyline of length 0:
  // totalPoints copies of point 0.
  static std::vector<glm::vec3> GenerateExactNumberOfPoints(const std::vector<glm::vec3>& boundaryPoints,
                                                            int totalPoints);
  // totalPoints random points on the triangles, flattened to height 0, shared out by
  // area. nullptr logs an error and returns nullopt; a mesh of zero flattened area logs
  // a warning and returns an empty list.
  static std::optional<std::vector<glm::vec3>> GeneratePointsWithinMesh(const cMeshView* meshCollider,
                                                                        int totalPoints);
  static float CalculateTriangleArea(glm::vec3 p, glm::vec3 q, glm::vec3 r);
  // Uniform over the triangle (two unit random values, u then w).
  static glm::vec3 RandomPointInTriangle(glm::vec3 p, glm::vec3 q, glm::vec3 r);

  template <class T>
  static glm::vec3 Position(const T& object) {
    return cWorldPosition<std::remove_cvref_t<T>>::Of(object);
  }
};

namespace detail {
template <class R>
int NearestImpl(glm::vec3 point, const R& objects, float& sqrDistance) {
  const int n = static_cast<int>(std::ranges::size(objects));
  if (n == 0) throw std::out_of_range("The input array of objects is empty!");
  int best = 0;
  float bestSqr = cStaticExtensions::Sqrdist(cStaticExtensions::Position(objects[0]), point);
  auto examine = [&](int i) {
    const float d = cStaticExtensions::Sqrdist(cStaticExtensions::Position(objects[i]), point);
    if (d < bestSqr) {
      bestSqr = d;
      best = i;
    }
  };
  int lo = 1, hi = n - 1;
  while (lo < hi) {
    examine(hi--);
    examine(lo++);
  }
  if (lo == hi) examine(lo);
  sqrDistance = bestSqr;
  return best;
}
}  // namespace detail
