#pragma once
// cInteractable: the base of objects the player can interact with by walking into them. The
// player's pickup finds it on the touched collider (layer "Interactable") or a parent, tells
// it the player is near (OnPlayerEnter) and tries it (TryInteract); a refusal is retried
// every second while the player stays in range, and leaving calls OnPlayerExit.
//
// The base accepts every try. OnDeposit hands its resource amount to DepositResource (no
// caller in the game yet; the resource system listens when it exists).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "gameplay/level/LevelObject.h"

namespace eng { class Transform; }

class cInteractable : public eng::Component {
 public:
  // ---- editor-set
  eng::Ref<eng::Transform> m_VisualsTransform;  // not read
  sResourceAmount m_OnDepositResource;          // nothing when m_Resource is empty

  eng::Event<const sResourceAmount&> DepositResource;

  virtual bool CanPickUpInteractable() { return true; }
  // True when the interaction happened (the base always interacts).
  virtual bool TryInteract();
  virtual void OnPlayerEnter() {}
  virtual void OnPlayerExit() {}
  virtual void OnInteract() {}
  virtual void OnDeposit();

  template <class V> void Describe(V& v) {
    v("m_VisualsTransform", m_VisualsTransform);
    v("m_OnDepositResource", m_OnDepositResource);
  }
};
