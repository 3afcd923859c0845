#pragma once
// cCrowdTestDriver: steers the player's leader the way the joystick will, a direction of
// length at most 1, so end-to-end runs and tests move the crowd before the joystick exists.
//
// Each frame it hands the leader its direction (x, y) and tells the level manager how far the
// stick is pushed (the level timer starts on the first move). The direction is either set
// directly, taken from a script of timed steps, or aimed at a target point.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class cCrowdLeader;

class cCrowdTestDriver : public eng::Component {
 public:
  struct sStep {
    float m_Time = 0.0f;             // [Unit: s] from the driver's start; steps in time order
    glm::vec2 m_Direction{0.0f};     // stick direction from then on
    template <class V> void Describe(V& v) {
      v("m_Time", m_Time);
      v("m_Direction", m_Direction);
    }
  };

  eng::Ref<cCrowdLeader> m_Leader;  // the player's leader when unset
  std::vector<sStep> m_Script;

  // Longer directions are cut to length 1.
  void SetDirection(const glm::vec2& direction);
  // Steers towards a world point (full stick until within `arrive` metres, then still).
  void SteerTowards(const glm::vec3& target, float arrive = 0.5f);
  void ClearTarget() { m_HasTarget = false; }
  const glm::vec2& Direction() const { return m_Direction; }

  static glm::vec2 ClampToUnit(const glm::vec2& d);

  void Start() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_Leader", m_Leader);
    v("m_Script", m_Script);
  }

 private:
  cCrowdLeader* Leader() const;

  glm::vec2 m_Direction{0.0f};
  glm::vec3 m_Target{0.0f};
  float m_Arrive = 0.5f;
  bool m_HasTarget = false;
  float m_Clock = 0.0f;
  size_t m_NextStep = 0;
};
