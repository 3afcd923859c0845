#pragma once
// cCrowdMovement: one crowd formation, a leader and the members walking in a loose ring
// around it. The player's crowd (led by a cCrowdLeader) and the base of every AI crowd (led
// by an AI member).
//
//   OnMemberTriggered(m)   queue a character; one joins per frame, the first at once
//   AddMemberInstantly(m)  find a free place by random search in growing rings and join
//   RemoveCrowdMember(m)   leave (called by the member when it joins another crowd)
//   Update                 every member walks towards leader + its offset, faster when far
//
// For the player's crowd every join and leave sets the leader speed, MaxSpeed and the camera
// distance from the level's level-up entry for the member count, and a join counts towards
// the level objectives. The formation radius grows while places are searched and shrinks one
// step per removal when every remaining place fits inside the smaller ring.
//
// Seams: the player's pickup volume is told the formation radius through
// iPickupRadiusReceiver (found under this object, or set with SetPickupRadiusReceiver); the
// camera distance goes to cRunServices::camera.setDistance; the run state and the level-up
// table are read from Main::PrototypeGameManager and Main::LevelManager.

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class cCharacterUnit;
class cCrowdLeader;
class cCrowdMember;
class cPlayerLevelUp;

// The player's pickup triggers (cPlayerInteraction.UpdateColliderRadius).
class iPickupRadiusReceiver {
 public:
  virtual ~iPickupRadiusReceiver() = default;
  virtual void UpdateColliderRadius(float colliderRadius) = 0;
};

class cCrowdMovement : public eng::Component {
 public:
  static constexpr int kTriesPerRing = 10;
  // Places closer than this to the world origin count as "not found". [Unit: m^2]
  static constexpr float kNoPlace2 = 1e-10f;
  // A member within this of its place walks at the leader's speed. [Unit: m]
  static constexpr float kNearPlace = 0.5f;
  // Rate at which a member's speed follows the desired speed. [Unit: 1/s]
  static constexpr float kSpeedBlendRate = 5.0f;
  // MaxSpeed of the player's crowd is the leader speed plus this. [Unit: m/s]
  static constexpr float kMaxSpeedAboveLeader = 10.0f;

  // ---- editor-set tuning
  float BaseRadius = 1.0f;          // [Unit: m] smallest formation radius
  float MaxRadius = 5.0f;           // [Unit: m] largest radius searched
  float RadiusGrowthRate = 0.2f;    // [Unit: m] [Limit: > 0] ring step
  float LeaderBufferRadius = 1.5f;  // [Unit: m] no place closer to the leader
  float MaxSpeed = 15.0f;           // [Unit: m/s] speed of a member far from its place

  eng::Event<> OnCrowdChanged;

  // ---- queries
  int CrowdValue() const { return static_cast<int>(m_CrowdMembers.size()) + 1; }
  int MemberCount() const { return static_cast<int>(m_CrowdMembers.size()); }
  int CrowdUnitValue(const cCharacterUnit* unit) const;
  std::vector<cCrowdMember*> AllCrowdMembers() const;
  bool IsPartOfCrowd(const cCrowdMember* member) const;
  // The member's place relative to the leader; false when it is not listed.
  bool LocalOffset(const cCrowdMember* member, glm::vec3& out) const;
  float FormationRadius() const { return m_FormationRadius; }
  bool IsAI() const { return m_IsAI; }
  bool IsProcessingQueue() const { return m_IsProcessingQueue; }
  size_t QueueLength() const { return m_MemberQueue.size(); }
  cCrowdLeader* PlayerLeader() const;
  cCrowdMember* AILeader() const;
  float PlayerLeaderSpeed() const;
  bool HasLeader() const { return PlayerLeader() || AILeader(); }
  // The leader's position (zero without a leader).
  glm::vec3 LeaderPosition() const;
  glm::vec3 LeaderVelocity() const;

  // ---- operations
  void SetLeader(cCrowdLeader* leader);
  void SetLeader(cCrowdMember* aiLeader);
  // Either kind of leader; anything else (or null) is ignored.
  void SetLeader(eng::Component* leader);
  void ResetFormation();
  void OnMemberTriggered(cCrowdMember* member);
  // The member's new world place, or the zero vector when it did not join.
  virtual glm::vec3 AddMemberInstantly(cCrowdMember* member);
  virtual void RemoveCrowdMember(cCrowdMember* member, cCrowdMovement* newCrowd);
  // The regular movement of one frame of dt seconds.
  virtual void UpdateFormation(float dt);
  void SetPickupRadiusReceiver(iPickupRadiusReceiver* receiver);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("BaseRadius", BaseRadius);
    v("MaxRadius", MaxRadius);
    v("RadiusGrowthRate", RadiusGrowthRate);
    v("LeaderBufferRadius", LeaderBufferRadius);
    v("MaxSpeed", MaxSpeed);
  }

 protected:
  bool IsPlayerCrowd() const { return !m_IsAI && PlayerLeader(); }
  glm::vec3 GenerateValidPosition(const cCrowdMember* member);
  bool IsValidPosition(const glm::vec3& position, const cCrowdMember* member) const;
  void TryShrinkRadius();
  // Leader speed, MaxSpeed and camera distance from the level-up entry of the member count.
  void ApplyLevelUp();
  void UpdatePickupRadius();
  void StopJoining();
  eng::Routine JoinQueue();

  float m_FormationRadius = 1.0f;
  eng::Ref<cCrowdLeader> m_PlayerLeader;
  eng::Ref<cCrowdMember> m_AILeader;
  bool m_IsAI = false;
  std::vector<eng::Ref<cCrowdMember>> m_CrowdMembers;
  std::vector<glm::vec3> m_LocalOffsets;  // parallel to m_CrowdMembers
  std::unordered_map<const cCrowdMember*, size_t> m_Index;
  std::deque<eng::Ref<cCrowdMember>> m_MemberQueue;
  bool m_IsProcessingQueue = false;
  eng::RoutineHandle m_JoinRoutine;
  eng::Ref<eng::Component> m_PickupReceiverOwner;
  iPickupRadiusReceiver* m_PickupReceiver = nullptr;
  bool m_WarnedGrowthRate = false;

 private:
  void EraseAt(size_t i);
  void RebuildIndex();
};
