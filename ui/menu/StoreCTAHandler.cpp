#include "ui/menu/StoreCTAHandler.h"

#include "engine/core/GameObject.h"
#include "foundation/Main.h"
#include "foundation/save/records/SaveDataPlayer.h"

ENG_COMPONENT(cStoreCTAHandler);

void cStoreCTAHandler::OnAwake() { Main::StoreCTAHandler = this; }

void cStoreCTAHandler::OnDestroy() {
  if (Main::StoreCTAHandler == this) Main::StoreCTAHandler = nullptr;
}

void cStoreCTAHandler::RefreshStoreCTAs() {
  eng::GameObject* badge = m_StoreCTAHolder.Get();
  if (!badge) return;
  const bool first = m_bFirstDisplay;
  m_bFirstDisplay = false;
  const bool can = CanAffordAnyLockedStoreItem && CanAffordAnyLockedStoreItem();
  cSaveDataPlayer* player = Main::SaveDataPlayer();
  if (player && (!can || (!first && !m_bCouldAffordStoreItemLastTime))) player->SetSeenStoreCTA(false);
  badge->SetActive(can && !(player && player->SeenStoreCTA()));
  m_bCouldAffordStoreItemLastTime = can;
}
