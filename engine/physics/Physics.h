#pragma once
// Physics: queries on the current world's physics, as game code asks them.
//
//   eng::RaycastHit hit;
//   if (eng::Physics::Raycast(origin, {0, -1, 0}, hit, 1.0f, eng::Layers::Mask({"Ground"}))) ...
//
// Without physics in the current world every query finds nothing.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

class Collider;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;        // [Unit: m]
  Collider* collider = nullptr; // valid during the calling frame
};

struct Physics {
  // Closest body hit along origin + direction * t, t in [0, maxDistance]. Triggers are never hit.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask = kAllLayers);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask = kAllLayers);
  // Colliders of the bodies overlapping the sphere, in a stable order.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers);
};

}  // namespace eng
