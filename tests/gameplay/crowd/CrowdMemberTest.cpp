/*
 * Checks how the leader turns speed, input and run state into movement, and how a crowd member
 * joins, steers, changes speed, returns to the pool and drives its animation. Each test builds its
 * own CrowdTestRig, which supplies the world, leader, crowd and run state, and advances time with
 * Frames(). Checks made without a frame in between therefore cover what a call does at once. Two
 * probe components stand in for the animator and the particle effect and record what they are
 * told, while log captures cover the reported errors.
 */
#include "gameplay/crowd/CrowdMember.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "gameplay/crowd/CrewAnimation.h"
#include "gameplay/crowd/PresentationSeams.h"
#include "gameplay/visual/FigurePose.h"
#include "tests/gameplay/crowd/CrowdTestRig.h"

namespace {

using test::CrowdTestRig;

// Records what the animator would be told.
class AnimatorProbe final : public eng::Component, public iAnimatorParameters {
 public:
  std::map<std::string, float> floats;
  std::map<std::string, int> ints;
  // Kept as a list, so repeated triggers stay visible; the maps above hold just the last value
  // written per name.
  std::vector<std::string> triggers;
  void SetFloat(std::string_view n, float v) override { floats[std::string(n)] = v; }
  void SetInteger(std::string_view n, int v) override { ints[std::string(n)] = v; }
  void SetBool(std::string_view, bool) override {}
  void SetTrigger(std::string_view n) override { triggers.emplace_back(n); }
  template <class V> void Describe(V&) {}
};

// Reduces an effect to one flag. IsAlive() follows it directly, so the effect counts as dead as
// soon as Stop() is called, with no fading particles.
class ParticleProbe final : public eng::Component, public iParticleEffect {
 public:
  bool playing = false;
  void Play(bool) override { playing = true; }
  void Stop(bool) override { playing = false; }
  void Clear(bool) override {}
  bool IsAlive(bool) const override { return playing; }
  void Simulate(float, bool) override {}
  template <class V> void Describe(V&) {}
};

ENG_COMPONENT(AnimatorProbe);
ENG_COMPONENT(ParticleProbe);

struct BoostCase {
  float speed, multiplier;
  bool active;
  float expected;
};

// The boost is speed x multiplier held between 8 and 12, so 5 x 2 gives 10. Switched off it is 0,
// not the minimum of 8. One leader runs through all the cases, so each call must fully replace the
// boost before it.
TEST(CrowdLeader, FeverBoostStaysInsideTheLevelBounds) {
  const BoostCase cases[] = {
      {6.0f, 1.0f, true, 8.0f},    // below the minimum: raised to it
      {15.0f, 1.0f, true, 12.0f},  // above the maximum: capped
      {10.0f, 1.0f, true, 10.0f},
      {5.0f, 2.0f, true, 10.0f},
      {10.0f, 1.0f, false, 0.0f},  // off: no boost
  };
  CrowdTestRig rig;
  for (const auto& c : cases) {
    rig.leader->SetSpeed(c.speed);
    rig.leader->SetSpeedBoost(c.active, c.multiplier);
    EXPECT_FLOAT_EQ(rig.leader->CharacterSpeedBoost(), c.expected) << c.speed << " x" << c.multiplier;
  }
}

TEST(CrowdLeader, SpeedPopUpOnlyForARiseDuringGameplay) {
  CrowdTestRig rig;
  auto* popup = rig.world.CreateGameObject("SpeedPopUp");
  auto* probe = popup->AddComponent<AnimatorProbe>();
  rig.leader->m_SpeedPopUp = popup;
  rig.leader->SetSpeed(6.0f);  // rise in GAMEPLAY
  rig.leader->SetSpeed(6.0f);  // no rise
  rig.leader->SetSpeed(4.0f);  // fall
  // Comparing the whole list shows that three speed changes fired exactly one trigger.
  EXPECT_EQ(probe->triggers, std::vector<std::string>{"Play"});
  // The state changes first, because 4 to 9 is a rise and would pop during gameplay.
  rig.run->SetState(cPrototypeGameManager::eState::RESTART);
  rig.leader->SetSpeed(9.0f);  // the restart's speed never pops
  EXPECT_EQ(probe->triggers.size(), 1u);
}

TEST(CrowdLeader, DisablingStopsAndIgnoresInput) {
  CrowdTestRig rig;
  rig.leader->SetInput(1.0f, 0.0f);
  rig.Frames(10);
  // The leader has to be moving here, or the zero velocity after disabling would prove nothing.
  EXPECT_GT(glm::length(rig.leader->Velocity()), 1.0f);
  rig.leader->SetDisabled(true);
  // Read before another frame runs, so SetDisabled() itself must clear the velocity.
  EXPECT_EQ(rig.leader->Velocity(), glm::vec3(0.0f));
  rig.leader->SetInput(0.0f, 1.0f);
  EXPECT_EQ(rig.leader->Movement(), glm::vec3(0.0f));
  const glm::vec3 at = rig.leaderObject->GetTransform().Position();
  rig.Frames(10);
  EXPECT_LT(glm::distance(rig.leaderObject->GetTransform().Position(), at), 1e-3f);
}

// Pushing off the island's edge diagonally keeps the axis that stays on the ground.
TEST(CrowdLeader, SlidesAlongTheEdgeOfTheGround) {
  CrowdTestRig rig(CrowdTestRig::Options{.groundHalfSize = 5.0f});
  rig.leader->CharacterRigidbody()->SetPosition({4.5f, 0.0f, 0.0f});
  // The ground ends at x = 5, half a metre from the start. At speed 5 a free diagonal second would
  // add up to 3.5 on each axis and take x to about 8; the checks want x stopped at the edge while
  // z keeps going.
  rig.leader->SetInput(0.7071f, 0.7071f);
  rig.Frames(60);
  const glm::vec3 p = rig.leaderObject->GetTransform().Position();
  EXPECT_LE(p.x, 5.0f + 0.1f);
  EXPECT_GT(p.z, 2.5f);
  EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  // Facing turned towards the stick.
  EXPECT_GT(glm::dot(rig.leaderObject->GetTransform().Forward(), glm::normalize(glm::vec3(1, 0, 1))), 0.9f);
}

// The leader is not disabled here; the run state alone has to hold it in place in spite of the
// input.
TEST(CrowdLeader, MovesOnlyInGameplay) {
  CrowdTestRig rig;
  rig.run->SetState(cPrototypeGameManager::eState::DEAD);
  rig.leader->SetInput(1.0f, 0.0f);
  rig.Frames(20);
  EXPECT_LT(glm::length(rig.leaderObject->GetTransform().Position()), 1e-3f);
}

TEST(CrowdMember, JoiningThePlayersCrowdTurnsOnGradualSteeringAndFeverShowsAtOnce) {
  CrowdTestRig rig;
  cCrowdMember* m = rig.Character();
  auto* fx = rig.world.CreateGameObject("Fever", &m->GetTransform());
  auto* particles = fx->AddComponent<ParticleProbe>();
  m->m_FeverModePFX = fx;
  // Set before the join and followed by no frame, so the effect must be started by the join
  // itself.
  rig.levels->m_FeverModeRemaining = 5.0f;
  int joins = 0;
  m->OnJoinCrowdFeedback.Subscribe([&] { ++joins; });
  rig.crowd->AddMemberInstantly(m);
  EXPECT_TRUE(m->IsPartOfCrowd());
  EXPECT_TRUE(m->Agent()->SteeringHookEnabled());
  EXPECT_TRUE(particles->playing);
  EXPECT_EQ(joins, 1);
  // OnSpawn() has to undo everything the join switched on: the crowd reference, the steering hook
  // and the fever effect.
  m->OnSpawn();
  EXPECT_FALSE(m->IsPartOfCrowd());
  EXPECT_FALSE(m->Agent()->SteeringHookEnabled());
  EXPECT_FALSE(particles->playing);
  EXPECT_EQ(m->CurrentCrowd(), nullptr);
}

struct SteerCase {
  const char* name;
  float dt;
  float speedNow;      // length of the velocity
  glm::vec3 expected;  // steering after the step, from (0,0,0) towards (1,0,0)
};

// The share of the way turned is dt held between 0 and 1: 0.1 turns a tenth, 3.0 the whole way and
// -1.0 nothing. Unclamped, a long frame would overshoot the wanted direction.
TEST(CrowdMember, GradualSteeringIsClampedOnLongFramesAndSnapsWhenRunning) {
  CrowdTestRig rig;
  cCrowdMember* m = rig.Character();
  rig.crowd->AddMemberInstantly(m);
  // The member's own 4 does not set the limit for direct steering. That is the leader's 5 plus 1,
  // and the last case sits exactly on it with 6.
  m->SetSpeed(4.0f, false);  // PlayerSpeed = leader's 5
  ASSERT_FLOAT_EQ(m->PlayerSpeed(), 5.0f);
  const SteerCase cases[] = {
      {"normal frame", 0.1f, 1.0f, {0.1f, 0, 0}},
      {"long frame", 3.0f, 1.0f, {1.0f, 0, 0}},    // at most the whole way, never past it
      {"negative", -1.0f, 1.0f, {0.0f, 0, 0}},
      {"catching up", 0.1f, 6.0f, {1.0f, 0, 0}},   // at least PlayerSpeed + 1: direct
  };
  for (const auto& c : cases) {
    // A new value for each case, since SteerInPlayerCrowd() writes its result back into it.
    eng::NavSteer s;
    s.direction = {1, 0, 0};
    s.steering = {0, 0, 0};
    s.velocity = {c.speedNow, 0, 0};
    s.dt = c.dt;
    m->SteerInPlayerCrowd(s);
    EXPECT_NEAR(s.steering.x, c.expected.x, 1e-6f) << c.name;
    EXPECT_NEAR(s.steering.z, c.expected.z, 1e-6f) << c.name;
  }
}

// The second argument marks a boost: the agent takes the 7, but the desired speed stays at 3, so
// the normal speed is not lost.
TEST(CrowdMember, SetSpeedKeepsTheDesiredSpeedUnlessBoosted) {
  CrowdTestRig rig;
  cCrowdMember* m = rig.Character();
  m->SetSpeed(3.0f, false);
  m->SetSpeed(7.0f, true);
  EXPECT_FLOAT_EQ(m->DesiredSpeed(), 3.0f);
  EXPECT_FLOAT_EQ(m->Agent()->Speed(), 7.0f);
}

// A member back in the pool forgets its crowd: reused without a reset, it joins the same
// formation again and stays in it (a stale reference would remove it right after the join).
TEST(CrowdMember, APooledMemberForgetsItsCrowd) {
  CrowdTestRig rig;
  cCrowdMember* m = rig.Character();
  rig.crowd->AddMemberInstantly(m);
  m->GetGameObject().SetActive(false);
  EXPECT_EQ(m->CurrentCrowd(), nullptr);
  EXPECT_FALSE(m->IsInCrowd());
  rig.crowd->ResetFormation();
  // Brought back without OnSpawn(), so the deactivation alone must have cleared the old reference.
  m->GetGameObject().SetActive(true);
  rig.crowd->OnMemberTriggered(m);
  EXPECT_TRUE(rig.crowd->IsPartOfCrowd(m));
  EXPECT_EQ(m->CurrentCrowd(), rig.crowd);
  // The leader counts as one, so a single member makes 2.
  EXPECT_EQ(rig.crowd->CrowdValue(), 2);
}

TEST(CrowdMember, ATemplateWithoutTheBodyMeshIsReportedAndStillJoins) {
  CrowdTestRig rig;
  // The fixtures root is needed for this one load. It is put back straight after, because the
  // shipped character further down comes from the normal assets.
  eng::Assets::SetRoot(test::FixturesDir());
  auto t = eng::Assets::LoadTemplate("crowd/NoBody.json");
  eng::Assets::SetRoot(test::AssetsDir());
  // Starts after the load, so the error must come from creating the object.
  eng::LogCapture log;
  eng::GameObject* go = rig.world.Instantiate(*t, glm::vec3(2, 0, 2), glm::quat(1, 0, 0, 0));
  cCrowdMember* m = go->GetComponent<cCrowdMember>();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(log.Contains("no active \"Body\" mesh", eng::LogLevel::Error));
  EXPECT_EQ(m->JoinFlashTarget(), nullptr);
  // A join returns the member's place and a refusal returns the zero vector, so a length above 0
  // means it joined.
  EXPECT_GT(glm::length(rig.crowd->AddMemberInstantly(m)), 0.0f);
  // The shipped templates all have one.
  cCrowdMember* shipped = rig.Character("Flamingo");
  ASSERT_NE(shipped->JoinFlashTarget(), nullptr);
  EXPECT_EQ(shipped->JoinFlashTarget()->Name(), "Body");
  EXPECT_NE(shipped->HatObject(), nullptr);
}

TEST(CrowdMember, WinTurnsTowardsTheCamera) {
  CrowdTestRig rig;
  cCrowdMember* m = rig.Character("Villager", {2, 0, 2});
  rig.Frames(2);
  int wins = 0;
  m->OnWinFeedback.Subscribe([&] { ++wins; });
  const glm::vec3 at = m->GetTransform().Position();
  m->OnLevelWin();
  // A destination just 0.05 towards negative z makes the agent face that way while it hardly
  // leaves its spot.
  EXPECT_NEAR(m->Agent()->Destination().z, at.z - 0.05f, 1e-3f);
  EXPECT_EQ(wins, 1);
}

TEST(CrewAnimation, DrivesMoveSpeedAndWorksWithoutAnAnimator) {
  CrowdTestRig rig;
  {
    // A shipped character has its animator: no error, and its limbs swing as it walks.
    eng::LogCapture log;
    cCrowdMember* m = rig.Character();
    rig.Frames(1);
    EXPECT_FALSE(log.Contains("Animator is not assigned!", eng::LogLevel::Error));
    const cFigurePose* pose = m->GetComponent<cFigurePose>();
    ASSERT_NE(pose, nullptr);
    m->SetDestination({3, 0, 14});
    m->SetSpeed(4.0f, false);
    rig.Frames(30);
    // Two samples, 12 frames apart, show that the limbs move; one pose could be a fixed stance.
    const glm::vec4 a = pose->m_Limbs;
    rig.Frames(12);
    const glm::vec4 b = pose->m_Limbs;
    EXPECT_GT(glm::distance(a, b), 5.0f);
    EXPECT_GT(std::abs(a.x - a.y) + std::abs(b.x - b.y), 5.0f);  // the legs swing apart
  }
  {
    // A character really built without one says so, and walks all the same.
    eng::LogCapture log;
    auto* go = rig.world.CreateGameObject("Bare");
    // Inactive while it is put together, so that all three components are present when the object
    // wakes.
    go->SetActive(false);
    go->AddComponent<cCrewAnimation>();
    go->AddComponent<eng::NavMeshAgent>();
    auto* m = go->AddComponent<cCrowdMember>();
    go->SetActive(true);
    rig.Frames(1);
    EXPECT_TRUE(log.Contains("Animator is not assigned!", eng::LogLevel::Error));
    m->SetDestination({3, 0, 3});
    // Nothing is checked after these frames: walking without an animator only has to run through.
    rig.Frames(5);
  }
  auto* go = rig.world.CreateGameObject("Figure");
  go->SetActive(false);
  eng::AnimatorParameter speed{"MoveSpeed", eng::AnimatorParameterType::Float};
  eng::AnimatorParameter type{"AnimationType", eng::AnimatorParameterType::Int};
  eng::AnimatorParameter carrying{"Carrying", eng::AnimatorParameterType::Bool};
  eng::AnimatorState idle;
  idle.name = "Idle";
  auto* animator = go->AddComponent<eng::Animator>();
  animator->SetController(eng::AnimatorController::Create({speed, type, carrying}, {idle}, "Idle"));
  auto* anim = go->AddComponent<cCrewAnimation>();
  anim->m_AnimationType = cCrewAnimation::eAnimationType::GORILLA;
  go->AddComponent<eng::NavMeshAgent>();
  go->AddComponent<cCrowdMember>();
  go->SetActive(true);
  rig.Frames(1);
  // The enumerator reaches the animator as its integer value, which is 7 for GORILLA.
  EXPECT_EQ(animator->GetInteger("AnimationType"), 7);
  // At speed 5, one second covers at most 5 of the 20 metres, so the figure is still walking when
  // MoveSpeed is read.
  go->GetComponent<cCrowdMember>()->SetDestination({20, 0, 0});
  go->GetComponent<cCrowdMember>()->SetSpeed(5.0f, false);
  rig.Frames(60);
  EXPECT_GT(animator->GetFloat("MoveSpeed"), 0.5f);
  EXPECT_LE(animator->GetFloat("MoveSpeed"), 1.0f);
  // No frame follows, so SetCarrying() must pass the value on directly.
  anim->SetCarrying(true);
  EXPECT_TRUE(animator->GetBool("Carrying"));
}

}  // namespace
