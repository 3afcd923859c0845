#pragma once
// cInteractable: the base of objects the player can interact with by walking into them. The
// player's pickup finds it on the touched collider (layer "Interactable") or a parent, tells
// it the player is near (OnPlayerEnter) and tries it (TryInteract); a refusal is retried
// every second while the player stays in range, and leaving calls OnPlayerExit.
//
// The base accepts every try. OnDeposit adds its resource amount to its resource (no
// caller in the game yet).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/resources/Resource.h"

namespace eng { class Transform; }

class cInteractable : public eng::Component {
 public:
  // ---- editor-set
  eng::Ref<eng::Transform> m_VisualsTransform;  // not read
  cResourceValue m_OnDepositResource;           // nothing when m_Resource is null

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
