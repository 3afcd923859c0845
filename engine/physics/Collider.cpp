/*
 * Turns collider components into bodies or triggers of the PhysicsWorld and keeps poses matched in
 * both directions. Awake acquires the system and an id, Create builds the object from MakeShape,
 * and RemoveFromWorld undoes it; Rebuild chains the two for changes that can't be made in place.
 * Create also claims the object's Rigidbody, linking both through m_driving and m_collider, and
 * removal hands the velocities back to it. The synced pose tells SyncToPhysics whether the
 * transform has changed since the last exchange.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

ENG_COMPONENT(SphereCollider);
ENG_COMPONENT(BoxCollider);
ENG_COMPONENT(MeshCollider);

// ------------------------------------------------------------------ Collider

void Collider::Awake() {
  m_system = &PhysicsSystem::Acquire(GetGameObject().GetWorld());
  // The id goes into each body or trigger as its user value, and FromUser turns it back into this
  // collider.
  m_user = m_system->Register(this);
}

void Collider::OnEnable() { Create(); }
void Collider::OnDisable() { RemoveFromWorld(); }

void Collider::OnDestroy() {
  // Has to come before the release below, since removal works through m_system.
  RemoveFromWorld();
  if (m_system) {
    m_system->Unregister(m_user);
    PhysicsSystem::Release(GetGameObject().GetWorld());
    m_system = nullptr;
  }
}

Rigidbody* Collider::AttachedRigidbody() const { return m_driving; }

float Collider::MaxScale() const {
  const glm::vec3 s = glm::abs(GetTransform().LossyScale());
  return std::max(s.x, std::max(s.y, s.z));
}

glm::vec3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center); }

void Collider::SetTrigger(bool trigger) {
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  Rebuild();
}

void Collider::SetCenter(const glm::vec3& c) {
  center = c;
  // NaN compares unequal to everything, itself included, so SyncToPhysics can't take its early
  // return and applies the new centre.
  m_syncedPosition = glm::vec3(std::nanf(""));  // forces the next sync
}

void Collider::Rebuild() {
  // A collider that is neither in the world nor enabled has nothing to replace; OnEnable will
  // build it with the current values.
  if (!InWorld() && !IsActiveAndEnabled()) return;
  RemoveFromWorld();
  if (IsActiveAndEnabled()) Create();
}

void Collider::ShapeChanged() {
  if (!InWorld()) return;
  // Falls back to a full rebuild when the shape can't be resized where it is.
  if (!ResizeInPlace()) Rebuild();
}

void Collider::Create() {
  if (!m_system || InWorld()) return;
  ShapeDesc shape;
  if (!MakeShape(shape)) return;
  const Transform& tr = GetTransform();
  m_layer = GetGameObject().Layer();
  // The transform's own pose is stored, not the shape's centre, because SyncToPhysics compares
  // against the transform.
  m_syncedPosition = tr.Position();
  m_syncedRotation = tr.Rotation();
  const glm::vec3 pos = WorldCenter();
  PhysicsWorld& pw = m_system->Physics();
  if (isTrigger) {
    if (shape.type != ShapeType::Sphere && shape.type != ShapeType::Box) {
      Log::Errorf("{}: a trigger must be a sphere or a box", ToString());
      return;
    }
    TriggerDesc d;
    d.shape = std::move(shape);
    d.position = pos;
    d.rotation = m_syncedRotation;
    d.layer = m_layer;
    d.user = m_user;
    m_trigger = pw.CreateTrigger(d);
    return;
  }
  BodyDesc d;
  d.kind = BodyKind::Static;
  Rigidbody* rb = GetGameObject().GetComponent<Rigidbody>();
  // A Rigidbody accepts one collider at a time. Once m_collider is set, further colliders on the
  // object come out static.
  if (rb && rb->IsActiveAndEnabled() && !rb->m_collider) {
    d.kind = rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    d.mass = rb->mass;
    d.linearDamping = rb->drag;
    d.angularDamping = rb->angularDrag;
    d.freeze = rb->Constraints();
    d.useGravity = rb->useGravity;
  } else {
    rb = nullptr;
  }
  if (d.kind == BodyKind::Dynamic && shape.type == ShapeType::TriangleMesh) {
    Log::Errorf("{}: a mesh collider cannot be a dynamic body; it is kinematic instead", ToString());
    d.kind = BodyKind::Kinematic;
  }
  d.shape = std::move(shape);
  d.position = pos;
  d.rotation = m_syncedRotation;
  d.layer = m_layer;
  d.user = m_user;
  m_body = pw.CreateBody(d);
  // Generation 0 means no body was created; leaving here keeps the Rigidbody unclaimed.
  if (!m_body.generation) return;
  m_kind = d.kind;
  if (rb) {
    m_driving = rb;
    rb->m_collider = this;
    if (m_kind == BodyKind::Dynamic) {
      // Restores the motion that RemoveFromWorld saved, so a rebuild doesn't stop a moving body.
      pw.SetLinearVelocity(m_body, rb->m_velocity);
      pw.SetAngularVelocity(m_body, rb->m_angularVelocity);
    }
  }
}

void Collider::RemoveFromWorld() {
  if (!m_system) return;
  PhysicsWorld& pw = m_system->Physics();
  if (m_driving) {
    // The rigid body keeps its motion for when the body comes back.
    if (m_kind == BodyKind::Dynamic && m_body.generation) {
      m_driving->m_velocity = pw.LinearVelocity(m_body);
      m_driving->m_angularVelocity = pw.AngularVelocity(m_body);
    }
    m_driving->m_collider = nullptr;
    m_driving = nullptr;
  }
  if (m_body.generation) pw.DestroyBody(m_body);
  if (m_trigger.generation) pw.DestroyTrigger(m_trigger);
  // Empty handles make InWorld false, which Create requires before it builds again.
  m_body = {};
  m_trigger = {};
}

void Collider::SyncToPhysics() {
  const Transform& tr = GetTransform();
  const int layer = GetGameObject().Layer();
  PhysicsWorld& pw = m_system->Physics();
  if (layer != m_layer) {
    m_layer = layer;
    if (m_body.generation) pw.SetLayer(m_body, layer);
    else {
      // A trigger changes layer by being rebuilt. Create records the current pose too, so no
      // further sync is needed.
      Rebuild();
      return;
    }
  }
  const glm::vec3 p = tr.Position();
  const glm::quat q = tr.Rotation();
  if (p == m_syncedPosition && q == m_syncedRotation) return;
  m_syncedPosition = p;
  m_syncedRotation = q;
  const glm::vec3 at = tr.TransformPoint(center);
  if (m_trigger.generation) pw.SetTransform(m_trigger, at, q);
  else pw.SetTransform(m_body, at, q);
}

void Collider::SyncFromPhysics() {
  // m_kind keeps its last value after a removal, so the handle is checked as well.
  if (m_kind != BodyKind::Dynamic || !m_body.generation) return;
  PhysicsWorld& pw = m_system->Physics();
  const glm::quat q = pw.Rotation(m_body);
  glm::vec3 p = pw.Position(m_body);
  Transform& tr = GetTransform();
  // Undoes the centre offset, as the body sits at the shape's centre. With centre (0, 1, 0), scale
  // 2, no rotation and the body at (5, 2, 0), the transform goes to (5, 0, 0).
  if (center != glm::vec3(0.0f)) p -= q * (center * tr.LossyScale());
  tr.SetPositionAndRotation(p, q);
  // What was written is what the next sync compares against (the transform may round it).
  m_syncedPosition = tr.Position();
  m_syncedRotation = tr.Rotation();
}

// ------------------------------------------------------------------ shapes

bool SphereCollider::MakeShape(ShapeDesc& out) const {
  const float r = radius * MaxScale();
  if (!(r > 0.0f)) {
    Log::Errorf("{}: radius {} must be above 0", ToString(), radius);
    return false;
  }
  out = ShapeDesc::Sphere(r);
  return true;
}

bool SphereCollider::ResizeInPlace() {
  const float r = radius * MaxScale();
  // Returning false sends ShapeChanged to Rebuild, where MakeShape logs the error and the collider
  // stays out of the world.
  if (!(r > 0.0f)) return false;
  PhysicsWorld& pw = System()->Physics();
  if (Trigger().generation) pw.SetTriggerRadius(Trigger(), r);
  else pw.SetSphereRadius(Body(), r);
  return true;
}

void SphereCollider::SetRadius(float r) {
  // The negated test refuses NaN too, and the old radius stays in force.
  if (!(r > 0.0f)) {
    Log::Errorf("{}: radius {} refused; it must be above 0", ToString(), r);
    return;
  }
  if (r == radius) return;
  radius = r;
  ShapeChanged();
}

bool BoxCollider::MakeShape(ShapeDesc& out) const {
  // Half extents, with abs so that a mirrored axis still has a positive size. Size (1, 2, 1) at
  // scale (2, -1, 1) gives (1, 1, 0.5).
  const glm::vec3 half = glm::abs(size * GetTransform().LossyScale()) * 0.5f;
  if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) {
    Log::Errorf("{}: size must be above 0 on every axis", ToString());
    return false;
  }
  out = ShapeDesc::Box(half);
  return true;
}

void BoxCollider::SetSize(const glm::vec3& s) {
  size = s;
  ShapeChanged();
}

bool MeshCollider::MakeShape(ShapeDesc& out) const {
  if (indices.empty()) return false;
  const glm::vec3 scale = GetTransform().LossyScale();
  std::vector<glm::vec3> v;
  v.reserve(vertices.size());
  // Scale is baked into the copied vertices, while the stored mesh stays in local space for the
  // next build.
  for (const glm::vec3& p : vertices) v.push_back(p * scale);
  out = ShapeDesc::Mesh(std::move(v), indices);
  return true;
}

void MeshCollider::SetMesh(std::vector<glm::vec3> v, std::vector<uint32_t> i) {
  vertices = std::move(v);
  indices = std::move(i);
  if (InWorld() || IsActiveAndEnabled()) Rebuild();
}

}  // namespace eng
