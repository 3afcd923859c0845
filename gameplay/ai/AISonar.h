#pragma once
// cAISonar: the flee direction of an AI leader. Each frame it turns a ring of m_RayCount
// directions about the vertical axis, starting at the character's forward, and probes the
// ground m_Radius ahead along each one (a ray cast straight down from one unit above that
// point, m_GroundRayLength long, against m_GroundLayer). Of the directions that end on
// ground, the one whose end lies farthest from the player's leader wins (the earliest of
// equal scores). With no direction on ground BestDirection is zero and a fleeing leader stands.
//
// Enabled exactly while its character leads (cCrowdAI::SetIsLeader). The player's leader is
// fetched on the first frame it is needed; that frame scans nothing.
//
// On demand (SetOnDemand(true), which cCrowdAI sets): the per-frame scan is left to the owner,
// which scans only in the frames it flees. 36 ground rays for every wandering leader in every
// frame would cost more than all the walking on the island, for a direction nobody reads.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng { class Transform; }

class cAISonar : public eng::Component {
 public:
  // ---- editor-set
  float m_Radius = 5.0f;            // [Unit: m] probe distance
  int m_RayCount = 36;              // [Limit: >= 1] directions per scan
  float m_PlayerAvoidRadius = 2.0f; // [Unit: m] drawn in the editor only
  float m_GroundRayLength = 5.0f;   // [Unit: m]
  uint32_t m_GroundLayer = 0;       // layer mask; 0: the "Ground" layer

  const glm::vec3& BestDirection() const { return m_BestDirection; }
  // Sets the probe distance and the avoid radius.
  void SetRadius(float radius);
  // The player's leader the scan runs from (tests; otherwise fetched on first use).
  void SetPlayer(eng::Transform* player) { m_Player = player; }
  // One scan; false (nothing changed) on the frame the player's leader is fetched or while
  // there is none.
  bool Scan();

  void SetOnDemand(bool onDemand) { m_OnDemand = onDemand; }
  bool OnDemand() const { return m_OnDemand; }

  void Update() override {
    if (!m_OnDemand) Scan();
  }

  template <class V> void Describe(V& v) {
    v("m_Radius", m_Radius);
    v("m_RayCount", m_RayCount);
    v("m_PlayerAvoidRadius", m_PlayerAvoidRadius);
    v("m_GroundRayLength", m_GroundRayLength);
    v("m_GroundLayer", m_GroundLayer);
  }

 private:
  uint32_t GroundMask() const;

  eng::Ref<eng::Transform> m_Player;
  glm::vec3 m_BestDirection{0.0f};
  bool m_OnDemand = false;
};
