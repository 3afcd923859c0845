#pragma once
// cAICrowd: an AI-controlled crowd. A formation (cCrowdMovement) led by a cCrowdAI, with a
// counter above its leader, a trigger sphere that follows the leader and flee settings.
// Pooled: the AI-crowd manager takes one from the crowd pools, places it and builds it.
//
//   crowd->InitWonderingCrowd(villager, 5, 3.0f, 6.0f, 1.5f);  // leader + 4 members
//
// The player takes its members one by one (the player's formation adds them; joining it
// makes the member leave this crowd through RemoveCrowdMember). Each loss makes the leader flee
// from the taker; taking the leader promotes the first member; when the last member leaves,
// the crowd is forgotten by the manager and switched off, and the leader wanders on alone.
// The leader also starts fleeing when the player's leader comes within m_FleeRadius of the
// formation's edge.
//
// While a crowd is built, a character for which the formation finds no place goes straight
// back to its pool (it stays switched off and belongs to no crowd).
//
// Counters: the normal one shows the crowd value, the enemy one "x" + value; a counter shows
// only above a value of 1. Its colour is m_RedFont while the player's crowd is smaller than
// this one, else m_GreenFont.

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "gameplay/ai/CharacterUnitSpawnPoint.h"
#include "gameplay/crowd/CrowdMovement.h"

namespace eng { class GameObject; class Label; class SphereCollider; class Transform; }
class cCharacterUnit;
class cCrowdAI;

class cAICrowd : public cCrowdMovement {
 public:
  // Counter heights above the leader's type's canvas offset. [Unit: m]
  static constexpr float kCounterHeight = 3.0f;
  static constexpr float kEnemyCounterHeight = 5.0f;
  static constexpr float kMinFleeRadius = 0.01f;  // [Unit: m] at or below: never flees on approach

  // ---- editor-set
  eng::Ref<eng::SphereCollider> m_InteractionSphere;
  eng::Ref<eng::Transform> m_UICanvasHolder;
  eng::Ref<eng::Transform> m_UICanvasHolder_Enemy;
  eng::Ref<eng::Label> m_CrowdCounter;
  eng::Ref<eng::Label> m_CrowdCounter_Enemy;
  eng::Ref<eng::GameObject> m_CrowdCounter_Pulse;        // object with an iAnimatorParameters
  eng::Ref<eng::GameObject> m_CrowdCounter_Pulse_Enemy;
  glm::vec4 m_GreenFont{0.2f, 0.85f, 0.3f, 1.0f};
  glm::vec4 m_RedFont{0.95f, 0.2f, 0.2f, 1.0f};
  bool m_IsTovrel = false;  // not read

  // ---- run time
  cCharacterUnitSpawnPoint::sCrowdArea CrowdArea;
  bool m_IsEnemy = false;
  float m_FleeRadius = 0.0f;      // [Unit: m] beyond the formation radius
  float m_FleeSpeedBoost = 0.0f;  // [Unit: m/s]

  bool IsSpawning() const { return m_IsSpawning; }
  cCrowdAI* Leader() const;
  // The player's formation (that of the player's leader), or null.
  static cCrowdMovement* PlayerCrowd();

  // Builds the crowd at this object's position: a leader and amount - 1 members of `unit`
  // from the crowd pools. [Limit: amount >= 1]
  void InitWonderingCrowd(const std::shared_ptr<cCharacterUnit>& unit, int amount, float speed, float fleeRadius,
                          float fleeSpeedBoost);
  // Counters, their colour and the trigger radius.
  void Refresh();
  void RemoveCrowdMember(cCrowdMember* member, cCrowdMovement* newCrowd) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(eng::Component& other) override;

  template <class V> void Describe(V& v) {
    cCrowdMovement::Describe(v);
    v("m_InteractionSphere", m_InteractionSphere);
    v("m_UICanvasHolder", m_UICanvasHolder);
    v("m_UICanvasHolder_Enemy", m_UICanvasHolder_Enemy);
    v("m_CrowdCounter", m_CrowdCounter);
    v("m_CrowdCounter_Enemy", m_CrowdCounter_Enemy);
    v("m_CrowdCounter_Pulse", m_CrowdCounter_Pulse);
    v("m_CrowdCounter_Pulse_Enemy", m_CrowdCounter_Pulse_Enemy);
    v("m_GreenFont", m_GreenFont);
    v("m_RedFont", m_RedFont);
    v("m_IsTovrel", m_IsTovrel);
  }

 private:
  void PlaceCounters();
  void Unsubscribe();
  bool MayCapture(const cCrowdAI& character) const;

  bool m_IsSpawning = false;
  eng::Ref<cCrowdMovement> m_SubscribedTo;
  eng::EventToken m_PlayerToken = 0;
};
