/*
 * Ties a component's lifetime to an agent in the shared navigation system of its world. Awake
 * acquires the system, OnEnable adds an agent built from the component's fields, OnDisable removes
 * it and OnDestroy gives the system back. The fields hold the settings across off periods, so each
 * setter writes its field first and then forwards to the live agent through Agents(), which is
 * null while there is none. A field written directly reaches the agent only when OnEnable next
 * runs Params().
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace eng {

ENG_COMPONENT(NavMeshAgent);

void NavMeshAgent::Awake() {
  m_system = &NavSystem::Acquire(GetGameObject().GetWorld());
  // Must come before OnEnable, because Params() copies m_user into the agent.
  m_user = m_system->Register(this);
}

void NavMeshAgent::OnEnable() {
  // Adding twice would overwrite m_handle and leave the first agent with no handle to remove it
  // by.
  if (!m_system || InSystem()) return;
  const glm::vec3 p = GetTransform().Position();
  m_handle = m_system->Agents().Add(p, Params());
  m_written = p;
  m_facing = glm::vec3(0.0f);
  // m_stopped outlives the agent, so a stop requested while off takes effect here.
  if (m_stopped) m_system->Agents().SetStopped(m_handle, true);
}

void NavMeshAgent::OnDisable() {
  if (m_system && InSystem()) m_system->Agents().Remove(m_handle);
  // An empty handle makes InSystem() false, so a second call, such as the one from OnDestroy,
  // removes nothing.
  m_handle = {};
}

void NavMeshAgent::OnDestroy() {
  // The agent has to leave while m_system is still held, before Release below.
  OnDisable();
  if (m_system) {
    m_system->Unregister(m_user);
    NavSystem::Release(GetGameObject().GetWorld());
    m_system = nullptr;
  }
}

NavAgents* NavMeshAgent::Agents() const { return m_system && InSystem() ? &m_system->Agents() : nullptr; }

NavAgentParams NavMeshAgent::Params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = speed < 0.0f ? 0.0f : speed;
  // Public fields can bypass SetAcceleration, so 0, -2 or NaN becomes 0.001 here.
  p.acceleration = acceleration > 0.0f ? acceleration : 0.001f;
  p.angularSpeed = angularSpeed < 0.0f ? 0.0f : angularSpeed;
  p.stoppingDistance = stoppingDistance < 0.0f ? 0.0f : stoppingDistance;
  p.autoBraking = autoBraking;
  p.areaMask = areaMask;
  p.steeringHook = steeringHook;
  p.user = m_user;
  return p;
}

void NavMeshAgent::SetSpeed(float s) {
  speed = s < 0.0f ? 0.0f : s;
  if (NavAgents* a = Agents()) a->SetSpeed(m_handle, speed);
}

void NavMeshAgent::SetAcceleration(float v) {
  // Unlike the clamping setters, this keeps the old value. The negated test also catches NaN.
  if (!(v > 0.0f)) {
    Log::Errorf("{}: acceleration {} refused; it must be above 0", ToString(), v);
    return;
  }
  acceleration = v;
  if (NavAgents* a = Agents()) a->SetAcceleration(m_handle, v);
}

void NavMeshAgent::SetAngularSpeed(float v) {
  angularSpeed = v < 0.0f ? 0.0f : v;
  if (NavAgents* a = Agents()) a->SetAngularSpeed(m_handle, angularSpeed);
}

void NavMeshAgent::SetStoppingDistance(float d) {
  stoppingDistance = d < 0.0f ? 0.0f : d;
  if (NavAgents* a = Agents()) a->SetStoppingDistance(m_handle, stoppingDistance);
}

void NavMeshAgent::SetAutoBraking(bool on) {
  autoBraking = on;
  if (NavAgents* a = Agents()) a->SetAutoBraking(m_handle, on);
}

void NavMeshAgent::SetAreaMask(int mask) {
  areaMask = mask;
  if (NavAgents* a = Agents()) a->SetAreaMask(m_handle, mask);
}

bool NavMeshAgent::SetDestination(const glm::vec3& d) {
  NavAgents* a = Agents();
  return a && a->SetDestination(m_handle, d);
}

glm::vec3 NavMeshAgent::Destination() const {
  NavAgents* a = Agents();
  return a ? a->Destination(m_handle) : GetTransform().Position();
}

void NavMeshAgent::ResetPath() {
  if (NavAgents* a = Agents()) a->ResetPath(m_handle);
}

void NavMeshAgent::SetStopped(bool stopped) {
  m_stopped = stopped;
  if (NavAgents* a = Agents()) a->SetStopped(m_handle, stopped);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  GetTransform().SetPosition(position);
  NavAgents* a = Agents();
  if (!a) return false;
  const bool ok = a->Warp(m_handle, position);
  m_written = GetTransform().Position();
  return ok;
}

NavPathState NavMeshAgent::PathState() const {
  NavAgents* a = Agents();
  return a ? a->PathState(m_handle) : NavPathState::None;
}

float NavMeshAgent::RemainingDistance() const {
  NavAgents* a = Agents();
  // 0 also means the agent is off, so check InSystem() before reading it as arrival.
  return a ? a->RemainingDistance(m_handle) : 0.0f;
}

bool NavMeshAgent::IsOnNavMesh() const {
  NavAgents* a = Agents();
  return a && a->OnMesh(m_handle);
}

glm::vec3 NavMeshAgent::Velocity() const {
  NavAgents* a = Agents();
  return a ? a->Velocity(m_handle) : glm::vec3(0.0f);
}

void NavMeshAgent::SetVelocity(const glm::vec3& v) {
  if (NavAgents* a = Agents()) a->SetVelocity(m_handle, v);
}

void NavMeshAgent::SetSteeringHookEnabled(bool on) {
  steeringHook = on;
  if (NavAgents* a = Agents()) a->SetSteeringHookEnabled(m_handle, on);
}

}  // namespace eng
