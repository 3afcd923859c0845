#pragma once
// NavMeshAgent: a walker on the world's navigation mesh, as a component.
//
// The agent joins the NavAgents of its world when it is switched on (at its transform's
// position, snapped to the mesh) and leaves when switched off; its settings are kept in the
// component meanwhile, its path is not. While it is on, the navigation system moves the
// transform every frame (NavSystem.h); moving the transform from game code warps the agent.
//
// Steering hook: with SetSteeringHookEnabled(true) and a hook set, each step's steering of
// this agent passes through the hook (see NavAgents.h, section 2) before it is used.
//
//   agent->SetSpeed(6.0f);
//   agent->SetDestination(target);   // cheap; paths are searched in the step

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavAgents.h"

namespace eng {

class NavSystem;

class NavMeshAgent final : public Component {
 public:
  float speed = 3.5f;             // [Unit: m/s] [Limit: >= 0]
  float acceleration = 8.0f;      // [Unit: m/s^2] [Limit: > 0]
  float angularSpeed = 120.0f;    // [Unit: deg/s] [Limit: >= 0]
  float stoppingDistance = 0.0f;  // [Unit: m] [Limit: >= 0]
  bool autoBraking = true;
  float radius = 0.4f;            // [Unit: m] sizes the box that snaps to the mesh
  float height = 1.8f;            // [Unit: m]
  int areaMask = kNavAllAreas;
  bool steeringHook = false;      // pass this agent's steering through its hook
  bool updateRotation = true;     // turn the transform to the agent's facing

  // ---- locomotion settings (kept while the agent is off)
  float Speed() const { return speed; }
  void SetSpeed(float s);
  void SetAcceleration(float a);
  void SetAngularSpeed(float degreesPerSecond);
  void SetStoppingDistance(float d);
  void SetAutoBraking(bool on);
  void SetAreaMask(int mask);

  // ---- path. False while the agent is off (nothing is remembered).
  bool SetDestination(const glm::vec3& destination);
  glm::vec3 Destination() const;
  void ResetPath();
  bool IsStopped() const { return m_stopped; }
  void SetStopped(bool stopped);
  // Teleports transform and agent; false when no mesh is near (the transform still moves).
  bool Warp(const glm::vec3& position);
  NavPathState PathState() const;
  bool PathPending() const { return PathState() == NavPathState::Pending; }
  bool HasPath() const { return PathState() == NavPathState::Valid; }
  float RemainingDistance() const;
  bool IsOnNavMesh() const;
  bool InSystem() const { return m_handle.generation != 0; }
  NavAgentHandle Handle() const { return m_handle; }

  // ---- motion
  glm::vec3 Velocity() const;  // [Unit: m/s]
  void SetVelocity(const glm::vec3& v);

  // ---- steering hook
  void SetSteeringHookEnabled(bool on);
  bool SteeringHookEnabled() const { return steeringHook; }
  void SetSteeringHook(std::function<void(NavSteer&)> hook) { m_hook = std::move(hook); }
  const std::function<void(NavSteer&)>& SteeringHook() const { return m_hook; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("angularSpeed", angularSpeed);
    v("stoppingDistance", stoppingDistance);
    v("autoBraking", autoBraking);
    v("radius", radius);
    v("height", height);
    v("areaMask", areaMask);
    v("steeringHook", steeringHook);
    v("updateRotation", updateRotation);
  }

 private:
  friend class NavSystem;
  NavAgentParams Params() const;
  NavAgents* Agents() const;

  NavSystem* m_system = nullptr;
  uint64_t m_user = 0;
  NavAgentHandle m_handle;
  bool m_stopped = false;
  glm::vec3 m_written{0.0f};  // transform position the system wrote last
  glm::vec3 m_facing{0.0f};   // facing the system wrote last
  std::function<void(NavSteer&)> m_hook;
};

}  // namespace eng
