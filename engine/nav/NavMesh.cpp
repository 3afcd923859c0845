/*
 * Turns triangle soup into a one-tile Detour navigation mesh and answers nearest-point, ray, path
 * and random-point queries on it. A build hashes its input and settings, takes the finished tile
 * from a process-wide cache or runs Recast for it, then hands a private copy of the bytes to
 * Detour. A prebake puts the same work on one background thread that fills that cache, and the
 * cache's mutex and condition variable tie the two together. An area id becomes one flag bit per
 * polygon, which query masks test and which switching an area off clears. Queries first snap their
 * points to the mesh, so they need a successful build before them and otherwise report nothing
 * found.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// Size of the query's node pool. A path search that uses it up ends with the best route found so
// far, which FindPath reports as Partial.
constexpr int kMaxQueryNodes = 4096;
// Longest polygon list a ray or path keeps, in arrays on the stack. A route that needs 600
// polygons is stored as its first 512, so its last polygon is not the goal and FindPath treats it
// as partial.
constexpr int kMaxPathPolys = 512;

// Recast reserves area 0 for "not walkable", so our area a is stored as a + 1.
constexpr unsigned char ToRecastArea(int area) { return static_cast<unsigned char>(area + 1); }
// Undoes the shift: area 3 is stored as 4 and comes back as 3. Recast's unwalkable 0 comes back as
// -1, which matches no area id.
constexpr int FromRecastArea(unsigned char area) { return int(area) - 1; }

// Owns the intermediate Recast results of one build.
struct RecastScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  // Runs on each early return of Bake, so a failed stage leaks nothing. Stages that were never
  // reached are still null, which the Recast free functions accept.
  ~RecastScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Finished tile data of recent builds, keyed by everything the build reads. Level changes
// rebuild the same few islands again and again; a hit replaces a Recast build of several
// milliseconds by a copy. Small and process-wide: the data of one island is a few kB.
// Prebakes fill it from a worker thread, hence the lock; a build whose key is still being
// baked waits for that bake instead of running Recast a second time.
struct CachedTile {
  // The InputKey hash of the geometry and settings that gave these bytes.
  uint64_t key = 0;
  std::vector<unsigned char> data;
  int polygons = 0;
};
// Once 16 tiles are held, storing a 17th drops the one at the front.
constexpr size_t kCachedBuilds = 16;

// Owns its copy of the geometry, because the worker reads it long after Prebake has returned to
// the caller.
struct PendingBake {
  uint64_t key = 0;
  NavMeshInput input;
  NavBuildSettings settings;
};

struct TileCache {
  std::mutex mutex;
  std::condition_variable baked;
  std::vector<CachedTile> tiles;  // most recently used last
  // A key stays here from Prebake until its bake has ended, so also while the worker holds the
  // entry and it is no longer in `pending`. Build waits on this set, not on the queue.
  std::set<uint64_t> baking;      // queued or being baked
  // Baked one after another on one worker, in the order asked: the game asks in the order
  // it plays the levels, so the next level's mesh is never behind the others. A bake at a
  // time holds one bake's Recast buffers, not one per level, and the bakes do not crowd
  // the game thread's loading for the allocator and the cores.
  std::deque<PendingBake> pending;
  // Read and written with the lock held; it keeps a second worker from being started.
  bool draining = false;  // the worker is running (it ends once `pending` is empty)
  // Counts the successful Recast runs made by Build itself; bakes on the worker are not counted.
  // Atomic because it is raised and read without the mutex.
  std::atomic<uint64_t> recastBuilds{0};

  // Evicts from the front, which is the least recently used tile because a hit in Build moves its
  // entry to the back. IsCached and Prebake look without moving anything.
  void Store(CachedTile tile) {  // with the lock held
    if (tiles.size() >= kCachedBuilds) tiles.erase(tiles.begin());
    tiles.push_back(std::move(tile));
  }
};

TileCache& Cache() {
  // Never destroyed: the worker is not waited for at exit (what it bakes only fills this
  // cache), so the cache it works on outlives every other static.
  static TileCache& cache = *new TileCache;
  return cache;
}

// Whatever changes the baked bytes must be mixed in here: a new setting that Bake reads but this
// skips would let Build return a tile made with the old value. Triangle order counts too, so the
// same ground gathered in another order gets another key.
uint64_t InputKey(const NavMeshInput& input, const NavBuildSettings& s) {
  Fnv1a64 h;  // over the bytes the build depends on
  auto mix = [&h](const void* p, size_t n) { h.Bytes(p, n); };
  // The lengths go in first, so that bytes moving from one array to its neighbour change the key.
  const size_t counts[3] = {input.vertices.size(), input.indices.size(), input.areas.size()};
  mix(counts, sizeof counts);
  if (!input.vertices.empty()) mix(input.vertices.data(), input.vertices.size() * sizeof(glm::vec3));
  if (!input.indices.empty()) mix(input.indices.data(), input.indices.size() * sizeof(input.indices[0]));
  if (!input.areas.empty()) mix(input.areas.data(), input.areas.size());
  // Copied into a plain array so that no struct padding, whose bytes are undefined, gets hashed.
  const float settings[] = {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb,
                            s.agentMaxSlope, s.regionMinSize, s.regionMergeSize, s.edgeMaxLength,
                            s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError};
  mix(settings, sizeof settings);
  mix(&s.vertsPerPoly, sizeof s.vertsPerPoly);
  return h.Value();
}

// Used by Build and Adopt, which run on the caller's thread, so a problem is logged once, by the
// build that needed the mesh.
NavBuildResult Fail(NavBuildError error, std::string message) {
  Log::Error("NavMesh build failed: " + message);
  NavBuildResult r;
  r.error = error;
  r.message = std::move(message);
  return r;
}

// The same without the log line: a bake on a worker reports through its result.
NavBuildResult Problem(NavBuildError error, std::string message) {
  NavBuildResult r;
  r.error = error;
  r.message = std::move(message);
  return r;
}

// On failure `data` stays empty and `result` holds the reason.
struct BakedTile {
  NavBuildResult result;
  std::vector<unsigned char> data;
};

BakedTile Bake(const NavMeshInput& input, const NavBuildSettings& s);

// The worker's loop: bakes what is queued, oldest first, until nothing is.
void DrainPendingBakes() {
  // The lock is held for all of this function except the bake itself, so Prebake can queue more
  // work while Recast runs.
  TileCache& c = Cache();
  std::unique_lock lock(c.mutex);
  while (!c.pending.empty()) {
    // Moved out before unlocking, since a later push may change the deque while this entry is
    // being baked.
    PendingBake next = std::move(c.pending.front());
    c.pending.pop_front();
    lock.unlock();
    BakedTile baked;
    // An exception that left a thread's function would end the process.
    try {
      baked = Bake(next.input, next.settings);
    } catch (const std::exception&) {
      // Out of memory, say: like a failed bake, the level's own build meets the problem.
      baked = {};
      baked.result.error = NavBuildError::RecastFailed;
    }
    lock.lock();
    // A failed bake stores nothing: the level's own build reports the problem.
    if (baked.result) c.Store({next.key, std::move(baked.data), baked.result.polygons});
    // Erased in the same lock hold as the Store above. A Build waiting for this key therefore
    // wakes to find either the tile or, after a failed bake, no entry, and then runs Recast
    // itself.
    c.baking.erase(next.key);
    // Wakes every waiter because they wait for different things: Build for one key,
    // WaitForPrebakes for the whole set.
    c.baked.notify_all();
  }
  // Still under the lock that saw the queue empty. Were it released in between, a Prebake could
  // queue an entry, see a running worker and leave the entry with nobody to bake it.
  c.draining = false;
}

// Returns an empty string when all is well. The tests are written as !(x >= limit) because every
// comparison with NaN is false, so a NaN setting is refused as well.
std::string CheckSettings(const NavBuildSettings& s) {
  if (!(s.cellSize > 0.0f)) return "cellSize must be > 0";
  if (!(s.cellHeight > 0.0f)) return "cellHeight must be > 0";
  if (!(s.agentRadius >= 0.0f)) return "agentRadius must be >= 0";
  // Keeps walkableHeight in Bake at 3 cells or more, the least Recast accepts.
  if (!(s.agentHeight >= 3.0f * s.cellHeight)) return "agentHeight must be >= 3 * cellHeight";
  if (!(s.agentMaxClimb >= 0.0f)) return "agentMaxClimb must be >= 0";
  if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope <= 90.0f)) return "agentMaxSlope must be in 0..90";
  if (!(s.regionMinSize >= 0.0f) || !(s.regionMergeSize >= 0.0f)) return "region sizes must be >= 0";
  if (!(s.edgeMaxLength >= 0.0f)) return "edgeMaxLength must be >= 0";
  if (!(s.edgeMaxError >= 0.1f && s.edgeMaxError <= 3.0f)) return "edgeMaxError must be in 0.1..3";
  if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON) return "vertsPerPoly must be in 3..6";
  if (!(s.detailSampleDistance == 0.0f || s.detailSampleDistance >= 0.9f)) return "detailSampleDistance must be 0 or >= 0.9";
  if (!(s.detailSampleMaxError >= 0.0f)) return "detailSampleMaxError must be >= 0";
  return {};
}

// 0.99999994 is the largest float below 1, so a drawn 1.0 becomes that and other values pass
// unchanged. Each call advances the engine's random sequence.
float DtRandom() {
  // Detour wants [0, 1); the engine source includes 1.
  return std::min(Random::Value(), 0.99999994f);
}

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// --- input helpers ----------------------------------------------------------------------

void NavMeshInput::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, uint8_t area) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.insert(indices.end(), {base, base + 1, base + 2});
  // Fills in area 0 for triangles put in by hand without one. With two such triangles and no
  // areas, this third one makes 9 indices, so areas grows to 2 and the push below makes it 3.
  if (areas.size() + 1 < indices.size() / 3) areas.resize(indices.size() / 3 - 1, 0);
  areas.push_back(area);
}

void NavMeshInput::AddQuad(float minX, float minZ, float maxX, float maxZ, float y, uint8_t area) {
  // Corners run so that both triangles face up: a to b is +z and a to c is +x +z, whose cross
  // product is +y.
  const glm::vec3 a{minX, y, minZ}, b{minX, y, maxZ}, c{maxX, y, maxZ}, d{maxX, y, minZ};
  AddTriangle(a, b, c, area);
  AddTriangle(a, c, d, area);
}

// Adds 10 triangles, two for the top and eight for the sides; no bottom is made. Only the top
// carries the given area.
void NavMeshInput::AddBox(glm::vec3 mn, glm::vec3 mx, uint8_t area) {
  // Top faces up; sides face outwards, which for Recast only matters in that they are steep.
  AddQuad(mn.x, mn.z, mx.x, mx.z, mx.y, area);
  const glm::vec3 p[8] = {{mn.x, mn.y, mn.z}, {mx.x, mn.y, mn.z}, {mx.x, mn.y, mx.z}, {mn.x, mn.y, mx.z},
                          {mn.x, mx.y, mn.z}, {mx.x, mx.y, mn.z}, {mx.x, mx.y, mx.z}, {mn.x, mx.y, mx.z}};
  const int sides[4][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& s : sides) {
    AddTriangle(p[s[0]], p[s[1]], p[s[2]], kNavNotWalkable);
    AddTriangle(p[s[0]], p[s[2]], p[s[3]], kNavNotWalkable);
  }
}

// Sums the straight pieces: corners (0,0,0), (3,0,4), (3,0,10) give 5 + 6 = 11. No corners or a
// single one give 0.
float NavPath::Length() const {
  float len = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) len += glm::distance(corners[i - 1], corners[i]);
  return len;
}

// --- NavMesh ----------------------------------------------------------------------------

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() { Clear(); }

// Leaves an empty mesh that can be built again. Disabled areas are forgotten, so they must be
// switched off again after each build. Both counters move even if there was nothing to free.
void NavMesh::Clear() {
  // The query goes first because it points into the mesh. Both calls accept null.
  dtFreeNavMeshQuery(m_query);
  dtFreeNavMesh(m_nav);
  m_query = nullptr;
  m_nav = nullptr;
  m_bounds = {};
  m_disabledAreas = 0;
  ++m_buildId;
  ++m_version;
}

bool NavMesh::Valid() const { return m_nav != nullptr && m_query != nullptr; }

// A polygon passes if its flags share a bit with the mask. Mask 9 lets in areas 0 and 3, and -1
// becomes 0xffff, all sixteen areas. A disabled area has no flags, so no mask lets it in.
void NavMesh::FillFilter(dtQueryFilter& filter, int32_t areaMask) {
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<uint32_t>(areaMask) & 0xffffu));
  filter.setExcludeFlags(0);
}

namespace {

// Works only on its arguments and locals, so it runs without the lock on the worker or the calling
// thread. Input is checked before anything is indexed, and each failed stage returns at once with
// its reason.
BakedTile Bake(const NavMeshInput& input, const NavBuildSettings& s) {
  BakedTile out;
  auto problem = [&out](NavBuildError e, std::string m) {
    out.result = Problem(e, std::move(m));
    return out;
  };
  const size_t triCount = input.indices.size() / 3;
  // Comes before the multiple-of-3 test, so one or two stray indices count as empty input.
  if (triCount == 0 || input.vertices.empty()) return problem(NavBuildError::EmptyInput, "no triangles");
  if (input.indices.size() % 3 != 0) return problem(NavBuildError::BadInput, "index count is not a multiple of 3");
  if (!input.areas.empty() && input.areas.size() != triCount)
    return problem(NavBuildError::BadInput, "areas must be empty or one per triangle");
  if (input.vertices.size() > size_t(std::numeric_limits<int>::max()))
    return problem(NavBuildError::BadInput, "too many vertices");
  for (uint32_t i : input.indices)
    if (i >= input.vertices.size()) return problem(NavBuildError::BadInput, "triangle index out of range");
  for (uint8_t a : input.areas)
    if (a >= kNavAreaCount && a != kNavNotWalkable)
      return problem(NavBuildError::BadInput, "area id " + std::to_string(a) + " out of range 0..15");
  for (const glm::vec3& v : input.vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return problem(NavBuildError::BadInput, "vertex is not finite");
  if (std::string e = CheckSettings(s); !e.empty()) return problem(NavBuildError::BadSettings, e);


  const float* verts = &input.vertices[0].x;
  const int nverts = static_cast<int>(input.vertices.size());

  // Converts metres to whole cells. Height and radius round up and climb rounds down, so the agent
  // is never taken for smaller or more agile than asked. With 0.25 cells, height 1.8 is 7.2, so 8;
  // climb 0.4 is 1.6, so 1; radius 0.6 is 2.4, so 3.
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The setting is the side of a square in cells: size 8 gives 64 cells.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // A little head room so a flat input still has a voxel column height.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width > NavBuildSettings::kMaxGridSize || cfg.height > NavBuildSettings::kMaxGridSize)
    return problem(NavBuildError::TooLarge, "grid " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                                             " cells exceeds the one-tile limit; raise cellSize");
  if (cfg.width <= 0 || cfg.height <= 0) return problem(NavBuildError::BadInput, "input has no horizontal extent");

  // Walkability by slope, then the caller's area ids.
  std::vector<unsigned char> triAreas(triCount, RC_NULL_AREA);
  // A triangle's unit normal has y equal to the cosine of its tilt. With a 45 degree limit minUp
  // is about 0.707, so a 30 degree slope (0.866) passes, a 60 degree one (0.5) does not, and a
  // face pointing down has negative y.
  const float minUp = std::cos(s.agentMaxSlope * 3.14159265f / 180.0f);
  for (size_t t = 0; t < triCount; ++t) {
    const uint8_t area = input.areas.empty() ? 0 : input.areas[t];
    // Left at RC_NULL_AREA but still rasterised below, so an obstacle blocks the ground it covers.
    if (area == kNavNotWalkable) continue;
    const glm::vec3& a = input.vertices[input.indices[t * 3]];
    const glm::vec3& b = input.vertices[input.indices[t * 3 + 1]];
    const glm::vec3& c = input.vertices[input.indices[t * 3 + 2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle without surface has no normal; skipping it avoids a division by zero.
    if (len <= 0.0f) continue;
    if (n.y / len >= minUp) triAreas[t] = ToRecastArea(area);
  }
  // Recast takes int indices. They fit, because each is below the vertex count, which was checked
  // against the int limit.
  std::vector<int> tris(input.indices.begin(), input.indices.end());

  rcContext ctx(false);
  RecastScratch r;
  r.solid = rcAllocHeightfield();
  if (!r.solid || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return problem(NavBuildError::RecastFailed, "heightfield");
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), triAreas.data(), static_cast<int>(triCount), *r.solid,
                            cfg.walkableClimb))
    return problem(NavBuildError::RecastFailed, "rasterise");
  // The order matters: this filter can make spans walkable again, so it has to run before the
  // ledge and head-room filters, which take walkable spans away.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);

  r.chf = rcAllocCompactHeightfield();
  if (!r.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf))
    return problem(NavBuildError::RecastFailed, "compact heightfield");
  // Pulls the walkable ground in from walls and edges by the agent's radius. Afterwards an agent's
  // centre may go right up to a polygon's border, so queries need no radius.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf)) return problem(NavBuildError::RecastFailed, "erode");
  // Watershed regions give the best polygons for open island ground.
  if (!rcBuildDistanceField(&ctx, *r.chf)) return problem(NavBuildError::RecastFailed, "distance field");
  if (!rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return problem(NavBuildError::RecastFailed, "regions");

  r.cset = rcAllocContourSet();
  if (!r.cset || !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
    return problem(NavBuildError::RecastFailed, "contours");
  if (r.cset->nconts == 0) return problem(NavBuildError::NoWalkable, "no walkable ground after filtering");
  r.pmesh = rcAllocPolyMesh();
  if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh))
    return problem(NavBuildError::RecastFailed, "polygon mesh");
  r.dmesh = rcAllocPolyMeshDetail();
  if (!r.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh))
    return problem(NavBuildError::RecastFailed, "detail mesh");
  if (r.pmesh->npolys == 0) return problem(NavBuildError::NoWalkable, "no walkable polygons");
  // Detour's vertex indices are 16 bits wide, and tile creation below would refuse this many
  // without saying why.
  if (r.pmesh->nverts >= 0xffff) return problem(NavBuildError::TooLarge, "too many polygon vertices for one tile");

  // Gives area a the bit 1 << a, so area 3 gets flag 8. SetAreaEnabled must restore the same bit.
  std::vector<unsigned short> flags(r.pmesh->npolys);
  for (int i = 0; i < r.pmesh->npolys; ++i) {
    const int area = FromRecastArea(r.pmesh->areas[i]);
    flags[i] = static_cast<unsigned short>(area >= 0 && area < kNavAreaCount ? 1u << area : 0u);
  }

  dtNavMeshCreateParams p{};
  p.verts = r.pmesh->verts;
  p.vertCount = r.pmesh->nverts;
  p.polys = r.pmesh->polys;
  p.polyAreas = r.pmesh->areas;
  p.polyFlags = flags.data();
  p.polyCount = r.pmesh->npolys;
  p.nvp = r.pmesh->nvp;
  p.detailMeshes = r.dmesh->meshes;
  p.detailVerts = r.dmesh->verts;
  p.detailVertsCount = r.dmesh->nverts;
  p.detailTris = r.dmesh->tris;
  p.detailTriCount = r.dmesh->ntris;
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, r.pmesh->bmin);
  rcVcopy(p.bmax, r.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&p, &data, &dataSize)) return problem(NavBuildError::DetourFailed, "tile data");
  // Copied into a vector so that the cache holds ordinary memory and Detour's buffer can be freed
  // here.
  out.data.assign(data, data + dataSize);
  dtFree(data);
  out.result.polygons = r.pmesh->npolys;
  return out;
}

}  // namespace



uint64_t NavMesh::BuildKey(const NavMeshInput& input, const NavBuildSettings& settings) {
  return InputKey(input, settings);
}

uint64_t NavMesh::Prebake(NavMeshInput input, const NavBuildSettings& settings) {
  const uint64_t key = InputKey(input, settings);
  TileCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  // Queued, being baked or already cached: there is nothing to add, and the caller gets the same
  // key.
  if (cache.baking.count(key)) return key;
  for (const CachedTile& t : cache.tiles)
    if (t.key == key) return key;
  cache.baking.insert(key);
  cache.pending.push_back({key, std::move(input), settings});
  // The running worker looks at the queue again under this lock before it ends, so it will find
  // the new entry.
  if (cache.draining) return key;
  cache.draining = true;
  std::thread worker;
  try {
    worker = std::thread(DrainPendingBakes);
  } catch (const std::system_error&) {
    // No thread to be had: nothing is baked ahead, the level's own build runs Recast.
    cache.pending.clear();
    // Without this, Build for this key and WaitForPrebakes would wait forever. No worker was
    // running, so the queue just cleared held this one entry only.
    cache.baking.erase(key);
    cache.draining = false;
    return key;
  }
  worker.detach();
  return key;
}

bool NavMesh::IsCached(uint64_t key) {
  TileCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  for (const CachedTile& t : cache.tiles)
    if (t.key == key) return true;
  return false;
}

void NavMesh::WaitForPrebakes() {
  TileCache& cache = Cache();
  std::unique_lock lock(cache.mutex);
  // Waits for queued bakes as well as the one in progress, including any that are added meanwhile.
  cache.baked.wait(lock, [&cache] { return cache.baking.empty(); });
}

uint64_t NavMesh::RecastBuilds() { return Cache().recastBuilds.load(); }

NavBuildResult NavMesh::Build(const NavMeshInput& input, const NavBuildSettings& s) {
  // Done before anything can fail, so a failed build leaves an empty mesh and not the previous
  // one.
  Clear();
  m_settings = s;

  const uint64_t key = InputKey(input, s);
  TileCache& cache = Cache();
  {
    std::unique_lock lock(cache.mutex);
    // Waits for this key only, but bakes run in order, so a key far back in the queue also waits
    // for those ahead of it.
    cache.baked.wait(lock, [&] { return cache.baking.count(key) == 0; });
    for (auto it = cache.tiles.begin(); it != cache.tiles.end(); ++it) {
      if (it->key != key) continue;
      CachedTile hit = std::move(*it);
      cache.tiles.erase(it);
      // Each mesh gets its own copy because Detour writes into the tile, for instance when
      // SetAreaEnabled changes flags; the cached bytes must stay as baked. It comes from dtAlloc
      // because the mesh frees it with dtFree.
      auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(hit.data.size()), DT_ALLOC_PERM));
      // The erase above made the iterator invalid, so the loop cannot go on; control falls through
      // to a fresh bake.
      if (!data) break;
      std::copy(hit.data.begin(), hit.data.end(), data);
      const int size = static_cast<int>(hit.data.size()), polygons = hit.polygons;
      // Back in at the end, as the most recently used.
      cache.tiles.push_back(std::move(hit));
      lock.unlock();
      return Adopt(data, size, s, polygons);
    }
  }

  BakedTile baked = Bake(input, s);
  if (!baked.result) return Fail(baked.result.error, baked.result.message);
  ++cache.recastBuilds;
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(baked.data.size()), DT_ALLOC_PERM));
  if (!data) return Fail(NavBuildError::DetourFailed, "tile data");
  std::copy(baked.data.begin(), baked.data.end(), data);
  const int size = static_cast<int>(baked.data.size()), polygons = baked.result.polygons;
  {
    std::lock_guard lock(cache.mutex);
    cache.Store({key, std::move(baked.data), polygons});
  }
  return Adopt(data, size, s, polygons);
}

// Shared last step of a cache hit and a fresh bake. `data` must come from dtAlloc:
// DT_TILE_FREE_DATA makes the mesh its owner. The mesh is set up first, since the query is bound
// to it.
NavBuildResult NavMesh::Adopt(unsigned char* data, int dataSize, const NavBuildSettings& s, int polygons) {
  m_nav = dtAllocNavMesh();
  if (!m_nav || dtStatusFailed(m_nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
    if (!m_nav) dtFree(data);
    Clear();
    return Fail(NavBuildError::DetourFailed, "navmesh init");
  }
  m_query = dtAllocNavMeshQuery();
  if (!m_query || dtStatusFailed(m_query->init(m_nav, kMaxQueryNodes))) {
    Clear();
    return Fail(NavBuildError::DetourFailed, "query init");
  }

  // Bounds of the polygons themselves (the detail heights included), not of the input.
  const dtNavMesh* nav = m_nav;
  // Reached through a const pointer because Detour's non-const getTile is private. The mesh has a
  // single tile, at index 0.
  const dtMeshTile* tile = nav->getTile(0);
  glm::vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
  for (int i = 0; i < tile->header->vertCount; ++i) {
    mn = glm::min(mn, V(&tile->verts[i * 3]));
    mx = glm::max(mx, V(&tile->verts[i * 3]));
  }
  m_bounds = {mn, mx};
  // Half extents of the box in which Raycast and FindPath look for ground near their points. A
  // radius of 0.5 gives 1.5 to each side, and the agent's height up and down.
  const float reach = 2.0f * s.agentRadius + 0.5f;
  m_queryExtents = {reach, s.agentHeight, reach};
  ++m_buildId;
  ++m_version;

  NavBuildResult ok;
  ok.polygons = polygons;
  return ok;
}

int NavMesh::PolygonCount() const {
  if (!Valid()) return 0;
  const dtNavMesh* nav = m_nav;
  return nav->getTile(0)->header->polyCount;
}

// Goes by area id and not by flags, so a disabled area still has bounds. Without a polygon of that
// area it returns false and leaves `out` as it was.
bool NavMesh::AreaBounds(int area, NavBounds& out) const {
  if (!Valid()) return false;
  const dtNavMesh* nav = m_nav;
  const dtMeshTile* tile = nav->getTile(0);
  bool any = false;
  glm::vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPoly& poly = tile->polys[i];
    if (poly.getType() != DT_POLYTYPE_GROUND || FromRecastArea(poly.getArea()) != area) continue;
    for (int v = 0; v < poly.vertCount; ++v) {
      mn = glm::min(mn, V(&tile->verts[poly.verts[v] * 3]));
      mx = glm::max(mx, V(&tile->verts[poly.verts[v] * 3]));
    }
    any = true;
  }
  if (any) out = {mn, mx};
  return any;
}

void NavMesh::SetAreaEnabled(int area, bool enabled) {
  if (area < 0 || area >= kNavAreaCount) {
    Log::Errorf("NavMesh::SetAreaEnabled: area {} out of range 0..15", area);
    return;
  }
  const uint32_t bit = 1u << area;
  // No change, no new version: m_version moves only when query results may differ. m_buildId stays
  // put here, as the polygons remain the same.
  if (enabled == ((m_disabledAreas & bit) == 0)) return;
  m_disabledAreas = enabled ? (m_disabledAreas & ~bit) : (m_disabledAreas | bit);
  ++m_version;
  if (!Valid()) return;
  const dtNavMesh* nav = m_nav;
  const dtMeshTile* tile = nav->getTile(0);
  const dtPolyRef base = m_nav->getPolyRefBase(tile);
  for (int i = 0; i < tile->header->polyCount; ++i) {
    if (FromRecastArea(tile->polys[i].getArea()) != area) continue;
    // The polygon's index sits in the lowest bits of a reference, so OR-ing it into the tile's
    // base gives its reference. Area 3 goes from flag 8 to 0 and back, while its area id stays.
    m_nav->setPolyFlags(base | static_cast<dtPolyRef>(i), static_cast<unsigned short>(enabled ? bit : 0u));
  }
}

NavHit NavMesh::ClosestPoint(glm::vec3 position, glm::vec3 halfExtents, int32_t areaMask) const {
  NavHit hit;
  if (!Valid()) return hit;
  dtQueryFilter filter;
  FillFilter(filter, areaMask);
  dtPolyRef ref = 0;
  float pt[3];
  // The search also succeeds when the box holds no matching polygon, and then leaves ref at 0, so
  // both must be tested.
  if (dtStatusFailed(m_query->findNearestPoly(&position.x, &halfExtents.x, &filter, &ref, pt)) || ref == 0) return hit;
  unsigned char area = 0;
  m_nav->getPolyArea(ref, &area);
  hit.found = true;
  hit.position = V(pt);
  hit.distance = glm::distance(position, hit.position);
  hit.area = FromRecastArea(area);
  hit.polygon = ref;
  return hit;
}

NavHit NavMesh::SampleNearest(glm::vec3 position, float maxDistance, int32_t areaMask) const {
  // Written this way round so that NaN is refused along with zero and negative distances.
  if (!(maxDistance > 0.0f)) return {};
  // The box holds the sphere; the nearest polygon in the box is the nearest overall, so a
  // nearest point outside the sphere means nothing is inside it.
  NavHit hit = ClosestPoint(position, glm::vec3(maxDistance), areaMask);
  // The box reaches further than the sphere at its corners: with maxDistance 2, a point 1.8 away
  // in both x and z is inside the box but about 2.55 away, so it is dropped.
  if (hit.found && hit.distance > maxDistance) return {};
  return hit;
}

NavRayHit NavMesh::Raycast(glm::vec3 start, glm::vec3 end, int32_t areaMask) const {
  NavRayHit out;
  // Only the start is snapped to the mesh; the ray then runs along the surface towards the end as
  // given.
  const NavHit from = ClosestPoint(start, m_queryExtents, areaMask);
  if (!from.found) return out;
  out.startFound = true;
  dtQueryFilter filter;
  FillFilter(filter, areaMask);
  float t = 0.0f;
  float normal[3] = {0, 0, 0};
  dtPolyRef path[kMaxPathPolys];
  int npath = 0;
  const glm::vec3 s = from.position;
  if (dtStatusFailed(m_query->raycast(from.polygon, &s.x, &end.x, &filter, &t, normal, path, &npath, kMaxPathPolys)))
    return out;
  // Detour's way of saying that the ray met no wall before the end.
  if (t == std::numeric_limits<float>::max()) {
    out.position = end;
    float h = end.y;
    // Puts the end on the surface of the last polygon crossed; if that gives no height, the
    // caller's y stays.
    if (npath > 0 && dtStatusSucceed(m_query->getPolyHeight(path[npath - 1], &end.x, &h))) out.position.y = h;
    out.fraction = 1.0f;
    return out;
  }
  out.hit = true;
  out.fraction = t;
  // A t of 0.25 on a 10 unit ray stops 2.5 units along. The y here is interpolated between the
  // snapped start and the given end, not read from the surface.
  out.position = s + (end - s) * t;
  out.normal = V(normal);
  return out;
}

NavPath NavMesh::FindPath(glm::vec3 start, glm::vec3 end, int32_t areaMask) const {
  NavPath out;
  const NavHit a = ClosestPoint(start, m_queryExtents, areaMask);
  const NavHit b = ClosestPoint(end, m_queryExtents, areaMask);
  if (!a.found || !b.found) return out;
  dtQueryFilter filter;
  FillFilter(filter, areaMask);
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  const dtStatus st = m_query->findPath(a.polygon, b.polygon, &a.position.x, &b.position.x, &filter, polys, &npolys,
                                        kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return out;
  glm::vec3 target = b.position;
  // Detour also succeeds when it only got near the goal, so both the last polygon and the partial
  // flag are checked.
  const bool complete = polys[npolys - 1] == b.polygon && !dtStatusDetail(st, DT_PARTIAL_RESULT);
  // Moves the target onto the last polygon reached, so that the corners end there and not at a
  // goal outside the corridor.
  if (!complete) m_query->closestPointOnPoly(polys[npolys - 1], &b.position.x, &target.x, nullptr);
  float straight[kMaxPathPolys * 3];
  int nstraight = 0;
  // Pulls the polygon list into a taut line whose corners include the start and the target. The
  // two nulls skip the corner flags and polygon references.
  if (dtStatusFailed(m_query->findStraightPath(&a.position.x, &target.x, polys, npolys, straight, nullptr, nullptr,
                                               &nstraight, kMaxPathPolys)))
    return out;
  out.corners.reserve(nstraight);
  for (int i = 0; i < nstraight; ++i) out.corners.push_back(V(&straight[i * 3]));
  out.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
  return out;
}

NavHit NavMesh::RandomPoint(int32_t areaMask) const {
  NavHit hit;
  if (!Valid()) return hit;
  dtQueryFilter filter;
  FillFilter(filter, areaMask);
  dtPolyRef ref = 0;
  float pt[3];
  // Detour weights polygons by their area, so points spread over the ground and do not crowd where
  // polygons are small. It fails if the mask matches no enabled polygon.
  if (dtStatusFailed(m_query->findRandomPoint(&filter, DtRandom, &ref, pt)) || ref == 0) return hit;
  unsigned char area = 0;
  m_nav->getPolyArea(ref, &area);
  hit.found = true;
  hit.position = V(pt);
  hit.area = FromRecastArea(area);
  hit.polygon = ref;
  return hit;
}

}  // namespace eng
