#pragma once
// cCrowdMember: every character on the island. It walks on the navigation mesh through its
// NavMeshAgent and belongs to at most one crowd at a time (cCrowdMovement). Pooled: the crowd
// pools hand it out reset (OnSpawn) and take it back switched off, which also forgets its
// crowd, so a reused character never reaches back into a formation it was in before.
//
// Members of the player's crowd steer gradually (IsPartOfCrowd): their steering moves towards
// the path direction by the step's fraction of a second (at most the whole way on long
// frames) and snaps to it only while they run at least 1 m/s faster than the leader.
//
// Presentation hangs off events instead of editor-set feedback players: OnSpawnFeedback,
// OnJoinCrowdFeedback, OnWinFeedback (play) and OnWinFeedbackStop.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgents.h"

namespace eng { class GameObject; class NavMeshAgent; }
class cCharacterUnit;
class cCrowdMovement;
class iParticleEffect;

class cCrowdMember : public eng::Component {
 public:
  // ---- editor-set
  float m_SeparationRadius = 1.0f;              // [Unit: m] half the spacing between places
  eng::Ref<eng::GameObject> m_VisualsContainer; // the normal look; hidden for fever characters
  eng::Ref<eng::GameObject> m_FeverModePFX;     // object with an iParticleEffect
  eng::Ref<eng::GameObject> m_FleePFX;

  // ---- presentation
  eng::Event<> OnSpawnFeedback;
  eng::Event<> OnJoinCrowdFeedback;
  eng::Event<> OnWinFeedback;
  eng::Event<> OnWinFeedbackStop;

  // ---- properties
  float SeparationRadius() const { return m_SeparationRadius; }
  const std::shared_ptr<cCharacterUnit>& CharacterUnit() const { return m_CharacterUnit; }
  void SetCharacterUnit(std::shared_ptr<cCharacterUnit> unit) { m_CharacterUnit = std::move(unit); }
  eng::NavMeshAgent* Agent() const { return m_Agent; }
  float DesiredSpeed() const { return m_Speed; }
  bool IsInCrowd() const { return m_IsInCrowd; }
  cCrowdMovement* CurrentCrowd() const;
  bool IsPartOfCrowd() const { return m_IsPartOfCrowd; }
  float PlayerSpeed() const { return m_PlayerSpeed; }
  glm::vec3 Velocity() const;
  // The first active "Body" below the member (the mesh the join flash tints), or null.
  eng::GameObject* JoinFlashTarget() const { return m_JoinFlashTarget.Get(); }
  // The object of the child cHat, or null.
  eng::GameObject* HatObject() const { return m_HatObject.Get(); }

  // ---- operations
  // Resets a pooled member for a new placement (scale, feedbacks, crowd, agent, visuals).
  void OnSpawn();
  // Joins `crowd`, leaving the crowd it belonged to. startup: an AI crowd being built.
  virtual void SetInCrowd(cCrowdMovement* crowd, bool startup);
  virtual void SetDestination(const glm::vec3& dest);
  // The agent's top speed; the desired speed too unless it is a boost.
  virtual void SetSpeed(float speed, bool isSpeedBoost);
  void OnFeverMode(bool active);
  // Turns towards the camera and stops; plays the win feedback.
  void OnLevelWin();
  // Forgets the crowd without telling it (the crowd is being reset or the member pooled).
  void ClearCrowd();
  // The gradual steering of the player's crowd (the agent's steering hook).
  void SteerInPlayerCrowd(eng::NavSteer& s) const;

  void Awake() override;
  void OnDisable() override;

  template <class V> void Describe(V& v) {
    v("m_SeparationRadius", m_SeparationRadius);
    v("m_VisualsContainer", m_VisualsContainer);
    v("m_FeverModePFX", m_FeverModePFX);
    v("m_FleePFX", m_FleePFX);
  }

 protected:
  void SetIsPartOfCrowd(bool on);
  iParticleEffect* FeverParticles() const;
  iParticleEffect* FleeParticles() const;

  eng::NavMeshAgent* m_Agent = nullptr;
  float m_Speed = 0.0f;
  bool m_IsInCrowd = false;
  eng::Ref<cCrowdMovement> m_CurrentCrowd;
  bool m_IsPartOfCrowd = false;
  float m_PlayerSpeed = 0.0f;
  std::shared_ptr<cCharacterUnit> m_CharacterUnit;
  eng::Ref<eng::GameObject> m_JoinFlashTarget;
  eng::Ref<eng::GameObject> m_HatObject;
};
