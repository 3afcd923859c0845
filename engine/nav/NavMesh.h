#pragma once
// NavMesh: a walkable surface built with Recast from triangle soup, queried with Detour.
//
// Sections
//   1. Areas and masks
//   2. Build input and settings
//   3. Query results
//   4. NavMesh
//
// Coordinates are world metres, y up. One NavMesh is one Detour tile covering the whole
// input (the island levels are small); see NavBuildSettings for the size limit.
// A NavMesh is not thread-safe: queries reuse one Detour query object and its node pool.
// Heights are voxel-quantised: the surface lies up to one cellHeight above the input ground
// (0.1 m by default), so compare positions across (x, z) when the height does not matter.

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

// ---------------------------------------------------------------------------------------
// 1. Areas and masks
//
// Every polygon carries one area id. A level tags the ground of each of its chunks with
// its own area so that queries can be limited to a chunk. An area mask has bit (1 << area)
// set for every area a query may use; kNavAllAreas (-1) means every area.
// Detour keeps the area as the polygon's area and (1 << area) as its 16-bit include flags,
// so there are kNavAreaCount areas. Area 0 is the ordinary walkable ground.
// ---------------------------------------------------------------------------------------
inline constexpr int kNavAreaCount = 16;
inline constexpr int32_t kNavAllAreas = -1;
// Per-triangle area value for geometry that blocks but is never walked on (walls, props).
inline constexpr uint8_t kNavNotWalkable = 0xff;

inline constexpr int32_t NavAreaMask(int area) { return area >= 0 && area < kNavAreaCount ? int32_t(1) << area : 0; }

struct NavBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
};

// ---------------------------------------------------------------------------------------
// 2. Build input and settings
// ---------------------------------------------------------------------------------------

// Triangle soup: ground and obstacles together. A triangle's up side is the one towards which
// (b - a) x (c - a) points (Recast's convention); only triangles facing up within
// agentMaxSlope are walkable, the rest only block.
struct NavMeshInput {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  std::vector<uint8_t> areas;     // one per triangle: 0..kNavAreaCount-1 or kNavNotWalkable; empty = all 0

  void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, uint8_t area = 0);
  // Horizontal rectangle at height y, facing up.
  void AddQuad(float minX, float minZ, float maxX, float maxZ, float y, uint8_t area = 0);
  // Closed axis-aligned box (an obstacle: its sides block; its top is walkable only when
  // area is walkable and the agent can climb onto it).
  void AddBox(glm::vec3 min, glm::vec3 max, uint8_t area = kNavNotWalkable);
  size_t TriangleCount() const { return indices.size() / 3; }
};

struct NavBuildSettings {
  float cellSize = 0.2f;           // [Unit: m] [Limit: > 0] voxel size across; about agentRadius / 2
  float cellHeight = 0.1f;         // [Unit: m] [Limit: > 0] voxel size up
  float agentRadius = 0.4f;        // [Unit: m] [Limit: >= 0] walls are kept this far away
  float agentHeight = 1.8f;        // [Unit: m] [Limit: >= 3 * cellHeight] lowest ceiling walked under
  float agentMaxClimb = 0.4f;      // [Unit: m] [Limit: >= 0] highest ledge stepped up
  float agentMaxSlope = 45.0f;     // [Unit: degrees] [Limit: 0..90] steepest walkable triangle
  float regionMinSize = 8.0f;      // [Unit: cells] [Limit: >= 0] islands smaller than this squared are dropped
  float regionMergeSize = 20.0f;   // [Unit: cells] [Limit: >= 0] regions smaller than this squared are merged
  float edgeMaxLength = 12.0f;     // [Unit: m] [Limit: >= 0] longest polygon edge on the border; 0 = no limit
  float edgeMaxError = 1.3f;       // [Unit: cells] [Limit: 0.1..3] how far a border may stray from the voxels
  int vertsPerPoly = 6;            // [Limit: 3..6]
  float detailSampleDistance = 6.0f;  // [Unit: cells] [Limit: 0 or >= 0.9] height detail spacing; 0 = none
  float detailSampleMaxError = 1.0f;  // [Unit: cells] [Limit: >= 0] height detail error
  // Grids larger than this per side are refused (one tile; Detour's 16-bit vertex indices).
  static constexpr int kMaxGridSize = 4096;
};

enum class NavBuildError {
  None,
  EmptyInput,    // no triangles
  BadInput,      // index out of range, area out of range, size mismatch
  BadSettings,   // a setting outside its limits
  TooLarge,      // grid over kMaxGridSize cells per side
  NoWalkable,    // nothing left to walk on after filtering
  RecastFailed,  // a Recast stage failed (message says which)
  DetourFailed,  // Detour could not take the polygons
};

struct NavBuildResult {
  NavBuildError error = NavBuildError::None;
  std::string message;
  int polygons = 0;
  explicit operator bool() const { return error == NavBuildError::None; }
};

// ---------------------------------------------------------------------------------------
// 3. Query results
// ---------------------------------------------------------------------------------------

// A point on the mesh. When found is false nothing else is meaningful (position stays zero).
struct NavHit {
  bool found = false;
  glm::vec3 position{0.0f};
  float distance = 0.0f;   // [Unit: m] from the query point
  int area = -1;           // area id of the polygon
  uint32_t polygon = 0;    // Detour polygon reference
  int32_t AreaMask() const { return found ? NavAreaMask(area) : 0; }
};

// A straight walk along the surface. hit is true when a wall (or an excluded area) stops it.
struct NavRayHit {
  bool startFound = false;  // false: the start is off the mesh, nothing else is meaningful
  bool hit = false;
  glm::vec3 position{0.0f}; // where the walk ends: the end point, or the wall hit
  glm::vec3 normal{0.0f};   // wall normal (horizontal) when hit
  float fraction = 1.0f;    // [0, 1] along start -> end
};

enum class NavPathStatus {
  NotFound,  // start or end is not near the mesh, or nothing is reachable
  Complete,  // reaches the end
  Partial,   // ends at the reachable point nearest the end
};

struct NavPath {
  NavPathStatus status = NavPathStatus::NotFound;
  std::vector<glm::vec3> corners;  // start, turning points, end (string-pulled)
  float Length() const;
};

// ---------------------------------------------------------------------------------------
// 4. NavMesh
// ---------------------------------------------------------------------------------------
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the mesh (every area is enabled again). On failure the previous mesh is dropped
  // (Valid() is false), the error is logged and returned. Agents built on the old mesh
  // notice through BuildId(). An input and settings built before (one of the last 16) reuse
  // that build's tile data instead of running Recast again.
  NavBuildResult Build(const NavMeshInput& input, const NavBuildSettings& settings = {});
  void Clear();

  // ---- prebaking (process-wide, any thread may call)
  // What a build of this input and settings is cached under.
  static uint64_t BuildKey(const NavMeshInput& input, const NavBuildSettings& settings);
  // Bakes the tile data of this input on a worker thread into the cache of recent builds,
  // unless it is there or being baked; returns its key. Bakes run one at a time, in the
  // order asked. A Build of the same input then takes
  // the tile data (waiting for the worker if it has not finished) instead of running Recast:
  // the same mesh, without the build in the caller's frame. A bake that fails stores
  // nothing; the Build reports the problem as it always does.
  static uint64_t Prebake(NavMeshInput input, const NavBuildSettings& settings = {});
  static bool IsCached(uint64_t key);
  static void WaitForPrebakes();
  // Recast builds that Build itself ran (cache misses), since the process started.
  static uint64_t RecastBuilds();
  bool Valid() const;
  uint32_t BuildId() const { return m_buildId; }  // changes with every Build/Clear
  const NavBuildSettings& Settings() const { return m_settings; }

  // Nearest point on the mesh within maxDistance (a sphere) over the areas in areaMask.
  // [Unit: m] [Limit: maxDistance > 0]. Not found when nothing lies in range.
  NavHit SampleNearest(glm::vec3 position, float maxDistance, int32_t areaMask = kNavAllAreas) const;
  // Nearest point inside the box position +- halfExtents (Detour's own search), over areaMask.
  NavHit ClosestPoint(glm::vec3 position, glm::vec3 halfExtents, int32_t areaMask = kNavAllAreas) const;
  // Walks from start (snapped to the mesh within the query extents) towards end along the surface.
  NavRayHit Raycast(glm::vec3 start, glm::vec3 end, int32_t areaMask = kNavAllAreas) const;
  // Shortest path; start and end are snapped within the query extents.
  NavPath FindPath(glm::vec3 start, glm::vec3 end, int32_t areaMask = kNavAllAreas) const;
  // Uniform over the surface of the areas in areaMask, drawn from eng::Random.
  NavHit RandomPoint(int32_t areaMask = kNavAllAreas) const;

  // Bounds of all polygons, or of the polygons of one area (false when the area is empty).
  NavBounds Bounds() const { return m_bounds; }
  bool AreaBounds(int area, NavBounds& out) const;
  int PolygonCount() const;

  // Disables (or re-enables) every polygon of an area for all queries and agents: a gate
  // closes a chunk of ground by giving it an area of its own. Bumps Version().
  void SetAreaEnabled(int area, bool enabled);
  bool AreaEnabled(int area) const { return area >= 0 && area < kNavAreaCount && (m_disabledAreas & (1u << area)) == 0; }
  // Changes whenever walkability changes (SetAreaEnabled, Build), so agents re-check paths.
  uint32_t Version() const { return m_version; }

  // Box half size used to snap points to the mesh where a call takes no radius.
  // [Unit: m] default (2 * agentRadius + 0.5, agentHeight, 2 * agentRadius + 0.5).
  glm::vec3 QueryExtents() const { return m_queryExtents; }
  void SetQueryExtents(glm::vec3 halfExtents) { m_queryExtents = halfExtents; }

  // Detour access for the agent system and benchmarks.
  dtNavMesh* Detour() const { return m_nav; }
  dtNavMeshQuery* Query() const { return m_query; }
  // Fills a Detour filter that passes exactly the areas in areaMask.
  static void FillFilter(dtQueryFilter& filter, int32_t areaMask);

 private:
  // Takes the tile data (Detour frees it) and makes it the mesh.
  NavBuildResult Adopt(unsigned char* data, int dataSize, const NavBuildSettings& s, int polygons);

  dtNavMesh* m_nav = nullptr;
  dtNavMeshQuery* m_query = nullptr;
  NavBuildSettings m_settings;
  NavBounds m_bounds;
  glm::vec3 m_queryExtents{1.3f, 1.8f, 1.3f};
  uint32_t m_buildId = 0;
  uint32_t m_version = 0;
  uint32_t m_disabledAreas = 0;
};

}  // namespace eng
