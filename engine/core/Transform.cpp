/*
 * Keeps a tree of local positions, rotations and scales and derives world values from it on
 * demand. Setters store local values and flag the subtree as dirty; world reads go through
 * UpdateWorld, which rebuilds the cached matrix and rotation from the parent's. World-space
 * setters convert their input into the parent's space and end in the local setters, so the local
 * values remain the source of truth.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

Transform::~Transform() = default;

// Call it after the local fields are written. The walk through the children only sets their flags
// and does not call OnTransformChanged on them.
void Transform::MarkDirty() {
  OnTransformChanged();
  MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
  if (m_dirty) return;  // a dirty transform's subtree is dirty already
  m_dirty = true;
  for (Transform* c : m_children) c->MarkWorldDirty();
}

// Refreshes the cache if it is dirty. Scale applies first, then rotation, then translation: with
// scale 2 and position (5,0,0), the local point (1,0,0) lands at (7,0,0).
void Transform::UpdateWorld() const {
  if (!m_dirty) return;
  glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                    glm::scale(glm::mat4(1.0f), m_localScale);
  if (m_parent) {
    // Asking the parent first cleans every dirty ancestor. A clean transform therefore never sits
    // below a dirty one, which is what lets MarkWorldDirty stop early.
    m_world = m_parent->LocalToWorldMatrix() * local;
    // Rotation is cached apart from the matrix, whose axes also carry scale.
    m_worldRotation = m_parent->Rotation() * m_localRotation;
  } else {
    m_world = local;
    m_worldRotation = m_localRotation;
  }
  m_dirty = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) { m_localPosition = p; MarkDirty(); }
void Transform::SetLocalRotation(const glm::quat& r) { m_localRotation = r; MarkDirty(); }
void Transform::SetLocalScale(const glm::vec3& s) { m_localScale = s; MarkDirty(); }

// Angles are computed from the quaternion and not stored, so a triple that was set may read back
// as another one for the same rotation.
glm::vec3 Transform::LocalEulerAngles() const { return detail::EulerDegreesFromQuat(m_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(detail::QuatFromEulerDegrees(d)); }

glm::vec3 Transform::Position() const {
  UpdateWorld();
  return glm::vec3(m_world[3]);
}
glm::quat Transform::Rotation() const {
  UpdateWorld();
  return m_worldRotation;
}
// Multiplies local scales per axis and ignores rotation, so under a rotated child of a
// non-uniformly scaled parent it is only an approximation.
glm::vec3 Transform::LossyScale() const {
  glm::vec3 s = m_localScale;
  for (const Transform* p = m_parent; p; p = p->m_parent) s *= p->m_localScale;
  return s;
}

// With a parent at (10,0,0) scaled by 2, the world point (14,0,0) becomes local (2,0,0).
void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(m_parent ? glm::vec3(glm::inverse(m_parent->LocalToWorldMatrix()) * glm::vec4(p, 1.0f)) : p);
}
// World rotation is parent * local, so the parent's inverse goes on the left.
void Transform::SetRotation(const glm::quat& r) {
  SetLocalRotation(m_parent ? glm::inverse(m_parent->Rotation()) * r : r);
}
glm::vec3 Transform::EulerAngles() const { return detail::EulerDegreesFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(detail::QuatFromEulerDegrees(d)); }
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  if (!m_parent) {
    // A root's world values are its local ones: one change, one dirty walk.
    m_localPosition = p;
    m_localRotation = r;
    MarkDirty();
    return;
  }
  // Both conversions depend only on the parent, so their order does not change the result.
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::quat Transform::LookRotation(const glm::vec3& forward) {
  // The test is on squared length, so vectors shorter than about 1e-6 give the identity instead of
  // a failed normalize.
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = glm::normalize(forward);
  // Within about 0.8 degrees of vertical, the Y axis is nearly parallel to forward and cannot
  // define a right vector, so Z serves as up.
  const glm::vec3 up = std::abs(f.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(f, up);
}

void Transform::SetForward(const glm::vec3& forward) {
  // A near-zero direction keeps the current rotation, where LookRotation alone would reset it to
  // identity.
  if (glm::dot(forward, forward) < 1e-12f) return;
  SetRotation(LookRotation(forward));
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return m_world;
}
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  // A local delta is rotated but not scaled, so its length is in world units.
  SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  const glm::quat q = detail::QuatFromEulerDegrees(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the transform's own
  // axes.
  if (worldSpace) SetRotation(q * Rotation());
  else SetLocalRotation(m_localRotation * q);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 d = target - Position();
  // A target at the transform's own position gives no direction, so the rotation stays.
  if (glm::dot(d, d) < 1e-12f) return;
  const glm::vec3 f = glm::normalize(d);
  const glm::vec3 u = std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
  SetRotation(glm::quatLookAtLH(f, u));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
  // World values must be read before the relink, because afterwards they would be computed through
  // the new parent.
  const glm::vec3 wp = Position();
  const glm::quat wr = Rotation();
  const glm::vec3 ws = LossyScale();
  if (m_parent) std::erase(m_parent->m_children, this);
  m_parent = parent;
  if (parent) parent->m_children.push_back(this);
  // The reads above left the cache clean and based on the old parent, so it has to be invalidated
  // even if the local values stay as they are.
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 gives local 3. On an axis where the parent's
    // scale is 0, the world value is used as it is to avoid dividing by zero.
    SetLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
  }
  GameObject& go = GetGameObject();
  if (go.m_inWorld) {
    // The whole subtree takes the new parent's scene; detaching to null does not change the scene
    // here.
    if (parent) go.ForEachInHierarchy([s = parent->GetGameObject().GetScene()](GameObject& g) { g.m_scene = s; });
    go.GetWorld().RefreshActive(&go);
  }
}

// Walks direct children one name at a time: "Arm/Hand" looks for Arm here, then for Hand below it.
// The first sibling with a matching name wins and there is no backtracking into a second Arm. An
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->m_children)
      if (c->GetGameObject().Name() == name) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return t;
}

// The walk starts at this transform, so it counts as its own child.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == ancestor) return true;
  return false;
}

size_t Transform::SiblingIndex() const {
  if (!m_parent) return 0;
  auto& s = m_parent->m_children;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index applies after removal: in A, B, C, moving A to 1 gives B, A, C. Larger values are
// clamped to the end, and a root is left alone.
void Transform::SetSiblingIndex(size_t index) {
  if (!m_parent) return;
  auto& s = m_parent->m_children;
  std::erase(s, this);
  index = std::min(index, s.size());
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
}
// The cast yields the largest size_t, which the clamp turns into the end position.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

ENG_COMPONENT_NAMED(Transform, "Transform", Transform);

}  // namespace eng
