#include "engine/physics/PhysicsSystem.h"

#include <map>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace eng {

PhysicsSystem::PhysicsSystem(World& world) : m_world(&world) {
  for (int i = 1; i < Layers::kCount && i < kPhysicsLayerCount; ++i) {
    const std::string& name = Layers::LayerToName(i);
    if (!name.empty()) m_physics.SetLayerName(i, name);
  }
  // Crowds are hundreds of kinematic characters standing closer than their bounding boxes:
  // finding their pairs once per step, tree against tree, is far cheaper than a tree walk for
  // every character that moved (the pairs are dropped by the layer filter either way).
  if (auto* dbvt = dynamic_cast<btDbvtBroadphase*>(m_physics.Bullet()->getBroadphase())) dbvt->m_deferedcollide = true;
}

PhysicsSystem::~PhysicsSystem() = default;


bool PhysicsSystem::SetLayersCollide(std::string_view a, std::string_view b, bool collide) {
  const int la = m_physics.LayerFromName(a), lb = m_physics.LayerFromName(b);
  if (la < 0 || lb < 0) {
    Log::Errorf("PhysicsSystem::SetLayersCollide: unknown layer \"{}\" or \"{}\"", a, b);
    return false;
  }
  m_physics.SetLayersCollide(la, lb, collide);
  return true;
}

uint64_t PhysicsSystem::Register(Collider* collider) { return m_colliderIds.Add(collider); }
void PhysicsSystem::Unregister(uint64_t user) { m_colliderIds.Remove(user); }
Collider* PhysicsSystem::FromUser(uint64_t user) const { return m_colliderIds.Get(user); }

void PhysicsSystem::FixedStep(float dt) {
  // Index loops: a call-back may register colliders (the vector may grow).
  m_colliderIds.ForEach([](Collider& c) {
    if (c.InWorld()) c.SyncToPhysics();
  });
  m_physics.Step(dt);
  ++m_steps;
  m_colliderIds.ForEach([](Collider& c) {
    if (c.InWorld()) c.SyncFromPhysics();
  });

  m_physics.DrainTriggerEvents(m_events);
  // Delivered from a copy: call-backs that switch colliders off queue new events.
  const std::vector<TriggerEvent> events = m_events;
  for (const TriggerEvent& e : events) Deliver(e);
}

namespace {
void Call(GameObject& go, bool enter, Component& other) {
  // Index loop with a size check: a call-back may add components.
  for (size_t i = 0; i < go.Components().size(); ++i) {
    Component* c = go.Components()[i].get();
    if (!c->Alive() || !go.ActiveInHierarchy()) continue;
    if (enter) c->OnTriggerEnter(other);
    else c->OnTriggerExit(other);
  }
}
}  // namespace

void PhysicsSystem::Deliver(const TriggerEvent& e) {
  Collider* trigger = FromUser(e.triggerUser);
  Collider* body = FromUser(e.bodyUser);
  if (!trigger || !body) return;
  // Parts of one object never report each other (its own pickup volume around its own body).
  if (&trigger->GetGameObject() == &body->GetGameObject()) return;
  const bool enter = e.type == TriggerEventType::Enter;
  // Refs: the first side's call-backs may destroy the second side.
  Ref<Collider> t(trigger), b(body);
  if (t && t->GetGameObject().ActiveInHierarchy() && b) Call(t->GetGameObject(), enter, *b);
  if (b && b->GetGameObject().ActiveInHierarchy() && t)
    Call(b->GetGameObject(), enter, *t);
}

}  // namespace eng
