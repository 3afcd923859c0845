/*
 * Wraps a Bullet dynamics world behind generation-checked handles for bodies and triggers, each
 * handle naming a slot in a reusable table. Creating, moving or switching an object edits its slot
 * and the Bullet object it owns, and Step then advances Bullet by one step and compares the
 * trigger contacts it finds with those of the step before. The differences become enter and exit
 * events, queued together with the exits caused by destroying or disabling something, until
 * DrainTriggerEvents hands them out. A layer matrix decides which objects meet in the simulation,
 * while the ray and sphere queries use only the caller's layer mask and skip triggers.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng {

// ---------------------------------------------------------------------------------------
// Internals
// ---------------------------------------------------------------------------------------

namespace {

// userIndex2 of every collision object we own says which table its userIndex points into.
constexpr int kTagBody = 1;
// Bodies and triggers are numbered separately, so the same userIndex can occur in both tables and
// means nothing until this tag has been checked.
constexpr int kTagTrigger = 2;

// B converts to Bullet and G back to glm. Bullet's quaternion constructor takes w last and glm's
// takes it first, so the two quaternion overloads list their components in different orders.
inline btVector3 B(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 G(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion B(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat G(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Turns a one-bit broadphase group back into a layer number: group 8 (1 << 3) gives layer 3. The
// unsigned cast keeps layer 31 working, whose group is negative as an int. A group of 0 has no bit
// to find and counts as layer 0.
inline int LayerOfGroup(int group) {
  const auto g = static_cast<uint32_t>(group);
  return g ? std::countr_zero(g) : 0;
}

inline bool IsTrigger(const btCollisionObject* o) { return o->getUserIndex2() == kTagTrigger; }

// Pairs meet when the collision matrix lets their layers meet. Two triggers never meet,
// nor do two bodies that cannot move (nothing would come of it).
struct LayerFilter final : btOverlapFilterCallback {
  const std::array<uint32_t, kPhysicsLayerCount>* matrix = nullptr;
  // While this callback is installed the pair cache asks it instead of running its own group and
  // mask test. A trigger paired with a static body passes the movement test, so triggers report
  // static bodies too.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const bool ta = IsTrigger(a), tb = IsTrigger(b);
    if (ta && tb) return false;
    if (!ta && !tb && a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    const int la = LayerOfGroup(p0->m_collisionFilterGroup);
    // Looking up only p0's row is enough because SetLayersCollide writes the matrix symmetrically,
    // so the answer doesn't depend on the order in which Bullet passes the proxies.
    return ((*matrix)[la] & static_cast<uint32_t>(p1->m_collisionFilterGroup)) != 0;
  }
};

// Closest-hit ray that replaces Bullet's group and mask test with the caller's layer mask. The
// collision matrix plays no part here, and triggers never stop a ray.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  uint32_t mask;
  RayCallback(const btVector3& from, const btVector3& to, uint32_t m) : ClosestRayResultCallback(from, to), mask(m) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !IsTrigger(o) && (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
  }
};

// Collects the slot indices of bodies that touch a probe object. One body can add several contact
// points and so appear in found more than once; OverlapSphere removes the repeats.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  uint32_t mask;
  const btCollisionObject* probe;
  std::vector<int> found;
  OverlapCallback(uint32_t m, const btCollisionObject* p) : mask(m), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !IsTrigger(o) && (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet also reports points that are merely close. A positive distance is a gap, so only
    // touching or penetrating points (distance <= 0) count.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe may arrive as either of the two objects, so the other one has to be picked by
    // comparing pointers.
    const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
    if (other->getUserIndex2() == kTagBody) found.push_back(other->getUserIndex());
    return 0;
  }
};

// Returns an empty string for a usable shape, otherwise the reason it was refused. The size tests
// are written as !(x > 0) so that NaN, which fails every comparison, is refused as well.
std::string CheckShape(const ShapeDesc& s) {
  switch (s.type) {
    case ShapeType::Sphere:
      if (!(s.radius > 0.0f)) return "sphere radius must be > 0";
      break;
    case ShapeType::Capsule:
      // height is the full height including both caps, so it can't be less than two radii. At
      // exactly 2 * radius the straight part has length 0.
      if (!(s.radius > 0.0f) || !(s.height >= 2.0f * s.radius)) return "capsule needs radius > 0 and height >= 2 * radius";
      break;
    case ShapeType::Box:
      if (!(s.halfExtents.x > 0.0f && s.halfExtents.y > 0.0f && s.halfExtents.z > 0.0f))
        return "box half extents must be > 0";
      break;
    case ShapeType::TriangleMesh:
      if (s.indices.empty() || s.indices.size() % 3 != 0) return "triangle mesh needs a multiple of 3 indices";
      for (uint32_t i : s.indices)
        if (i >= s.vertices.size()) return "triangle mesh index out of range";
      break;
  }
  return {};
}

}  // namespace

// Everything one body needs, kept together because Bullet holds raw pointers between the parts:
// the body points to the shape, a mesh shape to meshArray, and meshArray into the two vectors.
// These targets live on the heap, so they stay put when the slot table grows and moves its slots.
// A BodySlot pointer or reference does not survive that growth, so don't hold one across
// CreateBody.
struct PhysicsWorld::BodySlot {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<float> meshVertices;
  std::vector<int> meshIndices;
  BodyKind kind = BodyKind::Static;
  int layer = 0;
  uint64_t user = 0;
  // Survives the reset in DestroyBody and goes up on each reuse, so old handles stop matching. A
  // slot that has never been used has 0, which no handed-out handle carries.
  uint32_t generation = 0;
  bool alive = false;
  // True exactly while a live body is in the Bullet world. Each add and remove must keep to this,
  // since the destructor and the bounds updates rely on it.
  bool enabled = false;
  uint8_t freeze = 0;
};

// Trigger counterpart of BodySlot. It holds a plain collision object instead of a rigid body, so
// Bullet detects its contacts but never integrates its motion.
struct PhysicsWorld::TriggerSlot {
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  int layer = 0;
  uint64_t user = 0;
  uint32_t generation = 0;
  bool alive = false;
  bool enabled = false;
};

namespace {
// Bullet's default pools hold 4,096 contact manifolds and collision algorithms, about
// 4 MB written through at creation; a level touches a few hundred at most. Past the
// pools Bullet allocates on demand, so smaller pools change memory, not results.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}
}  // namespace

// Member order matters: world is constructed with the addresses of config, dispatcher, broadphase
// and solver, so they must be declared before it, which also makes them outlive it.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;
  std::vector<BodySlot> bodies;
  std::vector<uint32_t> freeBodies;
  std::vector<TriggerSlot> triggers;
  std::vector<uint32_t> freeTriggers;
  // Overlapping (trigger slot << 32 | body slot) pairs after the last step, sorted.
  std::vector<uint64_t> pairs;
  // Pair list being built for the current step. It is swapped with pairs afterwards, so both
  // buffers keep their capacity from step to step.
  std::vector<uint64_t> scratch;
  ~Impl() {
    // Objects must leave the world before it dies; slots die after this body runs.
    for (auto& t : triggers)
      if (t.alive && t.enabled) world.removeCollisionObject(t.object.get());
    for (auto& b : bodies)
      if (b.alive && b.enabled) world.removeRigidBody(b.body.get());
  }
};

// ---------------------------------------------------------------------------------------
// World and layers
// ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {
  m_matrix.fill(kAllLayers);
  m_layerNames[0] = "Default";
  // The filter reads the matrix through this pointer, so later edits need no second hand-over. It
  // also means this PhysicsWorld must stay at one address.
  m_impl->filter.matrix = &m_matrix;
  m_impl->world.getPairCache()->setOverlapFilterCallback(&m_impl->filter);
  m_impl->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

PhysicsWorld::~PhysicsWorld() = default;

btDiscreteDynamicsWorld* PhysicsWorld::Bullet() const { return &m_impl->world; }

// Names are unique among layers, with the empty name as the exception: it clears a layer's name
// and may be given to many of them. Giving a layer the name it already has succeeds.
bool PhysicsWorld::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kPhysicsLayerCount) {
    Log::Errorf("PhysicsWorld::SetLayerName: layer {} out of range 0..31", layer);
    return false;
  }
  const int existing = LayerFromName(name);
  if (!name.empty() && existing >= 0 && existing != layer) {
    Log::Errorf("PhysicsWorld::SetLayerName: \"{}\" already names layer {}", name, existing);
    return false;
  }
  m_layerNames[layer] = std::string(name);
  return true;
}

int PhysicsWorld::LayerFromName(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kPhysicsLayerCount; ++i)
    if (m_layerNames[i] == name) return i;
  return -1;
}

const std::string& PhysicsWorld::LayerName(int layer) const {
  // A static empty string lets the function return a reference that stays valid even for a layer
  // out of range.
  static const std::string none;
  return layer >= 0 && layer < kPhysicsLayerCount ? m_layerNames[layer] : none;
}

// An unknown name is logged and left out while the others still count. With names on layers 0 and
// 3 the mask is 1 | 8 = 9; if none is known it is 0, which matches no layer in the queries.
uint32_t PhysicsWorld::MaskFromNames(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int l = LayerFromName(n);
    if (l < 0)
      Log::Errorf("PhysicsWorld: unknown layer \"{}\"", n);
    else
      mask |= 1u << l;
  }
  return mask;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) {
    Log::Errorf("PhysicsWorld::SetLayersCollide: layers {}, {} out of range 0..31", a, b);
    return;
  }
  // Leaving early when nothing changes avoids the proxy rebuild below, which touches every object
  // in the world.
  if (LayersCollide(a, b) == collide) return;
  if (collide) {
    // Both rows are written to keep the matrix symmetric, as LayerFilter expects. When a == b the
    // two writes set the same bit.
    m_matrix[a] |= 1u << b;
    m_matrix[b] |= 1u << a;
  } else {
    m_matrix[a] &= ~(1u << b);
    m_matrix[b] &= ~(1u << a);
  }
  // Pairs already in the cache were admitted under the old matrix: rebuild every proxy.
  auto& w = m_impl->world;
  for (int i = 0; i < w.getNumCollisionObjects(); ++i) w.refreshBroadphaseProxy(w.getCollisionObjectArray()[i]);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) return false;
  return (m_matrix[a] & (1u << b)) != 0;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  return layer >= 0 && layer < kPhysicsLayerCount ? m_matrix[layer] : 0u;
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
  m_impl->world.setGravity(B(g));
  // Bullet passes new world gravity only to active bodies in the world, so this loop also reaches
  // the sleeping ones. Bodies created without gravity carry the flag and keep their zero.
  for (auto& s : m_impl->bodies)
    if (s.alive && s.kind == BodyKind::Dynamic && !(s.body->getFlags() & BT_DISABLE_WORLD_GRAVITY))
      s.body->setGravity(B(g));
}

glm::vec3 PhysicsWorld::Gravity() const { return G(m_impl->world.getGravity()); }

// The layer becomes a single group bit, which LayerFilter and both queries read back. addRigidBody
// also gives a dynamic body the current world gravity unless its no-gravity flag is set, so a body
// that was disabled during a gravity change catches up when it returns.
void PhysicsWorld::AddToWorld(btCollisionObject* o, int layer, bool body) {
  const int group = static_cast<int>(1u << layer);
  const int mask = -1;  // the layer filter decides
  if (body)
    m_impl->world.addRigidBody(static_cast<btRigidBody*>(o), group, mask);
  else
    m_impl->world.addCollisionObject(o, group, mask);
}

void PhysicsWorld::RemoveFromWorld(btCollisionObject* o, bool body) {
  if (body)
    m_impl->world.removeRigidBody(static_cast<btRigidBody*>(o));
  else
    m_impl->world.removeCollisionObject(o);
}

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(dt > 0.0f)) {
    Log::Warningf("PhysicsWorld::Step: ignored dt {}", dt);
    return;
  }
  // With 0 as the substep limit Bullet advances once by exactly dt, with no time carried over and
  // no interpolation. Callers are therefore expected to pass their own fixed step.
  m_impl->world.stepSimulation(dt, 0, dt);
  CollectTriggerPairs();
}

// ---------------------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------------------

PhysicsWorld::BodySlot* PhysicsWorld::Get(PhysicsBody b) {
  // A handle is good only while its slot is alive and the generations agree. If slot 4 was handed
  // out as {4, 1}, destroyed and reused as {4, 2}, the old handle yields null here instead of
  // reaching the new body.
  if (b.generation == 0 || b.index >= m_impl->bodies.size()) return nullptr;
  BodySlot& s = m_impl->bodies[b.index];
  return s.alive && s.generation == b.generation ? &s : nullptr;
}
const PhysicsWorld::BodySlot* PhysicsWorld::Get(PhysicsBody b) const { return const_cast<PhysicsWorld*>(this)->Get(b); }
bool PhysicsWorld::Valid(PhysicsBody b) const { return Get(b) != nullptr; }

// Each set bit turns that axis factor to 0, so forces and impulses no longer change the velocity
// along or around it. Freezing position Y gives the linear factor (1, 0, 1).
static void ApplyFreeze(btRigidBody& body, uint8_t f) {
  body.setLinearFactor(btVector3(f & FreezePositionX ? 0.0f : 1.0f, f & FreezePositionY ? 0.0f : 1.0f,
                                 f & FreezePositionZ ? 0.0f : 1.0f));
  body.setAngularFactor(btVector3(f & FreezeRotationX ? 0.0f : 1.0f, f & FreezeRotationY ? 0.0f : 1.0f,
                                  f & FreezeRotationZ ? 0.0f : 1.0f));
}

// All checks run before a slot is taken, so a refused description leaves the tables untouched and
// returns a handle with generation 0, which is never valid.
PhysicsBody PhysicsWorld::CreateBody(const BodyDesc& d) {
  std::string err = CheckShape(d.shape);
  if (err.empty() && (d.layer < 0 || d.layer >= kPhysicsLayerCount)) err = "layer out of range 0..31";
  if (err.empty() && d.kind == BodyKind::Dynamic && !(d.mass > 0.0f)) err = "dynamic body mass must be > 0";
  if (err.empty() && d.kind == BodyKind::Dynamic && d.shape.type == ShapeType::TriangleMesh)
    err = "triangle meshes can only be static or kinematic";
  if (!err.empty()) {
    Log::Error("PhysicsWorld::CreateBody: " + err);
    return {};
  }

  uint32_t index;
  if (!m_impl->freeBodies.empty()) {
    index = m_impl->freeBodies.back();
    m_impl->freeBodies.pop_back();
  } else {
    index = static_cast<uint32_t>(m_impl->bodies.size());
    m_impl->bodies.emplace_back();
  }
  BodySlot& s = m_impl->bodies[index];
  // Skips 0 when the counter wraps: after 0xFFFFFFFF the next generation is 1, because 0 is
  // reserved for the null handle. It has to be read before the reset below wipes the slot.
  const uint32_t gen = s.generation + 1 == 0 ? 1 : s.generation + 1;
  s = BodySlot{};
  s.generation = gen;
  s.kind = d.kind;
  s.layer = d.layer;
  s.user = d.user;
  s.freeze = d.freeze;

  switch (d.shape.type) {
    case ShapeType::Sphere: s.shape = std::make_unique<btSphereShape>(d.shape.radius); break;
    case ShapeType::Capsule:
      // Bullet wants only the length between the cap centres. A capsule of height 2 and radius 0.5
      // passes 2 - 2 * 0.5 = 1.
      s.shape = std::make_unique<btCapsuleShape>(d.shape.radius, d.shape.height - 2.0f * d.shape.radius);
      break;
    case ShapeType::Box: s.shape = std::make_unique<btBoxShape>(B(d.shape.halfExtents)); break;
    case ShapeType::TriangleMesh: {
      // Bullet doesn't copy the mesh; it reads through the pointers passed below. The data is
      // therefore copied into the slot, and these vectors must not be resized while the shape
      // exists. A quad has 4 vertices and 6 indices, which makes 12 floats and 2 triangles.
      s.meshVertices.reserve(d.shape.vertices.size() * 3);
      for (const glm::vec3& v : d.shape.vertices) s.meshVertices.insert(s.meshVertices.end(), {v.x, v.y, v.z});
      s.meshIndices.assign(d.shape.indices.begin(), d.shape.indices.end());
      s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(d.shape.vertices.size()), s.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
      s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
      break;
    }
  }

  // Bullet takes mass 0 to mean immovable, so a mass given for a static or kinematic body is
  // ignored and its inertia stays zero.
  const float mass = d.kind == BodyKind::Dynamic ? d.mass : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) s.shape->calculateLocalInertia(mass, inertia);
  // No motion state is used (nullptr): the pose is read from and written to the body's world
  // transform directly.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.shape.get(), inertia);
  info.m_startWorldTransform = btTransform(B(d.rotation), B(d.position));
  info.m_friction = d.friction;
  info.m_restitution = d.restitution;
  info.m_linearDamping = d.linearDamping;
  info.m_angularDamping = d.angularDamping;
  s.body = std::make_unique<btRigidBody>(info);
  s.body->setUserIndex(static_cast<int>(index));
  s.body->setUserIndex2(kTagBody);
  if (d.kind == BodyKind::Kinematic) {
    s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet derives a kinematic body's velocity from its movement during the step and skips
    // sleeping bodies, so it must never fall asleep.
    s.body->setActivationState(DISABLE_DEACTIVATION);
  } else if (d.kind == BodyKind::Static) {
    s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  }
  if (d.kind == BodyKind::Dynamic) {
    ApplyFreeze(*s.body, d.freeze);
    // Must be set before AddToWorld, because adding the body applies world gravity to every
    // dynamic body without this flag.
    if (!d.useGravity) s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  }
  s.alive = true;
  s.enabled = true;
  AddToWorld(s.body.get(), d.layer, true);
  if (d.kind == BodyKind::Dynamic && !d.useGravity) s.body->setGravity(btVector3(0, 0, 0));
  ++m_bodyCount;
  return {index, gen};
}

// Returns false for a stale handle, so destroying twice does no harm to whoever holds the slot
// now.
bool PhysicsWorld::DestroyBody(PhysicsBody b) {
  BodySlot* s = Get(b);
  if (!s) return false;
  // Has to run while the slot is still filled, since the exit events copy its generation and user
  // value. It also keeps a reused slot from inheriting the pair: a new body in the same trigger
  // would otherwise look as if it had been inside all along and get no enter event.
  ExitPairsOfBody(b.index);
  if (s->enabled) RemoveFromWorld(s->body.get(), true);
  const uint32_t gen = s->generation;
  *s = BodySlot{};
  s->generation = gen;
  m_impl->freeBodies.push_back(b.index);
  --m_bodyCount;
  return true;
}

void PhysicsWorld::SetEnabled(PhysicsBody b, bool enabled) {
  BodySlot* s = Get(b);
  if (!s || s->enabled == enabled) return;
  s->enabled = enabled;
  if (enabled) {
    AddToWorld(s->body.get(), s->layer, true);
    // Woken by force so that it reacts to whatever changed while it was out of the world, instead
    // of staying asleep in mid-air.
    s->body->activate(true);
  } else {
    // The exits are queued now, because a disabled body has no contacts left to compare. As the
    // pairs are dropped too, the next step doesn't report them a second time.
    ExitPairsOfBody(b.index);
    RemoveFromWorld(s->body.get(), true);
  }
}

bool PhysicsWorld::Enabled(PhysicsBody b) const { const BodySlot* s = Get(b); return s && s->enabled; }

// A stale handle reads as the origin, and as the identity in Rotation, which can't be told from a
// real pose. Use Valid where the difference matters.
glm::vec3 PhysicsWorld::Position(PhysicsBody b) const {
  const BodySlot* s = Get(b);
  return s ? G(s->body->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::Rotation(PhysicsBody b) const {
  const BodySlot* s = Get(b);
  return s ? G(s->body->getWorldTransform().getRotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::SetTransform(PhysicsBody b, glm::vec3 position, glm::quat rotation) {
  BodySlot* s = Get(b);
  if (!s) return;
  const btTransform t(B(rotation), B(position));
  s->body->setWorldTransform(t);
  // A kinematic body keeps its old interpolation transform on purpose: Bullet compares it with the
  // new pose to find the velocity with which it pushes others. Moving it 0.1 before a step of 0.02
  // gives a speed of 5. For other bodies the velocity they already had is kept.
  if (s->kind != BodyKind::Kinematic) {
    // A teleport: no made-up velocity from the interpolation transform.
    s->body->setInterpolationWorldTransform(t);
    s->body->activate(true);
  }
  // Refreshes the broadphase bounds so that queries made before the next step find the body at its
  // new place. A disabled body has no broadphase proxy to update.
  if (s->enabled) m_impl->world.updateSingleAabb(s->body.get());
}

void PhysicsWorld::SetPosition(PhysicsBody b, glm::vec3 p) { SetTransform(b, p, Rotation(b)); }
void PhysicsWorld::SetRotation(PhysicsBody b, glm::quat q) { SetTransform(b, Position(b), q); }

glm::vec3 PhysicsWorld::LinearVelocity(PhysicsBody b) const {
  const BodySlot* s = Get(b);
  return s ? G(s->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetLinearVelocity(PhysicsBody b, glm::vec3 v) {
  BodySlot* s = Get(b);
  if (!s || s->kind != BodyKind::Dynamic) return;
  // Bullet doesn't apply the axis factors when a velocity is set directly, so frozen axes are
  // masked here. With position Y frozen, (3, 5, 0) becomes (3, 0, 0).
  s->body->setLinearVelocity(B(v) * s->body->getLinearFactor());
  s->body->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(PhysicsBody b) const {
  const BodySlot* s = Get(b);
  return s ? G(s->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(PhysicsBody b, glm::vec3 w) {
  BodySlot* s = Get(b);
  if (!s || s->kind != BodyKind::Dynamic) return;
  s->body->setAngularVelocity(B(w) * s->body->getAngularFactor());
  s->body->activate(true);
}

void PhysicsWorld::AddImpulse(PhysicsBody b, glm::vec3 impulse) {
  BodySlot* s = Get(b);
  if (!s || s->kind != BodyKind::Dynamic) return;
  // Bullet scales the impulse by the linear factor itself, so no masking is needed. An impulse of
  // (4, 0, 0) on a body of mass 2 adds 2 to its x velocity.
  s->body->applyCentralImpulse(B(impulse));
  s->body->activate(true);
}

void PhysicsWorld::SetFreeze(PhysicsBody b, uint8_t freeze) {
  BodySlot* s = Get(b);
  if (!s) return;
  s->freeze = freeze;
  if (s->kind == BodyKind::Dynamic) ApplyFreeze(*s->body, freeze);
}

void PhysicsWorld::SetLayer(PhysicsBody b, int layer) {
  BodySlot* s = Get(b);
  if (!s || s->layer == layer) return;
  if (layer < 0 || layer >= kPhysicsLayerCount) {
    Log::Errorf("PhysicsWorld::SetLayer: layer {} out of range 0..31", layer);
    return;
  }
  // Bullet fixes the group when an object is added, so an enabled body is taken out and put back;
  // a disabled one picks up the new layer when it is enabled. The tracked trigger pairs are
  // deliberately left alone: the next step sends an exit only if the layers no longer meet, and a
  // body still inside gets no needless exit and enter.
  s->layer = layer;
  if (s->enabled) {
    RemoveFromWorld(s->body.get(), true);
    AddToWorld(s->body.get(), layer, true);
  }
}

int PhysicsWorld::Layer(PhysicsBody b) const { const BodySlot* s = Get(b); return s ? s->layer : -1; }
uint64_t PhysicsWorld::User(PhysicsBody b) const { const BodySlot* s = Get(b); return s ? s->user : 0; }
void PhysicsWorld::SetUser(PhysicsBody b, uint64_t user) { if (BodySlot* s = Get(b)) s->user = user; }
BodyKind PhysicsWorld::Kind(PhysicsBody b) const { const BodySlot* s = Get(b); return s ? s->kind : BodyKind::Static; }

void PhysicsWorld::SetSphereRadius(PhysicsBody b, float radius) {
  BodySlot* s = Get(b);
  if (!s || !(radius > 0.0f)) return;
  // The cast below is valid only for a sphere. A stale handle or a radius that isn't positive is
  // ignored without a log entry.
  if (s->shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
    Log::Error("PhysicsWorld::SetSphereRadius: the body is not a sphere");
    return;
  }
  static_cast<btSphereShape*>(s->shape.get())->setUnscaledRadius(radius);
  if (s->kind == BodyKind::Dynamic) {
    btVector3 inertia;
    // Dynamic bodies are created with mass > 0, so the inverse is never zero here. The mass stays
    // as it was while the inertia follows the radius: for mass 2, going from radius 0.5 to 1
    // raises it from 0.4 * 2 * 0.25 = 0.2 to 0.8.
    const float mass = 1.0f / s->body->getInvMass();
    s->shape->calculateLocalInertia(mass, inertia);
    s->body->setMassProps(mass, inertia);
  }
  if (s->enabled) m_impl->world.updateSingleAabb(s->body.get());
}

// ---------------------------------------------------------------------------------------
// Triggers
// ---------------------------------------------------------------------------------------

PhysicsWorld::TriggerSlot* PhysicsWorld::Get(PhysicsTrigger t) {
  if (t.generation == 0 || t.index >= m_impl->triggers.size()) return nullptr;
  TriggerSlot& s = m_impl->triggers[t.index];
  return s.alive && s.generation == t.generation ? &s : nullptr;
}
const PhysicsWorld::TriggerSlot* PhysicsWorld::Get(PhysicsTrigger t) const { return const_cast<PhysicsWorld*>(this)->Get(t); }
bool PhysicsWorld::Valid(PhysicsTrigger t) const { return Get(t) != nullptr; }

// Follows CreateBody: checks first, then a recycled or new slot with the next generation. Bodies
// that already overlap the new trigger are reported as enters by the next Step, not here.
PhysicsTrigger PhysicsWorld::CreateTrigger(const TriggerDesc& d) {
  std::string err = CheckShape(d.shape);
  if (err.empty() && d.shape.type != ShapeType::Sphere && d.shape.type != ShapeType::Box)
    err = "triggers are spheres or boxes";
  if (err.empty() && (d.layer < 0 || d.layer >= kPhysicsLayerCount)) err = "layer out of range 0..31";
  if (!err.empty()) {
    Log::Error("PhysicsWorld::CreateTrigger: " + err);
    return {};
  }
  uint32_t index;
  if (!m_impl->freeTriggers.empty()) {
    index = m_impl->freeTriggers.back();
    m_impl->freeTriggers.pop_back();
  } else {
    index = static_cast<uint32_t>(m_impl->triggers.size());
    m_impl->triggers.emplace_back();
  }
  TriggerSlot& s = m_impl->triggers[index];
  const uint32_t gen = s.generation + 1 == 0 ? 1 : s.generation + 1;
  s = TriggerSlot{};
  s.generation = gen;
  s.layer = d.layer;
  s.user = d.user;
  if (d.shape.type == ShapeType::Sphere)
    s.shape = std::make_unique<btSphereShape>(d.shape.radius);
  else
    s.shape = std::make_unique<btBoxShape>(B(d.shape.halfExtents));
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.object->setWorldTransform(btTransform(B(d.rotation), B(d.position)));
  // Moved by the caller, never asleep (a sleeping pair would stop reporting), never pushes.
  s.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  s.object->setActivationState(DISABLE_DEACTIVATION);
  s.object->setUserIndex(static_cast<int>(index));
  s.object->setUserIndex2(kTagTrigger);
  s.alive = true;
  s.enabled = true;
  AddToWorld(s.object.get(), d.layer, false);
  ++m_triggerCount;
  return {index, gen};
}

bool PhysicsWorld::DestroyTrigger(PhysicsTrigger t) {
  TriggerSlot* s = Get(t);
  if (!s) return false;
  // As with bodies, this must come before the slot is cleared. The queued events keep the old
  // handle, which is no longer valid when they are drained, so receivers should go by the user
  // values.
  ExitPairsOfTrigger(t.index);
  if (s->enabled) RemoveFromWorld(s->object.get(), false);
  const uint32_t gen = s->generation;
  *s = TriggerSlot{};
  s->generation = gen;
  m_impl->freeTriggers.push_back(t.index);
  --m_triggerCount;
  return true;
}

void PhysicsWorld::SetEnabled(PhysicsTrigger t, bool enabled) {
  TriggerSlot* s = Get(t);
  if (!s || s->enabled == enabled) return;
  s->enabled = enabled;
  if (enabled) {
    AddToWorld(s->object.get(), s->layer, false);
  } else {
    ExitPairsOfTrigger(t.index);
    RemoveFromWorld(s->object.get(), false);
  }
}

bool PhysicsWorld::Enabled(PhysicsTrigger t) const { const TriggerSlot* s = Get(t); return s && s->enabled; }

// Only moves the object and its bounds. Any enter or exit that results is found by the next Step.
void PhysicsWorld::SetTransform(PhysicsTrigger t, glm::vec3 position, glm::quat rotation) {
  TriggerSlot* s = Get(t);
  if (!s) return;
  s->object->setWorldTransform(btTransform(B(rotation), B(position)));
  if (s->enabled) m_impl->world.updateSingleAabb(s->object.get());
}

glm::vec3 PhysicsWorld::Position(PhysicsTrigger t) const {
  const TriggerSlot* s = Get(t);
  return s ? G(s->object->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetTriggerRadius(PhysicsTrigger t, float radius) {
  TriggerSlot* s = Get(t);
  if (!s) return;
  if (!(radius > 0.0f) || s->shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
    Log::Errorf("PhysicsWorld::SetTriggerRadius: needs a sphere trigger and radius > 0 (got {})", radius);
    return;
  }
  static_cast<btSphereShape*>(s->shape.get())->setUnscaledRadius(radius);
  if (s->enabled) m_impl->world.updateSingleAabb(s->object.get());
}

float PhysicsWorld::TriggerRadius(PhysicsTrigger t) const {
  const TriggerSlot* s = Get(t);
  // A box trigger has no radius and reports 0, the same as a stale handle.
  if (!s || s->shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return 0.0f;
  return static_cast<const btSphereShape*>(s->shape.get())->getRadius();
}

uint64_t PhysicsWorld::User(PhysicsTrigger t) const { const TriggerSlot* s = Get(t); return s ? s->user : 0; }

// ---------------------------------------------------------------------------------------
// Trigger events
// ---------------------------------------------------------------------------------------

namespace {
// A pair key holds the trigger slot in the high half and the body slot in the low half: trigger 2
// with body 5 is 0x0000000200000005. Sorting the keys therefore orders them by trigger first and
// by body second.
inline uint32_t PairTrigger(uint64_t p) { return static_cast<uint32_t>(p >> 32); }
inline uint32_t PairBody(uint64_t p) { return static_cast<uint32_t>(p & 0xffffffffu); }
}  // namespace

// Rebuilds the set of touching pairs from Bullet's contact manifolds and queues the differences
// from the previous set. It must run straight after the simulation step, while the manifolds
// describe the new poses.
void PhysicsWorld::CollectTriggerPairs() {
  auto& now = m_impl->scratch;
  now.clear();
  btDispatcher* disp = m_impl->world.getDispatcher();
  const int n = disp->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = disp->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    const bool ta = IsTrigger(a), tb = IsTrigger(b);
    // Equal flags mean two bodies here, since LayerFilter never lets two triggers meet. Of the
    // mixed pairs either object may come first.
    if (ta == tb) continue;
    const btCollisionObject* trig = ta ? a : b;
    const btCollisionObject* body = ta ? b : a;
    bool touching = false;
    // A manifold can exist while the shapes are only near each other, so at least one point must
    // have a distance of 0 or less.
    for (int c = 0; c < m->getNumContacts() && !touching; ++c) touching = m->getContactPoint(c).getDistance() <= 0.0f;
    if (!touching) continue;
    now.push_back((uint64_t(static_cast<uint32_t>(trig->getUserIndex())) << 32) |
                  static_cast<uint32_t>(body->getUserIndex()));
  }
  // Sorted lists without repeats are what the two walks below need to compare them in one pass
  // each. Sorting also makes the event order independent of Bullet's manifold order.
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());

  // Reading the slots is valid even for old pairs: destroying an object removes its pairs first,
  // so every index left in the list still belongs to the object that was touching.
  auto event = [&](TriggerEventType type, uint64_t p) {
    const TriggerSlot& t = m_impl->triggers[PairTrigger(p)];
    const BodySlot& b = m_impl->bodies[PairBody(p)];
    m_events.push_back({type, {PairTrigger(p), t.generation}, {PairBody(p), b.generation}, t.user, b.user});
  };
  const auto& old = m_impl->pairs;
  // Exits first, then enters, each in pair order.
  {
    size_t i = 0, j = 0;
    while (i < old.size()) {
      while (j < now.size() && now[j] < old[i]) ++j;
      // No match among the current pairs means that contact ended. With old {A, B} and now {B, C}
      // this walk emits an exit for A, the second an enter for C, and B stays silent.
      if (j == now.size() || now[j] != old[i]) event(TriggerEventType::Exit, old[i]);
      ++i;
    }
  }
  {
    size_t i = 0, j = 0;
    while (j < now.size()) {
      while (i < old.size() && old[i] < now[j]) ++i;
      if (i == old.size() || old[i] != now[j]) event(TriggerEventType::Enter, now[j]);
      ++j;
    }
  }
  std::swap(m_impl->pairs, now);
}

// Queues an exit for each pair of this body and removes those pairs in a single pass. The write
// position never overtakes the read position, so compacting in place is fine, and the remaining
// pairs keep the sorted order that CollectTriggerPairs needs.
void PhysicsWorld::ExitPairsOfBody(uint32_t bodyIndex) {
  auto& pairs = m_impl->pairs;
  const BodySlot& b = m_impl->bodies[bodyIndex];
  auto out = pairs.begin();
  for (uint64_t p : pairs) {
    if (PairBody(p) == bodyIndex) {
      const TriggerSlot& t = m_impl->triggers[PairTrigger(p)];
      m_events.push_back({TriggerEventType::Exit, {PairTrigger(p), t.generation}, {bodyIndex, b.generation}, t.user, b.user});
    } else {
      *out++ = p;
    }
  }
  pairs.erase(out, pairs.end());
}

void PhysicsWorld::ExitPairsOfTrigger(uint32_t triggerIndex) {
  auto& pairs = m_impl->pairs;
  const TriggerSlot& t = m_impl->triggers[triggerIndex];
  auto out = pairs.begin();
  for (uint64_t p : pairs) {
    if (PairTrigger(p) == triggerIndex) {
      const BodySlot& b = m_impl->bodies[PairBody(p)];
      m_events.push_back({TriggerEventType::Exit, {triggerIndex, t.generation}, {PairBody(p), b.generation}, t.user, b.user});
    } else {
      *out++ = p;
    }
  }
  pairs.erase(out, pairs.end());
}

// Swapping empties the queue and gives the caller's old buffer back for reuse. Events raised while
// the caller works through out land in m_events and wait for the next drain.
void PhysicsWorld::DrainTriggerEvents(std::vector<TriggerEvent>& out) {
  out.clear();
  std::swap(out, m_events);
}

// ---------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------

RayHit PhysicsWorld::RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask) const {
  RayHit out;
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // A zero direction, or a distance that is zero, negative, NaN or infinite, counts as a miss. The
  // distance must be finite because the ray needs a real end point.
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return out;
  // direction need not be normalised. With direction (0, -2, 0) and maxDistance 10 the scale is 10
  // / 2 = 5, so the ray ends 10 below the origin.
  const glm::vec3 to = origin + direction * (maxDistance / len);
  RayCallback cb(B(origin), B(to), layerMask);
  // The default sub-simplex cast is off by up to a millimetre on boxes; GJK is exact enough
  // for ground probes.
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  m_impl->world.rayTest(B(origin), B(to), cb);
  if (!cb.hasHit() || !cb.m_collisionObject || cb.m_collisionObject->getUserIndex2() != kTagBody) return out;
  const auto index = static_cast<uint32_t>(cb.m_collisionObject->getUserIndex());
  const BodySlot& s = m_impl->bodies[index];
  out.hit = true;
  out.point = G(cb.m_hitPointWorld);
  out.normal = G(cb.m_hitNormalWorld.normalized());
  // The hit fraction runs from 0 to 1 along the ray, so 0.3 of a 10 long ray is a distance of 3,
  // whatever the length of direction was.
  out.distance = cb.m_closestHitFraction * maxDistance;
  out.body = {index, s.generation};
  out.user = s.user;
  return out;
}

// Tests a temporary sphere against the world without ever adding it. out is cleared first, even
// when the radius is refused, and receives each touching body once, in slot order. Disabled bodies
// are not in the world and so are not found.
int PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask, std::vector<OverlapHit>& out) const {
  out.clear();
  if (!(radius > 0.0f)) return 0;
  btSphereShape shape(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), B(center)));
  OverlapCallback cb(layerMask, &probe);
  m_impl->world.contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end());
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  for (int i : cb.found) {
    const BodySlot& s = m_impl->bodies[static_cast<size_t>(i)];
    out.push_back({{static_cast<uint32_t>(i), s.generation}, s.user});
  }
  return static_cast<int>(out.size());
}

}  // namespace eng
