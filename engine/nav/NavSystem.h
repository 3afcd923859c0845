#pragma once
// NavSystem: the component side of navigation. One per World, owning the world's NavMesh and
// its NavAgents.
//
// Lifetime as PhysicsSystem: navigation components (surfaces, agents) acquire their world's
// system when they wake and release it when destroyed; it is added to the world's systems
// while it exists.
//
// Each frame, after Update and the routines (so destinations and speeds set this frame count):
//   1. an agent whose transform was moved by game code since the last frame is warped there;
//   2. NavAgents::Step(Time::DeltaTime());
//   3. every agent writes its position and facing to its transform.
// Agents of one world step in their order of creation, so a run is deterministic.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SharedWorldSystem.h"
#include "engine/core/SlotTable.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgents.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavMeshAgent;
class NavMeshSurface;

class NavSystem final : public WorldSystem, public SharedWorldSystem<NavSystem> {
 public:
  // Acquire / Release / Find / Current: see SharedWorldSystem.
  ~NavSystem() override;

  NavMesh& Mesh() { return *m_mesh; }
  NavAgents& Agents() { return *m_agents; }
  // The surface whose build is the current mesh, or null.
  NavMeshSurface* ActiveSurface() const { return m_surface.Get(); }

  void PostUpdate() override;
  // One step of dt for every agent, with the transform syncs (PostUpdate uses Time::DeltaTime).
  void Step(float dt);

  // ---- called by the components
  uint64_t Register(NavMeshAgent* agent);
  void Unregister(uint64_t user);
  NavMeshAgent* FromUser(uint64_t user) const;
  void SetActiveSurface(NavMeshSurface* s);
  // After every Build or Clear of the mesh: NavAgents refreshes its query object only inside
  // Step, so agents added or warped before the next step would search a mesh that is gone.
  void OnMeshChanged();

 private:
  friend class SharedWorldSystem<NavSystem>;
  explicit NavSystem(World& world);

  World* m_world;
  std::unique_ptr<NavMesh> m_mesh;
  std::unique_ptr<NavAgents> m_agents;
  Ref<NavMeshSurface> m_surface;
  SlotTable<NavMeshAgent> m_agentIds;
};

}  // namespace eng
