#pragma once
// Transform: position, rotation and scale relative to a parent, and the hierarchy.
//
// World values are cached and recomputed lazily; changing a transform marks its
// subtree dirty. Child order is the sibling order (the UI draws in it).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class Transform : public Component {
 public:
  ~Transform() override;

  // Local space.
  const glm::vec3& LocalPosition() const { return m_localPosition; }
  const glm::quat& LocalRotation() const { return m_localRotation; }
  const glm::vec3& LocalScale() const { return m_localScale; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const;         // [Unit: degrees]
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World space.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  glm::vec3 EulerAngles() const;              // [Unit: degrees]
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

  // Axes in world space (+Z forward, +Y up, +X right).
  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  void SetForward(const glm::vec3& forward);  // keeps world up as up
  // The world rotation that SetForward gives (identity for a zero vector).
  static glm::quat LookRotation(const glm::vec3& forward);

  const glm::mat4& LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  void Translate(const glm::vec3& delta, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  // Hierarchy.
  Transform* Parent() const { return m_parent; }
  // worldPositionStays: keep the world pose (true) or the local values (false).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return m_children.size(); }
  Transform* GetChild(size_t index) const { return m_children.at(index); }
  const std::vector<Transform*>& Children() const { return m_children; }
  // Finds a descendant by a "Child/Grandchild" path of names.
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform* ancestor) const;
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  template <class V>
  void Describe(V& v) {
    v("position", m_localPosition);
    v("rotation", m_localRotation);
    v("scale", m_localScale);
    MarkDirty();
  }

 protected:
  // Called on every change of this transform's own local values or parent.
  virtual void OnTransformChanged() {}
  void MarkDirty();

 private:
  void MarkWorldDirty();
  void UpdateWorld() const;

  glm::vec3 m_localPosition{0.0f};
  glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_localScale{1.0f};
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  mutable glm::mat4 m_world{1.0f};
  mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool m_dirty = true;
};

}  // namespace eng
