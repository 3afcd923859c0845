#pragma once
// cPlayerInteraction: the player's two trigger spheres and what touching them does.
//
//   pickup sphere        radius = formation radius + 1.5
//   crowd-member sphere  radius = formation radius        (both told by the formation)
//
// Touching an AI character (cCrowdAI) on layer "CrowdMember" queues it into the player's formation when
// the absorb rule allows (MayAbsorb), else keeps it in range and retries every second.
// While the current level waits for the player's first move (its timer stands still), no
// character is taken: a touched one waits in range for the first retry after the move.
// Touching an object on layer "Interactable" tells its cInteractable (on the collider or a
// parent) the player is near and tries it; a refusal is retried every second while the
// player stays in range.
//
// Both spheres may sit on one object: contacts are counted per collider, so a character that
// is inside both is entered once and left once. The spheres must not be on the leader's layer
// ("Player" does not meet "CrowdMember"); the template puts them on "Default".
//
// A character switched off (back in its pool) or an interactable destroyed leaves the lists
// at the next retry, and a restart empties them: nothing from an earlier run is retried.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/crowd/CrowdMovement.h"

namespace eng { class Collider; class SphereCollider; }
class cCrowdMember;
class cInteractable;

class cPlayerInteraction : public eng::Component, public iPickupRadiusReceiver {
 public:
  static constexpr float CheckInteractablesInterval = 1.0f;  // [Unit: s]
  static constexpr float kPickupMargin = 1.5f;               // [Unit: m] pickup beyond the ring

  // ---- editor-set (when unset: the trigger spheres on this object, in order, pickup first)
  eng::Ref<eng::SphereCollider> m_PickupInteractionCollider;
  eng::Ref<eng::SphereCollider> m_CrowdMemberInteractionCollider;
  eng::Ref<cCrowdMovement> m_PlayerCrowd;  // the player's formation; Main::Player's when unset

  // The absorb rule: the player's crowd may take `character` when it is an AI character
  // (cCrowdAI) in no crowd or in a crowd whose value is not above the player's, with an absorb
  // type other than NONE, and not invulnerable (cCrowdAI::CanBeTakenBy). Plain members never.
  static bool MayAbsorb(const cCrowdMember& character, const cCrowdMovement& playerCrowd);

  void UpdateColliderRadius(float colliderRadius) override;
  // Forgets every pending interactable, every character in range and every contact.
  void Restart();

  cCrowdMovement* PlayerCrowd() const;
  const std::vector<eng::Ref<cInteractable>>& PendingInteractables() const { return m_PendingInteractables; }
  const std::vector<eng::Ref<cCrowdMember>>& InRangeAI() const { return m_InRangeAI; }
  float CheckInteractablesTimer() const { return m_CheckInteractablesTimer; }

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(eng::Component& other) override;
  void OnTriggerExit(eng::Component& other) override;

  template <class V> void Describe(V& v) {
    v("m_PickupInteractionCollider", m_PickupInteractionCollider);
    v("m_CrowdMemberInteractionCollider", m_CrowdMemberInteractionCollider);
    v("m_PlayerCrowd", m_PlayerCrowd);
  }

 private:
  struct sContact {
    eng::Ref<eng::Collider> collider;
    int count = 0;
  };
  void OnContact(eng::GameObject& other);
  void OnContactEnd(eng::GameObject& other);
  // One retry pass (every CheckInteractablesInterval seconds).
  void Retry();
  bool IsOwnCrowd(const cCrowdMember& member) const;

  std::vector<eng::Ref<cInteractable>> m_PendingInteractables;
  std::vector<eng::Ref<cCrowdMember>> m_InRangeAI;
  std::vector<sContact> m_Contacts;
  float m_CheckInteractablesTimer = 0.0f;
};
