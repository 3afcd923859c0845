/*
 * Forwards ray and sphere queries to the current PhysicsSystem and translates the user ids in the
 * results back into Collider pointers. It holds no state of its own.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  // Runs the full query and drops the details.
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  // Cleared before any early return, so a miss never shows an older hit.
  hit = {};
  PhysicsSystem* sys = PhysicsSystem::Current();
  if (!sys) return false;
  const RayHit r = sys->Physics().RayCast(origin, direction, maxDistance, layerMask);
  if (!r.hit) return false;
  hit.point = r.point;
  hit.normal = r.normal;
  hit.distance = r.distance;
  hit.collider = sys->FromUser(r.user);
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask) {
  std::vector<Collider*> out;
  PhysicsSystem* sys = PhysicsSystem::Current();
  if (!sys) return out;
  std::vector<OverlapHit> hits;
  sys->Physics().OverlapSphere(center, radius, layerMask, hits);
  // An id that no longer leads to a collider is skipped, so the result holds no null pointers and
  // may be shorter than hits.
  for (const OverlapHit& h : hits)
    if (Collider* c = sys->FromUser(h.user)) out.push_back(c);
  return out;
}

}  // namespace eng
