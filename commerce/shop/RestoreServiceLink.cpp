/*
 * Connects the restore page and the store through a static request function and an event
 * subscription, both set in Awake and taken back in OnDestroy.
 */
#include "commerce/shop/RestoreServiceLink.h"

#include "commerce/shop/QuorStore.h"
#include "commerce/shop/QuorStoreManager.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "ui/screens/settings/RestoreService.h"

ENG_COMPONENT(cRestoreServiceLink);

void cRestoreServiceLink::Awake() {
  cRestoreService::Request = [] {
    // The manager is looked up at each request, because it may be gone by then.
    if (cQuorStoreManager* store = Main::QuorStoreManager.Get()) store->RestorePurchases();
    else eng::Log::Warning("Restore purchases: the store is gone; the request will time out");
  };
  m_Token = cQuorStore::OnStoreRestoreCompleted.Subscribe([](bool success) { cRestoreService::Completed().Raise(success); });
}

void cRestoreServiceLink::OnDestroy() {
  cQuorStore::OnStoreRestoreCompleted.Unsubscribe(m_Token);
  m_Token = 0;
  cRestoreService::Request = nullptr;
}
