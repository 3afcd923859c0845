#pragma once
// NavMeshSurface: builds its world's navigation mesh when it wakes (a level is loaded).
//
// Geometry comes from every NavGeometrySource component on this object and its active
// children, plus the triangles given with SetExtraInput (tests, tools). The build replaces the
// world's mesh; agents already walking are snapped onto it. When the surface is destroyed the
// mesh is cleared, unless another surface has built one since (the next level's surface
// wakes before the old level is gone).
//
// Prebaking: PrebakeTemplate reads a template's surface and sources without waking or
// listing anything and bakes that mesh on a worker thread (NavMesh::Prebake); when the
// template is instantiated under the same parent later, its build finds the mesh baked.

#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavSystem;
class World;

class NavMeshSurface final : public Component {
 public:
  bool buildOnAwake = true;
  float agentRadius = 0.4f;    // [Unit: m]
  float agentHeight = 1.8f;    // [Unit: m]
  float agentMaxClimb = 0.4f;  // [Unit: m]
  float agentMaxSlope = 45.0f; // [Unit: degrees]
  float cellSize = 0.2f;       // [Unit: m]
  float cellHeight = 0.1f;     // [Unit: m]

  NavBuildResult BuildNavMesh();
  // What a build reads: the extra triangles and every active source's, and the settings.
  NavMeshInput GatherInput() const;
  NavBuildSettings BuildSettings() const;
  // The cache key of the last build (0 before one).
  uint64_t LastBuildKey() const { return m_lastKey; }
  // Starts the bake of the mesh the template's root surface would build under `parent`;
  // its key, or nothing when the root has no surface. Throws AssetError for a broken template.
  static std::optional<uint64_t> PrebakeTemplate(World& world, const Template& t, Transform* parent);
  void SetExtraInput(NavMeshInput input) { m_extra = std::move(input); }
  // Bounds of the triangles of the last build (all of them, obstacles included).
  const NavBounds& SourceBounds() const { return m_sourceBounds; }
  const NavBuildResult& LastBuild() const { return m_result; }
  bool IsCurrent() const;

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("buildOnAwake", buildOnAwake);
    v("agentRadius", agentRadius);
    v("agentHeight", agentHeight);
    v("agentMaxClimb", agentMaxClimb);
    v("agentMaxSlope", agentMaxSlope);
    v("cellSize", cellSize);
    v("cellHeight", cellHeight);
  }

 private:
  NavSystem* m_system = nullptr;
  NavMeshInput m_extra;
  NavBounds m_sourceBounds;
  NavBuildResult m_result;
  uint32_t m_buildId = 0;
  uint64_t m_lastKey = 0;
};

}  // namespace eng
