#pragma once
// Colliders: the shapes of physics objects, as components.
//
//   SphereCollider  radius about center                  body or trigger
//   BoxCollider     size (full edge lengths) about center  body or trigger
//   MeshCollider    triangle mesh in local space         static or kinematic body only
//
// A collider on an object with a Rigidbody becomes that rigid body (kinematic or dynamic, see
// Rigidbody.h); without one it is a static body. With isTrigger set it is a trigger volume
// instead, which reports the bodies inside it (PhysicsSystem.h, section 3) and pushes nothing.
// Only the first non-trigger collider of an object is its rigid body; further ones are static.
//
// The collider is in the physics world while it is active and enabled: switching it (or its
// object) off takes it out at once and raises trigger exits, so a pooled character that is
// put back leaves every trigger it was in. Its layer is its object's layer. Sizes scale with
// the transform's lossy scale (a sphere by the largest axis). [Unit: m]

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // [Unit: m] local offset of the shape

  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool trigger);
  void SetCenter(const glm::vec3& c);
  // True while the collider has a body or trigger in the physics world.
  bool InWorld() const { return m_body.generation != 0 || m_trigger.generation != 0; }
  PhysicsBody Body() const { return m_body; }
  PhysicsTrigger Trigger() const { return m_trigger; }
  // The rigid body this collider drives, or null (static bodies and triggers).
  Rigidbody* AttachedRigidbody() const;
  // World pose of the shape: the transform's pose with the centre applied.
  glm::vec3 WorldCenter() const;
  // Largest absolute axis of the transform's lossy scale.
  float MaxScale() const;
  // Takes the collider out of the world and builds it again (after a change of kind or shape).
  void Rebuild();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
  }

 protected:
  // Fills the shape at the current scale; false when there is nothing to build (an empty
  // mesh), in which case the collider stays out of the world without an error.
  virtual bool MakeShape(ShapeDesc& out) const = 0;
  // Bodies may resize in place (spheres); returns false when the collider must be rebuilt.
  virtual bool ResizeInPlace() { return false; }
  void ShapeChanged();
  PhysicsSystem* System() const { return m_system; }

 private:
  friend class PhysicsSystem;
  friend class Rigidbody;
  void Create();
  void RemoveFromWorld();
  // Called by the system before the step: static, kinematic and trigger objects follow their
  // transforms; dynamic bodies are teleported when game code moved the transform.
  void SyncToPhysics();
  // After the step: dynamic bodies write their pose to the transform.
  void SyncFromPhysics();

  PhysicsSystem* m_system = nullptr;
  uint64_t m_user = 0;
  PhysicsBody m_body;
  PhysicsTrigger m_trigger;
  Rigidbody* m_driving = nullptr;  // set while this collider is that rigid body's body
  BodyKind m_kind = BodyKind::Static;
  int m_layer = 0;
  glm::vec3 m_syncedPosition{0.0f};  // transform pose at the last sync
  glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;  // [Unit: m] [Limit: > 0]

  float Radius() const { return radius; }
  // Cheap: resizes the body or trigger in place.
  void SetRadius(float r);

  template <class V> void Describe(V& v) {
    Collider::Describe(v);
    v("radius", radius);
  }

 protected:
  bool MakeShape(ShapeDesc& out) const override;
  bool ResizeInPlace() override;
};

class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1.0f};  // [Unit: m] full edge lengths [Limit: > 0]

  void SetSize(const glm::vec3& s);

  template <class V> void Describe(V& v) {
    Collider::Describe(v);
    v("size", size);
  }

 protected:
  bool MakeShape(ShapeDesc& out) const override;
};

class MeshCollider final : public Collider {
 public:
  std::vector<glm::vec3> vertices;  // [Unit: m] local space
  std::vector<uint32_t> indices;    // three per triangle

  // Replaces the mesh and rebuilds the body (level geometry is handed over at load).
  void SetMesh(std::vector<glm::vec3> v, std::vector<uint32_t> i);

  template <class V> void Describe(V& v) {
    Collider::Describe(v);
    v("vertices", vertices);
    v("indices", indices);
  }

 protected:
  bool MakeShape(ShapeDesc& out) const override;
};

}  // namespace eng
