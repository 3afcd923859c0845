#pragma once
// World: owns every game object, runs the frame loop and loads scenes.
//
// One world is current at a time (the app's, or a test's). Frame order:
//   async scene loads -> pending Starts -> fixed steps (FixedUpdate, systems'
//   FixedStep) -> PreUpdate -> Update -> routines -> PostUpdate -> LateUpdate ->
//   PostLateUpdate (render) -> end-of-frame routines -> EndOfFrame -> destroys.
// Hierarchy and activation changes made inside call-backs are safe: passes walk
// the component list by index and skip what is gone; destruction happens at the
// end of the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace eng {

class Scene {
 public:
  const std::string& Name() const { return m_name; }
  bool IsLoaded() const { return m_loaded; }
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class World;
  std::string m_name;
  World* m_world = nullptr;
  bool m_loaded = false;
};

// Engine services that hook the frame (physics, navigation, rendering, input).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void FixedStep(float /*dt*/) {}
  virtual void PreUpdate() {}
  virtual void PostUpdate() {}
  virtual void PostLateUpdate() {}
  virtual void EndOfFrame() {}
};

struct SceneLoadOperation {
  std::string name;
  float progress = 0.0f;             // reaches 0.9 when loaded, 1 when activated
  bool allowSceneActivation = true;  // false holds the scene at 0.9
  bool isDone = false;
  Scene* scene = nullptr;
  std::string error;                 // non-empty when the load failed
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // ---- objects
  // A new empty object in the active scene (or under parent), active at once.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  template <class TTransform>
  GameObject* CreateGameObjectWith(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
  // Builds a template's tree outside the world (nothing wakes, nothing is listed, no
  // call-back runs), under parent's pose, hands it to `read` and deletes it again: for
  // reading what an instance would hold without making one. Throws AssetError as
  // Instantiate does.
  void ReadTemplate(const Template& t, Transform* parent, const std::function<void(GameObject&)>& read);
  // Deferred to the end of the frame.
  void Destroy(GameObject* go);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* go);
  void DestroyImmediate(Component* c);

  // First active object with this name ("A/B" walks a path from a root).
  GameObject* Find(std::string_view nameOrPath) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Sends a message to the first active object named `objectName`.
  bool SendMessageTo(std::string_view objectName, std::string_view method, std::string_view argument);

  // ---- scenes ("Main" is read from assets/scenes/Main.json)
  Scene* LoadScene(const std::string& name, bool additive = true);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  void UnloadScene(Scene* scene);
  Scene* GetScene(std::string_view name) const;
  Scene* ActiveScene() const { return m_activeScene; }
  void SetActiveScene(Scene* scene);
  // Keeps the object, and what hangs under it, when its scene is unloaded or a
  // scene is loaded in place of the others. A root object moves into the
  // "DontDestroyOnLoad" scene at once; one that hangs under another object stays
  // there until its scene goes, and is then taken off its parent (keeping its
  // world placement) into that scene. Only the world's end destroys that scene's
  // objects, or an explicit Destroy.
  void DontDestroyOnLoad(GameObject* go);
  static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

  // ---- frame loop
  void Tick(float unscaledDeltaTime);
  void AddSystem(WorldSystem* system);
  void RemoveSystem(WorldSystem* system);
  RoutineScheduler& Routines() { return m_routines; }
  void ApplicationPause(bool paused);
  // The app's window gained or lost the player's focus.
  void ApplicationFocus(bool focused);
  void ApplicationQuit();
  size_t ObjectCount() const { return m_objects.size(); }

 private:
  void ForEachAwakeAndEnabled(const std::function<void(Component&)>& fn);
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Scene;
  struct Builder;

  GameObject* NewObject(std::string name, std::unique_ptr<Transform> transform, Scene* scene);
  // Builds a template's tree outside the world (nothing awake yet).
  GameObject* BuildFromTemplate(const Template& t);
  void EnterWorld(GameObject* root, Transform* parent, Scene* scene);
  void RefreshActive(GameObject* go);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void OnComponentEnabledChanged(Component* c);
  void RegisterComponent(Component* c);
  void RunPendingStarts();
  enum PassList { kFixedPass = 0, kUpdatePass = 1, kLatePass = 2 };
  template <class Fn> void Pass(PassList list, Fn&& call);
  void Unlist(Component* c);
  void ProcessDestroyQueue();
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void ProcessAsyncLoads();
  Scene* BuildScene(const std::string& name, const Json& j);
  Scene* PersistentScene();
  bool IsPersistent(const Scene* scene) const { return scene && scene == m_persistentScene; }

  std::vector<std::unique_ptr<GameObject>> m_objects;
  std::vector<Component*> m_components;  // creation order; null where destroyed
  // The components with a body for each frame call-back, in creation order.
  std::vector<Component*> m_passes[3];
  std::vector<Ref<Component>> m_pendingStart;
  std::vector<Ref<GameObject>> m_destroyObjects;
  std::vector<Ref<Component>> m_destroyComponents;
  std::vector<std::unique_ptr<Scene>> m_scenes;
  Scene* m_activeScene = nullptr;
  Scene* m_persistentScene = nullptr;
  std::vector<WorldSystem*> m_systems;
  std::vector<std::shared_ptr<SceneLoadOperation>> m_asyncLoads;
  RoutineScheduler m_routines;
  double m_fixedAccumulator = 0.0;
  bool m_compactNeeded = false;
  World* m_previousCurrent = nullptr;
};

template <class TTransform>
GameObject* World::CreateGameObjectWith(std::string name, Transform* parent) {
  GameObject* go = NewObject(std::move(name), std::make_unique<TTransform>(), parent ? parent->GetGameObject().GetScene() : m_activeScene);
  EnterWorld(go, parent, go->GetScene());
  return go;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (Component* c : m_components)
    if (c && c->Alive() && (includeInactive || c->IsActiveAndEnabled()))
      if (auto* t = ComponentCast<T>(c)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : m_components)
    if (c && c->Alive() && (includeInactive || c->IsActiveAndEnabled()))
      if (auto* t = ComponentCast<T>(c)) out.push_back(t);
  return out;
}

// Shorthands on the current world, for game code.
inline GameObject* Instantiate(const Template& t, Transform* parent = nullptr) { return World::Current().Instantiate(t, parent); }
inline GameObject* Instantiate(const Template& t, const glm::vec3& p, const glm::quat& r, Transform* parent = nullptr) {
  return World::Current().Instantiate(t, p, r, parent);
}
inline void Destroy(GameObject* go) { World::Current().Destroy(go); }
inline void Destroy(Component* c) { World::Current().Destroy(c); }

}  // namespace eng
