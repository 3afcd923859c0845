/*
 * Keeps a game object's component list in step with the world. Both AddComponent forms end in
 * Attach, which only stores the component while the object is outside the world; inside it, World
 * also registers the component and, if the object is active, activates it. Messages and name
 * lookups walk the same list and skip dead components.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

// Members are destroyed after this body, so the components' destructors already find their owner
// not Alive().
GameObject::~GameObject() { MarkDead(); }

std::string GameObject::ToString() const { return m_name + " (GameObject)"; }

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  // Outside the world only the flag changes.
  if (m_inWorld) m_world->RefreshActive(this);
}

std::string GameObject::Path() const { return ObjectPath(*this); }

Component* GameObject::Attach(std::unique_ptr<Component> c, const ComponentType* type) {
  // Owner, type and class are set before World sees the component, so code run on activation finds
  // them in place.
  c->m_gameObject = this;
  c->m_type = type;
  c->m_class.store(detail::ClassOf(typeid(*c)), std::memory_order_relaxed);
  Component* raw = c.get();
  m_components.push_back(std::move(c));
  if (m_inWorld) {
    m_world->RegisterComponent(raw);
    if (m_activeInHierarchy) m_world->ActivateComponent(raw);
  }
  return raw;
}

Component* GameObject::AddComponent(const ComponentType& type) { return Attach(type.create(), &type); }

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (const auto& c : m_components)
    if (c->Alive() && c->TypeName() == typeName) return c.get();
  return nullptr;
}

bool GameObject::SendMessage(std::string_view method, std::string_view argument, bool requireReceiver) {
  bool taken = false;
  // Index loop: a receiver may add components.
  for (size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i].get();
    if (c->Alive() && c->OnMessage(method, argument)) taken = true;
  }
  if (!taken && requireReceiver)
    Log::Error(fmt::format("SendMessage {} has no receiver! (object {})", method, m_name));
  return taken;
}

void GameObject::ForEachInHierarchy(const std::function<void(GameObject&)>& fn) {
  fn(*this);
  const auto children = m_transform->Children();  // copy: fn may reparent
  for (Transform* child : children) child->GetGameObject().ForEachInHierarchy(fn);
}

}  // namespace eng
