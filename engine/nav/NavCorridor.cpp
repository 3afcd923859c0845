#include "engine/nav/NavCorridor.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cfloat>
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

// moveAlongSurface's search on one tile, for a move that leaves its start polygon: polygons
// are visited breadth first from the start, each neighbour over an edge that comes within
// the circle spanning start and end; the end itself when a visited polygon holds it, else the
// nearest point on a wall edge of the visited ones. Detour's node pool and stack hold 64 and
// 48; false (Detour decides) where those would run out, on a tile border and on bad input.
bool Slide(const dtNavMesh& nav, dtPolyRef startRef, const float* startPos, const float* endPos,
           const dtQueryFilter* filter, float* resultPos, dtPolyRef* visited, int* visitedCount, int maxVisited) {
  constexpr int kNodes = 64, kStack = 48;
  struct Node {
    dtPolyRef ref;
    const dtPoly* poly;
    int parent;
    bool closed;
  };
  Node nodes[kNodes];
  int nnodes = 0;
  int queue[kNodes];
  int head = 0, tail = 0;
  Poly p;
  if (!dtVisfinite(startPos) || !dtVisfinite(endPos) || !filter || maxVisited <= 0 || !Ground(nav, startRef, p))
    return false;
  nodes[nnodes++] = {startRef, p.poly, -1, true};
  queue[tail++] = 0;
  float bestPos[3];
  float bestDist = FLT_MAX;
  int best = -1;
  dtVcopy(bestPos, startPos);
  float searchPos[3];
  dtVlerp(searchPos, startPos, endPos, 0.5f);
  const float searchRadSqr = dtSqr(dtVdist(startPos, endPos) / 2.0f + 0.001f);
  const dtPolyRef base = nav.getPolyRefBase(p.tile);
  while (head < tail) {
    const int cur = queue[head++];
    const dtPoly* poly = nodes[cur].poly;
    if (NavPointInPoly(p.tile, poly, endPos)) {
      best = cur;
      dtVcopy(bestPos, endPos);
      break;
    }
    const int nv = poly->vertCount;
    for (int i = 0, j = nv - 1; i < nv; j = i++) {
      if (poly->neis[j] & DT_EXT_LINK) return false;
      const float* vj = &p.tile->verts[poly->verts[j] * 3];
      const float* vi = &p.tile->verts[poly->verts[i] * 3];
      dtPolyRef nei = 0;
      const dtPoly* neiPoly = nullptr;
      if (poly->neis[j]) {
        const unsigned int idx = poly->neis[j] - 1u;
        const dtPolyRef ref = base | idx;
        neiPoly = &p.tile->polys[idx];
        // dtQueryFilter::passFilter, which the library keeps to itself.
        if ((neiPoly->flags & filter->getIncludeFlags()) != 0 && (neiPoly->flags & filter->getExcludeFlags()) == 0)
          nei = ref;
      }
      float tseg;
      if (!nei) {
        const float distSqr = dtDistancePtSegSqr2D(endPos, vj, vi, tseg);
        if (distSqr < bestDist) {
          dtVlerp(bestPos, vj, vi, tseg);
          bestDist = distSqr;
          best = cur;
        }
        continue;
      }
      int k = 0;
      while (k < nnodes && nodes[k].ref != nei) ++k;
      if (k == nnodes) {
        if (nnodes == kNodes) return false;
        nodes[nnodes++] = {nei, neiPoly, -1, false};
      }
      if (nodes[k].closed) continue;
      if (dtDistancePtSegSqr2D(searchPos, vj, vi, tseg) > searchRadSqr) continue;
      if (tail - head >= kStack) return false;
      nodes[k].parent = cur;
      nodes[k].closed = true;
      queue[tail++] = k;
    }
  }
  int n = 0;
  if (best >= 0) {
    int chain[kNodes];
    int len = 0;
    for (int k = best; k >= 0; k = nodes[k].parent) chain[len++] = k;
    while (len > 0 && n < maxVisited) visited[n++] = nodes[chain[--len]].ref;
  }
  dtVcopy(resultPos, bestPos);
  *visitedCount = n;
  return true;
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
  if (!Slide(*query.getAttachedNavMesh(), m_path[0], m_pos, npos, filter, result, visited, &nvisited, kMaxVisited) &&
      dtStatusFailed(query.moveAlongSurface(m_path[0], m_pos, npos, filter, result, visited, &nvisited, kMaxVisited)))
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
  if (!Slide(*query.getAttachedNavMesh(), last, m_target, npos, filter, result, visited, &nvisited, kMaxVisited) &&
      dtStatusFailed(query.moveAlongSurface(last, m_target, npos, filter, result, visited, &nvisited, kMaxVisited)))
    return false;
  m_npath = dtMergeCorridorEndMoved(m_path, m_npath, m_maxPath, visited, nvisited);
  dtVcopy(m_target, result);
  return true;
}

int NavCorridor::FindCorners(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int maxCorners,
                             const dtNavMeshQuery& query) const {
  int n = Straight(cornerVerts, cornerFlags, cornerPolys, maxCorners, query);
  if (n < 0) {
    n = 0;
    query.findStraightPath(m_pos, m_target, m_path, m_npath, cornerVerts, cornerFlags, cornerPolys, &n, maxCorners);
  }
  return Prune(cornerVerts, cornerFlags, cornerPolys, n);
}

namespace {

// The straight path under construction, appended to as findStraightPath appends: a point
// within a hair of the last one only takes over its flags and polygon.
struct StraightPath {
  float* verts;
  unsigned char* flags;
  dtPolyRef* polys;
  int max;
  int n = 0;
  enum Status { More, Full, Done };

  Status Append(const float* pos, unsigned char f, dtPolyRef ref) {
    if (n > 0 && dtVequal(&verts[(n - 1) * 3], pos)) {
      flags[n - 1] = f;
      polys[n - 1] = ref;
      return More;
    }
    dtVcopy(&verts[n * 3], pos);
    flags[n] = f;
    polys[n] = ref;
    ++n;
    if (n >= max) return Full;
    if (f == DT_STRAIGHTPATH_END) return Done;
    return More;
  }
};

// The portal from one ground polygon to the next inside one tile: the edge their link names.
// False where Detour's getPortalPoints would do more (a link across tiles, an off-mesh link)
// or fail (no link): the caller then hands the whole path to Detour.
bool Portal(const Poly& f, dtPolyRef to, const Poly& t, float* left, float* right) {
  if (t.tile != f.tile) return false;
  const dtLink* link = nullptr;
  for (unsigned int k = f.poly->firstLink; k != DT_NULL_LINK; k = f.tile->links[k].next) {
    if (f.tile->links[k].ref == to) {
      link = &f.tile->links[k];
      break;
    }
  }
  if (!link || link->side != 0xff) return false;
  const int v0 = f.poly->verts[link->edge];
  const int v1 = f.poly->verts[link->edge + 1 == f.poly->vertCount ? 0 : link->edge + 1];
  dtVcopy(left, &f.tile->verts[v0 * 3]);
  dtVcopy(right, &f.tile->verts[v1 * 3]);
  return true;
}

}  // namespace

int NavCorridor::Straight(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int maxCorners,
                          const dtNavMeshQuery& query) const {
  // findStraightPath without options over ground polygons of one tile: the funnel over the
  // corridor's portals, from the position clamped to the first polygon to the target clamped
  // to the last. -1 where Detour must decide.
  const dtNavMesh& nav = *query.getAttachedNavMesh();
  const int npath = m_npath;
  if (npath <= 0 || maxCorners <= 0 || !m_path[0] || !dtVisfinite(m_pos) || !dtVisfinite(m_target)) return -1;
  float start[3], end[3];
  Poly p;
  if (m_posInside == m_path[0]) dtVcopy(start, m_pos);
  else if (Ground(nav, m_path[0], p)) ClosestOnBoundary(query, m_path[0], p, m_pos, start);
  else return -1;
  const dtPolyRef last = m_path[npath - 1];
  if (m_targetInside == last) dtVcopy(end, m_target);
  else if (Ground(nav, last, p)) ClosestOnBoundary(query, last, p, m_target, end);
  else return -1;

  StraightPath out{cornerVerts, cornerFlags, cornerPolys, maxCorners};
  if (out.Append(start, DT_STRAIGHTPATH_START, m_path[0]) != StraightPath::More) return out.n;

  if (npath > 1) {
    float apex[3], portalLeft[3], portalRight[3];
    dtVcopy(apex, start);
    dtVcopy(portalLeft, apex);
    dtVcopy(portalRight, apex);
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    dtPolyRef leftRef = m_path[0], rightRef = m_path[0];
    // The polygons on either side of the portal last looked at (the funnel walks forwards and
    // at times back to its apex).
    Poly from, to;
    int fromIndex = -1;
    for (int i = 0; i < npath; ++i) {
      float left[3], right[3];
      if (i + 1 < npath) {
        if (fromIndex == i - 1 && i > 0) from = to;
        else if (!Ground(nav, m_path[i], from)) return -1;
        if (!Ground(nav, m_path[i + 1], to)) return -1;
        fromIndex = i;
        if (!Portal(from, m_path[i + 1], to, left, right)) return -1;
        // Starting right at the first portal: go through it.
        if (i == 0) {
          float t;
          if (dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
        }
      } else {
        dtVcopy(left, end);
        dtVcopy(right, end);
      }
      // Right side: narrow the funnel, or the right side crossed the left and the left
      // corner becomes the new apex.
      if (dtTriArea2D(apex, portalRight, right) <= 0.0f) {
        if (dtVequal(apex, portalRight) || dtTriArea2D(apex, portalLeft, right) > 0.0f) {
          dtVcopy(portalRight, right);
          rightRef = i + 1 < npath ? m_path[i + 1] : 0;
          rightIndex = i;
        } else {
          dtVcopy(apex, portalLeft);
          apexIndex = leftIndex;
          const StraightPath::Status st = out.Append(apex, leftRef ? 0 : DT_STRAIGHTPATH_END, leftRef);
          if (st != StraightPath::More) return out.n;
          dtVcopy(portalLeft, apex);
          dtVcopy(portalRight, apex);
          leftIndex = rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }
      // Left side, likewise.
      if (dtTriArea2D(apex, portalLeft, left) >= 0.0f) {
        if (dtVequal(apex, portalLeft) || dtTriArea2D(apex, portalRight, left) < 0.0f) {
          dtVcopy(portalLeft, left);
          leftRef = i + 1 < npath ? m_path[i + 1] : 0;
          leftIndex = i;
        } else {
          dtVcopy(apex, portalRight);
          apexIndex = rightIndex;
          const StraightPath::Status st = out.Append(apex, rightRef ? 0 : DT_STRAIGHTPATH_END, rightRef);
          if (st != StraightPath::More) return out.n;
          dtVcopy(portalLeft, apex);
          dtVcopy(portalRight, apex);
          leftIndex = rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }
    }
  }
  out.Append(end, DT_STRAIGHTPATH_END, 0);
  return out.n;
}

int NavCorridor::Prune(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int n) const {
  // Drop corners at the position itself (the start, mostly), then all after an off-mesh link.
  while (n) {
    if ((cornerFlags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) ||
        dtVdist2DSqr(&cornerVerts[0], m_pos) > dtSqr(kMinTargetDist))
      break;
    --n;
    for (int k = 0; k < n; ++k) {
      cornerFlags[k] = cornerFlags[k + 1];
      cornerPolys[k] = cornerPolys[k + 1];
      dtVcopy(&cornerVerts[k * 3], &cornerVerts[(k + 1) * 3]);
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
