#pragma once
// Component: behaviour attached to a GameObject, called by the world's frame loop.
//
// Call-back order for one component:
//   Awake (once, when its object first becomes active in the hierarchy)
//   OnEnable (each time it becomes active and enabled)
//   Start (once, before its first FixedUpdate/Update)
//   FixedUpdate (per fixed step), Update, LateUpdate (per frame)
//   OnDisable (each time it stops being active and enabled)
//   OnDestroy (once, if Awake ran)
// Within one pass components are called in creation order (a scene's file order).

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
struct ComponentType;
class Component;

namespace detail {
// Looking a component up by type compares integers instead of running dynamic_cast,
// which compares type names with strcmp whenever the type pointers differ. Every
// class asked for gets a lookup id the first time it is asked for; every concrete
// component class keeps, per lookup id, whether it is one and where that base sits
// in the object (fixed for a concrete class), filled by one dynamic_cast the first
// time. So a lookup for a base class, or a cross-cast to an interface, answers as
// dynamic_cast does.
struct CastTable {
  static constexpr int32_t kUnknown = INT32_MIN;
  static constexpr int32_t kNotOne = INT32_MIN + 1;
  uint32_t size = 0;
  std::atomic<int32_t>* offsets = nullptr;
};
struct ComponentClass {
  std::atomic<const CastTable*> table{nullptr};
};
int NextLookupId();
template <class T>
int LookupId() {
  static const int id = NextLookupId();
  return id;
}
// The table of a concrete class (made on first use).
const ComponentClass* ClassOf(const std::type_info& type);
// Keeps the dynamic_cast result for a lookup id (components not yet attached keep none).
void RecordCast(const Component& c, int id, int32_t offset);
}  // namespace detail

// The component as a T (a base class or an interface it implements), or null; the
// same answer as dynamic_cast<T*>(c) for an attached, live or dead, component.
template <class T> T* ComponentCast(Component* c);
template <class T> const T* ComponentCast(const Component* c) { return ComponentCast<T>(const_cast<Component*>(c)); }

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *m_gameObject; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  const ComponentType* Type() const { return m_type; }
  std::string TypeName() const;
  std::string ToString() const override;  // "ObjectName (TypeName)"

  // Routines owned by this component; see Routine.h. Starting one on an object that
  // is inactive logs a warning and returns an invalid handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);  // resets the handle
  void StopAllRoutines();

  template <class T> T* GetComponent() const;

  // Call-backs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics triggers: `other` is the other side's collider component.
  virtual void OnTriggerEnter(Component& /*other*/) {}
  virtual void OnTriggerExit(Component& /*other*/) {}
  // A message sent by name to this component's object (GameObject::SendMessage).
  // Returns true when this component takes the message.
  virtual bool OnMessage(std::string_view /*method*/, std::string_view /*argument*/) { return false; }
  // After fields were read from a scene or template and references resolved.
  virtual void OnFieldsLoaded() {}

 private:
  friend class GameObject;
  friend class World;
  template <class T> friend T* ComponentCast(Component* c);
  friend void detail::RecordCast(const Component& c, int id, int32_t offset);
  GameObject* m_gameObject = nullptr;
  std::atomic<const detail::ComponentClass*> m_class{nullptr};  // set when attached
  const ComponentType* m_type = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_enabledCalled = false;  // OnEnable ran and OnDisable not yet
  bool m_destroyQueued = false;
  size_t m_worldIndex = static_cast<size_t>(-1);
  // Places in the world's fixed, update and late lists (-1: not listed).
  size_t m_passIndex[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1), static_cast<size_t>(-1)};
};

template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    const int id = detail::LookupId<std::remove_cv_t<T>>();
    if (const detail::ComponentClass* k = c->m_class.load(std::memory_order_relaxed)) {
      const detail::CastTable* table = k->table.load(std::memory_order_acquire);
      if (table && static_cast<uint32_t>(id) < table->size) {
        const int32_t offset = table->offsets[id].load(std::memory_order_relaxed);
        if (offset == detail::CastTable::kNotOne) return nullptr;
        if (offset != detail::CastTable::kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
      }
    }
    T* t = dynamic_cast<T*>(c);
    detail::RecordCast(*c, id, t ? static_cast<int32_t>(reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(t)) - reinterpret_cast<char*>(c))
                                 : detail::CastTable::kNotOne);
    return t;
  }
}

}  // namespace eng

// GetComponent<T>() is defined in GameObject.h.
