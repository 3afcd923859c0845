#pragma once
// cRestoreServiceLink: plugs the store into the settings page's restore of
// purchases (cRestoreService): a request restores through the store facade, and
// the store's answer (cQuorStore::OnStoreRestoreCompleted) goes to the restore page.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

class cRestoreServiceLink : public eng::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  template <class V> void Describe(V&) {}

 private:
  eng::EventToken m_Token = 0;
};
