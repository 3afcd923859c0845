#pragma once
// NavShapes: ready-made walkable inputs for tests, benchmarks and tools.

#include "engine/nav/NavMesh.h"

namespace eng::NavShapes {

// A flat square of ground, centred on the origin at y = 0. [Unit: m]
NavMeshInput Flat(float halfSize, uint8_t area = 0);

// A flat disc (an island) of `segments` sectors at y = 0, centred on the origin. The disc is cut
// into `chunks` equal wedges; wedge k gets area firstArea + k (so chunk areas can be masked).
// [Limit: segments >= 3, chunks >= 1, firstArea + chunks <= kNavAreaCount]
NavMeshInput Island(float radius, int segments = 48, int chunks = 1, uint8_t firstArea = 0);

// Builds `input` with `settings`; an invalid mesh (and a logged error) on failure.
std::unique_ptr<NavMesh> Build(const NavMeshInput& input, const NavBuildSettings& settings = {});

}  // namespace eng::NavShapes
