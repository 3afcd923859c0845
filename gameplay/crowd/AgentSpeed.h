#pragma once
// The speed plumbing between a member and its agent's locomotion.
//
// Speed holds a member's desired speed; AgentSetSpeedBaker takes it from a member and
// AgentSetSpeedSystem writes it into an agent's locomotion (its other settings unchanged).
// Our engine has no entity conversion, so cCrowdMember::SetSpeed goes through these two
// directly; they stay as the one place where the value crosses over.

namespace eng { class NavMeshAgent; }
class cCrowdMember;

struct Speed {
  float Value = 0.0f;  // [Unit: m/s]
};

struct AgentSetSpeedBaker {
  static Speed Bake(const cCrowdMember& member);
};

struct AgentSetSpeedSystem {
  static void Apply(const Speed& speed, eng::NavMeshAgent& agent);
};
