#pragma once
// PhysicsWorld: rigid bodies, triggers and queries over Bullet (single precision).
//
// Sections
//   1. Handles, layers and shapes
//   2. Bodies and triggers
//   3. Queries and trigger events
//   4. PhysicsWorld
//
// Units: metres, seconds, kilograms, y up. Rotations are glm quaternions.
//
// Stepping: Step(dt) advances exactly one Bullet step of dt (stepSimulation(dt, 0)): no
// internal sub-steps, no fixed-step accumulator, no interpolated motion states. The caller
// runs its own fixed-step loop (Time::FixedDeltaTime) and calls Step once per fixed step.
//
// Ground: never use an infinite plane. Bullet's btStaticPlaneShape has infinite bounds, so
// every trigger would overlap it all the time; build the ground from boxes or a triangle mesh.
//
// Layers: 32 named layers (0..31). A body or trigger sits on one layer. Two objects meet
// (collide, or a trigger sees a body) only when the collision matrix lets their layers meet.
// Queries take a layer mask (bit 1 << layer per layer to consider).
//
// Handles are generational: a removed body's handle goes stale and is refused, even when
// its slot is reused. Each body and trigger carries a 64-bit user value (the component layer
// stores its own id there) that queries and trigger events hand back.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btDiscreteDynamicsWorld;

namespace eng {

// ---------------------------------------------------------------------------------------
// 1. Handles, layers and shapes
// ---------------------------------------------------------------------------------------

struct PhysicsBody {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never issued: a default handle is invalid
  bool operator==(const PhysicsBody&) const = default;
};

struct PhysicsTrigger {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const PhysicsTrigger&) const = default;
};

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < kPhysicsLayerCount ? 1u << layer : 0u; }

enum class ShapeType { Sphere, Capsule, Box, TriangleMesh };

struct ShapeDesc {
  ShapeType type = ShapeType::Sphere;
  float radius = 0.5f;                   // [Unit: m] sphere, capsule
  float height = 2.0f;                   // [Unit: m] capsule: total height along y, caps included (>= 2 * radius)
  glm::vec3 halfExtents{0.5f};           // [Unit: m] box
  std::vector<glm::vec3> vertices;       // triangle mesh (static bodies only)
  std::vector<uint32_t> indices;         // three per triangle

  static ShapeDesc Sphere(float r) { ShapeDesc d; d.type = ShapeType::Sphere; d.radius = r; return d; }
  static ShapeDesc Capsule(float r, float h) { ShapeDesc d; d.type = ShapeType::Capsule; d.radius = r; d.height = h; return d; }
  static ShapeDesc Box(glm::vec3 half) { ShapeDesc d; d.type = ShapeType::Box; d.halfExtents = half; return d; }
  static ShapeDesc Mesh(std::vector<glm::vec3> v, std::vector<uint32_t> i) {
    ShapeDesc d; d.type = ShapeType::TriangleMesh; d.vertices = std::move(v); d.indices = std::move(i); return d;
  }
};

// ---------------------------------------------------------------------------------------
// 2. Bodies and triggers
// ---------------------------------------------------------------------------------------

enum class BodyKind {
  Static,     // never moves (ground, walls)
  Kinematic,  // moved by the caller (SetTransform); pushes dynamic bodies, is not pushed
  Dynamic,    // moved by the simulation
};

// Axes to lock, as in an engine's rigid-body constraints.
enum BodyFreeze : uint8_t {
  FreezeNone = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
};

struct BodyDesc {
  BodyKind kind = BodyKind::Dynamic;
  ShapeDesc shape;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float mass = 1.0f;            // [Unit: kg] [Limit: > 0] dynamic bodies only
  float friction = 0.5f;        // [Limit: >= 0]
  float restitution = 0.0f;     // [Limit: 0..1]
  float linearDamping = 0.0f;   // [Limit: 0..1] per second
  float angularDamping = 0.05f; // [Limit: 0..1] per second
  uint8_t freeze = FreezeNone;  // BodyFreeze bits
  bool useGravity = true;
  int layer = 0;                // [Limit: 0..31]
  uint64_t user = 0;
};

// A volume that reports which bodies are inside it. It never pushes anything. Triggers do
// not see other triggers. Only Sphere and Box shapes.
struct TriggerDesc {
  ShapeDesc shape = ShapeDesc::Sphere(0.5f);
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  int layer = 0;
  uint64_t user = 0;
};

// ---------------------------------------------------------------------------------------
// 3. Queries and trigger events
// ---------------------------------------------------------------------------------------

struct RayHit {
  bool hit = false;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;  // [Unit: m] from the origin along the ray
  PhysicsBody body;
  uint64_t user = 0;
};

struct OverlapHit {
  PhysicsBody body;
  uint64_t user = 0;
};

enum class TriggerEventType : uint8_t { Enter, Exit };

// One trigger/body pair starting or ending an overlap. The user values are copied in, so
// an exit caused by removing the body still names it.
struct TriggerEvent {
  TriggerEventType type = TriggerEventType::Enter;
  PhysicsTrigger trigger;
  PhysicsBody body;
  uint64_t triggerUser = 0;
  uint64_t bodyUser = 0;
};

// ---------------------------------------------------------------------------------------
// 4. PhysicsWorld
// ---------------------------------------------------------------------------------------
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- layers. Layer 0 is named "Default"; the others start unnamed. All pairs meet at first.
  bool SetLayerName(int layer, std::string_view name);
  int LayerFromName(std::string_view name) const;  // -1 when unknown
  const std::string& LayerName(int layer) const;
  // Bits of the named layers; unknown names are logged and skipped.
  uint32_t MaskFromNames(std::initializer_list<std::string_view> names) const;
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  uint32_t LayerCollisionMask(int layer) const;

  // --- world
  void SetGravity(glm::vec3 g);  // [Unit: m/s^2] default (0, -9.81, 0)
  glm::vec3 Gravity() const;
  // One step of dt seconds, then the trigger overlaps are compared with the previous step's
  // and the differences are appended to the pending trigger events. [Limit: dt > 0]
  void Step(float dt);

  // --- bodies. CreateBody returns an invalid handle (and logs) on a bad description.
  PhysicsBody CreateBody(const BodyDesc& desc);
  bool DestroyBody(PhysicsBody b);  // pending exits are raised for triggers holding it
  bool Valid(PhysicsBody b) const;
  // A disabled body is out of the world (no collisions, queries or triggers) but keeps its
  // state; disabling raises exits like removal does.
  void SetEnabled(PhysicsBody b, bool enabled);
  bool Enabled(PhysicsBody b) const;

  glm::vec3 Position(PhysicsBody b) const;
  glm::quat Rotation(PhysicsBody b) const;
  // Teleports (dynamic and static bodies) or sets the pose a kinematic body has this step.
  void SetTransform(PhysicsBody b, glm::vec3 position, glm::quat rotation);
  void SetPosition(PhysicsBody b, glm::vec3 position);
  void SetRotation(PhysicsBody b, glm::quat rotation);
  glm::vec3 LinearVelocity(PhysicsBody b) const;
  void SetLinearVelocity(PhysicsBody b, glm::vec3 v);   // also wakes the body
  glm::vec3 AngularVelocity(PhysicsBody b) const;
  void SetAngularVelocity(PhysicsBody b, glm::vec3 w);
  void AddImpulse(PhysicsBody b, glm::vec3 impulse);
  void SetFreeze(PhysicsBody b, uint8_t freeze);
  void SetLayer(PhysicsBody b, int layer);
  int Layer(PhysicsBody b) const;
  uint64_t User(PhysicsBody b) const;
  void SetUser(PhysicsBody b, uint64_t user);
  BodyKind Kind(PhysicsBody b) const;
  // Resizes a sphere or capsule body's radius. [Unit: m]
  void SetSphereRadius(PhysicsBody b, float radius);

  // --- triggers
  PhysicsTrigger CreateTrigger(const TriggerDesc& desc);
  bool DestroyTrigger(PhysicsTrigger t);  // pending exits for every body inside
  bool Valid(PhysicsTrigger t) const;
  void SetEnabled(PhysicsTrigger t, bool enabled);
  bool Enabled(PhysicsTrigger t) const;
  void SetTransform(PhysicsTrigger t, glm::vec3 position, glm::quat rotation = {1.0f, 0.0f, 0.0f, 0.0f});
  glm::vec3 Position(PhysicsTrigger t) const;
  // Sphere triggers only. [Unit: m] [Limit: > 0]
  void SetTriggerRadius(PhysicsTrigger t, float radius);
  float TriggerRadius(PhysicsTrigger t) const;
  uint64_t User(PhysicsTrigger t) const;

  // Enter/exit events gathered since the last drain, in a stable order (by trigger slot,
  // then body slot, exits before enters within a step). Swaps them into `out` (cleared).
  void DrainTriggerEvents(std::vector<TriggerEvent>& out);
  const std::vector<TriggerEvent>& PendingTriggerEvents() const { return m_events; }

  // --- queries (triggers are never hit)
  // Closest hit along origin + direction * t, t in [0, maxDistance]; direction need not be unit.
  RayHit RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask = kAllLayers) const;
  // Bodies overlapping the sphere, in slot order. Returns the count written to out (cleared).
  int OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask, std::vector<OverlapHit>& out) const;

  int BodyCount() const { return m_bodyCount; }
  int TriggerCount() const { return m_triggerCount; }
  btDiscreteDynamicsWorld* Bullet() const;

 private:
  struct BodySlot;
  struct TriggerSlot;
  struct Impl;
  BodySlot* Get(PhysicsBody b);
  const BodySlot* Get(PhysicsBody b) const;
  TriggerSlot* Get(PhysicsTrigger t);
  const TriggerSlot* Get(PhysicsTrigger t) const;
  void AddToWorld(btCollisionObject* o, int layer, bool body);
  void RemoveFromWorld(btCollisionObject* o, bool body);
  void ExitPairsOfBody(uint32_t bodyIndex);
  void ExitPairsOfTrigger(uint32_t triggerIndex);
  void CollectTriggerPairs();

  std::unique_ptr<Impl> m_impl;
  std::array<std::string, kPhysicsLayerCount> m_layerNames;
  std::array<uint32_t, kPhysicsLayerCount> m_matrix;
  std::vector<TriggerEvent> m_events;
  int m_bodyCount = 0;
  int m_triggerCount = 0;
};

}  // namespace eng
