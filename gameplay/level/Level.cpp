/*
 * Runs one level's countdown and its start and win effects. cLevelManager calls Init on the new
 * level and forwards the joystick magnitude; the first real move sets m_LevelRecievedInput, which
 * lets Update count down. At zero, Update calls back into the manager's EndLevel, while a win
 * reaches OnLevelComplete through the manager's delayed sequence. The time slider is an optional
 * hook, tested before each call.
 */
#include "gameplay/level/Level.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshQuery.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/feedbacks/GameFeedbacks.h"
#include "gameplay/level/IslandLayout.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"

ENG_COMPONENT(cLevel);

void cLevel::Init(float timeLimit) {
  m_LevelTimer = timeLimit;
  m_StartingTime = timeLimit;
  m_LevelRecievedInput = false;
  if (eng::FeedbackPlayer* complete = m_OnLevelCompleteFeedback.Get()) {
    // The lookup is kept in m_ParticlesInstantiation, so a later win can move the burst without
    // searching again.
    complete->StopFeedbacks();
    m_ParticlesInstantiation = complete->FindFeedback<ParticlesInstantiationFeedback>();
  }
  auto& ui = cRunServices::Get().ui;
  if (ui.setTimeSlider) ui.setTimeSlider(m_LevelTimer, m_StartingTime);
}

void cLevel::SetLevelInput() {
  // The flag latches: further moves do nothing until Init or AddExtraTime clears it.
  if (!m_LevelRecievedInput) {
    if (eng::FeedbackPlayer* start = m_OnLevelStartFeedback.Get()) start->PlayFeedbacks();
    OnLevelStartFeedback.Raise();
  }
  m_LevelRecievedInput = true;
}

void cLevel::SetInputMagnitude(float magnitude) {
  if (magnitude > kInputThreshold) SetLevelInput();
}

void cLevel::AddExtraTime(float time) {
  m_LevelTimer = time;
  m_LevelRecievedInput = false;
  // With a full value of 60, buying 30 shows a half-full bar, since the full value stays 60;
  // buying 90 raises it to 90 and shows a full bar.
  if (time > m_StartingTime) m_StartingTime = time;
  // Shown at once: the timer only ticks (and redraws) from the next move on, and an
  // empty bar through the countdown would look like a purchase that failed.
  auto& ui = cRunServices::Get().ui;
  if (ui.setTimeSlider) ui.setTimeSlider(m_LevelTimer, m_StartingTime);
}

void cLevel::OnLevelComplete() {
  // The burst belongs where the camera looks at the end, around the leader.
  RefreshLevelCompleteFeedback();
  if (eng::FeedbackPlayer* complete = m_OnLevelCompleteFeedback.Get()) complete->PlayFeedbacks();
  OnLevelCompleteFeedback.Raise();
}

void cLevel::RefreshLevelCompleteFeedback() {
  ParticlesInstantiationFeedback* burst = m_ParticlesInstantiation.Get();
  if (!burst) return;
  // The level's own position stands in when there is no player or no leader.
  glm::vec3 leader = GetTransform().Position();
  if (const cPlayer* player = Main::Player.Get())
    if (const cCrowdLeader* l = player->CrowdLeader()) leader = l->GetTransform().Position();
  const float dx = eng::Random::Range(-kCompleteBurstSpread, kCompleteBurstSpread);
  const float dz = eng::Random::Range(-kCompleteBurstSpread, kCompleteBurstSpread);
  const glm::vec3 wanted = leader + glm::vec3(dx, 0.0f, dz);
  float radius = 0.0f;
  if (const auto* surface = GetGameObject().GetComponent<eng::NavMeshSurface>()) {
    // The length of the half sizes is half the box's diagonal: extents (30, 0, 40) give a radius
    // of 50. Without a surface the radius stays 0 and the search is skipped.
    radius = glm::length(surface->SourceBounds().Extents());
  }
  eng::NavMeshHit hit;
  const bool found = radius > 0.0f && eng::NavMeshQuery::SamplePosition(wanted, hit, radius, eng::kNavAllAreas);
  burst->SetTargetWorldPosition(found ? hit.position : wanted);
}

sBounds cLevel::GetNavAreaBounds(int areaIndex) const {
  for (const auto& a : AreaBounds)
    if (a.m_AreaIndex == areaIndex) return a.m_Bounds;
  return {};
}

eng::Transform* cLevel::PlayerSpawnPoint() const { return m_PlayerSpawnPoint.Get(); }

void cLevel::OnFieldsLoaded() {
  if (!m_PlayerSpawnPoint) throw eng::AssetError("m_PlayerSpawnPoint: a level needs a spawn point");
  constexpr float kMax = cIslandLayout::kMaxCoordinate;
  for (size_t i = 0; i < AreaBounds.size(); ++i) {
    const sBounds& b = AreaBounds[i].m_Bounds;
    // Checks x, y and z in turn; the negated condition also refuses NaN.
    for (int k = 0; k < 3; ++k)
      if (!(b.m_Extents[k] >= 0.0f && b.m_Extents[k] <= kMax && std::abs(b.m_Center[k]) <= kMax))
        throw eng::AssetError(fmt::format("AreaBounds[{}].m_Bounds: extents must lie between 0 and {} m, the centre within {} m",
                                          i, kMax, kMax));
  }
}

void cLevel::Update() {
  const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  if (!run || run->GetState() != cPrototypeGameManager::eState::GAMEPLAY) return;
  // A level whose full time is 0 or less never counts down, so it cannot fail on time.
  if (!(m_StartingTime > 0.0f) || !m_LevelRecievedInput) return;
  // Clamping makes the test against exactly 0 below dependable: 0.01 s left and a 0.016 s frame
  // give 0, not -0.006. EndLevel then moves the run to DEAD, so the state check above stops the
  // next frame from ending the level again.
  m_LevelTimer = std::max(0.0f, m_LevelTimer - eng::Time::DeltaTime());
  auto& ui = cRunServices::Get().ui;
  if (ui.setTimeSlider) ui.setTimeSlider(m_LevelTimer, m_StartingTime);
  if (m_LevelTimer == 0.0f && Main::LevelManager) Main::LevelManager->EndLevel(cLevelManager::eLevelEndState::FAIL_TIME);
}
