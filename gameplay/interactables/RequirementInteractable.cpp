/*
 * Runs a gate that opens once the player's crowd is large enough. RefreshUI compares the crowd
 * with the need, retargets the on-screen counter and latches m_RequirementsMet; TryInteract checks
 * the crowd again and, through OnInteract, sets m_HasInteracted. LateUpdate animates the counter
 * and starts Unlock when both flags are set and the counter is below 1. Unlock then opens the
 * navigation area that Start closed and raises OnUnlocked. CollectNavGeometry supplies the quad
 * that carries the area's id into the navigation mesh.
 */
#include "gameplay/interactables/RequirementInteractable.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "foundation/Main.h"
#include "gameplay/crowd/CrowdMovement.h"
#include "gameplay/level/LevelObject.h"
#include "gameplay/player/Player.h"

ENG_COMPONENT(cRequirementInteractable);

// ------------------------------------------------------------------ lifecycle

void cRequirementInteractable::Start() {
  m_RequirementsMet = false;
  if (m_AmountNeeded <= 0)
    eng::Log::Error(fmt::format("{}: a gate needs at least 1, not {}; it opens at the first touch", ToString(),
                                m_AmountNeeded));
  if (cCrowdMovement* crowd = PlayerCrowd()) {
    // Remembered so that OnDestroy unsubscribes from this same crowd, even if Main::Player has
    // changed by then.
    m_SubscribedCrowd = crowd;
    m_CrowdChangedToken = crowd->OnCrowdChanged.Subscribe([this] { Refresh(); });
  }
  // This and m_UnitNeeded must be set before RefreshUI, which starts the count from the one and
  // chooses what to count by the other.
  m_CurrentValue = static_cast<float>(AmountNeeded());
  if (eng::GameObject* holder = m_UIHolder.Get()) holder->SetActive(true);
  m_UnitNeeded = GetCorrectUnit(m_OptionalUnitNeeded);
  RefreshUI(false);
  SetNavAreaEnabled(false);
}

void cRequirementInteractable::OnDestroy() {
  if (cCrowdMovement* crowd = m_SubscribedCrowd.Get()) crowd->OnCrowdChanged.Unsubscribe(m_CrowdChangedToken);
  m_SubscribedCrowd = nullptr;
}

cCrowdMovement* cRequirementInteractable::PlayerCrowd() const {
  const cPlayer* player = Main::Player.Get();
  return player ? player->CrowdMovement() : nullptr;
}

// ------------------------------------------------------------------ counter

int cRequirementInteractable::CounterValue(float value) {
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<int>(std::nearbyint(value));
}

// Starts from the value now shown, so a new target midway causes no jump: leaving at 5 on the way
// from 10 to 0 counts from 5 back up towards 10.
void cRequirementInteractable::StartCounter(float endValue) {
  m_StartValue = m_CurrentValue;
  m_Counter = 0.0f;
  m_EndValue = endValue;
}

void cRequirementInteractable::ShowUnitIcon() {
  eng::UiImage* image = m_UnitSprite.Get();
  if (!image || !m_UnitNeeded) return;
  image->GetGameObject().SetActive(true);
  if (!m_UnitNeeded->CharacterIcon().empty()) {
    try {
      image->SetSprite(eng::Assets::Load<eng::Sprite>(m_UnitNeeded->CharacterIcon()));
    } catch (const eng::AssetError& e) {
      eng::Log::Error(ToString() + ": the icon of " + m_UnitNeeded->CharacterID() + " does not load: " + e.what());
    }
  }
}

void cRequirementInteractable::RefreshUI(bool inRange) {
  m_InRange = inRange;
  const cCrowdMovement* crowd = PlayerCrowd();
  const int need = AmountNeeded();
  // What the crowd holds towards the requirement: characters of the type, or its value.
  int have = 0;
  if (m_UnitNeeded) {
    ShowUnitIcon();
    have = crowd ? crowd->CrowdUnitValue(m_UnitNeeded.get()) : 0;
  } else {
    if (eng::UiImage* image = m_UnitSprite.Get()) image->GetGameObject().SetActive(false);
    have = crowd ? crowd->CrowdValue() : 0;
  }
  // With a need of 10 and 4 held, the target is 6 in range and 10 out of range; 12 held gives -2,
  // clamped to 0.
  StartCounter(static_cast<float>(inRange ? std::clamp(need - have, 0, need) : need));
  const bool met = have >= need;
  if (eng::GameObject* icon = m_CrowdIcon.Get()) icon->SetActive(!m_UnitNeeded);
  // Latched: the feedback plays once, and the flag stays set if the crowd shrinks later.
  // TryInteract makes its own comparison.
  if (met && !m_RequirementsMet) {
    m_RequirementsMet = true;
    if (eng::FeedbackPlayer* f = m_OnRequirementsMetFeedback.Get()) f->PlayFeedbacks();
  }
}

void cRequirementInteractable::LateUpdate() {
  if (m_Counter <= m_TimeLimit) {
    // A zero-length count jumps to its end instead of never leaving its start.
    const float t = m_TimeLimit > 0.0f ? std::clamp(m_Counter / m_TimeLimit, 0.0f, 1.0f) : 1.0f;
    m_CurrentValue = m_StartValue + (m_EndValue - m_StartValue) * t;
    if (eng::Label* label = m_CounterText.Get()) label->SetText(fmt::format("{}", CounterValue(m_CurrentValue)));
    m_Counter += eng::Time::DeltaTime();
  }
  // Every frame, not only while the count moves: a retry may mark the gate interacted after
  // the counter has already come to rest at 0.
  if (std::floor(m_CurrentValue) <= 0.0f && m_RequirementsMet && m_HasInteracted && !m_Unlocked) {
    // Set before the routine starts, since Unlock waits first and the following frames would
    // otherwise start it again.
    m_Unlocked = true;
    m_UnlockRoutine = StartRoutine(Unlock());
  }
}

// ------------------------------------------------------------------ player

void cRequirementInteractable::OnPlayerEnter() {
  if (eng::Animator* a = m_Anim.Get()) a->SetBool(kScaleParameter, true);
  RefreshUI(true);
}

void cRequirementInteractable::OnPlayerExit() {
  if (eng::Animator* a = m_Anim.Get()) a->SetBool(kScaleParameter, false);
  RefreshUI(false);
}

bool cRequirementInteractable::TryInteract() {
  if (m_HasInteracted) return false;
  const cCrowdMovement* crowd = PlayerCrowd();
  const int need = AmountNeeded();
  // A gate for a unit type must pass both tests: with a need of 5, a crowd value of 8 but a unit
  // value of 3 is refused. A refusal sets no flag, so the try can be repeated.
  if (!crowd || crowd->CrowdValue() < need) return false;
  if (m_UnitNeeded) {
    ShowUnitIcon();
    if (crowd->CrowdUnitValue(m_UnitNeeded.get()) < need) return false;
  }
  OnInteract();
  return true;
}

void cRequirementInteractable::OnInteract() { m_HasInteracted = true; }

void cRequirementInteractable::OnInteractComplete() {
  if (eng::FeedbackPlayer* f = m_OnUnlockFeedback.Get()) f->SetEnabled(false);
}

eng::Routine cRequirementInteractable::Unlock() {
  co_await eng::WaitSeconds{kUnlockDelay};
  if (eng::GameObject* obstacle = m_NavMeshObstacle.Get()) obstacle->SetActive(false);
  SetNavAreaEnabled(true);
  if (eng::FeedbackPlayer* f = m_OnUnlockFeedback.Get()) f->PlayFeedbacks();
  if (eng::GameObject* holder = m_UIHolder.Get()) holder->SetActive(false);
  // Set before the event is raised, so listeners already find the gate marked open.
  m_Opened = true;
  OnUnlocked.Raise();
}

// ------------------------------------------------------------------ navigation

void cRequirementInteractable::CollectNavGeometry(eng::NavMeshInput& input) const {
  if (m_NavArea == kNoNavArea) return;
  if (m_NavArea < 0 || m_NavArea >= eng::kNavAreaCount) {
    eng::Log::Error(fmt::format("{}: m_NavArea {} is not a navigation area (0..{})", ToString(), m_NavArea,
                                eng::kNavAreaCount - 1));
    return;
  }
  // Just above the ground so that Recast merges it with the ground below and keeps the
  // larger area id, the gate's.
  const eng::Transform& t = GetTransform();
  const glm::vec3 c = t.Position() + glm::vec3(0.0f, 0.02f, 0.0f);
  // Flattens a direction onto the ground and renormalises it, so a tilted gate keeps its full
  // size; a vertical direction has no ground part and gives zero.
  auto flat = [](glm::vec3 v) {
    v.y = 0.0f;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : glm::vec3(0.0f);
  };
  const glm::vec3 along = flat(t.Right()), across = flat(t.Forward());
  const glm::vec3 hx = along * (0.5f * m_AreaSize.x), hz = across * (0.5f * m_AreaSize.y);
  // Corners in order around the quad: with size (4, 2), along = +X and across = +Z, their x, z
  // offsets are (-2, -1), (2, -1), (2, 1) and (-2, 1).
  const glm::vec3 a = c - hx - hz, b = c + hx - hz, d = c + hx + hz, e = c - hx + hz;
  const auto area = static_cast<uint8_t>(m_NavArea);
  auto up = [&](glm::vec3 p, glm::vec3 q, glm::vec3 r) {
    // A negative y means the triangle faces down, and swapping two corners turns it up. With the
    // offsets above, a, b, d give 0 * 4 - 4 * 2 = -8, so they are swapped.
    if (glm::cross(q - p, r - p).y < 0.0f) std::swap(q, r);
    input.AddTriangle(p, q, r, area);
  };
  up(a, b, d);
  up(a, d, e);
}

void cRequirementInteractable::SetNavAreaEnabled(bool enabled) {
  if (m_NavArea < 0 || m_NavArea >= eng::kNavAreaCount) return;
  eng::NavSystem* nav = eng::NavSystem::Find(&GetGameObject().GetWorld());
  if (!nav || !nav->Mesh().Valid()) return;
  if (enabled) {
    // Only the mesh this gate closed: a later build has every area open already, and may
    // belong to another gate that closed the same area.
    if (m_ClosedBuildId != 0 && nav->Mesh().BuildId() == m_ClosedBuildId) nav->Mesh().SetAreaEnabled(m_NavArea, true);
    // 0 means no closure on record, so opening a second time changes nothing.
    m_ClosedBuildId = 0;
  } else {
    nav->Mesh().SetAreaEnabled(m_NavArea, false);
    m_ClosedBuildId = nav->Mesh().BuildId();
  }
}
