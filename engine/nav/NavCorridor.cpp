#include "engine/nav/NavCorridor.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cstring>

namespace eng {

namespace {

constexpr int kMaxVisited = 16;          // what dtPathCorridor hands moveAlongSurface
constexpr float kMinTargetDist = 0.01f;  // corners this close to the position are dropped

// One ground polygon of a valid reference.
struct Poly {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
};

// False for an invalid reference (where Detour's queries fail) and for an off-mesh link
// (where they take other branches): the caller then asks Detour itself.
bool Ground(const dtNavMesh& nav, dtPolyRef ref, Poly& out) {
  if (dtStatusFailed(nav.getTileAndPolyByRef(ref, &out.tile, &out.poly))) return false;
  return out.poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION;
}

// moveAlongSurface tests its start polygon first and, when the end lies inside, returns the
// end with that polygon as the only one visited.
bool EndInside(const dtNavMesh& nav, dtPolyRef start, const float* startPos, const float* endPos, Poly& p) {
  return dtVisfinite(startPos) && dtVisfinite(endPos) && Ground(nav, start, p) &&
         NavPointInPoly(p.tile, p.poly, endPos);
}

// getPolyHeight for a point already found inside p: the first detail triangle that holds it.
// Should none hold it (a point on an edge), Detour's own call decides.
void HeightInside(const dtNavMeshQuery& query, dtPolyRef ref, const Poly& p, const float* pos, float* height) {
  const dtPolyDetail* pd = &p.tile->detailMeshes[p.poly - p.tile->polys];
  for (int j = 0; j < pd->triCount; ++j) {
    const unsigned char* t = &p.tile->detailTris[(pd->triBase + j) * 4];
    const float* v[3];
    for (int k = 0; k < 3; ++k) {
      if (t[k] < p.poly->vertCount) v[k] = &p.tile->verts[p.poly->verts[t[k]] * 3];
      else v[k] = &p.tile->detailVerts[(pd->vertBase + (t[k] - p.poly->vertCount)) * 3];
    }
    float h;
    if (dtClosestHeightPointTriangle(pos, v[0], v[1], v[2], h)) {
      *height = h;
      return;
    }
  }
  query.getPolyHeight(ref, pos, height);
}

// closestPointOnPolyBoundary: the point itself when inside (the same polygon test), else
// Detour's clamp to the nearest edge.
void ClosestOnBoundary(const dtNavMeshQuery& query, dtPolyRef ref, const Poly& p, const float* pos, float* out) {
  if (NavPointInPoly(p.tile, p.poly, pos)) dtVcopy(out, pos);
  else query.closestPointOnPolyBoundary(ref, pos, out);
}

// dtMergeCorridorStartMoved / EndMoved when the move visited only the polygon it started on:
// the corridor loses any loop back to that polygon, nothing else.
int MergeStartStayed(dtPolyRef* path, int npath) {
  int furthest = npath - 1;
  while (path[furthest] != path[0]) --furthest;
  if (furthest == 0) return npath;
  const int size = npath - (furthest + 1);
  std::memmove(path + 1, path + furthest + 1, sizeof(dtPolyRef) * static_cast<size_t>(size));
  return 1 + size;
}

int MergeEndStayed(const dtPolyRef* path, int npath) {
  int first = 0;
  while (path[first] != path[npath - 1]) ++first;
  return first + 1;
}

}  // namespace

bool NavPointInPoly(const dtMeshTile* tile, const dtPoly* poly, const float* pt) {
  // dtPointInPolygon's crossing test, read straight from the tile's vertices.
  bool c = false;
  const int n = poly->vertCount;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const float* vi = &tile->verts[poly->verts[i] * 3];
    const float* vj = &tile->verts[poly->verts[j] * 3];
    if (((vi[2] > pt[2]) != (vj[2] > pt[2])) && (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
      c = !c;
  }
  return c;
}

void NavCorridor::Init(dtPolyRef* storage, int maxPath) {
  m_path = storage;
  m_maxPath = maxPath;
  m_npath = 0;
  m_posInside = m_targetInside = 0;
}

void NavCorridor::Reset(dtPolyRef ref, const float* pos) {
  m_path[0] = ref;
  m_npath = 1;
  dtVcopy(m_pos, pos);
  dtVcopy(m_target, pos);
  m_posInside = m_targetInside = 0;
}

void NavCorridor::SetCorridor(const float* target, const dtPolyRef* polys, int npath) {
  dtVcopy(m_target, target);
  std::memmove(m_path, polys, sizeof(dtPolyRef) * static_cast<size_t>(npath));
  m_npath = npath;
  m_targetInside = 0;
}

bool NavCorridor::MovePosition(const float* npos, const dtNavMeshQuery& query, const dtQueryFilter* filter) {
  float result[3];
  Poly p;
  if (EndInside(*query.getAttachedNavMesh(), m_path[0], m_pos, npos, p)) {
    m_npath = MergeStartStayed(m_path, m_npath);
    // Stay on top of the surface.
    float h = m_pos[1];
    HeightInside(query, m_path[0], p, npos, &h);
    m_pos[0] = npos[0];
    m_pos[1] = h;
    m_pos[2] = npos[2];
    m_posInside = m_path[0];
    return true;
  }
  m_posInside = 0;
  dtPolyRef visited[kMaxVisited];
  int nvisited = 0;
  if (dtStatusFailed(query.moveAlongSurface(m_path[0], m_pos, npos, filter, result, visited, &nvisited, kMaxVisited)))
    return false;
  m_npath = dtMergeCorridorStartMoved(m_path, m_npath, m_maxPath, visited, nvisited);
  float h = m_pos[1];
  query.getPolyHeight(m_path[0], result, &h);
  result[1] = h;
  dtVcopy(m_pos, result);
  return true;
}

bool NavCorridor::MoveTargetPosition(const float* npos, const dtNavMeshQuery& query, const dtQueryFilter* filter) {
  Poly p;
  const dtPolyRef last = m_path[m_npath - 1];
  if (EndInside(*query.getAttachedNavMesh(), last, m_target, npos, p)) {
    m_npath = MergeEndStayed(m_path, m_npath);
    dtVcopy(m_target, npos);
    m_targetInside = last;
    return true;
  }
  m_targetInside = 0;
  float result[3];
  dtPolyRef visited[kMaxVisited];
  int nvisited = 0;
  if (dtStatusFailed(query.moveAlongSurface(last, m_target, npos, filter, result, visited, &nvisited, kMaxVisited)))
    return false;
  m_npath = dtMergeCorridorEndMoved(m_path, m_npath, m_maxPath, visited, nvisited);
  dtVcopy(m_target, result);
  return true;
}

int NavCorridor::FindCorners(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys,
                             int maxCorners, const dtNavMeshQuery& query) const {
  int n = 0;
  const dtPolyRef only = m_path[0];
  if (m_npath == 1 && maxCorners >= 2 && only) {
    // The straight path of one polygon: its start, then its end unless the two coincide; each
    // the point itself when it lies inside (known from the last move that put it there).
    float start[3], end[3];
    const bool startKnown = m_posInside == only, endKnown = m_targetInside == only;
    Poly p;
    if (startKnown && endKnown) {
      dtVcopy(start, m_pos);
      dtVcopy(end, m_target);
    } else if (dtVisfinite(m_pos) && dtVisfinite(m_target) && Ground(*query.getAttachedNavMesh(), only, p)) {
      if (startKnown) dtVcopy(start, m_pos);
      else ClosestOnBoundary(query, only, p, m_pos, start);
      if (endKnown) dtVcopy(end, m_target);
      else ClosestOnBoundary(query, only, p, m_target, end);
    } else {
      return Prune(cornerVerts, cornerFlags, cornerPolys,
                   Straight(cornerVerts, cornerFlags, cornerPolys, maxCorners, query));
    }
    dtVcopy(cornerVerts, start);
    cornerFlags[0] = DT_STRAIGHTPATH_START;
    cornerPolys[0] = only;
    n = 1;
    if (dtVequal(start, end)) {
      cornerFlags[0] = DT_STRAIGHTPATH_END;
      cornerPolys[0] = 0;
    } else {
      dtVcopy(&cornerVerts[3], end);
      cornerFlags[1] = DT_STRAIGHTPATH_END;
      cornerPolys[1] = 0;
      n = 2;
    }
  } else {
    n = Straight(cornerVerts, cornerFlags, cornerPolys, maxCorners, query);
  }
  return Prune(cornerVerts, cornerFlags, cornerPolys, n);
}

int NavCorridor::Straight(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int maxCorners,
                          const dtNavMeshQuery& query) const {
  int n = 0;
  query.findStraightPath(m_pos, m_target, m_path, m_npath, cornerVerts, cornerFlags, cornerPolys, &n, maxCorners);
  return n;
}

int NavCorridor::Prune(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int n) const {
  // Drop corners at the position itself (the start, mostly), then all after an off-mesh link.
  while (n) {
    if ((cornerFlags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) ||
        dtVdist2DSqr(&cornerVerts[0], m_pos) > dtSqr(kMinTargetDist))
      break;
    --n;
    if (n) {
      std::memmove(cornerFlags, cornerFlags + 1, sizeof(unsigned char) * static_cast<size_t>(n));
      std::memmove(cornerPolys, cornerPolys + 1, sizeof(dtPolyRef) * static_cast<size_t>(n));
      std::memmove(cornerVerts, cornerVerts + 3, sizeof(float) * 3 * static_cast<size_t>(n));
    }
  }
  for (int i = 0; i < n; ++i) {
    if (cornerFlags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
      n = i + 1;
      break;
    }
  }
  return n;
}

bool NavCorridor::IsValid(int maxLookAhead, const dtNavMeshQuery& query, const dtQueryFilter* filter) const {
  const int n = m_npath < maxLookAhead ? m_npath : maxLookAhead;
  for (int i = 0; i < n; ++i)
    if (!query.isValidPolyRef(m_path[i], filter)) return false;
  return true;
}

}  // namespace eng
