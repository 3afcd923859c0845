#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/QualitySettings.h"
#include "foundation/pools/EffectManager.h"
#include "gameplay/visual/CharacterEffects.h"
#include "gameplay/visual/CharacterVisual.h"
#include "gameplay/visual/FigurePose.h"
#include "gameplay/visual/GameVisuals.h"
#include "gameplay/visual/ParticleEffect.h"
#include "tests/gameplay/crowd/CrowdTestRig.h"

namespace {

using test::CrowdTestRig;

// What an effect emits follows the particle budget; it plays its duration whatever it drew.
TEST(ParticleEffect, BurstFollowsTheBudgetAndTheEffectLivesItsDuration) {
  CrowdTestRig rig;
  struct Case {
    int level;  // engine quality level
    int burst;
  };
  for (const Case& c : {Case{5, 20}, Case{0, 20}}) {
    SCOPED_TRACE(c.level);
    eng::QualitySettings::SetQualityLevel(c.level);
    auto* go = rig.world.CreateGameObject("Burst");
    auto* fx = go->AddComponent<cParticleEffect>();
    fx->m_Burst = c.burst;
    fx->m_Duration = 0.2f;
    fx->m_LifeMin = fx->m_LifeMax = 0.1f;
    fx->Play(true);
    const float budget = eng::QualitySettings::Current().particleBudget;
    EXPECT_EQ(static_cast<int>(fx->System().Count()), static_cast<int>(std::lround(c.burst * budget)));
    EXPECT_TRUE(fx->IsAlive(true));
    rig.Frames(6);  // 0.1 s: still emitting
    EXPECT_TRUE(fx->IsAlive(true));
    rig.Frames(30);  // past its duration and its particles' life
    EXPECT_FALSE(fx->IsAlive(true));
    EXPECT_EQ(fx->System().Count(), 0u);
    go->SetActive(false);
  }
  eng::QualitySettings::Reset();
}

// An effect driven by cUnscaledTimeParticleSystem runs on real time while the game's
// time is slowed, and stands still while it is stopped.
TEST(ParticleEffect, AnUnscaledDriverRunsItOnRealTimeWhileTimeRuns) {
  CrowdTestRig rig;
  auto* go = rig.world.CreateGameObject("Fireworks");
  go->SetActive(false);
  auto* fx = go->AddComponent<cParticleEffect>();
  fx->m_Duration = 1.0f;
  fx->m_UnscaledDriver = true;
  go->AddComponent<cUnscaledTimeParticleSystem>();
  go->SetActive(true);
  fx->Play(true);
  eng::Time::SetTimeScale(0.0f);
  rig.Frames(120);  // 2 s of stopped time
  EXPECT_TRUE(fx->IsEmitting());
  eng::Time::SetTimeScale(0.25f);
  rig.Frames(66);  // 1.1 s of real time, a quarter of that in game time
  EXPECT_FALSE(fx->IsEmitting());
  eng::Time::SetTimeScale(1.0f);
}

// The leader's speed pop-up: its animation's event reaches cEffectAnimationEvent, whose
// only effect in this game is its sound.
TEST(SpeedPopUp, ThePopUpsAnimationPlaysItsSoundThroughTheAnimationEvent) {
  CrowdTestRig rig;
  std::vector<int> sounds;
  cEffectAnimationEvent::SoundPlayer = [&sounds](int sound) { sounds.push_back(sound); };
  auto* go = rig.world.CreateGameObjectWith<eng::RectTransform>("Text");
  go->SetActive(false);
  go->AddComponent<eng::UiImage>();
  auto* animator = go->AddComponent<eng::Animator>();
  animator->SetController(eng::Assets::Load<eng::AnimatorController>("anim/ui/SpeedPopUp.json"));
  go->AddComponent<cEffectAnimationEvent>()->m_AudioSoundEvent = 1;
  go->SetActive(true);
  rig.Frames(10);
  EXPECT_TRUE(sounds.empty()) << "resting, it plays nothing";
  animator->SetTrigger("Play");
  rig.Frames(45);
  EXPECT_EQ(sounds, std::vector<int>{1});
  cEffectAnimationEvent::SoundPlayer = nullptr;
}

// A shipped character: lone with its hat; joining the player's crowd takes the hat off and
// bursts; a new spawn puts the hat back. Its effects never move the game's random draws.
TEST(CharacterEffects, AJoinBurstsAndTakesTheHatOffASpawnPutsItBack) {
  CrowdTestRig rig;
  cCrowdMember* m = rig.Character();
  rig.Frames(1);
  ASSERT_NE(m->GetComponent<cCharacterEffects>(), nullptr);
  eng::GameObject* hat = m->HatObject();
  ASSERT_NE(hat, nullptr);
  EXPECT_TRUE(hat->ActiveSelf());
  eng::Transform* join = m->GetTransform().Find("JoinPFX");
  ASSERT_NE(join, nullptr);
  auto* burst = join->GetGameObject().GetComponent<cParticleEffect>();
  ASSERT_NE(burst, nullptr);
  EXPECT_FALSE(burst->IsAlive(true));

  ASSERT_GT(glm::length(rig.crowd->AddMemberInstantly(m)), 0.0f);
  EXPECT_TRUE(burst->IsAlive(true));
  EXPECT_GT(burst->System().Count(), 0u);
  EXPECT_FALSE(hat->ActiveSelf());

  // Emitting draws from the effect's own sequence, not the game's.
  eng::Random::InitState(5);
  const float expected = eng::Random::Value();
  eng::Random::InitState(5);
  burst->Play(true);
  EXPECT_EQ(eng::Random::Value(), expected);

  m->OnSpawn();
  EXPECT_TRUE(hat->ActiveSelf());
}

// Looks come with creation: a character made after the visuals has one a frame later, and the
// leader made before them had one from their start; no frame scans the world for them.
TEST(GameVisuals, CharactersGetTheirLookWhenTheyAreCreated) {
  CrowdTestRig rig;
  auto* visuals = rig.world.CreateGameObject("Visuals")->AddComponent<cGameVisuals>();
  ASSERT_NE(visuals, nullptr);
  EXPECT_NE(rig.leader->GetComponent<cCharacterVisual>(), nullptr);
  cCrowdMember* m = rig.Character();
  EXPECT_EQ(m->GetComponent<cCharacterVisual>(), nullptr);
  rig.Frames(1);
  EXPECT_NE(m->GetComponent<cCharacterVisual>(), nullptr);
  // A pose written by the animator reaches the figure's instance values.
  rig.Frames(20);
  const auto* pose = m->GetComponent<cFigurePose>();
  ASSERT_NE(pose, nullptr);
  EXPECT_EQ(m->GetComponent<cCharacterVisual>()->Instance().pose, glm::radians(pose->m_Limbs));
}

}  // namespace
