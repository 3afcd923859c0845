/*
 * Checks the life of objects and components in a World: the order of call-backs, lookups by type,
 * references, messages, templates, scene files and objects kept across scene loads. Recorder
 * components append their call-backs to a list that the fixture owns and reaches them through a
 * global pointer, and the tests compare that list with the expected order. Fields covers the kinds
 * of value a scene file can fill in. The broken scene files run through a table that pairs a scene
 * with a piece of its error message.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/TestSupport.h"

namespace {

// A global because recorders are also created from scene files, where a test has no chance to hand
// them a pointer. It is null outside a WorldTest, and Note then records nothing.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public eng::Component {
 public:
  // Scene files set this to tell recorders apart, as in "first.Awake".
  std::string tag = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  // The return value says whether the message was handled. Returning false for other names is what
  // lets the SendMessage test reach its error.
  bool OnMessage(std::string_view method, std::string_view arg) override {
    if (method != "Ping") return false;
    Note("Ping:" + std::string(arg));
    return true;
  }
  template <class V> void Describe(V& v) { v("tag", tag); }

 private:
  void Note(const std::string& what) {
    if (g_calls) g_calls->push_back(tag + "." + what);
  }
};
ENG_COMPONENT(Recorder);

enum class eKind { NONE = 0, SMALL = 1, LARGE = 2 };
}  // namespace
ENG_ENUM_NAMES(eKind, {{eKind::NONE, "NONE"}, {eKind::SMALL, "SMALL"}, {eKind::LARGE, "LARGE"}});
namespace {

// A plain record, neither component nor asset: having a Describe is enough for it to be read as a
// list element. Errors inside it carry the index, as in m_Entries[0].m_nCount.
struct sEntry {
  int m_nCount = 0;
  std::string m_Name;
  template <class V> void Describe(V& v) { v("m_nCount", m_nCount); v("m_Name", m_Name); }
};

// The strings in Describe are the keys in the file, and an unknown key is an error. Defaults
// matter too: the Good scene leaves out m_fSpeed and the test expects 1.5 to remain.
class Fields : public eng::Component {
 public:
  int m_nValue = 7;
  float m_fSpeed = 1.5f;
  bool m_bFlag = false;
  std::string m_Text = "default";
  glm::vec3 m_Offset{0.0f};
  glm::vec4 m_Colour{1.0f};
  eKind m_eKind = eKind::NONE;
  std::vector<sEntry> m_Entries;
  // Files give references as object paths such as "Root/Nowhere", and a path that names no object
  // fails the load.
  eng::Ref<eng::GameObject> m_Target;
  eng::Ref<Recorder> m_Recorder;
  template <class V> void Describe(V& v) {
    v("m_nValue", m_nValue);
    v("m_fSpeed", m_fSpeed);
    v("m_bFlag", m_bFlag);
    v("m_Text", m_Text);
    v("m_Offset", m_Offset);
    v("m_Colour", m_Colour);
    v("m_eKind", m_eKind);
    v("m_Entries", m_Entries);
    v("m_Target", m_Target);
    v("m_Recorder", m_Recorder);
  }
};
ENG_COMPONENT(Fields);

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = &calls;
    eng::Assets::SetRoot(test::FixturesDir() / "core");
  }
  void TearDown() override {
    // The list dies with the fixture, so a recorder must not be able to write to it afterwards.
    g_calls = nullptr;
    eng::Assets::SetRoot("assets");
  }
  std::vector<std::string> calls;
};

TEST_F(WorldTest, CallBackOrderAcrossFramesAndDestroy) {
  eng::World world;
  auto* go = world.CreateGameObject("A");
  go->AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent, while Start waits for the next tick.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  world.Tick(0.016f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
  calls.clear();
  world.Destroy(go);
  EXPECT_TRUE(go->Alive());  // deferred to the end of the frame
  world.Tick(0.016f);
  // The object still gets a full frame of updates after Destroy is called. OnDisable and OnDestroy
  // follow at the end of that frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(WorldTest, InactiveObjectsWaitForAwakeAndDisabledComponentsForStart) {
  eng::World world;
  auto* parent = world.CreateGameObject("P");
  parent->SetActive(false);
  auto* child = world.CreateGameObject("C", &parent->GetTransform());
  auto* rec = child->AddComponent<Recorder>();
  EXPECT_TRUE(calls.empty());
  // Disabled before it has ever been awake. Activating the parent then brings Awake, which depends
  // on the object alone, but not OnEnable or Start, which also need the component enabled.
  rec->SetEnabled(false);
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake"}));
  world.Tick(0.016f);
  EXPECT_EQ(calls.size(), 1u);
  rec->SetEnabled(true);
  world.Tick(0.016f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

// Lookups by type answer as dynamic_cast does: a base class finds derived
// components, an interface finds the components implementing it even where it sits
// at an offset in the object, and the first answer for a class is not reused for
// another class.
class iPinged {
 public:
  // The interface does not derive from Component, so finding it on an object takes a cast across
  // the class and not just up or down.
  virtual ~iPinged() = default;
  virtual int Pings() const = 0;
};
class BaseShape : public eng::Component {
 public:
  int sides = 0;
};
// The interface is the second base, so its part lies at an offset from the Component part. A
// lookup that returned the component's address unchanged would give a wrong iPinged pointer.
class Square final : public BaseShape, public iPinged {
 public:
  Square() { sides = 4; }
  int Pings() const override { return 40; }
};
class Triangle final : public BaseShape {
 public:
  Triangle() { sides = 3; }
};
ENG_COMPONENT(Square);
ENG_COMPONENT(Triangle);

TEST_F(WorldTest, LookupsByTypeFindDerivedClassesAndInterfaces) {
  eng::World world;
  // The order of adding matters below. Object a holds its transform, then the recorder, the
  // triangle and the square, and a lookup returns the first match in that order. BaseShape
  // therefore finds the triangle, and Component finds the transform.
  auto* a = world.CreateGameObject("A");
  auto* rec = a->AddComponent<Recorder>();
  auto* tri = a->AddComponent<Triangle>();
  auto* sq = a->AddComponent<Square>();
  auto* b = world.CreateGameObject("B", &a->GetTransform());
  auto* sq2 = b->AddComponent<Square>();
  for (int round = 0; round < 2; ++round) {  // the second round answers from the kept tables
    SCOPED_TRACE(round);
    EXPECT_EQ(a->GetComponent<BaseShape>(), tri);
    EXPECT_EQ(a->GetComponent<Square>(), sq);
    EXPECT_EQ(a->GetComponent<Recorder>(), rec);
    EXPECT_EQ(a->GetComponent<eng::Component>(), &a->GetTransform());
    iPinged* p = a->GetComponent<iPinged>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, dynamic_cast<iPinged*>(sq));
    EXPECT_EQ(p->Pings(), 40);
    EXPECT_EQ(b->GetComponent<Triangle>(), nullptr);
    EXPECT_EQ(b->GetComponent<Recorder>(), nullptr);
    std::vector<BaseShape*> shapes;
    a->GetComponentsInChildren(shapes);
    // The object's own components come first, then those of its children.
    EXPECT_EQ(shapes, (std::vector<BaseShape*>{tri, sq, sq2}));
    std::vector<iPinged*> pinged = world.FindObjectsOfType<iPinged>();
    EXPECT_EQ(pinged, (std::vector<iPinged*>{dynamic_cast<iPinged*>(sq), dynamic_cast<iPinged*>(sq2)}));
    // b has no triangle of its own, so the answer has to come from its parent a.
    EXPECT_EQ(b->GetComponentInParent<Triangle>(), tri);
    EXPECT_EQ(eng::ComponentCast<iPinged>(static_cast<eng::Component*>(tri)), nullptr);
  }
  // Destroying a component after the tables are filled checks that they do not keep returning it.
  // Here a loses its only iPinged, and the world-wide lookup is left with the square on b.
  world.DestroyImmediate(sq);
  EXPECT_EQ(a->GetComponent<iPinged>(), nullptr);
  EXPECT_EQ(world.FindObjectsOfType<Square>(), (std::vector<Square*>{sq2}));
}

TEST_F(WorldTest, RefsTurnNullWhenTheirObjectDies) {
  eng::World world;
  auto* go = world.CreateGameObject("A");
  eng::Ref<Recorder> r = go->AddComponent<Recorder>();
  eng::Ref<eng::GameObject> g = go;
  // Takes effect without a tick, unlike Destroy, so both references must be null on the next line.
  // The component's reference goes with its object.
  world.DestroyImmediate(go);
  EXPECT_FALSE(r);
  EXPECT_FALSE(g);
}

TEST_F(WorldTest, SendMessageReachesReceiverOrLogsError) {
  eng::World world;
  auto* go = world.CreateGameObject("QuorApp");
  go->AddComponent<Recorder>();
  // Drops the Awake and OnEnable entries so that the message stands alone.
  calls.clear();
  EXPECT_TRUE(world.SendMessageTo("QuorApp", "Ping", "2"));
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Ping:2"}));
  eng::LogCapture log;
  // Recorder refuses this name and no other component takes it, so the call returns false and logs
  // an error that names the method.
  EXPECT_FALSE(go->SendMessage("Nope", ""));
  EXPECT_TRUE(log.Contains("Nope", eng::LogLevel::Error));
}

// Reading what a template would make (a navigation prebake does) must leave no trace:
// nothing wakes or is listed, the parent's children are as before, a throw cleans up too.
TEST_F(WorldTest, ReadingATemplateWakesNothingAndLeavesNoObjectBehind) {
  eng::World world;
  eng::GameObject* parent = world.CreateGameObject("Parent");
  parent->GetTransform().SetPosition({3, 0, 0});
  world.CreateGameObject("Sibling", &parent->GetTransform());
  const size_t objects = world.ObjectCount();
  const auto figure = eng::Assets::LoadTemplate("templates/Figure.json");
  // Proves that the reader ran at all. Without it the checks inside the lambda could be skipped
  // unnoticed.
  bool read = false;
  world.ReadTemplate(*figure, &parent->GetTransform(), [&](eng::GameObject& root) {
    read = true;
    EXPECT_EQ(root.GetTransform().Position(), glm::vec3(3, 0, 0)) << "posed under the parent";
    const Fields* f = root.GetComponent<Fields>();
    // A failed ASSERT here leaves only the lambda, and the rest of the test still runs.
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->m_Target);
    EXPECT_EQ(f->m_Target->Name(), "Body") << "its references resolved";
  });
  EXPECT_TRUE(read);
  EXPECT_TRUE(calls.empty()) << "a call-back ran: " << calls.front();
  EXPECT_EQ(world.ObjectCount(), objects);
  EXPECT_TRUE(world.FindObjectsOfType<Recorder>(true).empty());
  ASSERT_EQ(parent->GetTransform().Children().size(), 1u);
  EXPECT_EQ(parent->GetTransform().Children()[0]->GetGameObject().Name(), "Sibling");
  EXPECT_THROW(world.ReadTemplate(*figure, nullptr, [](eng::GameObject&) { throw std::runtime_error("reader"); }),
               std::runtime_error);
  EXPECT_EQ(world.ObjectCount(), objects);
  // A tick would run any Start or Update left queued for the objects that were read.
  world.Tick(1.0f / 60.0f);
  EXPECT_TRUE(calls.empty());
}

TEST_F(WorldTest, SceneLoadsFieldsTemplatesAndReferences) {
  eng::World world;
  eng::Scene* scene = world.LoadScene("Good");
  ASSERT_NE(scene, nullptr);
  auto* holder = world.Find("Holder");
  ASSERT_NE(holder, nullptr);
  auto* f = holder->GetComponent<Fields>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->m_nValue, 42);
  EXPECT_FLOAT_EQ(f->m_fSpeed, 1.5f);  // missing fields keep their defaults
  EXPECT_TRUE(f->m_bFlag);
  EXPECT_EQ(f->m_Text, "hello");
  EXPECT_EQ(f->m_Offset, glm::vec3(1, 2, 3));
  EXPECT_NEAR(f->m_Colour.r, 1.0f, 1e-6);
  EXPECT_NEAR(f->m_Colour.g, 0.5f, 0.01);
  EXPECT_EQ(f->m_eKind, eKind::LARGE);
  ASSERT_EQ(f->m_Entries.size(), 2u);
  EXPECT_EQ(f->m_Entries[1].m_Name, "b");
  ASSERT_TRUE(f->m_Target);
  EXPECT_EQ(f->m_Target->Name(), "Leaf");
  ASSERT_TRUE(f->m_Recorder);
  // The reference leads from the scene into a template instance, so it can only be resolved once
  // the instance has been built.
  EXPECT_EQ(f->m_Recorder->tag, "in-template");
  // The template instance took its overrides and kept its own inner reference.
  auto* inst = world.Find("Spawned");
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(inst->GetTransform().Position(), glm::vec3(5, 0, 0));
  auto* inner = inst->GetComponent<Fields>();
  ASSERT_NE(inner, nullptr);
  ASSERT_TRUE(inner->m_Target);
  // The inner reference has to point to this instance's own Body, although the scene changed other
  // values of the instance.
  EXPECT_EQ(inner->m_Target->Name(), "Body");
  EXPECT_EQ(holder->Layer(), eng::Layers::NameToLayer("Water"));
  // Creation order follows the file.
  EXPECT_EQ(calls.front(), "first.Awake");
}

struct BadFile {
  const char* scene;
  const char* fragment;  // what the error must say
};

// WorldTest is already a GoogleTest fixture, so the parameter comes through WithParamInterface.
// TestWithParam would bring in a second Test base.
class BadSceneTest : public WorldTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneTest, FailsWithOneClearErrorAndLeavesNothingBehind) {
  // Declared outside the try block so that what the failed load left behind can still be counted.
  eng::World world;
  try {
    world.LoadScene(GetParam().scene);
    FAIL() << "expected an AssetError";
  } catch (const eng::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
  }
  // Some files fail deep inside, such as at Root/Child, so whatever was made before the error has
  // to be removed again.
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_TRUE(calls.empty());  // nothing woke up
}

// The messages give the file, then the object path with slashes, then component and field after
// dots. BadTemplate names the template file and not the scene that uses it, because that is where
// the mistake is.
INSTANTIATE_TEST_SUITE_P(Files, BadSceneTest, ::testing::Values(
    BadFile{"Missing", "scenes/Missing.json: file not found"},
    BadFile{"Syntax", "scenes/Syntax.json: JSON syntax error"},
    BadFile{"UnknownType", "scenes/UnknownType.json: Root/Child: unknown component type \"cNoSuchThing\""},
    BadFile{"UnknownField", "scenes/UnknownField.json: Root.Fields: unknown field \"m_nValu\""},
    BadFile{"WrongType", "scenes/WrongType.json: Root.Fields.m_nValue: expected an integer, found a string"},
    BadFile{"BadRef", "scenes/BadRef.json: Root.Fields.m_Target: reference \"Root/Nowhere\" names no object"},
    BadFile{"BadTemplate", "templates/Broken.json: Broken.Fields.m_Entries[0].m_nCount: expected an integer"}));

}  // namespace

namespace {

// Objects marked to be kept survive their scene's unload, and a scene loaded in place
// of the others; whatever hangs under them goes with them, the rest of the scene goes.
TEST_F(WorldTest, ObjectsKeptAcrossLoadsSurviveTheirScenesUnload) {
  eng::World world;
  eng::Scene* first = world.LoadScene("Good");
  ASSERT_NE(first, nullptr);
  // Created without naming a scene, these objects land in the active one, which is the scene just
  // loaded. The check on root further down confirms it.
  eng::GameObject* root = world.CreateGameObject("Kept root");
  eng::GameObject* below = world.CreateGameObject("Below", &root->GetTransform());
  eng::GameObject* parent = world.CreateGameObject("Parent");
  parent->GetTransform().SetPosition({3, 0, 0});
  eng::GameObject* child = world.CreateGameObject("Kept child", &parent->GetTransform());
  // The parent is at (3, 0, 0), so the child's place in the world is (3, 1, 0), the value checked
  // after the parent is gone.
  child->GetTransform().SetLocalPosition({0, 1, 0});
  eng::GameObject* lost = world.CreateGameObject("Lost");
  ASSERT_EQ(root->GetScene(), first);
  world.DontDestroyOnLoad(root);
  world.DontDestroyOnLoad(child);
  // A root moves at once; a child stays under its parent, in its scene, until it goes.
  ASSERT_NE(root->GetScene(), first);
  EXPECT_EQ(root->GetScene()->Name(), eng::World::kPersistentSceneName);
  EXPECT_EQ(below->GetScene(), root->GetScene());
  EXPECT_EQ(child->GetScene(), first);
  EXPECT_EQ(child->GetTransform().Parent(), &parent->GetTransform());
  // After the unload some of the raw pointers dangle. The references turn null instead, so they
  // can be tested for who survived.
  const eng::Ref<eng::GameObject> rootRef(root), belowRef(below), childRef(child), parentRef(parent), lostRef(lost);

  world.UnloadScene(first);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(lostRef);
  EXPECT_EQ(world.Find("Holder"), nullptr);
  ASSERT_TRUE(rootRef && belowRef && childRef);
  // Its parent went with the scene, so the kept child has become a root and moved to the
  // persistent scene.
  EXPECT_EQ(child->GetTransform().Parent(), nullptr);
  EXPECT_EQ(child->GetTransform().Position(), glm::vec3(3, 1, 0)) << "it keeps its place in the world";
  EXPECT_EQ(child->GetScene(), root->GetScene());
  // New objects go into an ordinary scene, never into the kept one.
  ASSERT_NE(world.ActiveScene(), nullptr);
  EXPECT_NE(world.ActiveScene(), root->GetScene());
  EXPECT_NE(world.CreateGameObject("Fresh")->GetScene(), root->GetScene());

  // A scene loaded in place of the others leaves the kept objects alone too.
  world.LoadScene("Good", false);
  EXPECT_TRUE(rootRef && belowRef && childRef);
  // This Holder comes from the second load, as the first one went with its scene.
  EXPECT_NE(world.Find("Holder"), nullptr);
  EXPECT_EQ(world.ActiveScene()->Name(), "Good");
  // A tick carries out destruction put off to the end of the frame, which must not catch the kept
  // objects either.
  world.Tick(1.0f / 60.0f);
  EXPECT_TRUE(rootRef && childRef);
}

}  // namespace
