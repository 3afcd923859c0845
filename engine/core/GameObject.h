/*
 * Holds an object's name, tag, layer and activity flags, and owns its components through
 * unique_ptr. Lookups come in two kinds: by C++ type, through the templates at the end, and by
 * registered name. The typed searches for children and parents move along the Transform tree and
 * call GetComponent on each object they reach, so the rule that dead components are skipped sits
 * in one place. Activity is stored twice: m_activeSelf is the object's own switch,
 * m_activeInHierarchy the result that the searches test.
 */
#pragma once
// GameObject: a named node of the world with a Transform and components.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Component;
class Transform;
class Scene;
class World;
struct ComponentType;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  int Layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }
  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }
  std::string ToString() const override;  // "Name (GameObject)"

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const { return m_activeInHierarchy; }
  // Runs OnEnable/OnDisable of the affected components at once.
  void SetActive(bool active);

  // Dereferences m_transform, which starts null, so it must be set before the first call.
  Transform& GetTransform() const { return *m_transform; }
  Scene* GetScene() const { return m_scene; }
  // Marked by World::DontDestroyOnLoad: unloading its scene does not destroy it.
  bool KeptAcrossLoads() const { return m_keptAcrossLoads; }
  World& GetWorld() const { return *m_world; }
  // "Root/Child/This" through the hierarchy.
  std::string Path() const;

  template <class T> T* AddComponent();
  Component* AddComponent(const ComponentType& type);
  template <class T> T* GetComponent() const;
  template <class T> void GetComponents(std::vector<T*>& out) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  Component* GetComponent(std::string_view typeName) const;
  // The list may hold components that are no longer Alive(); the lookups here skip them, and a
  // caller walking it must decide for itself.
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  // Calls OnMessage(method, argument) on every component; false (with an error
  // logged when requireReceiver) when none took it.
  bool SendMessage(std::string_view method, std::string_view argument = {}, bool requireReceiver = true);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend class Scene;
  // Private, so only the friends above can create a game object.
  GameObject(World& world, std::string name);
  Component* Attach(std::unique_ptr<Component> c, const ComponentType* type);
  void ForEachInHierarchy(const std::function<void(GameObject&)>& fn);

  World* m_world;
  Scene* m_scene = nullptr;
  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;  // set when the object enters the world
  bool m_destroyQueued = false;
  bool m_keptAcrossLoads = false;
  bool m_inWorld = false;  // false while a template is still being built
  Transform* m_transform = nullptr;
  std::vector<std::unique_ptr<Component>> m_components;
  // Starts at the largest size_t, which no real index reaches.
  size_t m_worldIndex = static_cast<size_t>(-1);
};

}  // namespace eng

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

// Declared here so that AddComponent<T> works without including the reflection header. It gives
// null for a type that was never registered, and Attach then stores that null as the component's
// type.
const ComponentType* FindComponentType(const std::type_info& type);

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  return static_cast<T*>(Attach(std::make_unique<T>(), FindComponentType(typeid(T))));
}

// Returns the first live match in the order the components were added.
template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : m_components)
    if (c->Alive())
      if (auto* t = ComponentCast<T>(c.get())) return t;
  return nullptr;
}

// Appends without clearing out, which lets GetComponentsInChildren gather a whole subtree into one
// vector.
template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : m_components)
    if (c->Alive())
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object ends the search for its whole subtree. The m_inWorld test exempts a
  // template still being built: its m_activeInHierarchy is false until it enters the world, so
  // without that test nothing in it would ever be found.
  if (!includeInactive && !m_activeInHierarchy && m_inWorld) return nullptr;
  // Depth first: this object, then each child's full subtree before the next child.
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : m_transform->Children())
    if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !m_activeInHierarchy && m_inWorld) return;
  GetComponents<T>(out);
  for (Transform* child : m_transform->Children())
    child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
  return m_gameObject->GetComponent<T>();
}

// Starts at the object itself, then climbs to the root; inactive objects are searched too.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = m_transform; t; t = t->Parent())
    if (T* c = t->GetGameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace eng
