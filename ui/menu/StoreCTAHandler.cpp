/*
 * Each refresh compares what is affordable now with what was affordable at the previous one, and
 * from that decides whether the player's saved "seen" mark still hides the badge.
 */
#include "ui/menu/StoreCTAHandler.h"

#include <algorithm>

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
  std::vector<std::string> affordable = AffordableLockedStoreItems ? AffordableLockedStoreItems() : std::vector<std::string>{};
  bool newlyAffordable = false;
  for (const auto& id : affordable)
    newlyAffordable = newlyAffordable || std::find(m_AffordableLastTime.begin(), m_AffordableLastTime.end(), id) == m_AffordableLastTime.end();
  cSaveDataPlayer* player = Main::SaveDataPlayer();
  // The first refresh has nothing to compare with, so it keeps the saved mark unless nothing is
  // affordable. Later, {A} followed by {A, B} clears it because B is new.
  if (player && (!can || (!first && (!m_bCouldAffordStoreItemLastTime || newlyAffordable)))) player->SetSeenStoreCTA(false);
  badge->SetActive(can && !(player && player->SeenStoreCTA()));
  m_bCouldAffordStoreItemLastTime = can;
  m_AffordableLastTime = std::move(affordable);
}
