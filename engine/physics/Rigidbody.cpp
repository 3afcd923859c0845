/*
 * Exposes a physics body through a component, reaching it by way of the collider bound in
 * m_collider. Reads ask the physics world while the collider has one, and fall back to the kept
 * velocities or the transform otherwise. Velocities and freeze bits are passed straight to the
 * live body, whereas switching kinematic or gravity makes the collider rebuild it. Pose setters
 * move the transform first and derive the body's pose from it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

ENG_COMPONENT(Rigidbody);

uint8_t Rigidbody::Constraints() const {
  uint8_t f = FreezeNone;
  if (freezePositionX) f |= FreezePositionX;
  if (freezePositionY) f |= FreezePositionY;
  if (freezePositionZ) f |= FreezePositionZ;
  if (freezeRotationX) f |= FreezeRotationX;
  if (freezeRotationY) f |= FreezeRotationY;
  if (freezeRotationZ) f |= FreezeRotationZ;
  return f;
}

void Rigidbody::SetConstraints(uint8_t f) {
  // Each masked bit becomes a bool: f = 10 (2 + 8) sets freezePositionY and freezeRotationX and
  // clears the other four.
  freezePositionX = f & FreezePositionX;
  freezePositionY = f & FreezePositionY;
  freezePositionZ = f & FreezePositionZ;
  freezeRotationX = f & FreezeRotationX;
  freezeRotationY = f & FreezeRotationY;
  freezeRotationZ = f & FreezeRotationZ;
  if (PhysicsWorld* w = PhysWorld(); w && m_collider) w->SetFreeze(m_collider->Body(), f);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  RebuildBody();
}

void Rigidbody::SetUseGravity(bool on) {
  if (useGravity == on) return;
  useGravity = on;
  RebuildBody();
}

void Rigidbody::RebuildBody() {
  if (m_collider) {
    m_collider->Rebuild();
    return;
  }
  // No body yet: the first collider of the object may be waiting for one.
  if (Collider* c = GetGameObject().GetComponent<Collider>(); c && !c->IsTrigger()) c->Rebuild();
}

PhysicsWorld* Rigidbody::PhysWorld() const {
  if (!m_collider || !m_collider->System()) return nullptr;
  return &m_collider->System()->Physics();
}

// Generation 0 is never issued, so it marks a collider without a body.
bool Rigidbody::HasBody() const { return m_collider && m_collider->Body().generation != 0; }

glm::vec3 Rigidbody::Velocity() const {
  if (PhysicsWorld* w = PhysWorld()) return w->LinearVelocity(m_collider->Body());
  return m_velocity;
}

// The value is stored first; with no physics world, or on a kinematic body, it goes no further
// than m_velocity.
void Rigidbody::SetVelocity(const glm::vec3& v) {
  m_velocity = v;
  if (PhysicsWorld* w = PhysWorld(); w && !isKinematic) w->SetLinearVelocity(m_collider->Body(), v);
}

glm::vec3 Rigidbody::AngularVelocity() const {
  if (PhysicsWorld* w = PhysWorld()) return w->AngularVelocity(m_collider->Body());
  return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  m_angularVelocity = w;
  if (PhysicsWorld* pw = PhysWorld(); pw && !isKinematic) pw->SetAngularVelocity(m_collider->Body(), w);
}

glm::vec3 Rigidbody::Position() const {
  if (PhysicsWorld* w = PhysWorld()) {
    const glm::vec3 p = w->Position(m_collider->Body());
    const glm::vec3 c = m_collider->center;
    // The body sits at the collider's centre, so the scaled, rotated offset is taken off. With
    // center (0, 1, 0), scale 2, no rotation and the body at y = 3, the object is at y = 1.
    return c == glm::vec3(0.0f) ? p : p - w->Rotation(m_collider->Body()) * (c * GetTransform().LossyScale());
  }
  return GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
  if (PhysicsWorld* w = PhysWorld()) return w->Rotation(m_collider->Body());
  return GetTransform().Rotation();
}

void Rigidbody::SetPosition(const glm::vec3& p) {
  GetTransform().SetPosition(p);
  if (m_collider && m_collider->InWorld()) {
    // Moved together, so the next sync sees no game-code move to teleport again.
    m_collider->m_syncedPosition = GetTransform().Position();
    PhysWorld()->SetTransform(m_collider->Body(), m_collider->WorldCenter(), GetTransform().Rotation());
  }
}

void Rigidbody::SetRotation(const glm::quat& q) {
  GetTransform().SetRotation(q);
  if (m_collider && m_collider->InWorld()) {
    m_collider->m_syncedRotation = GetTransform().Rotation();
    // Turning the object swings an off-centre collider around its origin, so the body needs a new
    // position as well as the rotation.
    PhysWorld()->SetTransform(m_collider->Body(), m_collider->WorldCenter(), GetTransform().Rotation());
  }
}

void Rigidbody::OnDisable() {
  // A switched-off rigid body leaves its collider a static body, as long as the object is on.
  if (m_collider && GetGameObject().ActiveInHierarchy()) m_collider->Rebuild();
}

}  // namespace eng
