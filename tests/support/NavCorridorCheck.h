#pragma once
// Runs eng::NavCorridor and Detour's own dtPathCorridor side by side on one mesh and compares
// them bit for bit: the polygon test on every polygon, and walkers that move, slide their
// targets, take new paths and ask for corners, by a seeded random script.

#include "engine/nav/NavCorridor.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace test {

// Every ground polygon of the mesh, with its vertices.
struct MeshPolys {
  struct Entry {
    dtPolyRef ref;
    const dtMeshTile* tile;
    const dtPoly* poly;
  };
  std::vector<Entry> polys;

  explicit MeshPolys(const dtNavMesh& nav) {
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
      const dtMeshTile* tile = nav.getTile(t);
      if (!tile || !tile->header) continue;
      for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly* p = &tile->polys[i];
        if (p->getType() == DT_POLYTYPE_GROUND) polys.push_back({nav.getPolyRefBase(tile) | dtPolyRef(i), tile, p});
      }
    }
  }
  const float* Vert(const Entry& e, int k) const { return &e.tile->verts[e.poly->verts[k] * 3]; }
  // A point inside the (convex) polygon, or on its boundary when a weight is zero.
  void RandomPoint(const Entry& e, std::mt19937& rng, float* out) const {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    float w[DT_VERTS_PER_POLYGON], sum = 0.0f;
    for (int k = 0; k < e.poly->vertCount; ++k) sum += w[k] = u(rng) < 0.1f ? 0.0f : u(rng);
    out[0] = out[1] = out[2] = 0.0f;
    if (sum <= 0.0f) return dtVcopy(out, Vert(e, 0));
    for (int k = 0; k < e.poly->vertCount; ++k)
      for (int c = 0; c < 3; ++c) out[c] += Vert(e, k)[c] * (w[k] / sum);
  }
};

inline bool SameBits(const float* a, const float* b, int n) {
  return std::memcmp(a, b, sizeof(float) * size_t(n)) == 0;
}

// NavPointInPoly against dtPointInPolygon at each polygon's vertices, edge midpoints and
// random points in and around it (also those of its neighbours, which share its edges).
inline ::testing::AssertionResult PointInPolyAgrees(const dtNavMesh& nav, uint32_t seed, int* tested = nullptr) {
  const MeshPolys mesh(nav);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> off(-1.5f, 1.5f);
  int n = 0;
  for (const auto& e : mesh.polys) {
    float verts[DT_VERTS_PER_POLYGON * 3];
    const int nv = e.poly->vertCount;
    for (int k = 0; k < nv; ++k) dtVcopy(&verts[k * 3], mesh.Vert(e, k));
    std::vector<std::array<float, 3>> pts;
    for (int k = 0; k < nv; ++k) {
      const float* a = mesh.Vert(e, k);
      const float* b = mesh.Vert(e, (k + 1) % nv);
      pts.push_back({a[0], a[1], a[2]});
      pts.push_back({(a[0] + b[0]) * 0.5f, a[1], (a[2] + b[2]) * 0.5f});
      pts.push_back({a[0] + (b[0] - a[0]) * 0.25f, a[1], a[2] + (b[2] - a[2]) * 0.25f});
    }
    for (int r = 0; r < 24; ++r) {
      float p[3];
      mesh.RandomPoint(e, rng, p);
      pts.push_back({p[0], p[1], p[2]});
      pts.push_back({p[0] + off(rng), p[1], p[2] + off(rng)});
    }
    for (const auto& p : pts) {
      ++n;
      if (eng::NavPointInPoly(e.tile, e.poly, p.data()) != dtPointInPolygon(p.data(), verts, nv))
        return ::testing::AssertionFailure() << "polygon " << e.ref << " at " << p[0] << ", " << p[2];
    }
  }
  if (tested) *tested = n;
  return ::testing::AssertionSuccess();
}

// How much of each branch a walk went through, so a test can insist the walk was not trivial.
struct CorridorWalkCounts {
  int moves = 0, movesInside = 0;  // position moves; of those, ends inside the first polygon
  int targetMoves = 0, targetsInside = 0;
  int corners = 0, cornersOnePoly = 0;  // corner queries; of those, on a corridor of one polygon
  int newPaths = 0;
};

inline ::testing::AssertionResult CorridorsAgree(const dtNavMesh& nav, const dtQueryFilter& filter, uint32_t seed,
                                                 int walkers, int steps, CorridorWalkCounts& counts) {
  constexpr int kMaxPath = 64;  // short enough that long paths get cut
  constexpr int kMaxCorners = 3;
  const MeshPolys mesh(nav);
  if (mesh.polys.empty()) return ::testing::AssertionFailure() << "no polygons";
  dtNavMeshQuery* q = dtAllocNavMeshQuery();
  q->init(&nav, 2048);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  auto pick = [&](float* p) -> dtPolyRef {
    const auto& e = mesh.polys[size_t(rng() % mesh.polys.size())];
    mesh.RandomPoint(e, rng, p);
    return e.ref;
  };
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  for (int w = 0; w < walkers && result; ++w) {
    dtPathCorridor theirs;
    theirs.init(kMaxPath);
    std::vector<dtPolyRef> storage(kMaxPath);
    eng::NavCorridor ours;
    ours.Init(storage.data(), kMaxPath);
    float p[3];
    const dtPolyRef start = pick(p);
    theirs.reset(start, p);
    ours.Reset(start, p);
    for (int s = 0; s < steps; ++s) {
      const float roll = u(rng);
      const char* op = "";
      if (s == 0 || roll < 0.03f) {
        // A new path to a random point (a partial one when cut to kMaxPath).
        op = "new path";
        float end[3];
        const dtPolyRef endRef = pick(end);
        dtPolyRef path[kMaxPath];
        int n = 0;
        q->findPath(theirs.getFirstPoly(), endRef, theirs.getPos(), end, &filter, path, &n, kMaxPath);
        // Now and then there and back again: a corridor that loops onto its own polygons.
        if (n > 1 && 2 * n - 1 <= kMaxPath && u(rng) < 0.3f) {
          for (int k = n - 2; k >= 0; --k) path[n++] = path[k];
          dtVcopy(end, theirs.getPos());
        }
        if (n > 0 && path[0] == theirs.getFirstPoly()) {
          theirs.setCorridor(end, path, n);
          ours.SetCorridor(end, path, n);
          ++counts.newPaths;
        }
      } else if (roll < 0.05f) {
        op = "reset";
        const dtPolyRef ref = pick(p);
        theirs.reset(ref, p);
        ours.Reset(ref, p);
      } else if (roll < 0.55f) {
        // Towards the next corner as a walker goes, or anywhere (into walls), by a step of a
        // frame or far more; now and then exactly onto a vertex of the polygon.
        op = "move";
        float cv[kMaxCorners * 3];
        unsigned char cf[kMaxCorners];
        dtPolyRef cp[kMaxCorners];
        const int nc = theirs.findCorners(cv, cf, cp, kMaxCorners, q, &filter);
        const float* at = theirs.getPos();
        float dir[3] = {u(rng) - 0.5f, 0.0f, u(rng) - 0.5f};
        if (nc > 0 && u(rng) < 0.7f) dtVsub(dir, &cv[0], at);
        dir[1] = 0.0f;
        const float len = dtVlen(dir);
        const float step = u(rng) < 0.1f ? 3.0f * u(rng) : 0.2f * u(rng);
        float to[3] = {at[0], at[1], at[2]};
        if (len > 1e-6f) dtVmad(to, at, dir, step / len);
        if (u(rng) < 0.05f) {
          const dtMeshTile* tile;
          const dtPoly* poly;
          nav.getTileAndPolyByRefUnsafe(theirs.getFirstPoly(), &tile, &poly);
          dtVcopy(to, &tile->verts[poly->verts[rng() % poly->vertCount] * 3]);
        }
        const dtMeshTile* tile;
        const dtPoly* poly;
        nav.getTileAndPolyByRefUnsafe(theirs.getFirstPoly(), &tile, &poly);
        counts.movesInside += eng::NavPointInPoly(tile, poly, to);
        ++counts.moves;
        const bool a = theirs.movePosition(to, q, &filter);
        const bool b = ours.MovePosition(to, *q, &filter);
        if (a != b) result = ::testing::AssertionFailure() << "movePosition returned " << a << ", ours " << b;
      } else {
        // The destination creeps (a formation place), or jumps, or leaves the mesh.
        op = "move target";
        const float* at = theirs.getTarget();
        const float reach = u(rng) < 0.1f ? 4.0f : 0.3f;
        const float to[3] = {at[0] + reach * (u(rng) - 0.5f), at[1], at[2] + reach * (u(rng) - 0.5f)};
        const dtMeshTile* tile;
        const dtPoly* poly;
        nav.getTileAndPolyByRefUnsafe(theirs.getLastPoly(), &tile, &poly);
        counts.targetsInside += eng::NavPointInPoly(tile, poly, to);
        ++counts.targetMoves;
        const bool a = theirs.moveTargetPosition(to, q, &filter);
        const bool b = ours.MoveTargetPosition(to, *q, &filter);
        if (a != b) result = ::testing::AssertionFailure() << "moveTargetPosition returned " << a << ", ours " << b;
      }
      if (!result) break;
      // The whole state, then the corners, as the agents ask for them.
      if (!SameBits(theirs.getPos(), ours.Pos(), 3) || !SameBits(theirs.getTarget(), ours.Target(), 3) ||
          theirs.getPathCount() != ours.PathCount() ||
          !std::equal(theirs.getPath(), theirs.getPath() + theirs.getPathCount(), ours.Path())) {
        result = ::testing::AssertionFailure() << "corridors differ after " << op;
        break;
      }
      float cv[2][kMaxCorners * 3] = {};
      unsigned char cf[2][kMaxCorners] = {};
      dtPolyRef cp[2][kMaxCorners] = {};
      const int maxCorners = u(rng) < 0.1f ? 1 + int(rng() % kMaxCorners) : kMaxCorners;
      const int na = theirs.findCorners(cv[0], cf[0], cp[0], maxCorners, q, &filter);
      const int nb = ours.FindCorners(cv[1], cf[1], cp[1], maxCorners, *q);
      ++counts.corners;
      counts.cornersOnePoly += theirs.getPathCount() == 1;
      if (na != nb || !SameBits(cv[0], cv[1], 3 * na) || std::memcmp(cf[0], cf[1], size_t(na)) != 0 ||
          !std::equal(cp[0], cp[0] + na, cp[1])) {
        result = ::testing::AssertionFailure() << "corners differ after " << op << " (" << na << " against " << nb
                                               << ", path of " << theirs.getPathCount() << ")";
        break;
      }
    }
    if (!result) result << " (walker " << w << ")";
  }
  dtFreeNavMeshQuery(q);
  return result;
}

}  // namespace test
