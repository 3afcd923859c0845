/*
 * Takes a purchase from the request to a recorded and saved result. StartPurchase settles virtual
 * items through VirtualCompletion and hands the others to the service's controller, whose answer
 * comes back through ProcessPurchase and a routine that saves before it confirms. Awake has to run
 * first, because registration and completion use the configuration and journal it creates; the
 * service itself starts when game data starts, and OnInitialized then supplies the controller.
 * Both routes and the promotional one share m_PurchaseInProgress, and static events carry each
 * outcome to the game.
 */
#include "commerce/shop/QuorStore.h"

#include <exception>

#include <fmt/format.h>

#include "commerce/shop/QuorStoreCatalog.h"
#include "commerce/shop/QuorStoreManager.h"
#include "commerce/shop/SaveDataComponent_QuorStore.h"
#include "commerce/shop/StoreTransactionJournal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "ui/pages/UIManager.h"

ENG_COMPONENT(cQuorStore);

namespace {
constexpr float kRunLaterDelay = 0.1f;  // [Unit: s] real time
// Looked up again at each use and may be null, so callers test the result.
cSaveDataComponent_QuorStore* StoreSave() { return Main::SaveDataComponentQuorStore.Get(); }
bool UITransitioning() {
  // No UI manager counts as no transition, so a routine waiting on this goes on instead of waiting
  // forever.
  cUIManager* ui = Main::UIManager.Get();
  return ui && ui->IsTransitioning();
}
}  // namespace

// The events are static, so their subscribers outlast the component that raised them. An event
// added to the class needs its own line here.
void cQuorStore::ResetEvents() {
  OnStoreInitialised.Clear();
  OnStoreInitialisationFailed.Clear();
  OnStorePurchaseStarted.Clear();
  OnStorePromotionAttempted.Clear();
  OnStorePurchaseDeferred.Clear();
  OnStorePurchaseUnexpectedError.Clear();
  OnStorePurchaseFailed.Clear();
  OnStorePurchaseCompleted.Clear();
  OnStoreRefreshCompleted.Clear();
  OnStoreRestoreStarted.Clear();
  OnStoreRestoreCompleted.Clear();
}

// ---------------------------------------------------------------- set-up

void cQuorStore::Awake() {
  Main::QuorStore = eng::Ref<cQuorStore>(this);
  auto& module = purchasing::StandardPurchasingModule::Instance();
  module.useFakeStoreUIMode = purchasing::FakeStoreUIMode::StandardUser;
  m_ConfigBuilder = purchasing::ConfigurationBuilder::Instance(module);
  m_Journal = std::make_shared<cStoreTransactionJournal>();
  // Has to follow the creation of m_ConfigBuilder: most registration calls return without effect
  // while it is null.
  cQuorStoreCatalog::RegisterProducts(*this);
  // The configuration keeps this call-back and may outlast the component, so it holds a checked
  // reference instead of a bare this.
  eng::Ref<cQuorStore> self(this);
  m_ConfigBuilder->Apple().SetPromotionalPurchaseInterceptor([self](const Product& p) {
    if (cQuorStore* s = self.Get()) s->OnPromotionalPurchase(p);
  });
  // This handler does hold a bare this, which is why the token is kept and OnDestroy unsubscribes
  // it.
  m_GameDataStartToken = cSaveDataManager::OnGameDataStart.Subscribe([this] { InitializeIap(); });
}

void cQuorStore::OnDestroy() {
  // A token of 0 means there is no subscription, for instance when Awake never ran.
  if (m_GameDataStartToken) cSaveDataManager::OnGameDataStart.Unsubscribe(m_GameDataStartToken);
  m_GameDataStartToken = 0;
  // Initialize gave the service this object as its listener, so the tie is cut before the object
  // goes away.
  purchasing::PurchaseService::Get().Detach(this);
  m_Controller = nullptr;
  m_AppleExtensions = nullptr;
}

// The service is given real time, the same clock RunLaterPriv waits on.
void cQuorStore::Update() { purchasing::PurchaseService::Get().Update(eng::Time::RealtimeSinceStartup()); }

// The services core answers later, possibly after this component is gone, hence the checked
// reference. The purchase service is started only once the core has reported no error, with the
// products registered in Awake.
void cQuorStore::InitializeIap() {
  eng::Ref<cQuorStore> self(this);
  purchasing::ServicesCore::InitializeAsync({"production"}, [self](std::exception_ptr error) {
    cQuorStore* store = self.Get();
    if (!store) return;
    if (error) {
      // Left silent, the store would stay uninitialised with nobody told: the
      // facade and the pages wait for an answer that never comes.
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        eng::Log::Exception(fmt::format("Purchase services core failed to start: {}", e.what()));
      } catch (...) {
        eng::Log::Exception("Purchase services core failed to start");
      }
      // The details go to the log only; subscribers get this one general reason, whatever the
      // exception was.
      store->InitFailedWithError(purchasing::InitializationFailureReason::PurchasingUnavailable);
      return;
    }
    purchasing::PurchaseService::Get().Initialize(store, store->m_ConfigBuilder);
  });
}

void cQuorStore::OnInitialized(purchasing::IStoreController& controller, purchasing::IExtensionProvider& extensions) {
  // Stored first, because UpdatePurchases and the event below both read the products through it.
  m_Controller = &controller;
  m_AppleExtensions = extensions.GetAppleExtensions();
  m_TransactionHistoryExtensions = extensions.GetTransactionHistoryExtensions();
  // These extensions may be null; the deferred listener is then not registered, and
  // RestorePurchases takes its other branch.
  if (m_AppleExtensions) {
    eng::Ref<cQuorStore> self(this);
    m_AppleExtensions->RegisterPurchaseDeferredListener([self](const Product& p) {
      if (cQuorStore* s = self.Get()) s->OnDeferred(p);
    });
  }
  m_Journal->Load();  // a damaged file is reported now, not at the first delivery
  UpdatePurchases();
  // Set before the event, so that a handler asking the manager already finds the store
  // initialised.
  if (cQuorStoreManager* m = Main::QuorStoreManager.Get()) m->m_QuorStoreInitialised = true;
  OnStoreInitialised.Raise(m_Controller->products().all());
  // Subscribers are told once and then dropped. Code that subscribes after this point hears
  // nothing from this start and has to ask IsInitialised instead.
  OnStoreInitialised.Clear();
}

void cQuorStore::OnInitializeFailed(purchasing::InitializationFailureReason reason, const std::string&) {
  InitFailedWithError(reason);
}
void cQuorStore::OnInitializeFailed(purchasing::InitializationFailureReason reason) { InitFailedWithError(reason); }

void cQuorStore::InitFailedWithError(purchasing::InitializationFailureReason reason) {
  eng::Log::Warning(fmt::format("Purchasing failed to initialise: {}", purchasing::ToString(reason)));
  OnStoreInitialisationFailed.Raise(reason);
}

// Copies the service's localised prices over the registered ones, matching by item id. Products
// without an entry in the table are skipped, and items the service does not list keep their
// registered values. The refresh event is raised even without a controller, so a listener gets its
// answer in either case.
void cQuorStore::UpdatePurchases() {
  if (m_Controller) {
    for (const auto& p : m_Controller->products().all()) {
      auto it = m_StoreItems.find(p.definition.id);
      if (it == m_StoreItems.end()) continue;
      cQuorStoreItem& item = it->second;
      // Titles and descriptions stay as the catalogue registered them unless this switch is on;
      // prices are taken over regardless.
      if (m_bUseStoreStrings) {
        item.m_Title = p.metadata.localizedTitle;
        item.m_Description = p.metadata.localizedDescription;
      }
      item.m_Price = p.metadata.localizedPrice;
      item.m_PriceText = p.metadata.localizedPriceString;
      item.m_CurrencyCode = p.metadata.isoCurrencyCode;
    }
  }
  OnStoreRefreshCompleted.Raise();
}

void cQuorStore::OnApplicationPause(bool pauseStatus) {
  // True means the game is going into the background. The refresh is for the return, when prices
  // may have changed meanwhile.
  if (pauseStatus) return;
  if (cQuorStoreManager* m = Main::QuorStoreManager.Get(); m && m->HasQuorStoreBeenInitialised()) UpdatePurchases();
}

// ---------------------------------------------------------------- purchases

bool cQuorStore::IsPurchasingAvailableForItem(const std::string& productId) const {
  // Asks the service's product list, not the item table. Virtual items are registered without
  // being offered to the service, so this does not tell whether StartPurchase would take them.
  return m_Controller && m_Controller->products().WithID(productId) != nullptr;
}

void cQuorStore::Refuse(const std::string& productId, purchasing::PurchaseFailureReason reason) {
  // Refused at once: whoever asked (the facade with its wait page) must hear an
  // outcome, or the page stays up and every later purchase is turned away.
  OnStorePurchaseFailed.Raise(productId, reason);
}

// Checks everything that can be checked before the flag is set, so a refusal leaves no state
// behind. Virtual items are handled first and return before the controller is needed, so they can
// be bought while the service is unavailable.
void cQuorStore::StartPurchase(const std::string& productId) {
  if (m_PurchaseInProgress) {
    Refuse(productId, purchasing::PurchaseFailureReason::ExistingPurchasePending);
    return;
  }
  auto it = m_StoreItems.find(productId);
  if (it != m_StoreItems.end() && it->second.m_Virtual) {
    const cQuorStoreItem& item = it->second;
    cSaveDataComponent_QuorStore* save = StoreSave();
    int32_t step = 0;
    if (item.m_Upgrades) {
      // The saved level is also the index of the next step to buy. With 3 upgrades, levels 0, 1
      // and 2 buy steps 0, 1 and 2, and level 3 equals the size and is refused.
      step = save ? save->GetUpgradeLevel(productId) : 0;
      if (step < 0 || static_cast<size_t>(step) >= item.m_Upgrades->size()) {
        eng::Log::Info(fmt::format("Item {} already fully upgraded", productId));
        Refuse(productId, purchasing::PurchaseFailureReason::ProductUnavailable);
        return;
      }
    }
    // What it costs must be there: a purchase must not leave the balance below zero.
    std::optional<std::string> currency = item.m_Currency;
    int64_t cost = item.m_Price;
    if (item.m_Upgrades) {
      // An upgrade step has its own currency and price, which replace those of the item.
      currency = (*item.m_Upgrades)[static_cast<size_t>(step)].m_Currency;
      cost = (*item.m_Upgrades)[static_cast<size_t>(step)].m_Amount;
    }
    // The exact amount is enough: with a balance of 100, a cost of 100 passes and leaves 0, while
    // 101 is refused. Missing save data counts as being unable to pay. An item that costs nothing
    // or names no currency skips the test.
    if (cost > 0 && currency && (!save || save->GetCurrency(*currency) < cost)) {
      eng::Log::Info(fmt::format("Item {} costs {} {}, more than the balance", productId, cost, *currency));
      Refuse(productId, purchasing::PurchaseFailureReason::PaymentDeclined);
      return;
    }
    // Set before the event, so a handler that starts another purchase is refused instead of
    // running beside this one.
    m_PurchaseInProgress = true;
    OnStorePurchaseStarted.Raise(productId);
    // The step is captured, so the one charged later is the one whose price was just checked. The
    // last argument also holds the completion back until a page transition has ended.
    RunLater([this, productId, step] { VirtualCompletion(productId, step); }, true);
    return;
  }
  if (!m_Controller) {
    eng::Log::Error("Purchasing is not initialized");
    Refuse(productId, purchasing::PurchaseFailureReason::PurchasingUnavailable);
    return;
  }
  if (!m_Controller->products().WithID(productId)) {
    eng::Log::Error(fmt::format("No product has id {}", productId));
    Refuse(productId, purchasing::PurchaseFailureReason::ProductUnavailable);
    return;
  }
  // From here the flag stays set until the service answers: ProcessPurchase, OnPurchaseFailed and
  // OnDeferred each clear it.
  m_PurchaseInProgress = true;
  OnStorePurchaseStarted.Raise(productId);
  RunLater(
      [this, productId] {
        // Tested again because this runs after the delay, when the controller may have been
        // cleared.
        if (m_Controller) m_Controller->InitiatePurchase(productId);
      },
      false);
}

// Charges the price and records the result in the store save. Buying step 1 of an upgrade for 50
// with a balance of 200 leaves 150 and sets the level to 2; an item without upgrades has its price
// taken off and its purchase count raised by 1.
void cQuorStore::VirtualCompletion(const std::string& productId, int32_t step) {
  auto it = m_StoreItems.find(productId);
  cSaveDataComponent_QuorStore* save = StoreSave();
  if (it != m_StoreItems.end() && save) {
    const cQuorStoreItem& item = it->second;
    if (item.m_Upgrades && static_cast<size_t>(step) < item.m_Upgrades->size()) {
      const auto& up = (*item.m_Upgrades)[static_cast<size_t>(step)];
      if (up.m_Amount != 0) save->AddCurrency(up.m_Currency, -static_cast<int64_t>(up.m_Amount));
      save->SetUpgradeLevel(productId, step + 1);
    } else {
      const int64_t price = item.m_Price;
      if (price != 0 && item.m_Currency) save->AddCurrency(*item.m_Currency, -price);
      save->AddPurchase(productId, 1);
    }
  }
  // Cleared before the event, so a handler may start the next purchase straight away.
  m_PurchaseInProgress = false;
  OnStorePurchaseCompleted.Raise(productId, productId, 1, false, true);
  const bool coinsElsewhere = cSaveDataComponent_QuorStore::CoinsBalance.Set();
  cSaveDataManager* mgr = Main::SaveDataManager.Get();
  // With the coin balance plugged in, the store's own record does not hold the coins, so the whole
  // game is saved. The exception is when the manager already saves on a purchase event; then the
  // store record is enough.
  SaveAfterPurchase(coinsElsewhere && !(mgr && mgr->m_SaveGameOnPurchaseEvent));
}

// Returns true only if no failure was seen by either route, the event or an exception.
// CompletePurchase passes this result on, and it decides whether the service gets its
// confirmation. A missing manager or save component counts as not saved.
bool cQuorStore::SaveAfterPurchase(bool fullSave) {
  cSaveDataManager* mgr = Main::SaveDataManager.Get();
  cSaveDataComponent_QuorStore* save = StoreSave();
  if (!mgr || !save) return false;
  // Any failure reported while the saves of this purchase are written counts: a
  // failed earlier save may be the one holding this grant.
  bool failed = false;
  // Subscribed before the first write is asked for, so that no failure report is missed.
  const eng::EventToken token =
      cSaveDataManager::OnGameDataSaveFailed.Subscribe([&failed](const std::string&, const std::string&) { failed = true; });
  try {
    if (fullSave) mgr->SaveGame();
    else mgr->SaveGame(save);
    // Saves are written in the background; a purchase is on disk before the
    // service hears its confirmation.
    mgr->FlushSaves();
  } catch (const std::exception& e) {
    eng::Log::Error(fmt::format("Saving after a purchase failed: {}", e.what()));
    failed = true;
  }
  // The handler refers to the local variable above, so it must be gone before this function
  // returns.
  cSaveDataManager::OnGameDataSaveFailed.Unsubscribe(token);
  return !failed;
}

// Pending keeps the transaction open at the service until ConfirmPendingPurchase is called.
// Answering that it was complete would close it before the grant is on disk, and a failed save
// could then lose the purchase.
purchasing::PurchaseProcessingResult cQuorStore::ProcessPurchase(const Product& purchasedProduct) {
  m_PurchaseInProgress = false;
  StartRoutine(ConfirmPendingPurchaseDeferred(purchasedProduct));
  return purchasing::PurchaseProcessingResult::Pending;
}

// The product is taken by value, because the routine can go on after the caller's reference has
// ended. A purchase may also arrive before OnInitialized has stored the controller, so the routine
// waits for it.
eng::Routine cQuorStore::ConfirmPendingPurchaseDeferred(Product product) {
  while (!m_Controller) co_await eng::WaitFrames{1};
  if (CompletePurchase(product)) {
    m_Controller->ConfirmPendingPurchase(product);
  } else {
    // Left open, the service delivers it again at the next start, where the
    // saved files tell whether it was granted.
    eng::Log::Warning(fmt::format("The purchase of {} ({}) is not on disk; it stays unconfirmed and is delivered again at the next start",
                                  product.definition.id, product.transactionID.empty() ? "no transaction" : product.transactionID));
  }
}

// Grants one delivered purchase and returns whether that is on disk. The order matters: look for
// an earlier grant, record the transaction, change the balance, tell the game, and save last, so
// that changes made by the event's handlers before it returns can be part of the same save.
bool cQuorStore::CompletePurchase(const Product& product) {
  const std::string& id = product.definition.id;
  const std::string& tx = product.transactionID;
  cSaveDataComponent_QuorStore* save = StoreSave();
  // Returning false leaves the purchase unconfirmed, so it is not lost for want of a place to
  // record it.
  if (!save) {
    eng::Log::Error(fmt::format("No store save data to record the purchase of {}", id));
    return false;
  }
  auto it = m_StoreItems.find(id);
  const cQuorStoreItem* item = it == m_StoreItems.end() ? nullptr : &it->second;
  const bool grantsCurrency = item && item->m_Currency && !item->m_Currency->empty();
  // The coins live in the player's file when the game's balance is plugged in.
  const bool coinsElsewhere = grantsCurrency && cSaveDataComponent_QuorStore::CoinsBalance.Set() &&
                              *item->m_Currency == cQuorStoreCatalog::CURRENCY_COINS;
  cSaveDataManager* mgr = Main::SaveDataManager.Get();
  // When this is set, a balance change asks for its own save, so the final save can be limited to
  // the store record.
  const bool savesOnBalanceChange = mgr && mgr->m_SaveGameOnPurchaseEvent;

  // A currency grant is the one thing a second delivery must not repeat. Owning
  // an item again changes nothing, so a restored item is always granted.
  if (grantsCurrency && !tx.empty() && (save->HasGrantedTransaction(tx) || m_Journal->Contains(tx))) {
    eng::Log::Info(fmt::format("Transaction {} of {} was granted before; confirming it only", tx, id));
    save->AddPurchase(id, -1);
    // No completed event is raised on this path, so the pending entry is taken out here. The save
    // below also leaves savesOnBalanceChange out of account: no balance changes here, so nothing
    // else would ask for the full save.
    save->RemovePendingPurchase(id);
    // The record may be this run's only (an earlier save failed): saved again first.
    return SaveAfterPurchase(coinsElsewhere);
  }
  save->AddPurchase(id, -1);
  // Read before the event goes out. An id that is not pending was not being waited for, so the
  // event reports it as restored.
  const bool pending = save->GetSaveData()->HasPendingPurchase(id);
  int64_t amount = 1;
  const bool isVirtual = item && item->m_Virtual;
  if (grantsCurrency) {
    // Recorded before the balance changes: a save the change itself asks for
    // must already hold the record with the new balance.
    if (!tx.empty()) save->RecordGrantedTransaction(tx, *item->m_Currency, item->m_Reward);
    save->AddCurrency(*item->m_Currency, item->m_Reward);
    // The event's amount is the size of the grant for currency, such as 500 for a 500-coin pack,
    // and 1 for an item.
    amount = item->m_Reward;
  }
  OnStorePurchaseCompleted.Raise(id, product.definition.storeSpecificId, amount, !pending, isVirtual);
  return SaveAfterPurchase(coinsElsewhere && !savesOnBalanceChange);
}

// Only the reason is passed on; the rest of the description is not used.
void cQuorStore::OnPurchaseFailed(const Product& product, const purchasing::PurchaseFailureDescription& failure) {
  OnPurchaseFailed(product, failure.reason);
}

void cQuorStore::OnPurchaseFailed(const Product& product, purchasing::PurchaseFailureReason reason) {
  m_PurchaseInProgress = false;
  // Copied because the event is raised after the delay, when the product reference may no longer
  // be valid. The flag is cleared at once, so a new purchase can start before this failure is
  // announced.
  std::string id = product.definition.id;
  RunLater([id, reason] { OnStorePurchaseFailed.Raise(id, reason); }, false);
}

void cQuorStore::OnDeferred(const Product& product) {
  // A deferred purchase may wait days for approval; holding the flag that long
  // would turn every other purchase away. Its approval still arrives through
  // ProcessPurchase, and its id stays pending until then.
  m_PurchaseInProgress = false;
  OnStorePurchaseDeferred.Raise(product.definition.id);
}

void cQuorStore::OnIAPTransactionFinished(const std::string& strProductID) {
  if (m_PurchaseInProgress && m_Controller) {
    // The argument is the store's product id, which AddItem allows to differ from the item id, so
    // the lookup goes by the store's id.
    if (const Product* p = m_Controller->products().WithStoreSpecificID(strProductID)) {
      CompletePurchase(*p);
      m_PurchaseInProgress = false;
    }
  }
  RunLater([this] { m_NeedsPurchaseUpdate = true; }, false);
}

// ---------------------------------------------------------------- restores

void cQuorStore::RestorePurchases() {
  if (!m_Controller) {
    eng::Log::Error("Purchasing is not initialized");
    // The restore screen and button wait for the end of the restore; it ends here.
    RunLater([this] { OnTransactionsRestored(false, "not initialised"); }, false);
    return;
  }
  OnStoreRestoreStarted.Raise();
  // With the Apple extensions the answer comes from the service. Without them there is nothing to
  // ask, so success is reported after the usual short delay and the caller sees the same start and
  // end events.
  if (m_AppleExtensions) {
    eng::Ref<cQuorStore> self(this);
    m_AppleExtensions->RestoreTransactions([self](bool ok, const std::string& msg) {
      if (cQuorStore* s = self.Get()) s->OnTransactionsRestored(ok, msg);
    });
  } else {
    RunLater([this] { OnTransactionsRestored(true, ""); }, false);
  }
}

// RestorePurchases ends here on each of its paths. The one without a controller raises no started
// event first, so a listener must cope with a completed event on its own. The message text is not
// passed on.
void cQuorStore::OnTransactionsRestored(bool success, const std::string&) {
  eng::Log::Info("Transactions restored.");
  OnStoreRestoreCompleted.Raise(success);
}

// ---------------------------------------------------------------- promotional purchases

void cQuorStore::OnPromotionalPurchase(const Product& product) { StartRoutine(ContinuePromotionalPurchases(product)); }

// Takes up a purchase begun outside the game, once the game can show it. It waits in turn for a
// running purchase, the service, the loading scene and the block switch, looking again each frame,
// and then either announces the attempt or goes on as StartPurchase would. The product is a copy,
// since these waits can be long.
eng::Routine cQuorStore::ContinuePromotionalPurchases(Product product) {
  while (m_PurchaseInProgress) co_await eng::WaitFrames{1};
  while (!m_Controller && !m_AppleExtensions) co_await eng::WaitFrames{1};
  auto loading = [this] {
    // The scene is recognised by its name, so renaming it would end this wait early. No active
    // scene counts as not loading.
    eng::Scene* scene = GetGameObject().GetWorld().ActiveScene();
    return scene && scene->Name() == "Loading";
  };
  while (loading()) co_await eng::WaitFrames{1};
  while (m_bBlockPromotionalPurchases) co_await eng::WaitFrames{1};
  const auto blocked = cQuorStoreCatalog::GetBlockedPromotionalPurchaseList();
  // The blocked list is compared with store-specific ids, while the event below carries the item
  // id.
  if (std::find(blocked.begin(), blocked.end(), product.definition.storeSpecificId) != blocked.end()) {
    while (UITransitioning()) co_await eng::WaitFrames{1};
    // A blocked product is only announced, once the page transition is over. The flag is not set
    // and the service is not told to continue, so other purchases stay possible.
    OnStorePromotionAttempted.Raise(product.definition.id);
    co_return;
  }
  m_PurchaseInProgress = true;
  if (cQuorStoreManager* m = Main::QuorStoreManager.Get()) m->PromotionalPurchaseAttemptStarted(product.definition.id);
  OnStorePurchaseStarted.Raise(product.definition.id);
  RunLater(
      [this] {
        if (m_AppleExtensions) m_AppleExtensions->ContinuePromotionalPurchases();
      },
      false);
}

// ---------------------------------------------------------------- later

void cQuorStore::RunLater(RunLaterDelegate d, bool waitForTransitions) {
  // The delegate is moved into the routine, which owns it until it runs, so whatever it captures
  // by value lives that long.
  StartRoutine(RunLaterPriv(kRunLaterDelay, std::move(d), waitForTransitions));
}

eng::Routine cQuorStore::RunLaterPriv(float delay, RunLaterDelegate d, bool waitForTransitions) {
  // The delay is a minimum: with waitForTransitions, a transition ending after 0.5 s holds the
  // call until then, and without it the call comes on the first check after 0.1 s.
  const double end = eng::Time::RealtimeSinceStartup() + delay;
  while (eng::Time::RealtimeSinceStartup() < end || (waitForTransitions && UITransitioning())) co_await eng::WaitFrames{1};
  d();
}

// ---------------------------------------------------------------- item table

const cQuorStoreItem* cQuorStore::GetStoreItem(const std::string& strID) const {
  // The pointer leads into the table. Adding other items does not move it, but registering the
  // same id again changes what it points to.
  auto it = m_StoreItems.find(strID);
  return it == m_StoreItems.end() ? nullptr : &it->second;
}

int32_t cQuorStore::GetStoreItemReward(const std::string& strID) const {
  const cQuorStoreItem* i = GetStoreItem(strID);
  // An unknown id gives 0 too, so 0 does not show that the item exists.
  return i ? i->m_Reward : 0;
}

const std::map<std::string, cQuorStoreCategory>& cQuorStore::GetCategories() { return cQuorStoreCatalog::Categories(); }
const std::vector<std::pair<std::string, int32_t>>& cQuorStore::GetCurrencies() { return cQuorStoreCatalog::Currencies(); }

const cQuorStoreCategory* cQuorStore::GetCategory(const std::string& strCategory) {
  const auto& c = cQuorStoreCatalog::Categories();
  auto it = c.find(strCategory);
  return it == c.end() ? nullptr : &it->second;
}

bool cQuorStore::IsItemInCategory(const std::string& strCategory, const std::string& strID) {
  const cQuorStoreCategory* c = GetCategory(strCategory);
  // An unknown category gives false, the same as a known one that lacks the item.
  return c && std::find(c->m_ProductIds.begin(), c->m_ProductIds.end(), strID) != c->m_ProductIds.end();
}

std::optional<std::string> cQuorStore::GetCategoryForItem(const std::string& strID) {
  // Categories are visited in order of name, so an item listed in several gets the first of them.
  for (const auto& [name, c] : cQuorStoreCatalog::Categories())
    if (std::find(c.m_ProductIds.begin(), c.m_ProductIds.end(), strID) != c.m_ProductIds.end()) return name;
  return std::nullopt;
}

void cQuorStore::AddItem(cQuorStoreItem item, bool offer, const std::string& strAppleID, const std::string& strGoogleID) {
  // Id and type are copied out because the item is moved into the table before they are used
  // again.
  const std::string id = item.m_ItemID;
  const ProductType type = item.m_Type;
  // Registering an id a second time replaces the earlier item.
  m_StoreItems.insert_or_assign(id, std::move(item));
  // Items that are not offered stay in the table only, which is how virtual ones are kept from the
  // service.
  if (!offer || !m_ConfigBuilder) return;
  // An empty store id falls back to the item id: item "coins_20" with no Apple id is offered there
  // as "coins_20".
  m_ConfigBuilder->AddProduct(id, type,
                              {{"AppleAppStore", strAppleID.empty() ? id : strAppleID},
                               {"GooglePlay", strGoogleID.empty() ? id : strGoogleID}});
}

namespace {
cQuorStoreItem NewItem(const std::string& strID, const std::string& strTitle, const std::string& strDescription, ProductType type) {
  cQuorStoreItem i;
  i.m_ItemID = strID;
  i.m_Title = strTitle;
  i.m_Description = strDescription;
  i.m_Type = type;
  // Every type other than NonConsumable counts as consumable.
  i.m_Consumable = type != ProductType::NonConsumable;
  return i;
}
}  // namespace

void cQuorStore::AddPurchase(const std::string& strTitle, const std::string& strDescription, int64_t price,
                             const std::string& strID, ProductType type, const std::string& strAppleID,
                             const std::string& strGoogleID, bool requiresPurchase) {
  if (!m_ConfigBuilder) return;
  cQuorStoreItem i = NewItem(strID, strTitle, strDescription, type);
  i.m_Price = price;
  i.m_PriceText = PriceToText(price);
  i.m_RequiresPurchase = requiresPurchase;
  AddItem(std::move(i), true, strAppleID, strGoogleID);
}

void cQuorStore::AddCurrencyPurchase(const std::string& strCurrency, int32_t nReward, const std::string& strTitle,
                                     const std::string& strDescription, int64_t price, const std::string& strID,
                                     ProductType type, const std::string& strAppleID, const std::string& strGoogleID) {
  if (!m_ConfigBuilder) return;
  cQuorStoreItem i = NewItem(strID, strTitle, strDescription, type);
  i.m_Price = price;
  i.m_PriceText = PriceToText(price);
  i.m_Currency = strCurrency;
  i.m_Reward = nReward;
  // A currency pack with a price of 0 is kept in the table but not offered to the service.
  AddItem(std::move(i), price > 0, strAppleID, strGoogleID);
}

void cQuorStore::AddVirtualPurchase(const std::string& strTitle, const std::string& strDescription,
                                    const std::string& strCurrency, int64_t currencyCost, const std::string& strID,
                                    ProductType type) {
  if (!m_ConfigBuilder) return;
  cQuorStoreItem i = NewItem(strID, strTitle, strDescription, type);
  i.m_Price = currencyCost;
  // The cost is a count of soft currency, so 250 is shown as "250" and does not go through
  // PriceToText, which handles real-money prices.
  i.m_PriceText = std::to_string(currencyCost);
  i.m_Currency = strCurrency;
  i.m_Virtual = true;
  AddItem(std::move(i), false, "", "");
}

void cQuorStore::AddVirtualPrize(const std::string& strTitle, const std::string& strDescription, const std::string& strPrize,
                                 int32_t amount, const std::string& strID) {
  if (!m_ConfigBuilder) return;
  cQuorStoreItem i = NewItem(strID, strTitle, strDescription, ProductType::Consumable);
  i.m_Price = amount;
  i.m_PriceText = std::to_string(amount);
  i.m_Currency = strPrize;
  i.m_Reward = amount;
  i.m_Virtual = true;
  i.m_IsPrize = true;
  AddItem(std::move(i), false, "", "");
}

// Needs no purchase configuration, as the item goes into the table only. No price is set on the
// item itself, because StartPurchase and VirtualCompletion take it from the step being bought.
void cQuorStore::AddUpgradeableItem(const std::string& strTitle, const std::string& strDescription, const std::string& strID,
                                    std::vector<cQuorStoreItem::sUpgrade> upgrades) {
  cQuorStoreItem i = NewItem(strID, strTitle, strDescription, ProductType::NonConsumable);
  i.m_Virtual = true;
  i.m_Upgrades = std::move(upgrades);
  AddItem(std::move(i), false, "", "");
}

void cQuorStore::UpdatePurchaseReward(const std::string& strID, int32_t nReward, const std::optional<std::string>& strCurrency) {
  auto it = m_StoreItems.find(strID);
  if (it == m_StoreItems.end()) return;
  // Three cases: a name sets the currency, an empty string keeps the present one, and no value
  // clears it, after which CompletePurchase treats the item as granting no currency. The reward is
  // replaced in all three.
  if (!(strCurrency && strCurrency->empty())) it->second.m_Currency = strCurrency;
  it->second.m_Reward = nReward;
}
