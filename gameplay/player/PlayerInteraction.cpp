#include "gameplay/player/PlayerInteraction.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "foundation/Main.h"
#include "foundation/config/RegisterConfigurations.h"
#include "gameplay/ai/CrowdAI.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/interactables/Interactable.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"

ENG_COMPONENT(cPlayerInteraction);

namespace {
int LayerOr(int cached, const char* name) { return cached >= 0 ? cached : eng::Layers::NameToLayer(name); }

bool IsLive(const eng::GameObject& go) { return go.Alive() && go.ActiveInHierarchy(); }

// Until the player's first move of a level (and again after bought extra time, until the
// next move) the clock stands still, so nothing may be won: lone characters wander into an
// idle leader, and taking them would fill the objectives with no play at all.
bool LevelAwaitsFirstMove() {
  const cLevelManager* lm = Main::LevelManager.Get();
  const cLevel* level = lm ? lm->CurrentLevel() : nullptr;
  return level && !level->m_LevelRecievedInput;
}
}  // namespace

bool cPlayerInteraction::MayAbsorb(const cCrowdMember& character, const cCrowdMovement& playerCrowd) {
  // The AI character holds the rule (its crowd's value against the taker's, its absorb type,
  // its invulnerability), so the pickup and the AI crowds judge alike.
  const auto* ai = dynamic_cast<const cCrowdAI*>(&character);
  return ai && ai->CanBeTakenBy(playerCrowd);
}

void cPlayerInteraction::Awake() {
  // A reference names one component of a type per object; two spheres on one object are
  // taken in their order there, the pickup sphere first.
  if (!m_PickupInteractionCollider || !m_CrowdMemberInteractionCollider) {
    std::vector<eng::SphereCollider*> spheres;
    GetGameObject().GetComponents(spheres);
    std::erase_if(spheres, [&](eng::SphereCollider* s) {
      return !s->IsTrigger() || s == m_PickupInteractionCollider.Get() || s == m_CrowdMemberInteractionCollider.Get();
    });
    size_t next = 0;
    if (!m_PickupInteractionCollider && next < spheres.size()) m_PickupInteractionCollider = spheres[next++];
    if (!m_CrowdMemberInteractionCollider && next < spheres.size()) m_CrowdMemberInteractionCollider = spheres[next++];
  }
  if (!m_PickupInteractionCollider || !m_CrowdMemberInteractionCollider)
    eng::Log::Warning(ToString() + ": a trigger sphere is not set; the player picks up only through the other");
}

cCrowdMovement* cPlayerInteraction::PlayerCrowd() const {
  if (cCrowdMovement* c = m_PlayerCrowd.Get()) return c;
  const cPlayer* player = Main::Player.Get();
  return player ? player->CrowdMovement() : nullptr;
}

bool cPlayerInteraction::IsOwnCrowd(const cCrowdMember& member) const {
  const cCrowdMovement* own = PlayerCrowd();
  return own && (member.CurrentCrowd() == own || own->IsPartOfCrowd(&member));
}

void cPlayerInteraction::UpdateColliderRadius(float colliderRadius) {
  if (eng::SphereCollider* s = m_CrowdMemberInteractionCollider.Get()) s->SetRadius(colliderRadius);
  if (eng::SphereCollider* s = m_PickupInteractionCollider.Get()) s->SetRadius(colliderRadius + kPickupMargin);
}

void cPlayerInteraction::Restart() {
  m_PendingInteractables.clear();
  m_InRangeAI.clear();
  // Contacts go too: the restart moves the player, and the physics step that follows reports
  // every overlap of the new place as new. Exits of forgotten contacts are ignored.
  m_Contacts.clear();
  m_CheckInteractablesTimer = 0.0f;
}

// ------------------------------------------------------------------ contacts

void cPlayerInteraction::OnTriggerEnter(eng::Component& other) {
  auto* collider = dynamic_cast<eng::Collider*>(&other);
  if (!collider) return;
  auto it = std::find_if(m_Contacts.begin(), m_Contacts.end(),
                         [&](const sContact& c) { return c.collider.Get() == collider; });
  if (it != m_Contacts.end()) {
    ++it->count;  // the other sphere already touches it
    return;
  }
  m_Contacts.push_back({collider, 1});
  OnContact(other.GetGameObject());
}

void cPlayerInteraction::OnTriggerExit(eng::Component& other) {
  auto* collider = dynamic_cast<eng::Collider*>(&other);
  auto it = std::find_if(m_Contacts.begin(), m_Contacts.end(),
                         [&](const sContact& c) { return c.collider.Get() == collider; });
  if (!collider || it == m_Contacts.end()) return;
  if (--it->count > 0) return;
  m_Contacts.erase(it);
  OnContactEnd(other.GetGameObject());
}

void cPlayerInteraction::OnContact(eng::GameObject& other) {
  const int layer = other.Layer();
  if (layer == LayerOr(cHashManager::LAYER_CROWDMEMBER, "CrowdMember")) {
    auto* member = other.GetComponent<cCrowdAI>();
    if (!member || IsOwnCrowd(*member)) return;
    cCrowdMovement* own = PlayerCrowd();
    if (!own) return;
    // A character touched before the first move waits in range; the first retry after the
    // move takes it.
    if (!LevelAwaitsFirstMove() && MayAbsorb(*member, *own)) {
      own->OnMemberTriggered(member);
    } else if (std::find(m_InRangeAI.begin(), m_InRangeAI.end(), member) == m_InRangeAI.end()) {
      m_InRangeAI.emplace_back(member);
    }
  } else if (layer == LayerOr(cHashManager::LAYER_INTERACTABLE, "Interactable")) {
    cInteractable* interactable = other.GetComponentInParent<cInteractable>();
    if (!interactable) return;
    interactable->OnPlayerEnter();
    if (!interactable->TryInteract() &&
        std::find(m_PendingInteractables.begin(), m_PendingInteractables.end(), interactable) ==
            m_PendingInteractables.end())
      m_PendingInteractables.emplace_back(interactable);
  }
}

void cPlayerInteraction::OnContactEnd(eng::GameObject& other) {
  if (auto* member = other.GetComponent<cCrowdMember>())
    std::erase_if(m_InRangeAI, [&](const eng::Ref<cCrowdMember>& r) { return r.Get() == member; });
  if (cInteractable* interactable = other.GetComponentInParent<cInteractable>()) {
    interactable->OnPlayerExit();
    std::erase_if(m_PendingInteractables, [&](const eng::Ref<cInteractable>& r) { return r.Get() == interactable; });
  }
}

// ------------------------------------------------------------------ retries

void cPlayerInteraction::Update() {
  m_CheckInteractablesTimer += eng::Time::DeltaTime();
  if (m_CheckInteractablesTimer <= CheckInteractablesInterval) return;
  m_CheckInteractablesTimer = 0.0f;
  Retry();
}

void cPlayerInteraction::Retry() {
  // Over a copy: a successful try may change the crowd, whose handlers may touch the list.
  const std::vector<eng::Ref<cInteractable>> pending = m_PendingInteractables;
  for (const eng::Ref<cInteractable>& r : pending) {
    cInteractable* i = r.Get();
    const bool gone = !i || !IsLive(i->GetGameObject());
    if (gone || i->TryInteract())
      std::erase_if(m_PendingInteractables, [&](const eng::Ref<cInteractable>& p) { return p == r; });
  }

  cCrowdMovement* own = PlayerCrowd();
  const bool mayTake = !LevelAwaitsFirstMove();
  const std::vector<eng::Ref<cCrowdMember>> inRange = m_InRangeAI;
  for (const eng::Ref<cCrowdMember>& r : inRange) {
    cCrowdMember* m = r.Get();
    // A character back in its pool is no longer the one that was touched.
    const bool gone = !m || !IsLive(m->GetGameObject()) || (own && IsOwnCrowd(*m));
    bool take = false;
    if (!gone && own && mayTake && MayAbsorb(*m, *own)) {
      own->OnMemberTriggered(m);
      take = true;
    }
    if (gone || take) std::erase_if(m_InRangeAI, [&](const eng::Ref<cCrowdMember>& p) { return p == r; });
  }

  std::erase_if(m_Contacts, [](const sContact& c) { return !c.collider; });
}
