/*
 * Checks the object pools, the effect manager built on them, and the trail and particle components
 * that pooled copies carry. The fixture writes small JSON templates, and the tests build pools
 * from them under a parent object, switch copies on and off and tick the world. A copy's own
 * active flag marks it as taken, and switching it off gives it back. Effects add a quality rule,
 * which decides both which pools get built and whether a spawn is allowed.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/pools/EffectManager.h"
#include "foundation/pools/GenericPool.h"
#include "foundation/pools/ObjectPool.h"
#include "foundation/pools/QualityLevel.h"
#include "tests/support/TestSupport.h"

namespace {

// Pools are built from template files; the fixture writes them into a temp folder.
class PoolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Assets::SetRoot(dir.Path());
    // Every test uses the same file names in its own folder, so a template cached by an earlier
    // test must not be reused.
    eng::Assets::ClearCache();
    test::WriteFile(dir / "Trail.json", R"({ "name": "Trail", "position": [0, 2.5, 0],
      "components": [ { "type": "cTrailObject" } ],
      "children": [ { "name": "Line", "components": [ { "type": "cLogicTrail", "m_fTime": 0.4 } ] } ] })");
    test::WriteFile(dir / "Effect.json", R"({ "name": "Effect", "position": [0, 1.5, 0],
      "components": [ { "type": "cEffectType" },
                      { "type": "cLogicParticleSystem", "m_fDuration": 0.1, "m_fLifetime": 0.1 } ] })");
    test::WriteFile(dir / "Bare.json", R"({ "name": "Bare", "components": [ { "type": "cEffectType" } ] })");
    parent = world.CreateGameObject("Pools");
  }
  void TearDown() override {
    // The tests install providers that refer to a local variable, which no longer exists here, so
    // the provider has to go before anything asks for the level again.
    QualityLevel::SetProvider(nullptr);
    eng::Assets::ClearCache();
    eng::Assets::SetRoot("assets");
  }
  std::shared_ptr<eng::Template> T(const char* name) { return eng::Assets::LoadTemplate(name); }
  test::TempDir dir;
  eng::World world;
  // Owned by the world and created in SetUp.
  eng::GameObject* parent = nullptr;
};

TEST_F(PoolsTest, ObjectPoolGrowsByOneAndHandsBackWhatIsSwitchedOff) {
  cObjectPool pool(&parent->GetTransform(), T("Trail.json"), 2);
  ASSERT_EQ(pool.Count(), 2u);
  EXPECT_FALSE(pool.AreAnyActive());
  // The template itself counts as contained, not just the copies made from it.
  EXPECT_TRUE(pool.Contains(pool.GetPrefab().get()));
  EXPECT_TRUE(pool.Contains(pool.At(1)));
  EXPECT_EQ(&pool.At(0)->GetTransform().Parent()->GetGameObject(), parent);
  // GetFree does not reserve anything: a copy remains free until the caller activates it. Two
  // activations use up both copies, so the third request has to grow the pool.
  pool.GetFree()->SetActive(true);
  pool.GetFree()->SetActive(true);
  eng::GameObject* third = pool.GetFree();
  EXPECT_EQ(pool.Count(), 3u);
  EXPECT_EQ(third, pool.At(2));
  third->SetActive(true);
  pool.At(1)->SetActive(false);
  // A copy that has been switched off is handed out again before the pool grows further.
  EXPECT_EQ(pool.GetFree(), pool.At(1));
  // The search begins at the index itself and moves it to the hit. From 1 it skips the inactive
  // copy and stops at 2; from 3, past the end, it returns null and leaves the index alone.
  int index = 0;
  EXPECT_EQ(pool.GetNextUsed(index), pool.At(0));
  index = 1;
  EXPECT_EQ(pool.GetNextUsed(index), pool.At(2));
  EXPECT_EQ(index, 2);
  index = 3;
  EXPECT_EQ(pool.GetNextUsed(index), nullptr);
  EXPECT_EQ(index, 3);
  pool.Restart();
  EXPECT_FALSE(pool.AreAnyActive());
}

TEST_F(PoolsTest, CopyHiddenByAnInactiveParentIsStillInUse) {
  cGenericPool<cTrailObject> pool(&parent->GetTransform(), T("Trail.json"), 1);
  cTrailObject* taken = pool.GetFree();
  taken->GetGameObject().SetActive(true);
  // The taken copy is now hidden in the hierarchy but its own flag is still set. Judging by
  // visibility would hand the same copy out twice.
  parent->SetActive(false);  // the whole pool is hidden, e.g. by a page
  cTrailObject* next = pool.GetFree();
  EXPECT_NE(next, taken);
  EXPECT_EQ(pool.Count(), 2u);
}

TEST_F(PoolsTest, GenericPoolInitTwiceReplacesItsCopiesWithoutLeavingOrphans) {
  cGenericPool<cTrailObject> pool;
  pool.m_Prefab = T("Trail.json");
  pool.m_Copies = 3;
  pool.Init(&parent->GetTransform());
  // One copy is in use when Init runs again; it must be replaced like the idle ones.
  pool.GetFree()->GetGameObject().SetActive(true);
  pool.Init(&parent->GetTransform());
  world.Tick(0.016f);  // destruction is deferred to the end of the frame
  EXPECT_EQ(pool.Count(), 3u);
  // Three children rather than six show that the first set was destroyed, not just forgotten.
  EXPECT_EQ(parent->GetTransform().ChildCount(), 3u);
  for (size_t i = 0; i < pool.Count(); ++i) EXPECT_FALSE(pool.At(i)->GetGameObject().ActiveSelf());
}

TEST_F(PoolsTest, GenericPoolRefusesATemplateWithoutItsComponent) {
  cGenericPool<cTrailObject> pool;
  pool.m_Prefab = T("Bare.json");
  pool.m_Copies = 1;
  eng::LogCapture log;
  pool.Init(&parent->GetTransform());
  EXPECT_EQ(pool.Count(), 0u);
  EXPECT_EQ(pool.GetFree(), nullptr);
  EXPECT_TRUE(log.Contains("has no component of the pooled type", eng::LogLevel::Error));
  // Counted without a tick, so a rejected copy may not even be left waiting for deferred
  // destruction.
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
}

TEST_F(PoolsTest, GetComponentsIsNullWhenTheTemplateLacksTheType) {
  cObjectPool pool(&parent->GetTransform(), T("Bare.json"), 2);
  // A missing type gives a null list, not an empty one, so callers must test the pointer first.
  EXPECT_EQ(pool.GetComponents<cTrailObject>(), nullptr);
  auto effects = pool.GetComponents<cEffectType>();
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->size(), 2u);
}

TEST_F(PoolsTest, RandomiseRotationSnapsToTheIncrementAndRefusesNonPositiveOnes) {
  auto* go = world.CreateGameObject("Spinner");
  go->GetTransform().SetLocalEulerAngles({10, 0, 0});
  // The angle is random, so one draw could land on a multiple of 90 by luck; fifty make that
  // unlikely.
  for (int i = 0; i < 50; ++i) {
    cObjectPool::RandomiseRotation(go, cObjectPool::eAxis::Y, 90.0f);
    // Back from a quaternion, 270 may read as -90.
    const float y = std::fmod(go->GetTransform().LocalEulerAngles().y + 360.0f + 0.01f, 360.0f);
    EXPECT_NEAR(std::fmod(y, 90.0f), 0.0f, 0.05f) << y;
  }
  // Turning about Y must leave the existing tilt about X in place.
  EXPECT_NEAR(go->GetTransform().LocalEulerAngles().x, 10.0f, 1e-3);
  // NaN compares false with everything, so a plain "less than or equal to zero" test would let it
  // through.
  for (float bad : {0.0f, -5.0f, std::nanf("")}) {
    const glm::quat before = go->GetTransform().LocalRotation();
    eng::LogCapture log;
    cObjectPool::RandomiseRotation(go, cObjectPool::eAxis::Y, bad);
    EXPECT_TRUE(log.Contains("refused", eng::LogLevel::Error)) << bad;
    EXPECT_EQ(go->GetTransform().LocalRotation(), before);
  }
}

TEST_F(PoolsTest, FindTransformChildSearchesDepthFirst) {
  auto* a = world.CreateGameObject("A", &parent->GetTransform());
  // Two objects share the name at the same depth. The one below A is expected because A was added
  // to the parent before C.
  auto* deep = world.CreateGameObject("Socket", &world.CreateGameObject("B", &a->GetTransform())->GetTransform());
  world.CreateGameObject("Socket", &world.CreateGameObject("C", &parent->GetTransform())->GetTransform());
  EXPECT_EQ(cObjectPool::FindTransformChild(&parent->GetTransform(), "Socket"), &deep->GetTransform());
  // A slash is read as a path from the starting transform.
  EXPECT_EQ(cObjectPool::FindTransformChild(&parent->GetTransform(), "A/B"), &deep->GetTransform().Parent()->GetTransform());
  EXPECT_EQ(cObjectPool::FindTransformChild(&parent->GetTransform(), "Nope"), nullptr);
}

cGameEffect Entry(std::shared_ptr<eng::Template> t, int minimum) {
  cGameEffect e;
  e.m_Effect = std::move(t);
  e.m_Copies = 2;
  e.m_MinimumQuality = minimum;
  return e;
}

cEffectManager* MakeManager(eng::World& world, std::vector<cGameEffect> entries) {
  auto* go = world.CreateGameObject("Effects");
  // The pools are built on activation, so the entries must be in place before the object is
  // switched on.
  go->SetActive(false);
  auto* m = go->AddComponent<cEffectManager>();
  m->m_Effects = std::move(entries);
  go->SetActive(true);
  return m;
}

TEST_F(PoolsTest, EffectPoolsFollowOneQualityRuleAsTheLevelRises) {
  int level = QualityLevel::MEDIUM;
  QualityLevel::SetProvider([&] { return level; });
  auto* m = MakeManager(world, {Entry(T("Effect.json"), QualityLevel::LOW), Entry(T("Effect.json"), QualityLevel::HIGH)});
  EXPECT_EQ(m->PoolCount(), 1u);  // low admitted at medium, high not
  ASSERT_NE(m->SpawnEffect(eEffectTypes::NONE, {1, 0, 1}, {0, 90, 0}, nullptr), nullptr);
  // A lower level does not remove pools that already exist. The later rise to HIGH adds just the
  // missing one, giving 2 and not 3, and a change to the same level adds nothing.
  level = QualityLevel::LOW;
  QualityLevel::Changed().Raise(QualityLevel::MEDIUM, QualityLevel::LOW);
  EXPECT_EQ(m->PoolCount(), 1u);
  level = QualityLevel::HIGH;
  QualityLevel::Changed().Raise(QualityLevel::LOW, QualityLevel::HIGH);
  EXPECT_EQ(m->PoolCount(), 2u);
  EXPECT_EQ(m->QualityAdded(), QualityLevel::HIGH);
  QualityLevel::Changed().Raise(QualityLevel::HIGH, QualityLevel::HIGH);
  EXPECT_EQ(m->PoolCount(), 2u);
}

TEST_F(PoolsTest, SpawnRefusesAnEntryTheCurrentLevelDoesNotAdmit) {
  int level = QualityLevel::HIGH;
  QualityLevel::SetProvider([&] { return level; });
  auto* m = MakeManager(world, {Entry(T("Effect.json"), QualityLevel::HIGH)});
  // The pool was built at HIGH and no change event is raised here, so the refusal shows that the
  // level is asked for again at spawn time.
  level = QualityLevel::LOW;
  EXPECT_EQ(m->SpawnEffect(eEffectTypes::NONE, {}, {}, nullptr), nullptr);
  EXPECT_EQ(m->SpawnEffect("anything", {}, {}, nullptr), nullptr);
}

TEST_F(PoolsTest, SpawnedEffectReturnsToTheManagerOnceItsParticlesAreGone) {
  auto entry = Entry(T("Effect.json"), QualityLevel::LOW);
  // With this set, the requested height of 9 gives way to the template's 1.5.
  entry.m_RetainHeight = true;
  auto* m = MakeManager(world, {entry});
  auto* holder = world.CreateGameObject("Holder");
  cEffectType* e = m->SpawnEffect(eEffectTypes::NONE, {3, 9, 4}, {0, 0, 0}, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->GetTransform().Position().y, 1.5f);  // the template's own height
  // Moved elsewhere on purpose, so that the last check can show the manager taking it back.
  e->GetTransform().SetParent(&holder->GetTransform());
  world.Tick(0.016f);
  EXPECT_TRUE(e->GetGameObject().ActiveSelf());
  // Emission and particle lifetime last 0.1 s each, so the effect is over after about 0.2 s. With
  // the tick above, 21 ticks of 0.016 s make 0.336 s, which leaves a margin.
  for (int i = 0; i < 20; ++i) world.Tick(0.016f);
  EXPECT_FALSE(e->GetGameObject().ActiveSelf());
  EXPECT_EQ(e->GetTransform().Parent(), &m->GetTransform());
}

TEST_F(PoolsTest, EffectWithoutParticleSystemsDiesAtTheEndOfItsFirstFrame) {
  auto* go = world.Instantiate(*T("Bare.json"));
  // There are no particles to wait for, so a single tick is enough to switch the object off.
  world.Tick(0.016f);
  EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(PoolsTest, ReenabledTrailIsClearedForOneFrame) {
  cObjectPool pool(&parent->GetTransform(), T("Trail.json"), 1);
  eng::GameObject* copy = pool.GetFree();
  // The copy is still inactive, hence the true, which lets the search include inactive objects.
  auto* line = copy->GetComponentInChildren<cLogicTrail>(true);
  ASSERT_NE(line, nullptr);
  copy->SetActive(true);
  // The time of -1 lasts one frame, which drops points left from the previous use; the tick then
  // restores the template's 0.4.
  EXPECT_FLOAT_EQ(line->Time(), -1.0f);
  world.Tick(0.016f);
  EXPECT_FLOAT_EQ(line->Time(), 0.4f);
}

TEST_F(PoolsTest, UnscaledParticlesAdvanceWhileScaledOnesAreSlowed) {
  auto* go = world.CreateGameObject("Fx");
  go->SetActive(false);
  auto* ps = go->AddComponent<cLogicParticleSystem>();
  ps->m_bUseUnscaledDriver = true;
  ps->m_bLoop = true;
  go->AddComponent<cUnscaledTimeParticleSystem>();
  go->SetActive(true);
  // At half speed a scaled system would advance by 0.05, so reaching 0.1 shows that unscaled time
  // drives it. At scale 0 it does stop, so a full pause still holds these particles.
  eng::Time::SetTimeScale(0.5f);
  world.Tick(0.1f);
  EXPECT_NEAR(ps->ElapsedTime(), 0.1f, 1e-5);
  eng::Time::SetTimeScale(0.0f);
  world.Tick(0.1f);
  EXPECT_NEAR(ps->ElapsedTime(), 0.1f, 1e-5);
  // The time scale is global, and later tests would run in a frozen world without this.
  eng::Time::SetTimeScale(1.0f);
}

}  // namespace
