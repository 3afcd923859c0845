#pragma once
// cCrowdAI: every AI character, whether it leads an AI crowd, walks in one or wanders alone.
// A crowd member with a behaviour (NONE: wander, PASSIVE: flee, AGGRESSIVE: chase), a wandering
// action, an absorb type that says who may take it, and an invulnerability timer.
//
// Leaders steer themselves; members follow through their formation. A wandering leader asks
// the AI-crowd manager for a random reachable point, waits m_IdleTime seconds and asks again,
// whether or not it arrived. A fleeing leader walks a stream of short steps along its sonar's
// best direction for the passive behaviour length (tuning asset), then wanders again at its
// base speed. A fever character that starts fleeing cannot be taken for the fever-animal
// invulnerable time.
//
//   ai->SetIsLeader(true, cCrowdAI::eCrowdAction::MoveToRandom, 6.0f);   // wander, sonar 6 m
//   ai->SetBehaviorState(cCrowdAI::BehaviorType::PASSIVE, playerCrowd, 1.5f);
//   if (ai->CanBeTakenBy(*playerCrowd)) playerCrowd->OnMemberTriggered(ai);   // the pickup
//
// Every spawn (OnSpawn) clears the invulnerability, the leading and the behaviour of the
// character's earlier life; the invulnerability counts down on every AI character, leader or
// not. A character that joins the player's crowd stops leading (a taken wanderer must not keep
// walking off to its own random points).

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "gameplay/crowd/CrowdMember.h"

class cAISonar;
class cCrowdMovement;

class cCrowdAI : public cCrowdMember {
 public:
  enum class BehaviorType { NONE = 0, PASSIVE = 1, AGGRESSIVE = 2 };
  enum class eCrowdAction { MoveToRandom = 0, NONE = 1 };
  // Who may take the character: nobody, the player only, or any crowd. The player treats
  // PLAYER_ONLY and ALL alike; AI crowds take only ALL.
  enum class eAbsorbType { NONE = 0, PLAYER_ONLY = 1, ALL = 2 };

  // A fleeing or chasing step is between these two lengths, longer the nearer the target's
  // leader. [Unit: m]
  static constexpr float kMinStep = 0.2f;
  static constexpr float kStepFalloff = 10.0f;  // [Unit: m] target distance at which steps are shortest
  static constexpr float kFleeStrength = 0.5f;
  static constexpr float kChaseStrength = 1.0f;
  static constexpr float kMemberSonarRadius = 5.0f;  // [Unit: m]

  // ---- editor-set
  float m_IdleTime = 2.0f;  // [Unit: s] waiting between wandering moves

  // Played when an enemy crowd is wiped out (presentation listens).
  eng::Event<> OnDisableFeedback;

  // ---- properties
  BehaviorType CurrentBehaviour() const { return m_Behavior; }
  eCrowdAction CurrentAction() const { return m_Action; }
  eAbsorbType AbsorbType() const { return m_AbsorbType; }
  bool Invulnerable() const { return m_InvulnerableTimer > 0.0f; }
  float InvulnerableTimer() const { return m_InvulnerableTimer; }
  float BehaviourTime() const { return m_BehaviourTime; }
  float IdleTimer() const { return m_IdleTimer; }
  bool IsLeader() const { return m_IsLeader; }
  bool IsWaiting() const { return m_Waiting; }
  cCrowdMovement* Target() const { return m_Target.Get(); }
  cAISonar* Sonar() const { return m_AISonar.Get(); }

  // The pickup rule: `taker` may take this character when it belongs to no crowd (or to a
  // crowd whose value is not above the taker's), its absorb type is not NONE and it is not
  // invulnerable. A character of `taker` itself is never taken again.
  bool CanBeTakenBy(const cCrowdMovement& taker) const;

  // ---- operations
  // Leaders steer (and scan with the sonar); for an active leader the action is stored, the
  // sonar's radius set to sonarRadius and, for MoveToRandom, a wandering move starts at once.
  void SetIsLeader(bool isLeader, eCrowdAction action, float sonarRadius);
  void SetAbsorbType(eAbsorbType value) { m_AbsorbType = value; }
  // Nothing when already in `behavior`. Speed becomes the base speed + speedBoost (a boost).
  void SetBehaviorState(BehaviorType behavior, cCrowdMovement* target, float speedBoost);
  // Asks the AI-crowd manager for a random reachable point; the answer, frames later, becomes
  // the destination (a failed sample changes nothing).
  void MoveToRandomPoint();
  // Behaviour NONE, speed back to the base speed.
  void EndBehaviour();
  // Plays the disable feedback.
  void Disable() { OnDisableFeedback.Raise(); }
  // The step taken towards a direction of the given strength when the target's leader is
  // `distance` away. [Unit: m]
  static float StepLength(float distance, float strength);

  void SetInCrowd(cCrowdMovement* crowd, bool startup) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    cCrowdMember::Describe(v);
    v("m_IdleTime", m_IdleTime);
  }

 private:
  void ResetForSpawn();
  void LeaderStep(float dt);
  void MoveTowards(const glm::vec3& direction, float strength, const cCrowdMovement& target);

  bool m_IsLeader = false;
  bool m_Waiting = false;
  BehaviorType m_Behavior = BehaviorType::NONE;
  eng::Ref<cCrowdMovement> m_Target;
  eCrowdAction m_Action = eCrowdAction::MoveToRandom;
  float m_BehaviourTime = 0.0f;      // [Unit: s]
  float m_InvulnerableTimer = 0.0f;  // [Unit: s]
  float m_IdleTimer = 0.0f;          // [Unit: s]
  eAbsorbType m_AbsorbType = eAbsorbType::NONE;
  eng::Ref<cAISonar> m_AISonar;
  eng::EventToken m_SpawnToken = 0;
};
