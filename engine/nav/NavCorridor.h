#pragma once
// NavCorridor: one walker's path corridor (its position, its target and the polygons between),
// kept exactly as Detour's dtPathCorridor keeps it, over path storage the caller owns.
//
// Every call gives the very floats and polygons dtPathCorridor gives for the same calls, from
// the same Detour primitives (the polygon and segment tests, the height over a detail
// triangle) fed the same vertices in the same order. What differs is the machinery around
// them, which costs more than the maths for the small moves a formation makes every step:
//   - a move whose end lies inside the polygon it starts on: moveAlongSurface tests that
//     polygon first and returns the end itself, so there is no node pool and no search;
//   - the surface height under a point known to lie inside its polygon: getPolyHeight's
//     polygon test is already done; its detail triangles are walked the same way;
//   - a move that leaves its polygon: moveAlongSurface's breadth-first search over the
//     polygons near the move, with a small local list instead of the node pool;
//   - the corners: findStraightPath's funnel over the corridor's portals, where a point
//     known to be inside its polygon (from the move that put it there) is not clamped again.
// Where Detour would do more than that (a tile border, an off-mesh link, a full node pool or
// stack, an invalid reference, a point that is not finite) the Detour call itself decides.
// tests/engine/nav/NavCorridorTest.cpp and a shipped level's test (tests/support/NavCorridorCheck.h)
// run both side by side and compare them bit for bit, against the Detour this build links.

#include <DetourNavMesh.h>

class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

class NavCorridor {
 public:
  // storage must hold maxPath polygons and outlive the corridor.
  void Init(dtPolyRef* storage, int maxPath);
  void Reset(dtPolyRef ref, const float* pos);
  void SetCorridor(const float* target, const dtPolyRef* polys, int npath);

  // As dtPathCorridor::movePosition / moveTargetPosition / findCorners / isValid.
  bool MovePosition(const float* npos, const dtNavMeshQuery& query, const dtQueryFilter* filter);
  bool MoveTargetPosition(const float* npos, const dtNavMeshQuery& query, const dtQueryFilter* filter);
  int FindCorners(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int maxCorners,
                  const dtNavMeshQuery& query) const;
  bool IsValid(int maxLookAhead, const dtNavMeshQuery& query, const dtQueryFilter* filter) const;

  const float* Pos() const { return m_pos; }
  const float* Target() const { return m_target; }
  dtPolyRef FirstPoly() const { return m_npath ? m_path[0] : 0; }
  const dtPolyRef* Path() const { return m_path; }
  int PathCount() const { return m_npath; }

 private:
  float m_pos[3] = {0.0f, 0.0f, 0.0f};
  float m_target[3] = {0.0f, 0.0f, 0.0f};
  dtPolyRef* m_path = nullptr;
  int m_npath = 0;
  int m_maxPath = 0;
  // The first / last polygon that the last move of the position / target found it inside
  // (0: not known). Detour's inside test looks at x and z only, which such a move keeps.
  dtPolyRef m_posInside = 0;
  dtPolyRef m_targetInside = 0;

  int Straight(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int maxCorners,
               const dtNavMeshQuery& query) const;
  int Prune(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int n) const;
};

// dtPointInPolygon on a polygon's vertices, read in place.
bool NavPointInPoly(const dtMeshTile* tile, const dtPoly* poly, const float* pt);

}  // namespace eng
