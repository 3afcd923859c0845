/*
 * Moves the player's character over the ground and lets other systems reach it. Awake registers
 * the leader and fills the run services if they are free; OnDestroy undoes both. Input is stored
 * by SetInput and used in the fixed step, where speed plus boost becomes a velocity that is cut on
 * an axis leading off the ground. Disabling clears the input and blocks new input until it is
 * lifted, and after a win it also lets LateUpdate turn the leader to the camera.
 */
#include "gameplay/crowd/CrowdLeader.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "foundation/Main.h"
#include "foundation/config/RegisterConfigurations.h"
#include "gameplay/crowd/PresentationSeams.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelObject.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"
#include "gameplay/visual/GameVisuals.h"
#include "gameplay/resources/ResourceManager.h"

ENG_COMPONENT(cCrowdLeader);

namespace {
// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialised.
eng::Ref<cCrowdLeader>& PlayerLeaderRef() {
  static eng::Ref<cCrowdLeader> r;
  return r;
}

bool InGameplay() {
  const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  return run && run->GetState() == cPrototypeGameManager::eState::GAMEPLAY;
}

uint32_t GroundMask() {
  // The stored layer index is used when it is valid; a negative one would make the shift
  // undefined, so the layer is then looked up by name.
  if (cHashManager::LAYER_GROUND >= 0) return 1u << cHashManager::LAYER_GROUND;
  return eng::Layers::Mask({"Ground"});
}

// Rotation that looks along dir on the ground plane (+Z forward, +Y up).
glm::quat LookAlong(const glm::vec3& dir) {
  // atan2 takes x before z because the angle is measured from +Z: direction (1, 0, 0) gives 90
  // degrees, which turns +Z onto +X. The length of dir does not matter.
  return glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0.0f, 1.0f, 0.0f));
}
}  // namespace

cCrowdLeader* cCrowdLeader::PlayerLeader() { return PlayerLeaderRef().Get(); }

void cCrowdLeader::Awake() {
  m_CharacterRigidbody = GetComponent<eng::Rigidbody>();
  if (!m_CharacterRigidbody) eng::Log::Error(ToString() + ": the leader has no Rigidbody; it cannot move");
  m_CharacterSpeed = kStartSpeed;
  m_DisableMovement = false;
  // The latest leader to wake takes the place of an earlier one.
  PlayerLeaderRef() = this;
  cGameVisuals::Created(GetGameObject());
  // The crowd walks around and into its leader: kinematic characters would shove the
  // leader's body about. Triggers that must see characters stay off the leader's layer.
  const int member = eng::Layers::NameToLayer("CrowdMember");
  if (member >= 0) {
    eng::PhysicsWorld& pw = eng::PhysicsSystem::Acquire(GetGameObject().GetWorld()).Physics();
    pw.SetLayersCollide(GetGameObject().Layer(), member, false);
    // Records that the physics system was acquired, so that OnDestroy releases it exactly when
    // Awake took it.
    m_HoldsPhysics = true;
  }

  // The level manager reaches the leader through the run services until the player wires them.
  auto& player = cRunServices::Get().player;
  // Handlers that are already set are left alone. The ones installed here look the leader up at
  // each call instead of capturing this, so a call without a leader does nothing, or returns the
  // origin for the position.
  if (!player.setLeaderSpeedBoost && !player.setLeaderDisabled) {
    player.setLeaderSpeedBoost = [](bool active, float multiplier) {
      if (cCrowdLeader* l = PlayerLeader()) l->SetSpeedBoost(active, multiplier);
    };
    player.setLeaderDisabled = [](bool disabled) {
      if (cCrowdLeader* l = PlayerLeader()) l->SetDisabled(disabled);
    };
    player.leaderPosition = [] {
      const cCrowdLeader* l = PlayerLeader();
      return l ? l->GetTransform().Position() : glm::vec3(0.0f);
    };
    m_FilledServices = true;
  }
}

void cCrowdLeader::OnDestroy() {
  if (m_HoldsPhysics) eng::PhysicsSystem::Release(GetGameObject().GetWorld());
  // A leader that has since been replaced must not clear its successor's registration.
  if (PlayerLeaderRef().Get() == this) PlayerLeaderRef() = nullptr;
  if (m_FilledServices) {
    auto& player = cRunServices::Get().player;
    player.setLeaderSpeedBoost = nullptr;
    player.setLeaderDisabled = nullptr;
    player.leaderPosition = nullptr;
  }
}

glm::vec3 cCrowdLeader::Velocity() const {
  return m_CharacterRigidbody ? m_CharacterRigidbody->Velocity() : glm::vec3(0.0f);
}

iParticleEffect* cCrowdLeader::Dust() const {
  eng::GameObject* go = m_DustTrail.Get();
  return go ? go->GetComponent<iParticleEffect>() : nullptr;
}

// Expects the speed without the upgrade; passing the current speed back in would apply the
// percentage twice. A speed of 5 with an upgrade value of 20 becomes 6.
void cCrowdLeader::SetSpeed(float speed) {
  // The bought Speed upgrade: its value is a percentage on every run speed.
  speed *= 1.0f + cResourceManager::UpgradeValue(cResourceManager::kSpeedUpgradeName) / 100.0f;
  // Has to be decided before the new speed is stored. Only a rise over a non-zero speed during
  // gameplay counts, so setting a speed outside a run stays silent.
  const bool levelUp = speed > m_CharacterSpeed && m_CharacterSpeed != 0.0f && InGameplay();
  if (levelUp)
    if (eng::GameObject* popup = m_SpeedPopUp.Get()) {
      if (auto* anim = popup->GetComponent<iAnimatorParameters>()) anim->SetTrigger("Play");
      else if (auto* animator = popup->GetComponent<eng::Animator>()) animator->SetTrigger("Play");
    }
  m_CharacterSpeed = speed;
  // Raised after the speed is stored, so listeners that read it see the new value.
  if (levelUp) OnLevelUpFeedback.Raise();
}

void cCrowdLeader::OnLevelWin() {
  m_FaceCamera = true;
  OnWinFeedback.Raise();
}

void cCrowdLeader::LateUpdate() {
  // A win alone is not enough: the turn waits until movement is disabled, so it does not compete
  // with the steering in MoveStep.
  if (!m_FaceCamera || !m_DisableMovement) return;
  const eng::CameraComponent* camera = eng::CameraComponent::Main();
  if (!camera) return;
  glm::vec3 to = camera->GetTransform().Position() - GetTransform().Position();
  // Only the heading should change, so height is dropped; a camera straight overhead then leaves
  // no direction to face.
  to.y = 0.0f;
  if (glm::length(to) < 1e-3f) return;
  // Turns round in about a third of a second, as the members do when they stop.
  const float f = std::clamp(eng::Time::DeltaTime() * 8.0f, 0.0f, 1.0f);
  const glm::quat q = glm::slerp(GetTransform().Rotation(), LookAlong(to), f);
  // Body and transform both receive the rotation so that they agree within this frame.
  if (m_CharacterRigidbody) m_CharacterRigidbody->SetRotation(q);
  GetTransform().SetRotation(q);
}

void cCrowdLeader::SetSpeedBoost(bool active, float speed) {
  if (!active) {
    m_CharacterSpeedBoost = 0.0f;
    return;
  }
  // The argument is a multiplier, and the result is an extra speed that MoveStep adds. With speed
  // 5 and multiplier 0.5 the boost is 2.5; level bounds of 3 to 6 raise it to 3, for a total of 8.
  // It is fixed at this moment, so a later SetSpeed does not rescale it.
  float boost = m_CharacterSpeed * speed;
  const cLevelManager* lm = Main::LevelManager.Get();
  if (const cLevelObject* level = lm ? lm->CurrentLevelData.get() : nullptr) {
    const glm::vec2 bounds = level->m_PlayerFeverSpeedBoostMinMax;
    if (boost < bounds.x) boost = bounds.x;
    else if (boost > bounds.y) boost = bounds.y;
  }
  m_CharacterSpeedBoost = boost;
}

void cCrowdLeader::SetInput(float x, float y) {
  // Screen y becomes world z. The vector is not normalised, so a half-pushed stick gives half
  // speed.
  if (!m_DisableMovement) m_Movement = glm::vec3(x, 0.0f, y);
}

void cCrowdLeader::SetDisabled(bool disabled) {
  m_DisableMovement = disabled;
  if (disabled) {
    // Stored input would otherwise persist, since SetInput is ignored while disabled, and the next
    // fixed step would set the body moving again.
    m_Movement = glm::vec3(0.0f);
    if (m_CharacterRigidbody) m_CharacterRigidbody->SetVelocity(glm::vec3(0.0f));
  }
}

void cCrowdLeader::OnRestart() {
  // The dust stops before the jump to the spawn point and plays again after it, so it is not
  // running while the leader is relocated.
  if (iParticleEffect* d = Dust()) d->Stop(true);
  const cLevelManager* lm = Main::LevelManager.Get();
  const cLevel* level = lm ? lm->CurrentLevel() : nullptr;
  if (const eng::Transform* spawn = level ? level->PlayerSpawnPoint() : nullptr) {
    const glm::vec3 p = spawn->Position();
    // With a body present the move goes through physics; the transform is set directly only when
    // there is none.
    if (m_CharacterRigidbody) m_CharacterRigidbody->SetPosition(p);
    else GetTransform().SetPosition(p);
  }
  m_DisableMovement = false;
  m_FaceCamera = false;
  if (const cLevelObject* data = lm ? lm->CurrentLevelData.get() : nullptr)
    SetSpeed(data->GetPlayerLevelSettings(0).m_Speed);
  if (iParticleEffect* d = Dust()) d->Play(true);
}

void cCrowdLeader::FixedUpdate() {
  // Outside gameplay no velocity is written here; SetDisabled is what zeroes it.
  if (InGameplay()) MoveStep(eng::Time::FixedDeltaTime());
}

// The ray starts above the point, so ground level with the feet lies below its origin and can be
// hit.
bool cCrowdLeader::OnGround(const glm::vec3& at) {
  return eng::Physics::Raycast(at + glm::vec3(0.0f, kGroundProbeLift, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f),
                               kGroundProbeLength, GroundMask());
}

void cCrowdLeader::MoveStep(float t) {
  if (!m_CharacterRigidbody) return;
  const glm::vec3 desired = (m_CharacterSpeed + m_CharacterSpeedBoost) * m_Movement;
  const glm::vec3 p = m_CharacterRigidbody->Position();
  // Each axis is probed alone at the place this step would reach, so the leader slides along an
  // edge instead of stopping dead. With desired (3.6, 0, 4.8) and t 0.02 the probes lie 0.072
  // along x and 0.096 along z; if only the second misses, the velocity is (3.6, 0, 0).
  const float x = OnGround(p + glm::vec3(desired.x * t, 0.0f, 0.0f)) ? desired.x : 0.0f;
  const float z = OnGround(p + glm::vec3(0.0f, 0.0f, desired.z * t)) ? desired.z : 0.0f;
  m_CharacterRigidbody->SetVelocity(glm::vec3(x, 0.0f, z));
  // Near-zero input has no usable direction and would turn the leader to +Z, so the last heading
  // is kept.
  if (glm::length(m_Movement) > kTurnInputThreshold) {
    // A faster leader turns faster: speed 5 and t 0.02 cover 0.2 of the remaining turn per step.
    // The boost does not count here.
    const float f = std::clamp(t * m_CharacterSpeed * 2.0f, 0.0f, 1.0f);
    m_CharacterRigidbody->SetRotation(glm::slerp(m_CharacterRigidbody->Rotation(), LookAlong(m_Movement), f));
  }
}
