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

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
struct ComponentType;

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
  GameObject* m_gameObject = nullptr;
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

}  // namespace eng

// GetComponent<T>() is defined in GameObject.h.
