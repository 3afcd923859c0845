/*
 * Gathers triangles and settings, builds them into the mesh owned by the shared NavSystem, and
 * remembers the build id it got. Awake must run first because it acquires the system. That id
 * decides ownership later: IsCurrent compares it with the mesh's present id, and OnDestroy clears
 * the mesh only on a match.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometrySource.h"
#include "engine/nav/NavSystem.h"

namespace eng {

ENG_COMPONENT(NavMeshSurface);

void NavMeshSurface::Awake() {
  m_system = &NavSystem::Acquire(GetGameObject().GetWorld());
  if (buildOnAwake) BuildNavMesh();
}

void NavMeshSurface::OnDestroy() {
  if (!m_system) return;
  // The mesh is cleared and the agents refreshed while the system is still held; Release comes
  // last because the system may not outlive it.
  if (IsCurrent()) {
    m_system->Mesh().Clear();
    m_system->SetActiveSurface(nullptr);
    m_system->OnMeshChanged();
  }
  NavSystem::Release(GetGameObject().GetWorld());
  m_system = nullptr;
}

bool NavMeshSurface::IsCurrent() const {
  // Id 0 means this surface has no successful build to its name, so it never matches.
  return m_system && m_buildId != 0 && m_system->Mesh().BuildId() == m_buildId;
}

NavMeshInput NavMeshSurface::GatherInput() const {
  NavMeshInput input = m_extra;
  std::vector<NavGeometrySource*> sources;
  GetGameObject().GetComponentsInChildren<NavGeometrySource>(sources);
  for (const NavGeometrySource* s : sources) s->CollectNavGeometry(input);
  return input;
}

NavBuildSettings NavMeshSurface::BuildSettings() const {
  NavBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  return s;
}

std::optional<uint64_t> NavMeshSurface::PrebakeTemplate(World& world, const Template& t, Transform* parent) {
  std::optional<uint64_t> key;
  // Input and settings come from the same two functions BuildNavMesh uses, which lets the later
  // build arrive at the same key.
  world.ReadTemplate(t, parent, [&key](GameObject& root) {
    if (const NavMeshSurface* surface = root.GetComponent<NavMeshSurface>())
      key = NavMesh::Prebake(surface->GatherInput(), surface->BuildSettings());
  });
  return key;
}

NavBuildResult NavMeshSurface::BuildNavMesh() {
  if (!m_system) {
    m_result = {NavBuildError::BadInput, "the surface has not woken", 0};
    return m_result;
  }
  const NavMeshInput input = GatherInput();

  m_sourceBounds = {};
  if (!input.vertices.empty()) {
    // Starting from the opposite extremes lets the first vertex replace both corners. Vertices (1,
    // 0, 2) and (-3, 1, 0) give lo (-3, 0, 0) and hi (1, 1, 2).
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& v : input.vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    m_sourceBounds = {lo, hi};
  }

  const NavBuildSettings s = BuildSettings();
  m_lastKey = NavMesh::BuildKey(input, s);
  m_result = m_system->Mesh().Build(input, s);
  m_system->OnMeshChanged();
  if (m_result) {
    m_buildId = m_system->Mesh().BuildId();
    m_system->SetActiveSurface(this);
  } else {
    // Dropping the id makes IsCurrent false, so destroying this surface later won't clear the
    // mesh.
    m_buildId = 0;
    Log::Errorf("{}: navigation mesh build failed: {}", ToString(), m_result.message);
  }
  return m_result;
}

}  // namespace eng
