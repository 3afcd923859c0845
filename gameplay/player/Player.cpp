/*
 * Ties the player object to its crowd, leader, joystick, pickup component and counter. Awake
 * gathers the components and fills the free run-service slots, through which other code reaches
 * the player without holding a pointer to it. Restart resets the crowd and leader and then adds
 * the level's starting members. Each frame Update hands the joystick direction to the leader and
 * refreshes the counter, and LateUpdate turns the counter to match the camera. NearestAbsorbable
 * is a separate query that changes nothing.
 */
#include "gameplay/player/Player.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "foundation/Main.h"
#include "gameplay/camera/CameraManager.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/crowd/CrowdMovement.h"
#include "gameplay/joystick/Joystick.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelObject.h"
#include "gameplay/player/Indicator.h"
#include "gameplay/player/PlayerInteraction.h"
#include "gameplay/pools/PoolManager.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"
#include "engine/render/RenderComponents.h"

ENG_COMPONENT(cPlayer);

namespace {
const cLevelObject* CurrentLevelData() {
  const cLevelManager* lm = Main::LevelManager.Get();
  return lm ? lm->CurrentLevelData.get() : nullptr;
}
}  // namespace

// ------------------------------------------------------------------ lifecycle

void cPlayer::Awake() {
  Main::Player = this;
  m_Joystick = Main::Joystick.Get();
  m_CrowdMovement = GetComponent<cCrowdMovement>();
  m_Indicator = GetComponent<cIndicator>();
  // A reference that is already set wins; the lookup only fills a gap.
  if (!m_CrowdLeader) m_CrowdLeader = GetComponent<cCrowdLeader>();
  if (!m_PlayerInteraction) m_PlayerInteraction = GetGameObject().GetComponentInChildren<cPlayerInteraction>(true);
  if (!m_CrowdMovement) eng::Log::Error(ToString() + ": no cCrowdMovement on the player; there is no crowd");
  if (!m_CrowdLeader) eng::Log::Error(ToString() + ": no cCrowdLeader; the crowd has no leader");
  if (!m_PlayerInteraction) eng::Log::Error(ToString() + ": no cPlayerInteraction; nothing can be picked up");
  if (cCrowdMovement* crowd = CrowdMovement(); crowd && PlayerInteraction())
    crowd->SetPickupRadiusReceiver(PlayerInteraction());
  BindRunServices();
}

void cPlayer::OnDestroy() {
  // Cleared only while it still points here, so a player registered later is not unregistered by
  // this one.
  if (Main::Player.Get() == this) Main::Player = nullptr;
  auto& services = cRunServices::Get();
  // The m_Filled flags record which slots this player bound itself, so a slot that was already
  // taken when it awoke is left alone.
  if (m_FilledCrowdValue) services.player.crowdValue = nullptr;
  if (m_FilledFever) services.player.membersFeverMode = nullptr;
  if (m_FilledClearJoystick) services.player.clearJoystick = nullptr;
  if (m_FilledLevelComplete) services.player.onLevelComplete = nullptr;
  if (m_FilledLeaderPosition) services.player.leaderPosition = nullptr;
  if (m_FilledRestart) services.restart.player = nullptr;
}

void cPlayer::BindRunServices() {
  auto& services = cRunServices::Get();
  auto& p = services.player;
  // The slots reach the player through Main so that a destroyed player is never called.
  if (!p.crowdValue) {
    p.crowdValue = [] {
      const cPlayer* player = Main::Player.Get();
      // 1 stands for a leader without members, the same answer CrowdValue() gives without a crowd.
      return player ? player->CrowdValue() : 1;
    };
    m_FilledCrowdValue = true;
  }
  if (!p.membersFeverMode) {
    p.membersFeverMode = [](bool active) {
      const cPlayer* player = Main::Player.Get();
      if (const cCrowdMovement* crowd = player ? player->CrowdMovement() : nullptr)
        for (cCrowdMember* m : crowd->AllCrowdMembers()) m->OnFeverMode(active);
    };
    m_FilledFever = true;
  }
  if (!p.clearJoystick) {
    p.clearJoystick = [] {
      if (Joystick* j = Main::Joystick.Get()) j->ClearInput();
    };
    m_FilledClearJoystick = true;
  }
  if (!p.onLevelComplete) {
    p.onLevelComplete = [] {
      if (cPlayer* player = Main::Player.Get()) player->OnLevelComplete();
    };
    m_FilledLevelComplete = true;
  }
  if (!p.leaderPosition) {
    p.leaderPosition = [] {
      const cPlayer* player = Main::Player.Get();
      const cCrowdLeader* l = player ? player->CrowdLeader() : nullptr;
      // Without a leader the answer is the world origin, which a caller cannot tell from a leader
      // standing there.
      return l ? l->GetTransform().Position() : glm::vec3(0.0f);
    };
    m_FilledLeaderPosition = true;
  }
  if (!services.restart.player) {
    services.restart.player = [] {
      if (cPlayer* player = Main::Player.Get()) player->Restart();
    };
    m_FilledRestart = true;
  }
}

int cPlayer::CrowdValue() const {
  const cCrowdMovement* crowd = CrowdMovement();
  return crowd ? crowd->CrowdValue() : 1;
}

// ------------------------------------------------------------------ restart

void cPlayer::Restart() {
  cCrowdMovement* crowd = CrowdMovement();
  cCrowdLeader* leader = CrowdLeader();
  if (crowd) {
    crowd->ResetFormation();
    // Raised after the reset, so listeners read the new formation and not the old one.
    crowd->OnCrowdChanged.Raise();
  }
  if (cIndicator* indicator = Indicator()) indicator->Hide();
  if (cPlayerInteraction* interaction = PlayerInteraction()) interaction->Restart();
  if (crowd && leader) crowd->SetLeader(leader);
  if (cCameraManager* camera = Main::CameraManager.Get(); camera && leader)
    camera->SetPlayerTarget(&leader->GetTransform());
  if (leader) leader->OnRestart();
  // Last, because the members are placed from the crowd's leader position, which needs the leader
  // set and restarted first.
  AddStartingMembers();
}

void cPlayer::AddStartingMembers() {
  const cLevelObject* level = CurrentLevelData();
  cCrowdMovement* crowd = CrowdMovement();
  // Leaving here first means a level without starting characters logs no error when the pools or
  // the crowd are absent.
  if (!level || level->m_PlayerStartingCrowdMembers.empty()) return;
  cPoolManager* pools = Main::PoolManager.Get();
  if (!pools || !crowd || !CrowdLeader()) {
    eng::Log::Error(ToString() + ": the level has starting characters but there is no pool manager or crowd");
    return;
  }
  const glm::vec3 leaderAt = crowd->LeaderPosition();
  for (const cCharacterInt& entry : level->m_PlayerStartingCrowdMembers) {
    if (!entry.m_Unit) {
      eng::Log::Error(ToString() + ": a starting crowd entry of " + level->LevelID() + " has no character type");
      continue;
    }
    // A type that has no pool yet gets one on demand.
    if (!pools->HasCharacterPool(entry.m_Unit.get())) pools->CreateAICharacterPool(entry.m_Unit);
    for (int i = 0; i < entry.m_Value; ++i) {
      cCrowdMember* m = pools->GetCharacter(entry.m_Unit);
      // A pool that returns nothing ends this entry only; the next character type is still tried.
      // An m_Value of 0 or less adds nobody.
      if (!m) break;
      // Switched on beside the leader first: the formation steers it from where it stands,
      // and a member that is off would forget the crowd it is put in.
      m->GetTransform().SetPosition(leaderAt);
      m->GetGameObject().SetActive(true);
      const glm::vec3 place = crowd->AddMemberInstantly(m);
      // A place of almost zero length is the formation's sign for "no place", compared squared to
      // spare a root. The loop continues, so the remaining members are still offered.
      if (glm::dot(place, place) < cCrowdMovement::kNoPlace2) {
        // No room in the ring (the formation logged why): back to the pool, not a stray.
        m->GetGameObject().SetActive(false);
        continue;
      }
      m->GetTransform().SetPosition(place);
    }
  }
}

void cPlayer::OnLevelComplete() {
  if (const cCrowdMovement* crowd = CrowdMovement())
    for (cCrowdMember* m : crowd->AllCrowdMembers()) m->OnLevelWin();
  if (cCrowdLeader* leader = cCrowdLeader::PlayerLeader()) leader->OnLevelWin();
}

// ------------------------------------------------------------------ each frame

void cPlayer::Update() {
  PassJoystick();
  RefreshCounter();
}

void cPlayer::LateUpdate() {
  eng::Transform* holder = m_CrowdCounterHolder.Get();
  if (!holder) return;
  // Turned as the camera is, the flat counter faces the player whichever way the
  // leader runs and however the camera tilts; upright without a camera.
  const eng::CameraComponent* camera = eng::CameraComponent::Main();
  holder->SetRotation(camera ? camera->GetTransform().Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The counter belongs to a level in play, not to the title's backdrop.
  const bool inPlay = cPrototypeGameManager::LevelInPlay();
  // Switched only when the state differs. The rotation above is set even while the holder is
  // hidden, so the counter already faces the right way when it appears.
  if (holder->GetGameObject().ActiveSelf() != inPlay) holder->GetGameObject().SetActive(inPlay);
}

void cPlayer::PassJoystick() {
  const Joystick* joystick = m_Joystick.Get();
  if (!joystick) {
    // The joystick may register after this player awakes, so it is looked up again each frame
    // until found; input starts the frame after.
    m_Joystick = Main::Joystick.Get();
    return;
  }
  const glm::vec2 d = joystick->Direction();
  // The threshold gates only the magnitude reported to the level manager. The leader gets the
  // direction at any strength, so a stick near rest still reaches it, but gets nothing while its
  // movement is disabled.
  if (glm::length(d) > kInputThreshold)
    if (cLevelManager* lm = Main::LevelManager.Get()) lm->SetInputMagnitude(glm::length(d));
  if (cCrowdLeader* leader = CrowdLeader(); leader && !leader->MovementDisabled()) leader->SetInput(d.x, d.y);
}

void cPlayer::RefreshCounter() {
  const int value = CrowdValue();
  if (eng::Label* label = m_CrowdCounter.Get()) label->SetText(fmt::format("{0}", value));
  // The level-up table counts members without the leader, hence value - 1: a crowd value of 21
  // means 20 members, and between entries at 10 and 30 the fill is 0.5.
  if (eng::UiImage* fill = m_CrowdCounterLevelFill.Get())
    if (const cLevelObject* level = CurrentLevelData()) fill->SetFillAmount(level->GetNormalizedLevelDelta(value - 1).Delta);
}

// ------------------------------------------------------------------ for the bot

std::optional<cPlayer::sAbsorbTarget> cPlayer::NearestAbsorbable(const glm::vec3& from) const {
  const cCrowdMovement* own = CrowdMovement();
  std::optional<sAbsorbTarget> best;
  // Without an own crowd there is nothing to test candidates against, so the result is empty.
  if (!own) return best;
  float bestDistance2 = std::numeric_limits<float>::max();
  // Searches the whole world on each call, so the cost grows with the number of members in it.
  for (cCrowdMember* m : GetGameObject().GetWorld().FindObjectsOfType<cCrowdMember>()) {
    if (!m->GetGameObject().ActiveInHierarchy()) continue;
    // Either sign of membership is enough to skip a candidate: the crowd the member names, or the
    // own crowd listing it.
    if (m->CurrentCrowd() == own || own->IsPartOfCrowd(m)) continue;
    if (!cPlayerInteraction::MayAbsorb(*m, *own)) continue;
    const glm::vec3 at = m->GetTransform().Position();
    // Distance is measured on the ground, ignoring height: an offset of (3, 10, 4) gives d2 = 25
    // and a reported distance of 5.
    const float dx = at.x - from.x, dz = at.z - from.z;
    const float d2 = dx * dx + dz * dz;
    // Squares are enough for comparing, so the root is taken only for a new best. The strict test
    // keeps the first of equally near members.
    if (d2 < bestDistance2) {
      bestDistance2 = d2;
      best = sAbsorbTarget{m, at, std::sqrt(d2)};
    }
  }
  return best;
}
