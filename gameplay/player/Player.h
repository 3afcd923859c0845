#pragma once
// cPlayer (Main::Player): ties the player's pieces together, the leader (cCrowdLeader), the
// formation (cCrowdMovement on this object), the pickup (cPlayerInteraction) and the direction
// indicator (cIndicator on this object).
//
//   each frame   joystick -> leader input (x, 0, y); a push past 0.05 starts the level timer;
//                the crowd counter shows the crowd value, its ring the level-up progress
//   Restart()    formation and leader reset; the level's starting characters are taken from
//                the pools, placed in the formation and join it
//   OnLevelComplete()  every member plays its win
//
// It fills the run services' player slots (crowd value, fever on members, joystick clearing,
// level-complete, leader position) that nobody else filled, and the player restart slot.
//
// For the bot: NearestAbsorbable(from) is the nearest character the player's crowd may take
// now (a wanderer, or a member of an AI crowd not larger than the player's), by distance on
// the ground plane. A crowd is taken member by member, so steering at its nearest member is
// steering at the crowd.

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng { class Label; class Transform; class UiImage; }
class Joystick;
class cCrowdLeader;
class cCrowdMember;
class cCrowdMovement;
class cIndicator;
class cPlayerInteraction;

class cPlayer : public eng::Component {
 public:
  static constexpr float kInputThreshold = 0.05f;

  struct sAbsorbTarget {
    cCrowdMember* character = nullptr;  // valid during the calling frame
    glm::vec3 position{0.0f};           // [Unit: m]
    float distance = 0.0f;              // [Unit: m] on the ground plane
  };

  // ---- editor-set
  eng::Ref<cCrowdLeader> m_CrowdLeader;              // the leader on this object when unset
  eng::Ref<cPlayerInteraction> m_PlayerInteraction;  // the one below this object when unset
  eng::Ref<eng::Label> m_CrowdCounter;
  eng::Ref<eng::UiImage> m_CrowdCounterLevelFill;
  // The counter's canvas: kept upright and unturned while the leader turns below it.
  eng::Ref<eng::Transform> m_CrowdCounterHolder;

  cCrowdLeader* CrowdLeader() const { return m_CrowdLeader.Get(); }
  cPlayerInteraction* PlayerInteraction() const { return m_PlayerInteraction.Get(); }
  cCrowdMovement* CrowdMovement() const { return m_CrowdMovement.Get(); }
  cIndicator* Indicator() const { return m_Indicator.Get(); }
  int CrowdValue() const;

  void Restart();
  void OnLevelComplete();
  // See the class comment. Nothing when no character may be taken.
  std::optional<sAbsorbTarget> NearestAbsorbable(const glm::vec3& from) const;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_CrowdLeader", m_CrowdLeader);
    v("m_PlayerInteraction", m_PlayerInteraction);
    v("m_CrowdCounter", m_CrowdCounter);
    v("m_CrowdCounterLevelFill", m_CrowdCounterLevelFill);
    v("m_CrowdCounterHolder", m_CrowdCounterHolder);
  }

 private:
  void PassJoystick();
  void RefreshCounter();
  void AddStartingMembers();
  void BindRunServices();

  eng::Ref<cCrowdMovement> m_CrowdMovement;
  eng::Ref<cIndicator> m_Indicator;
  eng::Ref<Joystick> m_Joystick;
  // Which run-service slots this player filled (and empties again when destroyed).
  bool m_FilledCrowdValue = false, m_FilledFever = false, m_FilledClearJoystick = false;
  bool m_FilledLevelComplete = false, m_FilledLeaderPosition = false, m_FilledRestart = false;
};
