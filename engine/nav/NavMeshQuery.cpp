/*
 * Answers navigation queries for whichever NavSystem is current, through static functions that
 * keep no state. CurrentMesh settles availability in one place, and SourceBounds goes to the
 * active surface instead. Functions with an output parameter reset it first, so a failed query
 * can't leave an earlier caller's result in it.
 */
#include "engine/nav/NavMeshQuery.h"

#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"

namespace eng {

namespace {
NavMesh* CurrentMesh() {
  NavSystem* s = NavSystem::Current();
  // Null stands for both no current system and a mesh that isn't valid, so callers need one check.
  return s && s->Mesh().Valid() ? &s->Mesh() : nullptr;
}
}  // namespace

bool NavMeshQuery::HasMesh() { return CurrentMesh() != nullptr; }

bool NavMeshQuery::SamplePosition(const glm::vec3& position, NavMeshHit& hit, float maxDistance, int32_t areaMask) {
  hit = {};
  NavMesh* m = CurrentMesh();
  // Written as a negated comparison so that a NaN distance is rejected along with zero and
  // negative ones.
  if (!m || !(maxDistance > 0.0f) || areaMask == 0) return false;
  const NavHit h = m->SampleNearest(position, maxDistance, areaMask);
  if (!h.found) return false;
  hit.position = h.position;
  hit.distance = h.distance;
  hit.area = h.area;
  hit.mask = h.AreaMask();
  return true;
}

bool NavMeshQuery::MeshBounds(NavBounds& out) {
  out = {};
  NavMesh* m = CurrentMesh();
  if (!m) return false;
  out = m->Bounds();
  return true;
}

bool NavMeshQuery::AreaBounds(int area, NavBounds& out) {
  out = {};
  NavMesh* m = CurrentMesh();
  return m && m->AreaBounds(area, out);
}

bool NavMeshQuery::SourceBounds(NavBounds& out) {
  out = {};
  NavSystem* s = NavSystem::Current();
  const NavMeshSurface* surface = s ? s->ActiveSurface() : nullptr;
  if (!surface || !surface->IsCurrent()) return false;
  out = surface->SourceBounds();
  return true;
}

NavPath NavMeshQuery::FindPath(const glm::vec3& from, const glm::vec3& to, int32_t areaMask) {
  NavMesh* m = CurrentMesh();
  return m ? m->FindPath(from, to, areaMask) : NavPath{};
}

}  // namespace eng
