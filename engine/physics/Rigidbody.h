#pragma once
// Rigidbody: makes its object's collider a moving body.
//
//   isKinematic  the body follows the transform (game code moves it) and pushes dynamic
//                bodies; it is never pushed. Characters on the navigation mesh are kinematic.
//   otherwise    dynamic: the simulation moves it and writes the pose back to the transform
//                after every fixed step. Game code steers it through its velocity.
//
// Without a collider on the same object the component only keeps its values. Changing the
// kind, mass, gravity or constraints rebuilds the body (keeping its velocity).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

class Collider;

class Rigidbody final : public Component {
 public:
  float mass = 1.0f;           // [Unit: kg] [Limit: > 0]
  float drag = 0.0f;           // [Limit: 0..1] linear damping per second
  float angularDrag = 0.05f;   // [Limit: 0..1]
  bool useGravity = true;
  bool isKinematic = false;
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

  uint8_t Constraints() const;  // BodyFreeze bits
  void SetConstraints(uint8_t freezeBits);
  void SetKinematic(bool kinematic);
  void SetUseGravity(bool on);

  // [Unit: m/s] A kinematic body reports the velocity of its last move.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 AngularVelocity() const;  // [Unit: rad/s]
  void SetAngularVelocity(const glm::vec3& w);

  // The body's pose (the transform's when there is no body).
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // Teleports body and transform together.
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);

  Collider* BodyCollider() const { return m_collider; }
  bool HasBody() const;

  void OnDisable() override;

  template <class V> void Describe(V& v) {
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("freezePositionX", freezePositionX);
    v("freezePositionY", freezePositionY);
    v("freezePositionZ", freezePositionZ);
    v("freezeRotationX", freezeRotationX);
    v("freezeRotationY", freezeRotationY);
    v("freezeRotationZ", freezeRotationZ);
  }

 private:
  friend class Collider;
  void RebuildBody();
  PhysicsWorld* PhysWorld() const;

  Collider* m_collider = nullptr;   // the collider that is this body, while it is in the world
  glm::vec3 m_velocity{0.0f};       // kept while there is no body
  glm::vec3 m_angularVelocity{0.0f};
};

}  // namespace eng
