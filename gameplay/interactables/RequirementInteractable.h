#pragma once
// cRequirementInteractable: a gate that opens once the player's crowd is large enough, or
// holds enough characters of one type (m_OptionalUnitNeeded).
//
//   locked      the counter shows the amount needed; the barrier (m_NavMeshObstacle) stands
//               and the gate's navigation area (m_NavArea) is switched off
//   in range    the counter counts down to what is still missing (0.5 s), back up on leaving
//   met         the requirement was reached once: the requirements-met feedback plays
//   interacted  the player touched it with enough (tried on contact and every second)
//   unlocked    counter at 0, met and interacted: 0.5 s later the barrier goes, the area is
//               walkable again, the unlock feedback plays and the counter display hides.
//               A gate never locks again.
//
// The unlock condition is tested every frame, so a retry that succeeds after the counter
// stopped moving still opens the gate. A gate needing 0 or less is a data error: it is logged
// and the gate opens at the first touch.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavGeometrySource.h"
#include "gameplay/interactables/Interactable.h"

namespace eng { class Animator; class Collider; class FeedbackPlayer; class GameObject; class Label; class UiImage; }
class cCharacterUnit;
class cCrowdMovement;

class cRequirementInteractable : public cInteractable, public eng::NavGeometrySource {
 public:
  static constexpr float kUnlockDelay = 0.5f;      // [Unit: s] scaled
  static constexpr const char* kScaleParameter = "Scale";
  static constexpr int kNoNavArea = -1;

  // ---- editor-set
  int m_AmountNeeded = 10;                           // [Limit: >= 1]
  std::shared_ptr<cCharacterUnit> m_OptionalUnitNeeded;
  eng::Ref<eng::Collider> m_Collider;                // not read
  eng::Ref<eng::GameObject> m_NavMeshObstacle;       // the barrier, switched off on unlock
  eng::Ref<eng::FeedbackPlayer> m_OnUnlockFeedback;
  eng::Ref<eng::FeedbackPlayer> m_OnRequirementsMetFeedback;
  eng::Ref<eng::GameObject> m_UIHolder;
  eng::Ref<eng::GameObject> m_CrowdIcon;
  eng::Ref<eng::UiImage> m_UnitSprite;
  eng::Ref<eng::Label> m_CounterText;
  eng::Ref<eng::Animator> m_Anim;
  float m_TimeLimit = 0.5f;                          // [Unit: s] counter animation length
  // The ground the gate closes: a walkable strip of this navigation area over the gate's
  // footprint (m_AreaSize about the gate's position, on the ground plane, turned with the
  // gate). It must be above the island's chunk areas so that it wins where both overlap.
  int m_NavArea = kNoNavArea;                        // [Limit: -1 or 0..15]
  glm::vec2 m_AreaSize{6.0f, 2.0f};                  // [Unit: m] width (x), depth (z)

  // Raised when the barrier goes (after the unlock delay).
  eng::Event<> OnUnlocked;

  bool RequirementsMet() const { return m_RequirementsMet; }
  bool HasInteracted() const { return m_HasInteracted; }
  bool InRange() const { return m_InRange; }
  bool Unlocked() const { return m_Unlocked; }
  bool Opened() const { return m_Opened; }
  float CurrentValue() const { return m_CurrentValue; }
  float EndValue() const { return m_EndValue; }
  // The text the counter shows for a value: the nearest integer, halves to the even one.
  static int CounterValue(float value);

  void Refresh() { RefreshUI(m_InRange); }
  void RefreshUI(bool inRange);
  bool TryInteract() override;
  void OnPlayerEnter() override;
  void OnPlayerExit() override;
  void OnInteract() override;
  void OnInteractComplete();

  void CollectNavGeometry(eng::NavMeshInput& input) const override;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    cInteractable::Describe(v);
    v("m_AmountNeeded", m_AmountNeeded);
    v("m_OptionalUnitNeeded", m_OptionalUnitNeeded);
    v("m_Collider", m_Collider);
    v("m_NavMeshObstacle", m_NavMeshObstacle);
    v("m_OnUnlockFeedback", m_OnUnlockFeedback);
    v("m_OnRequirementsMetFeedback", m_OnRequirementsMetFeedback);
    v("m_UIHolder", m_UIHolder);
    v("m_CrowdIcon", m_CrowdIcon);
    v("m_UnitSprite", m_UnitSprite);
    v("m_CounterText", m_CounterText);
    v("m_Anim", m_Anim);
    v("m_TimeLimit", m_TimeLimit);
    v("m_NavArea", m_NavArea);
    v("m_AreaSize", m_AreaSize);
  }

 private:
  cCrowdMovement* PlayerCrowd() const;
  int AmountNeeded() const { return m_AmountNeeded > 0 ? m_AmountNeeded : 0; }
  void StartCounter(float endValue);
  void ShowUnitIcon();
  void SetNavAreaEnabled(bool enabled);
  eng::Routine Unlock();

  bool m_RequirementsMet = false;
  bool m_HasInteracted = false;
  bool m_InRange = false;
  bool m_Unlocked = false;
  bool m_Opened = false;
  float m_StartValue = 0.0f;
  float m_EndValue = 0.0f;
  float m_CurrentValue = 0.0f;
  float m_Counter = 0.0f;
  eng::Ref<cCrowdMovement> m_SubscribedCrowd;
  eng::EventToken m_CrowdChangedToken = 0;
  std::shared_ptr<cCharacterUnit> m_UnitNeeded;  // after the level's unit substitution
  uint32_t m_ClosedBuildId = 0;                   // the navigation mesh build the area was closed on
  eng::RoutineHandle m_UnlockRoutine;
};
