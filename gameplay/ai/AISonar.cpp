/*
 * Looks for an escape direction by testing evenly spaced points round the character and keeping
 * the one over ground that lies farthest from the player's leader.
 */
#include "gameplay/ai/AISonar.h"

#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "foundation/config/RegisterConfigurations.h"
#include "gameplay/crowd/CrowdLeader.h"

ENG_COMPONENT(cAISonar);

void cAISonar::SetRadius(float radius) {
  m_Radius = radius;
  m_PlayerAvoidRadius = radius;
}

uint32_t cAISonar::GroundMask() const {
  // A mask set on the component is used as it is; otherwise the layer number becomes a bit, so
  // layer 3 gives 8.
  if (m_GroundLayer != 0) return m_GroundLayer;
  const int ground = cHashManager::LAYER_GROUND;
  return ground >= 0 && ground < 32 ? (1u << ground) : 0u;
}

bool cAISonar::Scan() {
  const eng::Transform* player = m_Player.Get();
  if (!player) {
    // This call only finds the player; scanning starts with the next one, and m_BestDirection
    // keeps its old value.
    if (cCrowdLeader* leader = cCrowdLeader::PlayerLeader()) m_Player = &leader->GetTransform();
    return false;
  }
  const eng::Transform& self = GetTransform();
  const glm::vec3 position = self.Position();
  const glm::vec3 forward = self.Forward();
  const glm::vec3 target = player->Position();
  const uint32_t mask = GroundMask();

  glm::vec3 best(0.0f);
  float bestScore = -std::numeric_limits<float>::infinity();
  const int count = m_RayCount;
  for (int i = 0; i < count; ++i) {
    const float degrees = 360.0f / float(count) * float(i);
    const glm::vec3 direction = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * forward;
    const glm::vec3 end = position + direction * m_Radius;
    // The ray drops from 1 above the end point; a miss means no ground there.
    if (!eng::Physics::Raycast(end + glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), m_GroundRayLength, mask))
      continue;
    const float score = glm::distance(end, target);
    if (score > bestScore) {
      bestScore = score;
      best = direction;
    }
  }
  // If no direction had ground, this is the zero vector, though the result is still true.
  m_BestDirection = best;
  return true;
}
