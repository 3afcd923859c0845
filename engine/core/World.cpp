/*
 * Owns the game objects and scenes, turns scene and template JSON into live object trees, and
 * drives their life from Awake to deletion. A build runs in two stages: Builder makes the whole
 * tree outside the world, then EnterWorld registers its components and RefreshActive sends Awake
 * and OnEnable. Tick then runs queued Starts, fixed steps, Update, LateUpdate and, at its very
 * end, the destroy queue. Call-backs may change the world while it is being walked, so lists are
 * walked by index, copied or moved out first, and removed components leave a null slot until the
 * queue is processed.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// The newest world; each world remembers the one it replaced, so nested worlds restore it in
// reverse order of creation.
World* g_current = nullptr;
}

// ============================================================== scenes

std::vector<GameObject*> Scene::RootObjects() const {
  // Objects still being built already sit in m_objects, so the m_inWorld test keeps them out. The
  // result is a snapshot, which lets UnloadScene destroy objects while going through it.
  std::vector<GameObject*> out;
  for (const auto& go : m_world->m_objects)
    if (go->Alive() && go->m_inWorld && go->GetScene() == this && !go->GetTransform().Parent()) out.push_back(go.get());
  return out;
}

// ============================================================== building from JSON

// Builds object trees from scene and template JSON. Objects are created outside
// the world (no call-backs), fields read, references resolved, and only then
// entered into the world, so a bad file never leaves half an object tree awake.
struct World::Builder {
  // Template instances inside templates, at most this deep.
  static constexpr size_t kMaxTemplateDepth = 32;
  // Objects one scene load or instantiation may build (the largest shipped one
  // builds a few hundred): templates that instantiate each other a few times at
  // each level would otherwise build millions.
  static constexpr size_t kMaxObjects = 65536;

  World& world;
  // Parents are added before their children, so walking this list backwards reaches children
  // first. createdIn runs parallel to it, index for index.
  std::vector<GameObject*> created;  // every object built, for clean-up on failure
  std::vector<std::string> createdIn;  // the file each was built from, for errors
  std::vector<std::string> templates;  // templates being built, outermost first

  // Builds one object and, by recursion, its children, without any Awake or OnEnable. A template
  // instance is built from its own file first, and then this object's name, active, layer, tag and
  // pose keys override what the template gave its root. The code after each check uses the checked
  // value, so it relies on ctx.Fail not returning.
  GameObject* Build(const Json& j, LoadContext& ctx, const std::string& where) {
    if (!j.is_object()) ctx.Fail(where, "an object must be a JSON object");
    static const std::vector<std::string> kObjectKeys = {"name", "active", "layer", "tag", "position", "rotation",
                                                          "scale", "transform", "components", "children", "template"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
        ctx.Fail(where, "unknown object key \"" + it.key() + "\"");

    GameObject* go = nullptr;
    std::string name;
    if (auto n = j.find("name"); n != j.end()) {
      if (!n->is_string()) ctx.Fail(where, "\"name\" must be a string");
      name = n->get<std::string>();
    }

    if (auto t = j.find("template"); t != j.end()) {
      if (!t->is_string()) ctx.Fail(where, "\"template\" must be a path string");
      if (j.contains("components") || j.contains("children") || j.contains("transform"))
        ctx.Fail(where, "a template instance takes only name, active, layer, tag, position, rotation and scale");
      std::shared_ptr<Template> tpl;
      try {
        tpl = Assets::LoadTemplate(t->get<std::string>());
      } catch (const AssetError& e) {
        ctx.Fail(where, e.what());
      }
      // Compares against the templates now being built, not all those used so far: the same
      // template may appear twice side by side, but A inside B inside A is refused as "A -> B ->
      // A".
      if (std::find(templates.begin(), templates.end(), tpl->AssetPath()) != templates.end()) {
        std::string chain;
        for (const auto& p : templates) chain += p + " -> ";
        ctx.Fail(where, "template reference cycle: " + chain + tpl->AssetPath());
      }
      // With 32 templates already open, a 33rd level is refused before its file is built.
      if (templates.size() >= kMaxTemplateDepth)
        ctx.Fail(where, fmt::format("templates nest deeper than {}", kMaxTemplateDepth));
      go = BuildTemplate(*tpl);
      if (!name.empty()) go->SetName(name);
    } else {
      std::unique_ptr<Transform> transform;
      const Json* transformJson = nullptr;
      if (auto tj = j.find("transform"); tj != j.end()) {
        if (!tj->is_object()) ctx.Fail(where, "\"transform\" must be an object");
        transformJson = &*tj;
        std::string typeName = "Transform";
        if (auto ty = tj->find("type"); ty != tj->end()) {
          if (!ty->is_string()) ctx.Fail(where + ".transform", "\"type\" must be a string");
          typeName = ty->get<std::string>();
        }
        const ComponentType* type = TypeRegistry::Get().FindComponent(typeName);
        if (!type) ctx.Fail(where + ".transform", "unknown transform type \"" + typeName + "\"");
        std::unique_ptr<Component> c = type->create();
        // The type is checked while the unique_ptr still owns the component, so a failure here
        // frees it. After the check the static_cast is valid and ownership moves to transform.
        if (!dynamic_cast<Transform*>(c.get())) ctx.Fail(where + ".transform", typeName + " is not a transform type");
        transform.reset(static_cast<Transform*>(c.release()));
      } else {
        transform = std::make_unique<Transform>();
      }
      // Tested before the object is made: object number 65536 is accepted and the next one fails.
      // Objects of nested templates count too, as they share this list.
      if (created.size() >= kMaxObjects)
        ctx.Fail(where, fmt::format("builds more than {} objects (templates instantiated too often)", kMaxObjects));
      // The scene stays null until EnterWorld assigns one to the whole tree.
      go = world.NewObject(name.empty() ? "GameObject" : name, std::move(transform), nullptr);
      created.push_back(go);
      // A nested template has its own LoadContext, so this can differ from the file of the
      // enclosing scene.
      createdIn.push_back(ctx.file);
      if (transformJson) {
        FieldReader r(*transformJson, ctx, where + ".transform", {"type"});
        go->GetTransform().m_type->read(go->GetTransform(), r);
        r.Finish();
      }
      if (auto comps = j.find("components"); comps != j.end()) {
        if (!comps->is_array()) ctx.Fail(where, "\"components\" must be an array");
        for (const auto& cj : *comps) {
          if (!cj.is_object()) ctx.Fail(where, "a component must be a JSON object");
          auto ty = cj.find("type");
          if (ty == cj.end() || !ty->is_string()) ctx.Fail(where, "a component needs a \"type\" string");
          const std::string typeName = ty->get<std::string>();
          const ComponentType* type = TypeRegistry::Get().FindComponent(typeName);
          if (!type) ctx.Fail(where, "unknown component type \"" + typeName + "\"");
          // Attached before its fields are read, so the object owns the component from here on and
          // a failed read leaves it to DiscardAll.
          Component* c = go->Attach(type->create(), type);
          if (auto en = cj.find("enabled"); en != cj.end()) {
            if (!en->is_boolean()) ctx.Fail(where + "." + typeName, "\"enabled\" must be a boolean");
            // Sets the field directly, because a component that is not yet in the world must get
            // no OnEnable or OnDisable. ActivateComponent looks at the value later.
            c->m_enabled = en->get<bool>();
          }
          FieldReader r(cj, ctx, where + "." + typeName, {"type", "enabled"});
          type->read(*c, r);
          r.Finish();
        }
      }
      if (auto kids = j.find("children"); kids != j.end()) {
        if (!kids->is_array()) ctx.Fail(where, "\"children\" must be an array");
        for (const auto& kj : *kids) {
          std::string childName = kj.is_object() && kj.contains("name") && kj["name"].is_string() ? kj["name"].get<std::string>() : "?";
          GameObject* child = Build(kj, ctx, where + "/" + childName);
          // The child's position, rotation and scale were read as local values, so they are kept
          // as they are instead of being converted to hold a world pose.
          child->GetTransform().SetParent(&go->GetTransform(), false);
        }
      }
    }

    // Keys that apply to plain objects and template instances alike.
    if (auto a = j.find("active"); a != j.end()) {
      if (!a->is_boolean()) ctx.Fail(where, "\"active\" must be a boolean");
      // Written directly for the same reason as m_enabled: activation waits for RefreshActive.
      go->m_activeSelf = a->get<bool>();
    }
    if (auto l = j.find("layer"); l != j.end()) {
      if (l->is_string()) {
        const int layer = Layers::NameToLayer(l->get<std::string>());
        if (layer < 0) ctx.Fail(where, "unknown layer \"" + l->get<std::string>() + "\"");
        go->m_layer = layer;
      } else if (l->is_number_integer() && l->get<int>() >= 0 && l->get<int>() < Layers::kCount) {
        go->m_layer = l->get<int>();
      } else {
        ctx.Fail(where, "\"layer\" must be a layer name or a number from 0 to 31");
      }
    }
    if (auto t = j.find("tag"); t != j.end()) {
      if (!t->is_string()) ctx.Fail(where, "\"tag\" must be a string");
      go->m_tag = t->get<std::string>();
    }
    Transform& tr = go->GetTransform();
    // These come after the "transform" object and after a template's own pose, so they win over
    // both. Keys that are absent leave the earlier values alone.
    if (auto p = j.find("position"); p != j.end()) { glm::vec3 v; ReadValue(*p, v, ctx, where + ".position"); tr.SetLocalPosition(v); }
    if (auto r = j.find("rotation"); r != j.end()) { glm::quat q; ReadValue(*r, q, ctx, where + ".rotation"); tr.SetLocalRotation(q); }
    if (auto s = j.find("scale"); s != j.end()) { glm::vec3 v; ReadValue(*s, v, ctx, where + ".scale"); tr.SetLocalScale(v); }
    return go;
  }

  // A template has its own reference space: "." is its root, "A/B" a path below it.
  GameObject* BuildTemplate(const Template& t) {
    // The path stays on the list just as long as this build runs. Pop removes it on every way out,
    // exceptions included, which keeps the cycle and depth checks right for the next sibling.
    templates.push_back(t.AssetPath());
    struct Pop {
      std::vector<std::string>& v;
      ~Pop() { v.pop_back(); }
    } pop{templates};
    LoadContext ctx;
    ctx.file = t.AssetPath();
    GameObject* root = nullptr;
    // Captures root by reference because it is still null here. It is set once Build returns, and
    // ResolveRefs runs after that, so a reference can point at any object in the template
    // regardless of file order.
    ctx.findObject = [&root](std::string_view path) -> GameObject* {
      if (!root) return nullptr;
      if (path == "." || path.empty()) return root;
      Transform* found = root->GetTransform().Find(path);
      return found ? &found->GetGameObject() : nullptr;
    };
    const Json& j = t.Root();
    const std::string rootName = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : t.AssetName();
    root = Build(j, ctx, rootName);
    // Without a "name" key Build has called the object "GameObject"; the template's asset name
    // replaces it. An instance's own name is applied later by the caller.
    if (!j.contains("name")) root->SetName(t.AssetName());
    ctx.ResolveRefs();
    return root;
  }

  // Removes what a failed or temporary build made. No OnDisable or OnDestroy is sent and no
  // component needs unlisting, since none of these objects went through EnterWorld.
  void DiscardAll() {
    // Nothing of a failed build was awake: plain deletion, children first.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
      GameObject* go = *it;
      // Detaching first keeps the parent's child list free of a pointer to a deleted transform,
      // also when the parent is a live object, as in ReadTemplate.
      go->GetTransform().SetParent(nullptr, false);
      auto pos = std::find_if(world.m_objects.begin(), world.m_objects.end(), [go](const auto& p) { return p.get() == go; });
      if (pos != world.m_objects.end()) {
        std::swap(*pos, world.m_objects.back());
        (*pos)->m_worldIndex = static_cast<size_t>(pos - world.m_objects.begin());
        world.m_objects.pop_back();
      }
    }
    created.clear();
    createdIn.clear();
  }

  // A component that finds its fields unusable throws AssetError; the message gets
  // the file and object in front, as the loader's own errors have.
  void FieldsLoaded() {
    // Runs once for the finished build, nested templates included, when all references are
    // resolved and before any Awake. An error here can therefore still discard everything.
    for (size_t i = 0; i < created.size(); ++i) {
      for (auto& c : created[i]->m_components) {
        try {
          c->OnFieldsLoaded();
        } catch (const AssetError& e) {
          throw AssetError(createdIn[i] + ": " + created[i]->Name() + "." + c->TypeName() + ": " + e.what());
        }
      }
    }
  }
};

// ============================================================== world

World::World() {
  m_previousCurrent = g_current;
  g_current = this;
  // Creating a world restarts the shared clock, even if another world exists.
  Time::Reset();
  auto scene = std::make_unique<Scene>();
  scene->m_name = "Untitled";
  scene->m_world = this;
  scene->m_loaded = true;
  m_activeScene = scene.get();
  m_scenes.push_back(std::move(scene));
}

World::~World() {
  // Routines go first, so none can resume while the objects they work on are being destroyed.
  m_routines.StopEverything();
  // Tear down without call-backs into a half-destroyed world: OnDisable/OnDestroy
  // still run, roots first, in creation order.
  std::vector<GameObject*> roots;
  for (auto& go : m_objects)
    if (!go->GetTransform().Parent()) roots.push_back(go.get());
  for (GameObject* go : roots) DestroyNow(go);
  m_objects.clear();
  if (g_current == this) g_current = m_previousCurrent;
}

World& World::Current() {
  assert(g_current && "no world exists");
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

// Adds an object to m_objects but not to the running world: m_inWorld and component registration
// are left to EnterWorld. Builder relies on that gap to build without call-backs.
GameObject* World::NewObject(std::string name, std::unique_ptr<Transform> transform, Scene* scene) {
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  go->m_scene = scene;
  // Must be looked up before the move on the next line, which leaves transform null.
  const ComponentType* type = FindComponentType(typeid(*transform));
  go->m_transform = static_cast<Transform*>(go->Attach(std::move(transform), type));
  go->m_worldIndex = m_objects.size();
  m_objects.push_back(std::move(go));
  return m_objects.back().get();
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  GameObject* go = NewObject(std::move(name), std::make_unique<Transform>(), parent ? parent->GetGameObject().GetScene() : m_activeScene);
  EnterWorld(go, parent, go->GetScene());
  return go;
}

// Makes a finished tree live. All its objects and components are registered before the first
// call-back, so an Awake can already find the rest of its own tree. A null parent does not detach
// the root: one set earlier stays, which the Instantiate overload with a pose uses.
void World::EnterWorld(GameObject* root, Transform* parent, Scene* scene) {
  root->ForEachInHierarchy([&](GameObject& g) {
    g.m_scene = scene;
    g.m_inWorld = true;
    // Starting from false makes RefreshActive see a change for active objects. An object with
    // m_activeSelf false shows no change, so its Awake waits until it is first activated.
    g.m_activeInHierarchy = false;
    for (auto& c : g.m_components) RegisterComponent(c.get());
  });
  if (parent) root->GetTransform().SetParent(parent, false);
  // Comes after parenting, because the root's active state depends on its parent's.
  RefreshActive(root);
}

void World::RegisterComponent(Component* c) {
  c->m_worldIndex = m_components.size();
  m_components.push_back(c);
  // A component joins just the passes its type declares, which spares the frame loop calls to
  // empty methods. With no type known it joins all three.
  const uint8_t calls = c->m_type ? c->m_type->frameCalls : static_cast<uint8_t>(kAllFrameCalls);
  const uint8_t bits[3] = {kFixedUpdateCall, kUpdateCall, kLateUpdateCall};
  for (int p = 0; p < 3; ++p) {
    if (!(calls & bits[p])) continue;
    c->m_passIndex[p] = m_passes[p].size();
    m_passes[p].push_back(c);
  }
}

// Blanks the slots instead of erasing them, so a Pass in progress keeps valid indices. The
// identity tests matter because a component may not be in every pass, and its index there then
// means nothing. ProcessDestroyQueue closes the gaps.
void World::Unlist(Component* c) {
  if (c->m_worldIndex < m_components.size() && m_components[c->m_worldIndex] == c) m_components[c->m_worldIndex] = nullptr;
  for (int p = 0; p < 3; ++p) {
    const size_t i = c->m_passIndex[p];
    if (i < m_passes[p].size() && m_passes[p][i] == c) m_passes[p][i] = nullptr;
  }
  m_compactNeeded = true;
}

// Brings m_activeInHierarchy in line with the object's own flag, its destroy flag and its parent,
// then passes a change down. If nothing changed it stops: when a parent goes inactive, a child
// that was already switched off is skipped with its whole subtree, which was inactive too.
void World::RefreshActive(GameObject* go) {
  const Transform* parent = go->GetTransform().Parent();
  const bool shouldBe = go->m_activeSelf && !go->m_destroyQueued && (!parent || parent->GetGameObject().m_activeInHierarchy);
  if (shouldBe == go->m_activeInHierarchy) return;
  go->m_activeInHierarchy = shouldBe;
  // Index loops: call-backs may add components or children.
  for (size_t i = 0; i < go->m_components.size(); ++i) {
    Component* c = go->m_components[i].get();
    if (!c->Alive()) continue;
    if (shouldBe) ActivateComponent(c);
    else DeactivateComponent(c);
    if (go->m_activeInHierarchy != shouldBe) return;  // a call-back flipped it back
  }
  // A copy, since call-backs may reparent children. The parent test then skips those that have
  // moved away.
  const auto children = go->GetTransform().Children();
  for (Transform* child : children)
    if (child->Parent() == &go->GetTransform()) RefreshActive(&child->GetGameObject());
}

// Awake runs once, on first activation, even for a disabled component; OnEnable also needs
// m_enabled. Each flag is set before its call-back, so a nested activation from inside it does not
// repeat the call.
void World::ActivateComponent(Component* c) {
  if (!c->m_awoken) {
    c->m_awoken = true;
    c->Awake();
    // Awake may have destroyed the component or switched its object off; OnEnable must not follow
    // then.
    if (!c->Alive() || !c->GetGameObject().m_activeInHierarchy) return;
  }
  if (c->m_enabled && !c->m_enabledCalled) {
    c->m_enabledCalled = true;
    c->OnEnable();
    // Disabling and enabling before the first Start queues the component twice. RunPendingStarts
    // drops the second entry because m_started is set by then.
    if (!c->m_started) m_pendingStart.emplace_back(c);
  }
}

void World::DeactivateComponent(Component* c) {
  if (c->m_enabledCalled) {
    c->m_enabledCalled = false;
    c->OnDisable();
  }
  // Routines belong to active objects only.
  m_routines.StopAll(c);
}

// On an inactive object the flag alone changes, and ActivateComponent reads it later. Unlike
// deactivating the object, disabling a component here leaves its routines running.
void World::OnComponentEnabledChanged(Component* c) {
  if (!c->GetGameObject().m_activeInHierarchy) return;
  if (c->m_enabled) {
    ActivateComponent(c);
  } else if (c->m_enabledCalled) {
    c->m_enabledCalled = false;
    c->OnDisable();
  }
}

void World::RunPendingStarts() {
  // Starts may create objects whose Starts join the queue; run until it is empty.
  while (!m_pendingStart.empty()) {
    // Moved out so that a Start can add to m_pendingStart without disturbing this loop.
    auto batch = std::move(m_pendingStart);
    m_pendingStart.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      // A component that is disabled at this moment loses its place. As m_started is still false,
      // its next OnEnable queues it again.
      if (!c || c->m_started || !c->IsActiveAndEnabled() || c->m_destroyQueued) continue;
      c->m_started = true;
      c->Start();
    }
  }
}

template <class Fn>
void World::Pass(PassList list, Fn&& call) {
  // Index loop up to the size at the start: components added by a call-back get
  // their first call next frame, after their Start.
  std::vector<Component*>& components = m_passes[list];
  const size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    // m_enabledCalled stands for being active and enabled, as it is set just before OnEnable and
    // cleared just before OnDisable. Null slots are components destroyed earlier in this frame.
    if (!c || !c->m_started || c->m_destroyQueued || !c->m_enabledCalled) continue;
    call(c);
  }
}

// Advances the world by one frame; the order of the calls below is what components and systems
// depend on. With a time scale of 0, Update and LateUpdate still run, with a deltaTime of 0.
void World::Tick(float dt) {
  if (!(dt >= 0.0f)) dt = 0.0f;  // also NaN
  Time::State& t = Time::s;
  t.unscaledDeltaTime = dt;
  // The cap applies before the scale: for dt 0.5, a maximum of 0.1 and a scale of 2, deltaTime is
  // 0.2 while unscaledDeltaTime stays 0.5.
  t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
  t.unscaledTime += dt;
  t.time += t.deltaTime;
  ++t.frameCount;

  ProcessAsyncLoads();
  RunPendingStarts();

  m_fixedAccumulator += t.deltaTime;
  const float frameDelta = t.deltaTime;
  int steps = 0;
  // Whole steps are taken and the rest carries over: 0.05 accumulated with a step of 0.02 gives
  // two steps and leaves 0.01 for the next frame.
  while (m_fixedAccumulator >= t.fixedDeltaTime && steps < 16) {
    t.inFixedStep = true;
    // Code run in a fixed step reads the step length as deltaTime; the frame's own value is put
    // back after the loop.
    t.deltaTime = t.fixedDeltaTime;
    Pass(kFixedPass, [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->FixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
    m_fixedAccumulator -= t.fixedDeltaTime;
    ++steps;
    // Objects made during a step get their Start before the next step or Update.
    RunPendingStarts();
  }
  if (steps == 16) m_fixedAccumulator = 0.0;  // far behind: drop the backlog
  t.deltaTime = frameDelta;

  for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->PreUpdate();
  Pass(kUpdatePass, [](Component* c) { c->Update(); });
  m_routines.Resume(RoutineScheduler::Phase::AfterUpdate);
  for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->PostUpdate();
  Pass(kLatePass, [](Component* c) { c->LateUpdate(); });
  for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->PostLateUpdate();
  m_routines.Resume(RoutineScheduler::Phase::EndOfFrame);
  for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->EndOfFrame();
  // Last, so an object queued for destruction during the frame stays in memory until every pass
  // and system is done.
  ProcessDestroyQueue();
}

void World::AddSystem(WorldSystem* system) {
  if (std::find(m_systems.begin(), m_systems.end(), system) == m_systems.end()) m_systems.push_back(system);
}
void World::RemoveSystem(WorldSystem* system) { std::erase(m_systems, system); }

void World::ForEachAwakeAndEnabled(const std::function<void(Component&)>& fn) {
  // Components added by a call-back wait for the next notice.
  const size_t count = m_components.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = m_components[i]; c && c->Alive() && c->m_awoken && c->IsActiveAndEnabled()) fn(*c);
}

void World::ApplicationPause(bool paused) {
  ForEachAwakeAndEnabled([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::ApplicationFocus(bool focused) {
  ForEachAwakeAndEnabled([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::ApplicationQuit() {
  ForEachAwakeAndEnabled([](Component& c) { c.OnApplicationQuit(); });
}

// ============================================================== instantiate / destroy

GameObject* World::BuildFromTemplate(const Template& t) {
  // The only cleanup on failure is here and in the other users of Builder, as Builder has no
  // destructor that discards.
  Builder b{*this, {}, {}, {}};
  GameObject* root = nullptr;
  try {
    root = b.BuildTemplate(t);
    b.FieldsLoaded();
  } catch (...) {
    b.DiscardAll();
    throw;
  }
  return root;
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
  GameObject* root = BuildFromTemplate(t);
  EnterWorld(root, parent, parent ? parent->GetGameObject().GetScene() : m_activeScene);
  return root;
}

GameObject* World::Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
  GameObject* root = BuildFromTemplate(t);
  // World pose, as if placed and then parented with the pose kept.
  Transform& tr = root->GetTransform();
  // Parented before the pose is set, so that SetPosition and SetRotation work out local values
  // under this parent. All of it precedes EnterWorld, so Awake already sees the final pose.
  if (parent) tr.SetParent(parent, false);
  tr.SetPosition(position);
  tr.SetRotation(rotation);
  EnterWorld(root, nullptr, parent ? parent->GetGameObject().GetScene() : m_activeScene);
  return root;
}

// Builds a template for inspection and discards it on return or exception. The objects get
// OnFieldsLoaded but no Awake, and read must not keep pointers to them.
void World::ReadTemplate(const Template& t, Transform* parent, const std::function<void(GameObject&)>& read) {
  Builder b{*this, {}, {}, {}};
  struct Discard {
    Builder& b;
    ~Discard() { b.DiscardAll(); }
  } discard{b};
  GameObject* root = b.BuildTemplate(t);
  b.FieldsLoaded();
  // Hung under the parent for the pose only; the parent's own children lists it meanwhile.
  if (parent) root->GetTransform().SetParent(parent, false);
  read(*root);
}

GameObject* World::Instantiate(const std::string& templatePath, Transform* parent) {
  return Instantiate(*Assets::LoadTemplate(templatePath), parent);
}

// Marks and queues; the deletion comes in ProcessDestroyQueue, and a second call does nothing.
// Just the object is flagged, not its components, so Pass goes on calling them for the rest of the
// frame.
void World::Destroy(GameObject* go) {
  if (IsNull(go) || go->m_destroyQueued) return;
  go->m_destroyQueued = true;
  m_destroyObjects.emplace_back(go);
}

void World::Destroy(Component* c) {
  if (IsNull(c) || c->m_destroyQueued) return;
  // The object keeps a raw pointer to its transform and the hierarchy runs through it, so a
  // transform goes only with its object.
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("Can't destroy Transform component of " + c->Name() + ". Destroy its game object instead.");
    return;
  }
  c->m_destroyQueued = true;
  m_destroyComponents.emplace_back(c);
}

void World::DestroyImmediate(GameObject* go) {
  if (IsNull(go)) return;
  DestroyNow(go);
}

void World::DestroyImmediate(Component* c) {
  if (IsNull(c) || dynamic_cast<Transform*>(c)) return;
  DestroyComponentNow(c);
}

void World::ProcessDestroyQueue() {
  // Destroys may queue more destroys (OnDestroy handlers); keep going until done.
  while (!m_destroyComponents.empty() || !m_destroyObjects.empty()) {
    // The queue is moved out so that OnDestroy can add to it. Get returning null covers entries
    // already deleted by an earlier one, such as a child whose parent was queued too.
    auto comps = std::move(m_destroyComponents);
    m_destroyComponents.clear();
    for (auto& r : comps)
      if (Component* c = r.Get()) DestroyComponentNow(c);
    auto objs = std::move(m_destroyObjects);
    m_destroyObjects.clear();
    for (auto& r : objs)
      if (GameObject* go = r.Get()) DestroyNow(go);
  }
  // No pass is running at this point of Tick, so slots can move. Every stored index must be
  // rewritten afterwards, or Unlist would miss its component.
  if (m_compactNeeded) {
    std::erase(m_components, nullptr);
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_worldIndex = i;
    for (int p = 0; p < 3; ++p) {
      std::erase(m_passes[p], nullptr);
      for (size_t i = 0; i < m_passes[p].size(); ++i) m_passes[p][i]->m_passIndex[p] = i;
    }
    m_compactNeeded = false;
  }
}

// OnDisable, then OnDestroy, then removal; the component is deleted by the final erase. One that
// was never awake gets no OnDestroy.
void World::DestroyComponentNow(Component* c) {
  GameObject& go = c->GetGameObject();
  if (c->m_enabledCalled) {
    c->m_enabledCalled = false;
    c->OnDisable();
  }
  m_routines.StopAll(c);
  if (c->m_awoken) c->OnDestroy();
  Unlist(c);
  auto it = std::find_if(go.m_components.begin(), go.m_components.end(), [c](const auto& p) { return p.get() == c; });
  if (it != go.m_components.end()) go.m_components.erase(it);
}

void World::DestroyNow(GameObject* go) {
  // Deactivate the subtree first (OnDisable), then OnDestroy, children first.
  if (go->m_inWorld && go->m_activeInHierarchy) {
    // Set before RefreshActive, which then computes inactive for this object and, through it, for
    // the subtree.
    go->m_destroyQueued = true;
    RefreshActive(go);
  }
  go->m_destroyQueued = true;
  // A copy, because each child detaches itself from this transform while it is destroyed.
  const auto children = go->GetTransform().Children();
  for (Transform* child : children) DestroyNow(&child->GetGameObject());
  for (auto& c : go->m_components) {
    m_routines.StopAll(c.get());
    if (c->m_awoken && c->Alive()) c->OnDestroy();
    Unlist(c.get());
  }
  // Must come before m_components.clear(), which deletes the transform and would leave the parent
  // with a dangling child pointer.
  go->GetTransform().SetParent(nullptr, false);
  go->m_inWorld = false;
  go->m_components.clear();
  go->m_transform = nullptr;
  const size_t index = go->m_worldIndex;
  if (index < m_objects.size() && m_objects[index].get() == go) {
    // Constant-time removal: taking B out of A, B, C, D gives A, D, C, and D's index becomes 1.
    // The order of m_objects is therefore not stable.
    std::swap(m_objects[index], m_objects.back());
    m_objects[index]->m_worldIndex = index;
    m_objects.pop_back();  // deletes go
  }
}

// ============================================================== find / messages

GameObject* World::Find(std::string_view nameOrPath) const {
  // A plain name matches an active object at any depth. In a path such as "Hud/Bar/Icon", "Hud"
  // must be a root and "Bar/Icon" is looked up below it. Among equal names the first in m_objects
  // wins, and removals can change which one that is.
  const size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  for (const auto& go : m_objects) {
    if (!go->m_inWorld || !go->m_activeInHierarchy || go->m_destroyQueued) continue;
    if (slash == std::string_view::npos) {
      if (go->Name() == nameOrPath) return go.get();
    } else if (!go->GetTransform().Parent() && go->Name() == first) {
      if (Transform* t = go->GetTransform().Find(nameOrPath.substr(slash + 1)); t && t->GetGameObject().ActiveInHierarchy())
        return &t->GetGameObject();
    }
  }
  return nullptr;
}

bool World::SendMessageTo(std::string_view objectName, std::string_view method, std::string_view argument) {
  GameObject* go = Find(objectName);
  if (!go) {
    Log::Error(fmt::format("SendMessage: object {} not found for {}", objectName, method));
    return false;
  }
  return go->SendMessage(method, argument);
}

// ============================================================== scene loading

Scene* World::BuildScene(const std::string& name, const Json& j) {
  const std::string file = "scenes/" + name + ".json";
  LoadContext ctx;
  ctx.file = file;
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    ctx.Fail("", "a scene file needs an \"objects\" array");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects") ctx.Fail("", "unknown scene key \"" + it.key() + "\"");

  Builder b{*this, {}, {}, {}};
  std::vector<GameObject*> roots;
  // Searches this file's roots rather than the world, so equal names in other loaded scenes can't
  // be picked up. If a path fails under one root, the next root of the same name is tried.
  ctx.findObject = [&roots](std::string_view path) -> GameObject* {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
      if (r->Name() != first) continue;
      if (slash == std::string_view::npos) return r;
      if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
    }
    return nullptr;
  };
  try {
    for (const auto& oj : j["objects"]) {
      const std::string n = oj.is_object() && oj.contains("name") && oj["name"].is_string() ? oj["name"].get<std::string>() : "?";
      roots.push_back(b.Build(oj, ctx, n));
    }
    ctx.ResolveRefs();
    b.FieldsLoaded();
  } catch (...) {
    b.DiscardAll();
    throw;
  }

  auto scene = std::make_unique<Scene>();
  scene->m_name = name;
  scene->m_world = this;
  scene->m_loaded = true;
  Scene* s = scene.get();
  m_scenes.push_back(std::move(scene));
  // Enter in file order; each root is awake before the next enters, as a scene
  // loads object by object.
  for (GameObject* r : roots) EnterWorld(r, nullptr, s);
  return s;
}

Scene* World::LoadScene(const std::string& name, bool additive) {
  // Read before anything is unloaded: if this throws, the current scenes are still there.
  Json j = Assets::LoadJson("scenes/" + name + ".json");
  if (!additive) {
    // A separate list, because UnloadScene erases from m_scenes.
    std::vector<Scene*> old;
    for (auto& s : m_scenes)
      if (!IsPersistent(s.get())) old.push_back(s.get());
    for (Scene* s : old) UnloadScene(s);
  }
  Scene* s = BuildScene(name, j);
  // An additive load takes over as active scene just when there is none or the active one is named
  // "Untitled", the name given to placeholder scenes.
  if (!additive || !m_activeScene || m_activeScene->m_name == "Untitled") m_activeScene = s;
  return s;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->name = name;
  m_asyncLoads.push_back(op);
  return op;
}

void World::ProcessAsyncLoads() {
  // A load reads its file in one frame and reports 0.9; it is built in the first
  // frame after activation is allowed.
  for (size_t i = 0; i < m_asyncLoads.size(); ++i) {
    // Holds its own shared_ptr: call-backs during LoadScene may start another load and reallocate
    // m_asyncLoads.
    auto op = m_asyncLoads[i];
    // The first visit just raises progress to 0.9; reading and building both happen in LoadScene
    // on a later visit, so a load takes at least two frames.
    if (op->progress < 0.9f) {
      op->progress = 0.9f;
      continue;
    }
    if (!op->allowSceneActivation) continue;
    try {
      op->scene = LoadScene(op->name, true);
    } catch (const AssetError& e) {
      op->error = e.what();
      Log::Error(op->error);
    }
    // A failed load ends like a successful one, with progress 1 and isDone set; a caller tells
    // them apart by error.
    op->progress = 1.0f;
    op->isDone = true;
  }
  std::erase_if(m_asyncLoads, [](const auto& op) { return op->isDone; });
}

void World::UnloadScene(Scene* scene) {
  if (!scene) return;
  if (!IsPersistent(scene)) {
    // Objects kept across loads leave the scene before it goes, off their parents.
    std::vector<GameObject*> kept;
    for (const auto& go : m_objects)
      if (go->Alive() && go->m_inWorld && go->m_scene == scene && go->m_keptAcrossLoads) kept.push_back(go.get());
    for (GameObject* go : kept) {
      // If the upper of two nested kept objects was handled first, it has taken the lower one
      // along, which then stays attached to it.
      if (!go->Alive() || go->m_scene != scene) continue;  // went with one kept above it
      // Keeps the world pose, so the object does not jump when it loses its parent.
      go->GetTransform().SetParent(nullptr, true);
      go->ForEachInHierarchy([p = PersistentScene()](GameObject& g) { g.m_scene = p; });
    }
  }
  for (GameObject* r : scene->RootObjects()) DestroyNow(r);
  scene->m_loaded = false;
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [scene](const auto& p) { return p.get() == scene; });
  // Worked out before the erase below, which deletes the scene; scene must not be dereferenced
  // after that.
  const bool wasActive = m_activeScene == scene;
  if (IsPersistent(scene)) m_persistentScene = nullptr;
  if (it != m_scenes.end()) m_scenes.erase(it);
  // New objects never go into the persistent scene by default.
  auto ordinary = std::find_if(m_scenes.begin(), m_scenes.end(), [this](const auto& p) { return !IsPersistent(p.get()); });
  if (wasActive || IsPersistent(m_activeScene)) m_activeScene = ordinary == m_scenes.end() ? nullptr : ordinary->get();
  // At least one ordinary scene exists afterwards, so objects created without a parent have a
  // scene to go to.
  if (ordinary == m_scenes.end()) {
    auto s = std::make_unique<Scene>();
    s->m_name = "Untitled";
    s->m_world = this;
    s->m_loaded = true;
    m_activeScene = s.get();
    m_scenes.push_back(std::move(s));
  }
}

// Made on first use, so worlds that keep nothing across loads have no such scene.
Scene* World::PersistentScene() {
  if (!m_persistentScene) {
    auto s = std::make_unique<Scene>();
    s->m_name = kPersistentSceneName;
    s->m_world = this;
    s->m_loaded = true;
    m_persistentScene = s.get();
    m_scenes.push_back(std::move(s));
  }
  return m_persistentScene;
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go || !go->Alive()) return;
  go->m_keptAcrossLoads = true;
  // A root moves to the persistent scene at once with its subtree. A nested object is just flagged
  // and stays with its parent until UnloadScene detaches it.
  if (!go->GetTransform().Parent()) go->ForEachInHierarchy([p = PersistentScene()](GameObject& g) { g.m_scene = p; });
}

Scene* World::GetScene(std::string_view name) const {
  for (const auto& s : m_scenes)
    if (s->m_name == name) return s.get();
  return nullptr;
}

void World::SetActiveScene(Scene* scene) {
  if (scene) m_activeScene = scene;
}

}  // namespace eng
