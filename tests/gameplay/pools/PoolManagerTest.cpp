/*
 * Checks that the pool manager builds its copies once, hands them out switched off, and takes them
 * back on restart. The rig describes small pools of three AI crowds and two effects, and tests add
 * a villager pool of twenty characters when they need one. Copies appear a few per frame or all
 * together in Restart, so a test must do one or the other before it counts on full pools. Probe
 * components stand in for particles and trails, so that an effect's life and its clears can be
 * counted.
 */
#include "gameplay/pools/PoolManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/crowd/CrowdMovement.h"
#include "gameplay/crowd/PresentationSeams.h"
#include "tests/gameplay/crowd/CrowdTestRig.h"

namespace {

using test::CrowdTestRig;

// A particle system that lives for a set number of frames once played.
class PoolParticleProbe final : public eng::Component, public iParticleEffect {
 public:
  // Above zero means alive. Play sets it to 3 and Update takes one off per frame, so a played
  // effect is dead after three updates.
  int framesLeft = 0;
  int clears = 0;
  void Play(bool) override { framesLeft = 3; }
  void Stop(bool) override { framesLeft = 0; }
  void Clear(bool) override { ++clears; }
  bool IsAlive(bool) const override { return framesLeft > 0; }
  void Update() override { if (framesLeft > 0) --framesLeft; }
  void Simulate(float, bool) override {}
  template <class V> void Describe(V&) {}
};

// Counts its clears; the other methods give fixed answers or ignore what they are told.
class PoolTrailProbe final : public eng::Component, public iTrailEffect {
 public:
  int clears = 0;
  void Clear() override { ++clears; }
  float Time() const override { return 0.3f; }
  void SetTime(float) override {}
  void SetEmitting(bool) override {}
  bool Emitting() const override { return true; }
  template <class V> void Describe(V&) {}
};

ENG_COMPONENT(PoolParticleProbe);
ENG_COMPONENT(PoolTrailProbe);

// The asset root is shared by later loads, so it is put back to the real assets once the fixture
// is loaded. Left on the fixtures, it would make the next load of a real asset look in the wrong
// folder.
std::shared_ptr<eng::Template> Fixture(const std::string& path) {
  eng::Assets::SetRoot(test::FixturesDir());
  auto t = eng::Assets::LoadTemplate(path);
  eng::Assets::SetRoot(test::AssetsDir());
  return t;
}

// The manager is set up while its object is off, so its pool descriptions are in place when it
// wakes. The villager unit is built in code, with a real prefab, but gets no pool until a test
// calls CreateAICharacterPool.
struct PoolRig : CrowdTestRig {
  cPoolManager* pools = nullptr;
  std::shared_ptr<cCharacterUnit> villager = std::make_shared<cCharacterUnit>();
  PoolRig() {
    villager->m_SaveDataID = "char_villager_test";
    villager->m_CrowdPrefab = eng::Assets::LoadTemplate("templates/characters/Villager.json");
    auto* go = world.CreateGameObject("Pools");
    go->SetActive(false);
    pools = go->AddComponent<cPoolManager>();
    pools->m_AICrowds = {Fixture("crowd/AICrowd.json"), 3};
    cPFXPool fx;
    fx.m_PFXType = ePFXType::DROP_PLATFORM;
    fx.m_Pool = {Fixture("crowd/Effect.json"), 2};
    pools->m_PFXPools.push_back(fx);
    go->SetActive(true);
  }
};

TEST(PoolManager, RegistersAndRestartsThroughTheRunServices) {
  PoolRig rig;
  EXPECT_EQ(Main::PoolManager.Get(), rig.pools);
  ASSERT_TRUE(cRunServices::Get().restart.pools);
  cRunServices::Get().restart.pools(true);
  EXPECT_EQ(rig.pools->AICrowdPool().Count(), 3u);
}

// Pools are built once: every restart from load after the first only switches copies off.
TEST(PoolManager, RestartsFromLoadBuildOnceAndSwitchEverythingOff) {
  PoolRig rig;
  rig.pools->Restart(true);
  cCrowdMovement* crowd = rig.pools->GetAICrowd();
  ASSERT_NE(crowd, nullptr);
  // The caller switches the copy on, as in play, so the restarts below have something to switch
  // off.
  crowd->GetGameObject().SetActive(true);
  rig.pools->Restart(true);
  rig.pools->Restart(false);
  rig.pools->Restart(true);
  EXPECT_EQ(rig.pools->AICrowdPool().Count(), 3u);
  // The search includes inactive objects, so copies built a second time would show up here even if
  // they were switched off: 3 pooled + 1 for the player gives 4.
  EXPECT_EQ(rig.world.FindObjectsOfType<cCrowdMovement>(true).size(), 3u + 1u);  // + the player's
  EXPECT_FALSE(crowd->GetGameObject().ActiveSelf());
  EXPECT_EQ(rig.pools->m_PFXPools[0].Pool().Count(), 2u);
}

TEST(PoolManager, TheTwentyFirstCharacterGrowsThePoolAndStaysInIt) {
  PoolRig rig;
  rig.pools->CreateAICharacterPool(rig.villager);
  cObjectPool* pool = rig.pools->CharacterPool(rig.villager.get());
  ASSERT_NE(pool, nullptr);
  rig.pools->Restart(false);  // completes what the frames have not filled yet
  EXPECT_EQ(pool->Count(), 20u);
  std::vector<cCrowdMember*> taken;
  // Each copy is switched on before the next request, which marks it as in use. Requests 1 to 20
  // empty the pool and number 21 forces a new copy.
  for (int i = 0; i < 21; ++i) {
    cCrowdMember* m = rig.pools->GetCharacter(rig.villager);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->GetGameObject().ActiveSelf());  // the caller switches it on
    EXPECT_EQ(m->CharacterUnit(), rig.villager);
    m->GetGameObject().SetActive(true);
    taken.push_back(m);
  }
  EXPECT_EQ(pool->Count(), 21u);
  rig.pools->Restart(false);
  // A restart does not shrink the pool back to twenty; the extra copy stays and is switched off
  // like the rest.
  EXPECT_EQ(pool->Count(), 21u);
  for (cCrowdMember* m : taken) EXPECT_FALSE(m->GetGameObject().ActiveSelf());
  // A second pool for the same type is a configuration error and changes nothing.
  eng::LogCapture log;
  rig.pools->CreateAICharacterPool(rig.villager);
  EXPECT_TRUE(log.Contains("already has a pool", eng::LogLevel::Error));
  // Still 21 copies, so the refused call has not put a fresh pool in place of the old one.
  EXPECT_EQ(rig.pools->CharacterPool(rig.villager.get())->Count(), 21u);
}

// A hundred characters built in one frame freeze it: the pools fill a few copies a frame,
// characters first, and a restart completes whatever is missing before play.
TEST(PoolManager, PoolsFillAFewCopiesAFrameAndARestartCompletesThem) {
  struct Case {
    const char* name;
    int framesBeforeRestart;  // -1: no restart, only frames
  };
  for (const Case c : {Case{"frames only", -1}, Case{"restart at once", 0}, Case{"restart half-way", 2}}) {
    SCOPED_TRACE(c.name);
    PoolRig rig;
    rig.pools->CreateAICharacterPool(rig.villager);
    const cObjectPool* chars = rig.pools->CharacterPool(rig.villager.get());
    ASSERT_NE(chars, nullptr);
    EXPECT_EQ(chars->Count(), 0u);
    EXPECT_FALSE(cPoolManager::ReadyForPlay());
    // Adds up the copies in the three pools, so progress can be followed across the change from
    // one pool to the next.
    auto made = [&] {
      return chars->Count() + rig.pools->AICrowdPool().Count() + rig.pools->m_PFXPools[0].Pool().Count();
    };
    const size_t all = 20u + 3u + 2u;
    // With -1 the loop runs until the 25 copies exist, and the limit of 100 frames stops it if
    // filling stalls. Otherwise it runs exactly the given number of frames; with 0 the body is
    // skipped and Restart has to build everything.
    for (int frame = 0; c.framesBeforeRestart < 0 ? made() < all && frame < 100 : frame < c.framesBeforeRestart; ++frame) {
      const size_t before = made();
      rig.Frames(1);
      EXPECT_LE(made() - before, static_cast<size_t>(cPoolManager::kCopiesPerFrame));
      // A frame must make at least one copy while some are missing, and the line above caps how
      // many.
      EXPECT_GT(made(), before);
      // Characters first: no container before the characters are all made.
      if (rig.pools->AICrowdPool().Count() > 0) {
        EXPECT_EQ(chars->Count(), 20u);
      }
      // Checked on both sides: complete in the frame that makes the last copy, and not a frame
      // earlier.
      EXPECT_EQ(rig.pools->IsComplete(), made() == all);
    }
    if (c.framesBeforeRestart >= 0) rig.pools->Restart(true);
    EXPECT_EQ(chars->Count(), 20u);
    EXPECT_EQ(rig.pools->AICrowdPool().Count(), 3u);
    EXPECT_EQ(rig.pools->m_PFXPools[0].Pool().Count(), 2u);
    EXPECT_TRUE(rig.pools->IsComplete());
    EXPECT_TRUE(cPoolManager::ReadyForPlay());
    rig.Frames(2);  // a full pool makes nothing more
    EXPECT_EQ(made(), all);
  }
}

TEST(PoolManager, MissingPoolsAreErrorsWithANullAnswer) {
  PoolRig rig;
  eng::LogCapture log;
  EXPECT_EQ(rig.pools->GetCharacter(rig.villager), nullptr);
  EXPECT_EQ(rig.pools->GetPFX(ePFXType::NONE), nullptr);
  EXPECT_EQ(rig.pools->GetAICrowd(), nullptr);  // not built yet
  auto noPrefab = std::make_shared<cCharacterUnit>();
  rig.pools->CreateAICharacterPool(noPrefab);
  EXPECT_FALSE(rig.pools->HasCharacterPool(noPrefab.get()));
  // The four errors are the character without a pool, the effect type without a pool, the AI crowd
  // asked for before any copy exists, and the unit without a prefab. Asking HasCharacterPool logs
  // none.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 4);
}

// A character handed out again is reset and has forgotten the crowd of its earlier life, so
// the player's formation keeps it when it joins again.
TEST(PoolManager, AReusedCharacterJoinsThePlayersCrowdAfresh) {
  PoolRig rig;
  rig.pools->CreateAICharacterPool(rig.villager);
  // No frame or restart has run, so the pool is still empty and this request makes its first copy.
  cCrowdMember* m = rig.pools->GetCharacter(rig.villager);
  m->GetGameObject().SetActive(true);
  rig.crowd->AddMemberInstantly(m);
  ASSERT_TRUE(m->IsPartOfCrowd());
  rig.pools->Restart(false);
  // The pools take the character back first, then the formation drops its own record of it. Both
  // sides must forget, or the join below would meet leftovers.
  rig.crowd->ResetFormation();
  cCrowdMember* again = rig.pools->GetCharacter(rig.villager);
  // The restart has filled the pool to twenty, yet the request gives the same copy as before. The
  // checks below depend on that, since a fresh copy would have no earlier crowd to forget.
  ASSERT_EQ(again, m);
  EXPECT_EQ(again->CurrentCrowd(), nullptr);
  EXPECT_FALSE(again->IsPartOfCrowd());
  again->GetGameObject().SetActive(true);
  // Joins through the contact route this time instead of AddMemberInstantly, and both the crowd
  // and the member must agree on the result.
  rig.crowd->OnMemberTriggered(again);
  EXPECT_TRUE(rig.crowd->IsPartOfCrowd(again));
  EXPECT_EQ(again->CurrentCrowd(), rig.crowd);
}

TEST(PooledPFX, AFinishedEffectSwitchesItselfOffAndGoesBackUnderTheManager) {
  PoolRig rig;
  rig.pools->Restart(true);
  cPooledPFX* fx = rig.pools->GetPFX(ePFXType::DROP_PLATFORM);
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(fx->ParticleSystem(), nullptr);
  auto* holder = rig.world.CreateGameObject("Holder");
  // Moved under another object, as an effect attached to something would be, so that the return to
  // the manager can be seen.
  fx->GetTransform().SetParent(&holder->GetTransform());
  fx->GetGameObject().SetActive(true);
  fx->ParticleSystem()->Play(true);
  int frames = 0;
  // The limit of 10 keeps an effect that never ends from hanging the test.
  while (fx->GetGameObject().ActiveSelf() && frames < 10) {
    rig.Frames(1);
    ++frames;
  }
  EXPECT_FALSE(fx->GetGameObject().ActiveSelf());
  // The probe lives for three updates; the fourth frame allows for the effect being checked before
  // the probe has counted down.
  EXPECT_LE(frames, 4);
  EXPECT_EQ(fx->GetTransform().Parent(), &rig.pools->GetTransform());
  // Free again: the next request hands out the same copy.
  EXPECT_EQ(rig.pools->GetPFX(ePFXType::DROP_PLATFORM), fx);
}

TEST(PFXClearer, ClearsParticlesAndTrailsWhenSwitchedOnAndOff) {
  PoolRig rig;
  rig.pools->Restart(true);
  cPooledPFX* fx = rig.pools->GetPFX(ePFXType::DROP_PLATFORM);
  auto* clearer = fx->GetComponent<cPFXClearer>();
  ASSERT_NE(clearer, nullptr);
  EXPECT_EQ(clearer->ParticleSystemCount(), 1u);
  EXPECT_EQ(clearer->TrailCount(), 1u);  // the inactive child's too
  auto* particles = fx->GetComponent<PoolParticleProbe>();
  auto* trail = fx->GetGameObject().GetComponentInChildren<PoolTrailProbe>(true);
  // Building and switching off the copies may already have cleared them, so the checks count from
  // here.
  const int p0 = particles->clears, t0 = trail->clears;
  fx->GetGameObject().SetActive(true);
  fx->GetGameObject().SetActive(false);
  // One clear for switching on and one for switching off.
  EXPECT_EQ(particles->clears, p0 + 2);
  EXPECT_EQ(trail->clears, t0 + 2);
  fx->GetGameObject().SetActive(true);
  clearer->Clear(false);  // deferred to the end of the frame
  // The third clear comes from switching on again. The explicit call has not shown yet and adds
  // the fourth only once the frame has run.
  EXPECT_EQ(trail->clears, t0 + 3);
  rig.Frames(1);
  EXPECT_EQ(trail->clears, t0 + 4);
}

}  // namespace
