/*
 * Keeps a crowd in formation by giving each member a fixed offset from the leader and sending it
 * towards leader position plus offset on every update. Characters enter through a queue drained by
 * a coroutine or directly through the instant join, and both paths run the same place search and
 * bookkeeping. The member list, the offset list and the pointer-to-slot index describe one
 * formation and have to change together. A leader must be set before members join, because places
 * and offsets are computed from its position, which reads as zero without one.
 */
#include "gameplay/crowd/CrowdMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Main.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/level/CharacterUnit.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelObject.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"

ENG_COMPONENT(cCrowdMovement);

namespace {
bool InGameplay() {
  const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  return run && run->GetState() == cPrototypeGameManager::eState::GAMEPLAY;
}

const cLevelObject* CurrentLevelData() {
  const cLevelManager* lm = Main::LevelManager.Get();
  return lm ? lm->CurrentLevelData.get() : nullptr;
}
}  // namespace

// ------------------------------------------------------------------ lifecycle

void cCrowdMovement::Awake() { m_FormationRadius = BaseRadius; }

void cCrowdMovement::Update() { UpdateFormation(eng::Time::DeltaTime()); }

// Members are not told that the lists are gone and may still record this crowd. The leader and the
// formation radius stay; only ResetFormation puts the radius back to BaseRadius.
void cCrowdMovement::OnDisable() {
  StopJoining();
  m_MemberQueue.clear();
  m_CrowdMembers.clear();
  m_LocalOffsets.clear();
  m_Index.clear();
}

void cCrowdMovement::OnDestroy() { m_PickupReceiver = nullptr; }

void cCrowdMovement::StopJoining() {
  // The routine dies with a disable or a reset; its mark must die with it, or every later
  // trigger would only fill the queue and nobody would join again.
  StopRoutine(m_JoinRoutine);
  m_IsProcessingQueue = false;
}

// ------------------------------------------------------------------ queries

cCrowdLeader* cCrowdMovement::PlayerLeader() const { return m_PlayerLeader.Get(); }
cCrowdMember* cCrowdMovement::AILeader() const { return m_AILeader.Get(); }

float cCrowdMovement::PlayerLeaderSpeed() const {
  const cCrowdLeader* l = PlayerLeader();
  return l ? l->CharacterSpeed() : 0.0f;
}

// The setters null one kind of leader when they set the other, so the order of the two tests
// matters only as a fallback.
glm::vec3 cCrowdMovement::LeaderPosition() const {
  if (const cCrowdLeader* l = PlayerLeader()) return l->GetTransform().Position();
  if (const cCrowdMember* a = AILeader()) return a->GetTransform().Position();
  return glm::vec3(0.0f);
}

glm::vec3 cCrowdMovement::LeaderVelocity() const {
  if (const cCrowdLeader* l = PlayerLeader()) return l->Velocity();
  if (const cCrowdMember* a = AILeader()) return a->Velocity();
  return glm::vec3(0.0f);
}

int cCrowdMovement::CrowdUnitValue(const cCharacterUnit* unit) const {
  int n = 0;
  for (const auto& r : m_CrowdMembers)
    if (const cCrowdMember* m = r.Get(); m && cCharacterUnit::Same(m->CharacterUnit().get(), unit)) ++n;
  return n;
}

std::vector<cCrowdMember*> cCrowdMovement::AllCrowdMembers() const {
  std::vector<cCrowdMember*> out;
  out.reserve(m_CrowdMembers.size());
  for (const auto& r : m_CrowdMembers)
    if (cCrowdMember* m = r.Get()) out.push_back(m);
  return out;
}

bool cCrowdMovement::IsPartOfCrowd(const cCrowdMember* member) const {
  return member && m_Index.find(member) != m_Index.end();
}

bool cCrowdMovement::LocalOffset(const cCrowdMember* member, glm::vec3& out) const {
  auto it = m_Index.find(member);
  if (it == m_Index.end()) return false;
  out = m_LocalOffsets[it->second];
  return true;
}

// ------------------------------------------------------------------ leader

void cCrowdMovement::SetLeader(cCrowdLeader* leader) {
  if (!leader) return;
  m_PlayerLeader = leader;
  m_AILeader = nullptr;
  m_IsAI = false;
  UpdatePickupRadius();
  if (const cLevelObject* level = CurrentLevelData()) {
    const auto& camera = cRunServices::Get().camera;
    if (camera.setDistance) camera.setDistance(level->GetPlayerLevelSettings(MemberCount()).m_Camera);
  }
}

void cCrowdMovement::SetLeader(cCrowdMember* aiLeader) {
  if (!aiLeader) return;
  m_AILeader = aiLeader;
  m_PlayerLeader = nullptr;
  m_IsAI = true;
}

void cCrowdMovement::SetLeader(eng::Component* leader) {
  if (auto* l = dynamic_cast<cCrowdLeader*>(leader)) SetLeader(l);
  else if (auto* m = dynamic_cast<cCrowdMember*>(leader)) SetLeader(m);
}

// The interface pointer cannot show whether its object still exists, so the same object is also
// held as a component Ref. A receiver that is not a component leaves that Ref null, and
// UpdatePickupRadius then replaces it with one found under this object.
void cCrowdMovement::SetPickupRadiusReceiver(iPickupRadiusReceiver* receiver) {
  m_PickupReceiver = receiver;
  m_PickupReceiverOwner = dynamic_cast<eng::Component*>(receiver);
}

void cCrowdMovement::UpdatePickupRadius() {
  if (!m_PickupReceiver || !m_PickupReceiverOwner) {
    m_PickupReceiver = GetGameObject().GetComponentInChildren<iPickupRadiusReceiver>(true);
    m_PickupReceiverOwner = dynamic_cast<eng::Component*>(m_PickupReceiver);
  }
  if (m_PickupReceiver && m_PickupReceiverOwner) m_PickupReceiver->UpdateColliderRadius(m_FormationRadius);
}

// ------------------------------------------------------------------ joining

void cCrowdMovement::ResetFormation() {
  StopJoining();
  m_MemberQueue.clear();
  m_CrowdMembers.clear();
  m_LocalOffsets.clear();
  m_Index.clear();
  m_FormationRadius = BaseRadius;
}

// A character can be queued twice while it waits, since only listed members are refused here.
// JoinQueue tests again when its turn comes and drops the second entry.
void cCrowdMovement::OnMemberTriggered(cCrowdMember* member) {
  if (!member || IsPartOfCrowd(member)) return;
  m_MemberQueue.emplace_back(member);
  if (!m_IsProcessingQueue) m_JoinRoutine = StartRoutine(JoinQueue());
}

eng::Routine cCrowdMovement::JoinQueue() {
  m_IsProcessingQueue = true;
  for (;;) {
    if (m_MemberQueue.empty()) {
      m_IsProcessingQueue = false;
      m_JoinRoutine = {};
      co_return;
    }
    eng::Ref<cCrowdMember> next = m_MemberQueue.front();
    m_MemberQueue.pop_front();
    if (cCrowdMember* m = next.Get(); m && !IsPartOfCrowd(m)) AddMemberInstantly(m);
    // The wait also follows a skipped entry and the last join. The processing mark therefore stays
    // set for one more frame, and a trigger in that time only appends to the queue instead of
    // starting a second routine.
    co_await eng::WaitFrames{1};
  }
}

// Null, an already listed member and a failed search all return zero and leave the formation
// unchanged. A queued member whose search fails is not queued again; it needs a new trigger.
glm::vec3 cCrowdMovement::AddMemberInstantly(cCrowdMember* member) {
  if (!member) return glm::vec3(0.0f);
  if (IsPartOfCrowd(member)) {
    eng::Log::Warning(member->GetGameObject().Name() + " is already part of the crowd.");
    return glm::vec3(0.0f);
  }
  const glm::vec3 place = GenerateValidPosition(member);
  if (glm::dot(place, place) < kNoPlace2) {
    eng::Log::Warning("Failed to find a valid position for the member.");
    return glm::vec3(0.0f);
  }
  // Taken before the push, so the current size is the slot the member is about to get.
  m_Index[member] = m_CrowdMembers.size();
  m_CrowdMembers.emplace_back(member);
  // With the leader at (2, 0, 3) and a place at (3.6, 0, 3) the offset is (1.6, 0, 0), and the
  // place then moves with the leader.
  m_LocalOffsets.push_back(place - LeaderPosition());
  member->SetInCrowd(this, false);

  if (IsPlayerCrowd()) {
    ApplyLevelUp();
    // Counted last: a join that completes the level ends it from here.
    if (auto* lm = Main::LevelManager.Get(); lm && lm->CurrentLevelData)
      lm->CurrentLevelData->OnDeposit(member->CharacterUnit().get());
  }
  OnCrowdChanged.Raise();
  return place;
}

// Reads the member count, so it must run after the lists have changed. A removal can select a
// lower entry and slow the leader down again.
void cCrowdMovement::ApplyLevelUp() {
  cCrowdLeader* leader = PlayerLeader();
  const cLevelObject* level = CurrentLevelData();
  if (!leader || !level) return;
  const cPlayerLevelUp& entry = level->GetPlayerLevelSettings(MemberCount());
  leader->SetSpeed(entry.m_Speed);
  MaxSpeed = entry.m_Speed + kMaxSpeedAboveLeader;
  const auto& camera = cRunServices::Get().camera;
  if (camera.setDistance) camera.setDistance(entry.m_Camera);
}

// Starts at the current radius, not at BaseRadius, so rings already outgrown are not searched
// again. With the default tuning, a leader at height 0 and draws no longer than 1, the rings 1.0,
// 1.2 and 1.4 cannot reach past the 1.5 buffer, and 1.6 is the first that can give a place.
glm::vec3 cCrowdMovement::GenerateValidPosition(const cCrowdMember* member) {
  const glm::vec3 leader = LeaderPosition();
  float r = m_FormationRadius;
  bool found = false;
  glm::vec3 place(0.0f);
  if (!(RadiusGrowthRate > 0.0f) && !m_WarnedGrowthRate) {
    eng::Log::Error(fmt::format("{}: RadiusGrowthRate {} must be above 0; only one ring is searched", ToString(),
                                RadiusGrowthRate));
    m_WarnedGrowthRate = true;
  }
  while (r <= MaxRadius && !found) {
    for (int i = 0; i < kTriesPerRing && !found; ++i) {
      const glm::vec3 u = eng::Random::InsideUnitSphere();
      const glm::vec3 candidate(leader.x + r * u.x, 0.0f, leader.z + r * u.z);
      if (IsValidPosition(candidate, member)) {
        place = candidate;
        found = true;
      }
    }
    if (found) break;
    // A ring step of 0 or less would search the same ring for ever.
    r = RadiusGrowthRate > 0.0f ? r + RadiusGrowthRate : std::nextafter(MaxRadius, MaxRadius + 1.0f);
  }
  // A failed search leaves the radius above MaxRadius. Later searches then skip the loop and fail
  // at once until a removal or a reset brings the radius down.
  m_FormationRadius = std::max(r, m_FormationRadius);
  if (IsPlayerCrowd() && InGameplay()) UpdatePickupRadius();
  return found ? place : glm::vec3(0.0f);
}

bool cCrowdMovement::IsValidPosition(const glm::vec3& position, const cCrowdMember* member) const {
  const glm::vec3 leader = LeaderPosition();
  if (glm::distance(position, leader) < LeaderBufferRadius) return false;
  const float own = member ? member->SeparationRadius() : 0.0f;
  // Compares with the assigned places, not with where members stand now, so one still walking in
  // already holds its spot. Two members with the default separation radius of 1 need places at
  // least 2 m apart.
  for (size_t i = 0; i < m_CrowdMembers.size(); ++i) {
    const cCrowdMember* m = m_CrowdMembers[i].Get();
    if (!m) continue;
    const float minDistance = own + m->SeparationRadius();
    const glm::vec3 d = position - (leader + m_LocalOffsets[i]);
    if (glm::dot(d, d) < minDistance * minDistance) return false;
  }
  return true;
}

// ------------------------------------------------------------------ leaving

void cCrowdMovement::EraseAt(size_t i) {
  m_CrowdMembers.erase(m_CrowdMembers.begin() + static_cast<std::ptrdiff_t>(i));
  m_LocalOffsets.erase(m_LocalOffsets.begin() + static_cast<std::ptrdiff_t>(i));
  RebuildIndex();
}

void cCrowdMovement::RebuildIndex() {
  m_Index.clear();
  for (size_t i = 0; i < m_CrowdMembers.size(); ++i)
    if (const cCrowdMember* m = m_CrowdMembers[i].Get()) m_Index[m] = i;
}

void cCrowdMovement::RemoveCrowdMember(cCrowdMember* member, cCrowdMovement* /*newCrowd*/) {
  auto it = m_Index.find(member);
  // A crowd that was reset or disabled no longer lists the member, so a late call from it ends
  // here without an event.
  if (!member || it == m_Index.end()) return;
  EraseAt(it->second);
  TryShrinkRadius();
  if (IsPlayerCrowd()) ApplyLevelUp();
  OnCrowdChanged.Raise();
}

// Radius 2.0 with the farthest place at 1.7 shrinks to 1.8; the next removal would try 1.6 and
// keep 1.8 if that place is still taken.
void cCrowdMovement::TryShrinkRadius() {
  const float candidate = std::max(BaseRadius, m_FormationRadius - RadiusGrowthRate);
  for (const glm::vec3& o : m_LocalOffsets) {
    const float len = glm::length(o);
    if (len > candidate || len < LeaderBufferRadius) return;
  }
  m_FormationRadius = candidate;
  if (IsPlayerCrowd() && InGameplay()) UpdatePickupRadius();
}

// ------------------------------------------------------------------ movement

void cCrowdMovement::UpdateFormation(float dt) {
  if (!HasLeader() || m_CrowdMembers.empty()) return;
  const glm::vec3 p = LeaderPosition();
  const float s = glm::length(LeaderVelocity());
  // At 0.02 s the blend is 0.1, so a speed of 5 with 10 desired becomes 5.5. From 0.2 s upwards
  // the clamp makes it take the desired speed without overshooting.
  const float k = std::clamp(dt * kSpeedBlendRate, 0.0f, 1.0f);
  for (size_t i = 0; i < m_CrowdMembers.size(); ++i) {
    cCrowdMember* m = m_CrowdMembers[i].Get();
    if (!m) continue;
    const glm::vec3 target = p + m_LocalOffsets[i];
    const float d = glm::distance(m->GetTransform().Position(), target);
    float desired = s;
    if (d > kNearPlace) {
      // With MaxRadius 5, MaxSpeed 15 and the leader at 5 m/s, a member 2.5 m from its place gets
      // t = 0.5 and a desired speed of 10. The test for 0 avoids a division by zero.
      const float t = MaxRadius != 0.0f ? std::clamp(d / MaxRadius, 0.0f, 1.0f) : 0.0f;
      desired = s + (MaxSpeed - s) * t;
    }
    const eng::NavMeshAgent* agent = m->Agent();
    const float c = agent ? agent->Speed() : 0.0f;
    m->SetSpeed(c + (desired - c) * k, false);
    m->SetDestination(target);
  }
}
