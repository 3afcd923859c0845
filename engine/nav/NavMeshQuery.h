#pragma once
// NavMeshQuery: queries on the current world's navigation mesh, as game code asks them.
//
//   eng::NavMeshHit hit;
//   if (eng::NavMeshQuery::SamplePosition(p, hit, 2.0f, eng::kNavAllAreas)) walkTo(hit.position);
//
// Without a mesh every query finds nothing.

#include <glm/glm.hpp>

#include <cstdint>

#include "engine/nav/NavMesh.h"

namespace eng {

struct NavMeshHit {
  glm::vec3 position{0.0f};  // zero when nothing was found
  float distance = 0.0f;     // [Unit: m]
  int32_t mask = 0;          // area mask of the polygon hit (1 << area)
  int area = -1;
};

struct NavMeshQuery {
  // Nearest point on the mesh within maxDistance over the areas in areaMask (-1: all).
  static bool SamplePosition(const glm::vec3& position, NavMeshHit& hit, float maxDistance, int32_t areaMask = kNavAllAreas);
  // Bounds of the whole mesh; false (and zero bounds) without one.
  static bool MeshBounds(NavBounds& out);
  // Bounds of one area's polygons; false when the area is empty.
  static bool AreaBounds(int area, NavBounds& out);
  // Bounds of the current surface's source triangles; false without a current surface.
  static bool SourceBounds(NavBounds& out);
  static bool HasMesh();
  // Shortest path over areaMask.
  static NavPath FindPath(const glm::vec3& from, const glm::vec3& to, int32_t areaMask = kNavAllAreas);
};

}  // namespace eng
