/*
 * Steers AI leaders and holds the rule for taking a character. SetBehaviorState opens a timed flee
 * or chase against a target crowd, LeaderStep spends that time with short steps each frame, and
 * EndBehaviour closes it. Wandering runs beside this on its own timer and gets its points through
 * a call-back from the AI-crowd manager. Characters are reused, so the spawn event runs
 * ResetForSpawn to clear what the last life left behind.
 */
#include "gameplay/ai/CrowdAI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "gameplay/ai/AICrowdManager.h"
#include "gameplay/ai/AISonar.h"
#include "gameplay/crowd/CrowdMovement.h"
#include "gameplay/crowd/PresentationSeams.h"
#include "gameplay/level/CharacterUnit.h"

ENG_COMPONENT(cCrowdAI);

namespace {
// The pointer is read at each call, so a configuration set later takes effect; until then the
// built-in defaults serve.
const cGameplayConfiguration& Tuning() {
  static const cGameplayConfiguration defaults;
  const cGameplayConfiguration* c = Main::Config.get();
  return c ? *c : defaults;
}
}  // namespace

// ------------------------------------------------------------------ lifecycle

void cCrowdAI::Awake() {
  cCrowdMember::Awake();
  m_AISonar = GetComponent<cAISonar>();
  if (cAISonar* sonar = m_AISonar.Get()) {
    sonar->SetEnabled(m_IsLeader);
    // From here on the sonar no longer scans by itself: LeaderStep must call Scan before it reads
    // the direction.
    sonar->SetOnDemand(true);
  }
  m_SpawnToken = OnSpawnFeedback.Subscribe([this] { ResetForSpawn(); });
}

// With m_Waiting false, the first leader step after enabling starts a full wait of m_IdleTime.
void cCrowdAI::OnEnable() {
  m_Behavior = BehaviorType::NONE;
  m_Waiting = false;
}

void cCrowdAI::OnDisable() { cCrowdMember::OnDisable(); }

void cCrowdAI::ResetForSpawn() {
  // A pooled character starts a new life: nothing of the old one may keep it untouchable,
  // steering on its own or fleeing from a crowd it never met.
  m_InvulnerableTimer = 0.0f;
  m_Behavior = BehaviorType::NONE;
  m_Target = nullptr;
  m_BehaviourTime = 0.0f;
  m_Waiting = false;
  m_IdleTimer = 0.0f;
  m_IsLeader = false;
  if (cAISonar* sonar = m_AISonar.Get()) sonar->SetEnabled(false);
}

// ------------------------------------------------------------------ rules

bool cCrowdAI::CanBeTakenBy(const cCrowdMovement& taker) const {
  if (m_AbsorbType == eAbsorbType::NONE || Invulnerable()) return false;
  const cCrowdMovement* own = CurrentCrowd();
  if (!own) return true;
  if (own == &taker) return false;
  // Equal values are enough: a taker of value 5 may take from a crowd of value 5, but not from one
  // of 6.
  return taker.CrowdValue() >= own->CrowdValue();
}

// Falls linearly from strength at distance 0 to kMinStep at kStepFalloff and beyond. Fleeing at 4
// m: f = 1 - 4/10 = 0.6, so the step is 0.2 + 0.3 x 0.6 = 0.38 m.
float cCrowdAI::StepLength(float distance, float strength) {
  const float f = std::clamp(1.0f - distance / kStepFalloff, 0.0f, 1.0f);
  return kMinStep + (strength - kMinStep) * f;
}

// ------------------------------------------------------------------ operations

void cCrowdAI::SetIsLeader(bool isLeader, eCrowdAction action, float sonarRadius) {
  m_IsLeader = isLeader;
  cAISonar* sonar = m_AISonar.Get();
  if (sonar) sonar->SetEnabled(isLeader);
  // An inactive character is still marked as leader, but its action and sonar radius stay as they
  // were and no move starts.
  if (!isLeader || !GetGameObject().ActiveInHierarchy()) return;
  m_Action = action;
  if (sonar) sonar->SetRadius(sonarRadius);
  if (action == eCrowdAction::MoveToRandom) MoveToRandomPoint();
}

void cCrowdAI::SetBehaviorState(BehaviorType behavior, cCrowdMovement* target, float speedBoost) {
  // Repeating the current behaviour changes neither target, remaining time nor speed, so a caller
  // may ask every frame without prolonging a flight.
  if (m_Behavior == behavior) return;
  m_Target = target;
  m_Behavior = behavior;
  if (eng::GameObject* visuals = m_VisualsContainer.Get()) visuals->SetActive(true);
  const cGameplayConfiguration& tuning = Tuning();
  if (behavior == BehaviorType::AGGRESSIVE) {
    m_BehaviourTime = tuning.m_AggressiveBehaviourLength;
  } else if (behavior == BehaviorType::PASSIVE) {
    m_BehaviourTime = tuning.m_PassiveBehaviourLength;
    // The Invulnerable test keeps a second flight from restarting a protection that is still
    // running.
    if (m_CharacterUnit && m_CharacterUnit->FeverCharacter() && !Invulnerable()) {
      m_InvulnerableTimer = tuning.m_FeverAnimalInvulnerableTime;
      if (iParticleEffect* p = FleeParticles()) p->Play(true);
    }
  }
  SetSpeed(m_Speed + speedBoost, true);
}

void cCrowdAI::EndBehaviour() {
  m_Behavior = BehaviorType::NONE;
  SetSpeed(m_Speed, false);
}

void cCrowdAI::MoveToRandomPoint() {
  cAICrowdManager* manager = Main::AICrowdManager.Get();
  if (!manager) return;
  // The answer can come after this character is gone or disabled, so the call-back holds a Ref and
  // checks it instead of using a bare this.
  eng::Ref<cCrowdAI> self(this);
  manager->TryGetRandomPointOnNavmesh(
      [self](bool found, const glm::vec3& point) {
        cCrowdAI* ai = self.Get();
        // Not found: keep walking where it was going rather than towards the world origin.
        if (!found || !ai || !ai->IsActiveAndEnabled()) return;
        ai->SetDestination(point);
      },
      this);
}

void cCrowdAI::SetInCrowd(cCrowdMovement* crowd, bool startup) {
  cCrowdMember::SetInCrowd(crowd, startup);
  // Only the false matters here: SetIsLeader returns before it uses the action or the radius.
  if (crowd && !crowd->IsAI() && m_IsLeader) SetIsLeader(false, eCrowdAction::MoveToRandom, kMemberSonarRadius);
}

// ------------------------------------------------------------------ per frame

void cCrowdAI::Update() {
  const float dt = eng::Time::DeltaTime();
  if (m_IsLeader) LeaderStep(dt);
  // The last step may leave the timer slightly below zero, which Invulnerable() reads as over.
  if (m_InvulnerableTimer > 0.0f) m_InvulnerableTimer -= dt;
}

void cCrowdAI::LeaderStep(float dt) {
  // 1. Flee or chase.
  if (cCrowdMovement* target = m_Target.Get(); target && m_Behavior != BehaviorType::NONE) {
    // Both branches below need the position of the target's leader, so a crowd without one ends
    // the behaviour early.
    if (!target->HasLeader()) {
      EndBehaviour();
    } else {
      if (m_Behavior == BehaviorType::PASSIVE) {
        cAISonar* sonar = m_AISonar.Get();
        if (sonar && sonar->IsActiveAndEnabled()) sonar->Scan();
        // A zero direction, from a missing sonar or a scan without ground, makes the character's
        // own position the destination, so it stands.
        MoveTowards(sonar ? sonar->BestDirection() : glm::vec3(0.0f), kFleeStrength, *target);
      } else {
        MoveTowards(target->LeaderPosition() - GetTransform().Position(), kChaseStrength, *target);
      }
      m_BehaviourTime -= dt;
      if (m_BehaviourTime < 0.0f) EndBehaviour();
    }
  }
  // 2. Waiting between wandering moves.
  if (m_Waiting && m_Action == eCrowdAction::MoveToRandom) {
    m_IdleTimer -= dt;
    if (m_IdleTimer <= 0.0f) {
      // Clearing the flag lets step 3 restart the timer in this same frame. With m_IdleTime at 2
      // s, a new point is asked for about every 2 s.
      m_Waiting = false;
      MoveToRandomPoint();
    }
  }
  // 3. A leader that is not waiting counts as arrived: it waits for the next move.
  if (!m_Waiting) {
    m_Waiting = true;
    if (m_Action == eCrowdAction::MoveToRandom) m_IdleTimer = m_IdleTime;
  }
}

void cCrowdAI::MoveTowards(const glm::vec3& direction, float strength, const cCrowdMovement& target) {
  const glm::vec3 position = GetTransform().Position();
  const float step = StepLength(glm::distance(position, target.LeaderPosition()), strength);
  const float len = glm::length(direction);
  // Directions that are almost zero become exactly zero, which avoids a division by zero and the
  // NaN destination it would give.
  const glm::vec3 n = len > 1e-5f ? direction / len : glm::vec3(0.0f);
  SetDestination(position + step * n);
}
