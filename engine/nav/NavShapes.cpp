/*
 * Generates simple flat geometry as NavMeshInput and wraps a build into a mesh the caller owns.
 */
#include "engine/nav/NavShapes.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng::NavShapes {

NavMeshInput Flat(float halfSize, uint8_t area) {
  NavMeshInput in;
  in.AddQuad(-halfSize, -halfSize, halfSize, halfSize, 0.0f, area);
  return in;
}

NavMeshInput Island(float radius, int segments, int chunks, uint8_t firstArea) {
  segments = std::max(segments, 3);
  // At most one wedge per segment, since a wedge is made of whole triangles.
  chunks = std::clamp(chunks, 1, segments);
  if (firstArea + chunks > kNavAreaCount) {
    Log::Errorf("NavShapes::Island: areas {}..{} exceed the {} navigation areas", firstArea, firstArea + chunks - 1,
                kNavAreaCount);
    // Keeps the wedges that still fit under the area limit, and at least one.
    chunks = std::max(1, kNavAreaCount - firstArea);
  }
  NavMeshInput in;
  const float step = 6.28318531f / float(segments);
  for (int i = 0; i < segments; ++i) {
    const float a0 = step * float(i), a1 = step * float(i + 1);
    const glm::vec3 p0{radius * std::cos(a0), 0.0f, radius * std::sin(a0)};
    const glm::vec3 p1{radius * std::cos(a1), 0.0f, radius * std::sin(a1)};
    // Integer division spreads the segments over the wedges. With 48 segments and 4 chunks, i = 11
    // gives 44 / 48 = 0, i = 12 gives 1 and i = 47 gives 3.
    const auto area = static_cast<uint8_t>(firstArea + (i * chunks) / segments);
    // Angles grow from +x towards +z, so (p1, p0) keeps the normal up.
    in.AddTriangle(glm::vec3(0.0f), p1, p0, area);
  }
  return in;
}

std::unique_ptr<NavMesh> Build(const NavMeshInput& input, const NavBuildSettings& settings) {
  auto mesh = std::make_unique<NavMesh>();
  mesh->Build(input, settings);
  return mesh;
}

}  // namespace eng::NavShapes
