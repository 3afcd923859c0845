#include "engine/physics/PhysicsSystem.h"

#include <map>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace eng {

namespace {

inline uint32_t UserIndex(uint64_t user) { return static_cast<uint32_t>(user & 0xffffffffu); }
inline uint32_t UserGeneration(uint64_t user) { return static_cast<uint32_t>(user >> 32); }
}  // namespace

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

uint64_t PhysicsSystem::Register(Collider* collider) {
  uint32_t index;
  if (!m_free.empty()) {
    index = m_free.back();
    m_free.pop_back();
  } else {
    index = static_cast<uint32_t>(m_entries.size());
    m_entries.emplace_back();
  }
  Entry& e = m_entries[index];
  e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
  e.collider = collider;
  e.used = true;
  return (uint64_t(e.generation) << 32) | index;
}

void PhysicsSystem::Unregister(uint64_t user) {
  const uint32_t index = UserIndex(user);
  if (index >= m_entries.size()) return;
  Entry& e = m_entries[index];
  if (!e.used || e.generation != UserGeneration(user)) return;
  e.used = false;
  e.collider.Reset();
  m_free.push_back(index);
}

Collider* PhysicsSystem::FromUser(uint64_t user) const {
  const uint32_t index = UserIndex(user);
  if (index >= m_entries.size()) return nullptr;
  const Entry& e = m_entries[index];
  if (!e.used || e.generation != UserGeneration(user)) return nullptr;
  return e.collider.Get();
}

void PhysicsSystem::FixedStep(float dt) {
  // Index loops: a call-back may register colliders (the vector may grow).
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].used)
      if (Collider* c = m_entries[i].collider.Get(); c && c->InWorld()) c->SyncToPhysics();
  m_physics.Step(dt);
  ++m_steps;
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].used)
      if (Collider* c = m_entries[i].collider.Get(); c && c->InWorld()) c->SyncFromPhysics();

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
