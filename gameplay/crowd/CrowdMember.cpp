#include "gameplay/crowd/CrowdMember.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "foundation/config/GameplayConfiguration.h"
#include "foundation/Main.h"
#include "gameplay/run/RunServices.h"
#include "gameplay/crowd/AgentSpeed.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/crowd/CrowdMovement.h"
#include "gameplay/crowd/Hat.h"
#include "gameplay/crowd/PresentationSeams.h"
#include "gameplay/level/CharacterUnit.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/visual/GameVisuals.h"

ENG_COMPONENT(cCrowdMember);
ENG_COMPONENT(cHat);

namespace {
// Name of the child that carries the figure's mesh (the join flash tints it).
constexpr const char* kBodyChild = "Body";

eng::GameObject* FindActiveNamed(eng::Transform& t, std::string_view name) {
  for (eng::Transform* c : t.Children()) {
    eng::GameObject& go = c->GetGameObject();
    if (!go.ActiveSelf()) continue;
    if (go.Name() == name) return &go;
    if (eng::GameObject* found = FindActiveNamed(*c, name)) return found;
  }
  return nullptr;
}

bool FeverActive() {
  const cLevelManager* lm = Main::LevelManager.Get();
  return lm && lm->FeverModeActive();
}
}  // namespace

Speed AgentSetSpeedBaker::Bake(const cCrowdMember& member) { return {member.DesiredSpeed()}; }
void AgentSetSpeedSystem::Apply(const Speed& speed, eng::NavMeshAgent& agent) { agent.SetSpeed(speed.Value); }

void cCrowdMember::Awake() {
  m_Agent = GetComponent<eng::NavMeshAgent>();
  if (!m_Agent) {
    eng::Log::Error(ToString() + ": no NavMeshAgent on the member; it cannot walk");
  } else {
    m_Agent->SetSteeringHook([this](eng::NavSteer& s) { SteerInPlayerCrowd(s); });
    m_Agent->SetSteeringHookEnabled(m_IsPartOfCrowd);
  }
  // A template without the mesh is a content error, not a reason to stop: the member walks
  // and joins, only the join flash has nothing to tint.
  if (eng::GameObject* body = FindActiveNamed(GetTransform(), kBodyChild)) m_JoinFlashTarget = body;
  else eng::Log::Error(ToString() + ": no active \"Body\" mesh below the member; the join flash is skipped");
  if (cHat* hat = GetGameObject().GetComponentInChildren<cHat>(true)) m_HatObject = &hat->GetGameObject();
  cGameVisuals::Created(GetGameObject());
}

void cCrowdMember::OnDisable() {
  // Back in the pool: a stale crowd must not be told about this member when it is reused.
  ClearCrowd();
}

cCrowdMovement* cCrowdMember::CurrentCrowd() const { return m_CurrentCrowd.Get(); }

void cCrowdMember::ClearCrowd() {
  m_CurrentCrowd = nullptr;
  m_IsInCrowd = false;
  SetIsPartOfCrowd(false);
}

void cCrowdMember::SetIsPartOfCrowd(bool on) {
  m_IsPartOfCrowd = on;
  if (m_Agent) m_Agent->SetSteeringHookEnabled(on);
  // A member of the player's crowd is only ever touched by AI crowds that may steal
  // from the player; otherwise its collider leaves the physics world, which is most
  // of the physics cost of a big crowd. It returns when the member leaves the crowd.
  const bool stealable = Main::Config && Main::Config->m_AllowAIToStealFromPlayer;
  if (auto* collider = GetComponent<eng::Collider>()) collider->SetEnabled(!on || stealable);
}

glm::vec3 cCrowdMember::Velocity() const { return m_Agent ? m_Agent->Velocity() : glm::vec3(0.0f); }

iParticleEffect* cCrowdMember::FeverParticles() const {
  eng::GameObject* go = m_FeverModePFX.Get();
  return go ? go->GetComponent<iParticleEffect>() : nullptr;
}

iParticleEffect* cCrowdMember::FleeParticles() const {
  eng::GameObject* go = m_FleePFX.Get();
  return go ? go->GetComponent<iParticleEffect>() : nullptr;
}

void cCrowdMember::OnSpawn() {
  GetTransform().SetLocalScale(glm::vec3(1.0f));
  OnWinFeedbackStop.Raise();
  OnSpawnFeedback.Raise();
  ClearCrowd();
  if (m_Agent) m_Agent->SetStopped(false);
  if (eng::GameObject* visuals = m_VisualsContainer.Get())
    visuals->SetActive(!(m_CharacterUnit && m_CharacterUnit->FeverCharacter()));
  if (iParticleEffect* p = FeverParticles()) p->Stop(true);
}

void cCrowdMember::SetInCrowd(cCrowdMovement* crowd, bool startup) {
  if (!startup && crowd && !crowd->IsAI()) {
    SetIsPartOfCrowd(true);
    OnJoinCrowdFeedback.Raise();
    if (const auto& play = cRunServices::Get().audio.play) play(eRunSound::PICKUP);
    if (FeverActive())
      if (iParticleEffect* p = FeverParticles()) p->Play(true);
  }
  // A crowd the member is recorded in but which is the one it joins now is a leftover from
  // an earlier life (the formation lists it already): removing it there would undo the join.
  if (cCrowdMovement* old = m_CurrentCrowd.Get(); old && old != crowd) old->RemoveCrowdMember(this, crowd);
  m_CurrentCrowd = crowd;
  m_IsInCrowd = true;
}

void cCrowdMember::SetDestination(const glm::vec3& dest) {
  if (m_Agent) m_Agent->SetDestination(dest);
}

void cCrowdMember::SetSpeed(float speed, bool isSpeedBoost) {
  if (m_Agent) AgentSetSpeedSystem::Apply(Speed{speed}, *m_Agent);
  const cCrowdLeader* leader = cCrowdLeader::PlayerLeader();
  m_PlayerSpeed = leader ? leader->CharacterSpeed() : 0.0f;
  if (!isSpeedBoost) m_Speed = speed;
}

void cCrowdMember::OnFeverMode(bool active) {
  iParticleEffect* p = FeverParticles();
  if (!p) return;
  if (active) p->Play(true);
  else p->Stop(true);
}

void cCrowdMember::OnLevelWin() {
  SetDestination(GetTransform().Position() + glm::vec3(0.0f, 0.0f, -0.05f));
  OnWinFeedback.Raise();
}

void cCrowdMember::SteerInPlayerCrowd(eng::NavSteer& s) const {
  if (!m_IsPartOfCrowd) {
    s.steering = s.direction;
    return;
  }
  // A long frame must not overshoot the direction (a fraction above 1 would swing past it).
  const float k = std::clamp(s.dt, 0.0f, 1.0f);
  s.steering += (s.direction - s.steering) * k;
  if (glm::length(s.velocity) >= m_PlayerSpeed + 1.0f) s.steering = s.direction;
}
