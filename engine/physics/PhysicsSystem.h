#pragma once
// PhysicsSystem: the component side of physics. One per World, owning one PhysicsWorld.
//
// Sections
//   1. Lifetime
//   2. The fixed step
//   3. Trigger call-backs
//
// 1. Lifetime. Physics components (colliders, rigid bodies) acquire their world's system
//    when they wake and release it when they are destroyed; the system exists exactly while
//    something in the world uses it, is added to the world's systems on creation and removed
//    when the last user goes. Layers are named from eng::Layers when the system is created.
//
// 2. The fixed step, once per World fixed step, after the components' FixedUpdate:
//      a. static, kinematic and trigger colliders take their pose from their transforms
//         (only when it changed since the last sync); a dynamic body whose transform was
//         moved by game code since the last step is teleported there;
//      b. PhysicsWorld::Step(dt);
//      c. dynamic bodies write their pose back to their transforms;
//      d. trigger enter/exit events are drained and delivered.
//
// 3. Trigger call-backs go to every component of BOTH objects: the trigger's object gets
//    OnTriggerEnter(bodyCollider) and the body's object gets OnTriggerEnter(triggerCollider).
//    A collider that is switched off leaves the world at once and its exits are delivered at
//    the next step to the side that is still active (an inactive object gets no call-backs).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SharedWorldSystem.h"
#include "engine/core/SlotTable.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

class Collider;

class PhysicsSystem final : public WorldSystem, public SharedWorldSystem<PhysicsSystem> {
 public:
  // ---- 1. lifetime
  // Acquire / Release / Find / Current: see SharedWorldSystem (Find is null when
  // nothing in the world uses physics).
  ~PhysicsSystem() override;

  PhysicsWorld& Physics() { return m_physics; }
  const PhysicsWorld& Physics() const { return m_physics; }
  World& GetWorld() const { return *m_world; }
  // Layer collision matrix by name (see PhysicsWorld::SetLayersCollide); false for an unknown name.
  bool SetLayersCollide(std::string_view a, std::string_view b, bool collide);

  // ---- 2. the fixed step
  void FixedStep(float dt) override;
  int StepCount() const { return m_steps; }

  // ---- colliders (called by Collider)
  // The 64-bit user value stored in the collider's body or trigger.
  uint64_t Register(Collider* collider);
  void Unregister(uint64_t user);
  // The live collider a user value names, or null.
  Collider* FromUser(uint64_t user) const;

 private:
  friend class SharedWorldSystem<PhysicsSystem>;
  explicit PhysicsSystem(World& world);
  void Deliver(const TriggerEvent& e);

  World* m_world;
  PhysicsWorld m_physics;
  SlotTable<Collider> m_colliderIds;
  std::vector<TriggerEvent> m_events;
  int m_steps = 0;
};

}  // namespace eng
