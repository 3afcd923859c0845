/*
 * Keeps agent components and the NavAgents simulation in step. Components register for an id, and
 * that id leads from simulation data back to the component. Step pushes outside transform changes
 * in, advances the simulation, then writes the results out; m_written and m_facing hold the last
 * values exchanged, so each side can tell what changed.
 */
#include "engine/nav/NavSystem.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace eng {

namespace {
// Squared distance below which a transform counts as where the system left it. [Unit: m^2]
constexpr float kMovedEpsilon2 = 1e-6f;
}  // namespace

NavSystem::NavSystem(World& world)
    : m_world(&world), m_mesh(std::make_unique<NavMesh>()), m_agents(std::make_unique<NavAgents>(*m_mesh)) {
  // One hook serves the whole simulation and passes each call to the component behind the user id,
  // if it has a hook of its own.
  m_agents->SetSteeringHook([this](NavSteer& s) {
    if (NavMeshAgent* a = FromUser(s.user); a && a->m_hook) a->m_hook(s);
  });
}

NavSystem::~NavSystem() {
  // Agents before the mesh they stand on.
  m_agents.reset();
  m_mesh.reset();
}


uint64_t NavSystem::Register(NavMeshAgent* agent) { return m_agentIds.Add(agent); }
void NavSystem::Unregister(uint64_t user) { m_agentIds.Remove(user); }
NavMeshAgent* NavSystem::FromUser(uint64_t user) const { return m_agentIds.Get(user); }

void NavSystem::SetActiveSurface(NavMeshSurface* s) { m_surface = s; }

// Steps the simulation directly rather than through NavSystem::Step, so no transform is read or
// written here.
void NavSystem::OnMeshChanged() { m_agents->Step(0.0f); }

void NavSystem::PostUpdate() { Step(Time::DeltaTime()); }

void NavSystem::Step(float dt) {
  NavAgents& agents = *m_agents;
  m_agentIds.ForEach([&](NavMeshAgent& a) {
    if (!a.InSystem()) return;
    const glm::vec3 p = a.GetTransform().Position();
    const glm::vec3 d = p - a.m_written;
    // A shift of 0.5 mm gives 2.5e-7 and is ignored; 2 mm gives 4e-6 and warps the agent.
    if (glm::dot(d, d) > kMovedEpsilon2) {
      agents.Warp(a.m_handle, p);
      a.m_written = p;
    }
  });
  if (dt > 0.0f) agents.Step(dt);
  m_agentIds.ForEach([&](NavMeshAgent& a) {
    // An agent that is off the mesh leaves its transform as it is.
    if (!a.InSystem() || !agents.OnMesh(a.m_handle)) return;
    const glm::vec3 p = agents.Position(a.m_handle);
    Transform& t = a.GetTransform();
    const bool moved = p != a.m_written;
    bool turned = false;
    glm::vec3 f(0.0f);
    if (a.updateRotation) {
      f = agents.Forward(a.m_handle);
      turned = f != a.m_facing && (f.x != 0.0f || f.z != 0.0f);
    }
    // One transform change per agent and step: thousands of them every frame.
    if (moved && turned) t.SetPositionAndRotation(p, Transform::LookRotation(f));
    else if (moved) t.SetPosition(p);
    else if (turned) t.SetRotation(Transform::LookRotation(f));
    // Recording the written position keeps the next step from taking this move for one made by
    // game code and warping the agent.
    if (moved) a.m_written = p;
    if (turned) a.m_facing = f;
  });
}

}  // namespace eng
