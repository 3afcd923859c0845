#pragma once
// NavCorridor: one walker's path corridor (its position, its target and the polygons between),
// kept exactly as Detour's dtPathCorridor keeps it, over path storage the caller owns.
//
// Every call gives the very floats and polygons dtPathCorridor gives for the same calls: the
// work is still Detour's, through its public queries. What this adds are exits for the moves
// a formation makes almost every step, each one taking the branch Detour would take with the
// same tests on the same vertices, only without the search machinery around it:
//   - a move whose end lies inside the polygon it starts on (moveAlongSurface would find that
//     first and return the end point itself, visiting only that polygon);
//   - the surface height under a point known to lie inside its polygon (the polygon test of
//     getPolyHeight is already done; its detail triangles are walked the same way);
//   - the corners of a corridor of one polygon (findStraightPath appends its start and its
//     end, each the point itself when it lies inside the polygon).
// Anything else (a slide along a wall, a longer corridor's funnel, an invalid reference, an
// off-mesh link, a point that is not finite) goes to the Detour call itself.
// tests/engine/nav/NavCorridorTest.cpp runs both side by side and compares them bit for bit.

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
