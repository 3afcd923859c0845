#include "app/Bot.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "foundation/Main.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/player/Player.h"
#include "gameplay/run/PrototypeGameManager.h"

namespace app {

namespace {
using eState = cPrototypeGameManager::eState;
// Seconds after a level ends before the bot presses on: past the results delay.
constexpr double kResultsWait = 4.5;
}  // namespace

void cBot::Update() {
  cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  if (!run) return;
  const eState state = run->GetState();
  if (static_cast<int>(state) != m_lastState) {
    if (state == eState::LEVEL_COMPLETE) ++m_levelsWon;
    if (state == eState::DEAD) ++m_levelsLost;
    if (state == eState::LEVEL_COMPLETE || state == eState::DEAD) m_endedAt = eng::Time::UnscaledTime();
    m_lastState = static_cast<int>(state);
  }

  if (m_Idle) {
    // A few frames of stick, enough to start the timer, then nothing.
    if (state == eState::GAMEPLAY && m_nudgeFrames < 3) {
      ++m_nudgeFrames;
      cCrowdLeader* leader = cCrowdLeader::PlayerLeader();
      if (leader) Steer(leader->GetTransform().Position(), leader->GetTransform().Position() + glm::vec3(1, 0, 0));
    } else {
      Release();
    }
    return;
  }

  if (state == eState::LEVEL_COMPLETE || state == eState::DEAD) {
    Release();
    // The results page's "next" / "retry" until that page exists: the same call its
    // buttons make.
    if (eng::Time::UnscaledTime() - m_endedAt >= kResultsWait) run->Restart(false);
    return;
  }
  if (state != eState::GAMEPLAY) {
    Release();
    return;
  }

  cCrowdLeader* leader = cCrowdLeader::PlayerLeader();
  if (!leader) return;
  const glm::vec3 from = leader->GetTransform().Position();
  // The nearest character the crowd may take: touching it makes it join.
  const cPlayer* player = Main::Player.Get();
  const auto target = player ? player->NearestAbsorbable(from) : std::nullopt;
  if (target) Steer(from, target->position);
  else Release();
}

void cBot::Steer(const glm::vec3& from, const glm::vec3& to) {
  glm::vec2 d(to.x - from.x, to.z - from.z);
  const float len = glm::length(d);
  if (len < 1e-3f) return;
  d /= len;
  if (!m_fingerDown) {
    eng::Input::InjectTouchDown(kFinger, kDragStart);
    m_fingerDown = true;
    m_framesDown = 0;
    return;
  }
  // The joystick reads a move from the frame after the press on.
  ++m_framesDown;
  eng::Input::InjectTouchMove(kFinger, kDragStart + d * kDragReach);
}

void cBot::Release() {
  if (!m_fingerDown) return;
  eng::Input::InjectTouchUp(kFinger, kDragStart);
  m_fingerDown = false;
}

}  // namespace app
