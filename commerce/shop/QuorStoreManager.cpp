/*
 * Runs a purchase from the button press to its answer, and gives, equips and takes items through
 * the save component. StartPurchaseItem fills m_PurchaseItem, opens the wait page and calls the
 * store core; the answer comes back as a core event, which StoreEventHandler passes to
 * ProcessPurchase. A second listener on the completed event, onItemPurchased, shows the message
 * and frees the guard m_LastAttemptedPurchase. Awake must run before Start, since Start subscribes
 * to the monitors that Awake creates. The services are looked up through Main at each use and may
 * be null, so the methods check them first.
 */
#include "commerce/shop/QuorStoreManager.h"

#include <fmt/format.h>

#include "commerce/shop/PurchaseMessage.h"
#include "commerce/shop/QuorStoreCatalog.h"
#include "commerce/shop/SaveDataComponent_QuorStore.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "foundation/Main.h"
#include "foundation/app/QuorApp.h"
#include "foundation/config/GameplayConfiguration.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "ui/pages/UIManager.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/state/AdvertRemovalLink.h"
#include "ui/state/GameManager.h"

ENG_COMPONENT(cQuorStoreManager);

cQuorStoreManager::sPurchaseItem cQuorStoreManager::m_PurchaseItem;

namespace {
cQuorStoreManager* Facade() { return Main::QuorStoreManager.Get(); }
cQuorStore* Core() { return Main::QuorStore.Get(); }
cSaveDataComponent_QuorStore* Save() { return Main::SaveDataComponentQuorStore.Get(); }

// A term without a translation falls back to the English text, so an alert or item name still has
// words to show.
std::string Translated(std::string_view term, std::string_view english) {
  auto t = Ventrix::Base::Runtime::LocalisationBridge::Get().Translate(term);
  return t ? *t : std::string(english);
}

// The undo closure holds the event by reference, so the event must outlive it. The events passed
// in are static members, which do.
template <class E, class F> void Listen(std::vector<std::function<void()>>& undo, E& event, F&& handler) {
  eng::EventToken t = event.Subscribe(std::forward<F>(handler));
  undo.push_back([&event, t] { event.Unsubscribe(t); });
}
}  // namespace

// ---------------------------------------------------------------- event handler

StoreEventHandler::StoreEventHandler() {
  using R = eng::purchasing::PurchaseFailureReason;
  // The handlers capture nothing and look the facade up when the event fires, so an event that
  // arrives without a facade is dropped. The empty id is enough here, because ProcessPurchase does
  // not compare ids on a failure.
  Listen(m_Unsubscribe, cQuorStore::OnStoreInitialisationFailed, [](eng::purchasing::InitializationFailureReason) {
    if (auto* f = Facade()) f->ProcessPurchase(false, "");
  });
  Listen(m_Unsubscribe, cQuorStore::OnStorePurchaseCompleted, [](const std::string& id, const std::string&, int64_t, bool, bool) {
    if (auto* f = Facade()) f->ProcessPurchase(true, id);
  });
  Listen(m_Unsubscribe, cQuorStore::OnStorePurchaseFailed, [](const std::string& id, R) {
    if (auto* f = Facade()) f->ProcessPurchase(false, id);
  });
  // A deferred purchase may be approved much later, so the wait ends now as a failure and the
  // interface is free again. If the approval comes when nothing is waiting, ProcessPurchase runs
  // no success call-back, but onItemPurchased still shows the message.
  Listen(m_Unsubscribe, cQuorStore::OnStorePurchaseDeferred, [](const std::string& id) {
    if (auto* f = Facade()) f->ProcessPurchase(false, id);
  });
  Listen(m_Unsubscribe, cQuorStore::OnStorePurchaseUnexpectedError,
         [](const std::string& id, cQuorStore::ErrorCode code) { onUnexpectedStoreError(id, code); });
  Listen(m_Unsubscribe, cQuorStore::OnStoreRestoreCompleted, [](bool) {
    if (auto* f = Facade()) f->RestorePurchasesComplete(false);
  });
  Listen(m_Unsubscribe, cSaveDataComponent_QuorStore::OnCategorySelectionChanged, [](const std::string&, const std::string&) {});
}

StoreEventHandler::~StoreEventHandler() {
  // Without this, each new handler would add another set of listeners to the static events, and
  // one answer would be processed several times.
  for (auto& u : m_Unsubscribe) u();
}

// Picks the alert text by error code, each with an English fallback. A new alert is put up just
// when no native message is showing, so alerts do not stack.
void StoreEventHandler::onUnexpectedStoreError(const std::string&, cQuorStore::ErrorCode errorCode) {
  const bool purchaseError = errorCode == cQuorStore::ErrorCode::PurchaseError;
  eng::Log::Info(purchaseError ? "Unexpected Store Error - purchase failure"
                               : "Unexpected Store Error - general error. No further info");
  const std::string title = Translated("System/SYS_ERR_01", "Error");
  const std::string message =
      purchaseError ? Translated("System/SYS_PUR_ERR_03",
                                 "An error occured when trying to purchase. Please check your internet connection and account settings")
                    : Translated("System/SYS_PUR_ERR_01", "An error occured when trying to purchase.");
  const std::string button = Translated("System/SYS_OK_01", "OK");
  QuorApp* app = Main::QuorApp.Get();
  const bool showing = app && app->IsShowingNativeMessage();
  if (showing && purchaseError) return;
  if (!showing && app) app->ShowNativeAlert(QuorApp::eNativeMessageType::NATIVE_MESSAGE_NO_CONNECTION_FOR_PURCHASE, title, message, button);
  // The purchase in flight is ended as failed, which closes the wait page and runs the caller's
  // failure call-back. With no purchase waiting, this merely resets the record.
  if (auto* f = Facade()) f->ProcessPurchase(false, "");
}

// ---------------------------------------------------------------- facade

void cQuorStoreManager::ResetStatics() {
  m_PurchaseItem.ResetToDefault();
  OnStartMarketPurchase.Clear();
  OnEndMarketPurchase.Clear();
  OnStartMarketRestore.Clear();
  OnEndMarketRestore.Clear();
  OnItemRestorePurchase.Clear();
  OnCantAffordVirtualItem.Clear();
  OnGiveCurrencyForFree.Clear();
  OnGiveItemForFree.Clear();
}

void cQuorStoreManager::Awake() {
  // The facade is published before the monitors and the event handler are made, since those
  // handlers find it through Main.
  Main::QuorStoreManager = eng::Ref<cQuorStoreManager>(this);
  Main::InAppPurchasing = std::make_shared<cInAppPurchaseMonitor>();
  Main::NoAds = std::make_shared<cSimpleStoreItem>(cQuorStoreCatalog::REMOVE_ADVERTS_01_ID);
  // Readers of the coin balance (displays, rewards, the starting grant) expect a
  // dealer here; nothing else creates one.
  Main::Coins = std::make_shared<cCurrencyDealer>(cQuorStoreCatalog::CURRENCY_COINS);
  m_MonitorToken = Main::InAppPurchasing->Subscribe(
      [this](cInAppPurchaseMonitor::EventType t, const std::string& id) { onInAppPurchaseEvent(t, id); });
  m_EventHandler = std::make_unique<StoreEventHandler>();
  // The lookups store positions in the icon vectors, so the vectors must be filled before Awake
  // and not reordered after it. emplace keeps the first entry of a repeated name: with "a" at 0
  // and 2, "a" stays 0.
  for (size_t i = 0; i < m_CurrencyIcons.size(); ++i)
    m_CurrencyIconLookup.emplace(m_CurrencyIcons[i].m_CurrencyName, static_cast<int32_t>(i));
  for (size_t i = 0; i < m_IAPIcons.size(); ++i) m_IAPIconLookup.emplace(m_IAPIcons[i].m_ProductID, static_cast<int32_t>(i));
}

void cQuorStoreManager::Start() {
  // The app state machine and the title page live below the store: they hear of
  // advert removal through these links (the observer replays an owned item at once).
  cAdvertRemovalLink::owned = [] { return Main::NoAds && Main::NoAds->Owned(); };
  // An ownership check that is already installed is left in place.
  if (!cGameManager::m_Adverts.noAdsOwned) cGameManager::m_Adverts.noAdsOwned = cAdvertRemovalLink::owned;
  // Subscribing comes after the ownership link is set, because the replay for an owned item runs
  // inside this call and its listeners may ask the link.
  m_NoAdsToken = Main::NoAds->Subscribe([](cSimpleStoreItem::EventType t) {
    // The cast goes by number, so eRemoveAdsEvent and cSimpleStoreItem::EventType must keep
    // matching values.
    if (cGameManager* gm = Main::GameManager.Get()) gm->OnRemoveAdsStoreEvent(static_cast<cGameManager::eRemoveAdsEvent>(t));
    cAdvertRemovalLink::Changed.Raise(t != cSimpleStoreItem::EventType::NEWLY_LOST);
  });
  // Leaving the looks page while a real-money purchase runs would leave its
  // answer to a page that is gone: the press is dropped, with no feedback.
  cButtonActions::RegisterGate(eButton::CHARACTER_SELECT_LEAVE, [](cButton*) {
    // False holds the press back. With no monitor there is nothing known to be in progress, and
    // the press goes through.
    return !(Main::InAppPurchasing && !Main::InAppPurchasing->KnownToBeInProgress().empty());
  });
  // The title's remove-adverts button sells advert removal.
  cButtonActions::Register(eButton::ADS_REMOVE, [](cButton*) {
    // No call-backs are needed: the result reaches the game through the Main::NoAds subscription
    // above.
    if (cQuorStoreManager* store = Main::QuorStoreManager.Get())
      store->StartPurchaseItem(cQuorStoreCatalog::REMOVE_ADVERTS_01_ID, true, {}, {}, {});
  });
  // This listener captures this, so OnDestroy must remove it before the object goes.
  m_CompletedToken = cQuorStore::OnStorePurchaseCompleted.Subscribe(
      [this](const std::string& id, const std::string& sid, int64_t amount, bool restored, bool isVirtual) {
        onItemPurchased(id, sid, amount, restored, isVirtual);
      });
  // The starting coins, once per save (the dealer's "_starting" entry counts
  // them). Set once the save is loaded and, being asked after every Awake, after
  // Cash is bound to its record, which would otherwise replace the grant.
  m_StartingCoinsToken = cSaveDataManager::BindWhenLoaded([] {
    if (Main::Coins && Main::Config) Main::Coins->SetStartingAmount(Main::Config->m_nInitialCoins);
  });
}

// Takes down what Awake and Start set up. A zero token means not subscribed, so this also works
// when Start has not run. Listeners that captured this would otherwise be called on a destroyed
// facade, and the button entries would stay registered after it.
void cQuorStoreManager::OnDestroy() {
  if (m_StartingCoinsToken) cSaveDataManager::OnGameDataLoaded.Unsubscribe(m_StartingCoinsToken);
  m_StartingCoinsToken = 0;
  if (m_CompletedToken) cQuorStore::OnStorePurchaseCompleted.Unsubscribe(m_CompletedToken);
  m_CompletedToken = 0;
  if (Main::InAppPurchasing && m_MonitorToken) Main::InAppPurchasing->Unsubscribe(m_MonitorToken);
  m_MonitorToken = 0;
  if (Main::NoAds && m_NoAdsToken) Main::NoAds->Unsubscribe(m_NoAdsToken);
  m_NoAdsToken = 0;
  cAdvertRemovalLink::owned = nullptr;
  cButtonActions::Unregister(eButton::ADS_REMOVE);
  cButtonActions::UnregisterGate(eButton::CHARACTER_SELECT_LEAVE);
  m_EventHandler.reset();
  // The record outlives the scene; its call-backs point into it.
  m_PurchaseItem.ResetToDefault();
}

bool cQuorStoreManager::IsPurchasingAvailableForItem(const std::string& itemId) const {
  cQuorStore* core = Core();
  return core && core->IsPurchasingAvailableForItem(itemId);
}

// Starts a purchase unless one is in flight, in which case the call is dropped and none of the
// call-backs run. Otherwise the call-backs are held in m_PurchaseItem until ProcessPurchase or
// FailPurchase takes them out. A refusal runs the failure call-back before this method returns, so
// callers must be ready for that.
void cQuorStoreManager::StartPurchaseItem(const std::string& itemId, bool showWait, StartPurchaseCallback start,
                                          SuccessfulPurchaseCallback success, FailedPurchaseCallback failed) {
  if (!m_LastAttemptedPurchase.empty()) return;
  cUIManager* ui = Main::UIManager.Get();
  const bool waitPanel = showWait && ui && ui->TryGetPage(ePage::PURCHASE_IN_PROGRESS_SCREEN);
  // The guard is set before the start call-back runs, so a purchase started from inside that
  // call-back is turned away.
  m_LastAttemptedPurchase = itemId;
  m_PurchaseItem.ResetToDefault();
  m_PurchaseItem.m_ItemID = itemId;
  m_PurchaseItem.m_PurchaseState = ePurchaseState::STATE_START_PURCHASE;
  m_PurchaseItem.m_ShowWaitPanel = waitPanel;
  m_PurchaseItem.m_StartCallback = std::move(start);
  m_PurchaseItem.m_SuccessfulCallback = std::move(success);
  m_PurchaseItem.m_FailedCallback = std::move(failed);

  if (m_PurchaseItem.m_StartCallback) m_PurchaseItem.m_StartCallback();
  // Must be set before the core is called: an answer that arrives during core->StartPurchase would
  // otherwise find the wrong state, and ProcessPurchase would throw the record away.
  m_PurchaseItem.m_PurchaseState = ePurchaseState::STATE_WAITING_FOR_COMPLETION;
  // ShowWaitPopup raises OnStartMarketPurchase itself, so the event goes out once on either path.
  if (waitPanel) ShowWaitPopup();
  else OnStartMarketPurchase.Raise();

  cQuorStore* core = Core();
  cSaveDataComponent_QuorStore* save = Save();
  const cQuorStoreItem* item = core ? core->GetStoreItem(itemId) : nullptr;
  // A consumable can be bought again and again; another item just while the save does not hold it.
  // Without a save component ownership cannot be checked, so a non-consumable is refused.
  if (m_QuorStoreInitialised && item && (item->m_Consumable || (save && !save->HavePurchase(itemId)))) {
    // Opens the page for callers that passed showWait as false too. The id is noted so that
    // onInAppPurchaseEvent can hide the page when this item's purchase stops.
    if (ui && ui->TryGetPage(ePage::PURCHASE_IN_PROGRESS_SCREEN) && !ui->IsPageActive(ePage::PURCHASE_IN_PROGRESS_SCREEN)) {
      m_PurchaseAttemptItemId = itemId;
      ui->ShowPage(ePage::PURCHASE_IN_PROGRESS_SCREEN);
    }
    core->StartPurchase(itemId);
    return;
  }
  // Reached when the store is not initialised, the item is unknown or it is already owned.
  FailPurchase();
}

// Ends the purchase as failed. The record is moved out and reset first, so a call-back that leads
// back into ProcessPurchase finds nothing waiting and cannot end the purchase twice. The guard is
// freed after the failure call-back, so a retry made directly inside that call-back is turned
// away.
void cQuorStoreManager::FailPurchase() {
  sPurchaseItem item = std::move(m_PurchaseItem);
  m_PurchaseItem.ResetToDefault();
  CloseWaitPopup();
  if (item.m_FailedCallback) item.m_FailedCallback();
  PurchaseHandled(item.m_ItemID);
  item.m_PurchaseState = ePurchaseState::STATE_ERROR;
}

// Moves the record out before the call-back for the same reason as FailPurchase. The guard is not
// freed here: onItemPurchased does that from its own subscription to the completed event.
void cQuorStoreManager::SucceedPurchase() {
  sPurchaseItem item = std::move(m_PurchaseItem);
  m_PurchaseItem.ResetToDefault();
  CloseWaitPopup();
  if (item.m_SuccessfulCallback) item.m_SuccessfulCallback(item.m_ItemID);
  item.m_PurchaseState = ePurchaseState::STATE_COMPLETED;
}

// Settles the waiting purchase. A failure ends it whatever id it carries, while a success must
// name the waiting item: if "a" is waiting, a completed "b" leaves it waiting.
void cQuorStoreManager::ProcessPurchase(bool success, const std::string& itemId) {
  if (m_PurchaseItem.m_PurchaseState != ePurchaseState::STATE_WAITING_FOR_COMPLETION) {
    m_PurchaseItem.ResetToDefault();
    return;
  }
  if (!success) FailPurchase();
  else if (itemId == m_PurchaseItem.m_ItemID) SucceedPurchase();
}

// Restored items raise their own event and show no message, so restoring many items does not flood
// the screen. For a fresh purchase the message names the item, and gives an amount just for
// real-money items that grant coins; others pass 0.
void cQuorStoreManager::onItemPurchased(const std::string& id, const std::string&, int64_t amount, bool restored, bool isVirtual) {
  if (!restored)
    if (eng::World* world = eng::World::CurrentOrNull()) {
      const cQuorStore* store = Main::QuorStore.Get();
      const cQuorStoreItem* item = store ? store->GetStoreItem(id) : nullptr;
      // A virtual item's currency is its price; a pack's is what it gives.
      const bool coins = !isVirtual && item && item->m_Currency && *item->m_Currency == cQuorStoreCatalog::CURRENCY_COINS;
      cPurchaseMessage::Show(*world, cPurchaseMessage::Text(GetItemName(id, true), coins ? amount : 0));
    }
  if (restored) {
    OnItemRestorePurchase.Raise(id);
    // A restored delivery of the very item in flight is its completion: left
    // set, the guard would turn every later purchase away.
    if (id == m_LastAttemptedPurchase) PurchaseHandled(id);
    return;
  }
  PurchaseHandled(id);
}

// Hides the wait page when the purchase it was opened for stops. Promotional purchases depend on
// this: they have no m_PurchaseItem record, so ProcessPurchase does not close the page for them.
void cQuorStoreManager::onInAppPurchaseEvent(cInAppPurchaseMonitor::EventType eventType, const std::string& itemId) {
  if (eventType != cInAppPurchaseMonitor::EventType::PURCHASE_STOPPING) return;
  cUIManager* ui = Main::UIManager.Get();
  if (ui && ui->IsPageActive(ePage::PURCHASE_IN_PROGRESS_SCREEN) && itemId == m_PurchaseAttemptItemId)
    ui->HidePage(ePage::PURCHASE_IN_PROGRESS_SCREEN);
}

// Notes the id without touching the guard or the record, so the interface can still start a
// purchase of its own.
void cQuorStoreManager::PromotionalPurchaseAttemptStarted(const std::string& itemId) {
  if (cUIManager* ui = Main::UIManager.Get(); ui && ui->TryGetPage(ePage::PURCHASE_IN_PROGRESS_SCREEN))
    ui->ShowPage(ePage::PURCHASE_IN_PROGRESS_SCREEN);
  m_PurchaseAttemptItemId = itemId;
}

void cQuorStoreManager::ShowWaitPopup() {
  OnStartMarketPurchase.Raise();
  if (cUIManager* ui = Main::UIManager.Get(); ui && ui->TryGetPage(ePage::PURCHASE_IN_PROGRESS_SCREEN))
    ui->ShowPage(ePage::PURCHASE_IN_PROGRESS_SCREEN);
}

// Raises the end event even when no page is open, to match the start event that StartPurchaseItem
// raises with or without a wait panel.
void cQuorStoreManager::CloseWaitPopup() {
  OnEndMarketPurchase.Raise();
  if (cUIManager* ui = Main::UIManager.Get(); ui && ui->IsPageActive(ePage::PURCHASE_IN_PROGRESS_SCREEN))
    ui->HidePage(ePage::PURCHASE_IN_PROGRESS_SCREEN);
}

// The end event normally follows from the core's OnStoreRestoreCompleted, through
// StoreEventHandler.
void cQuorStoreManager::RestorePurchases() {
  OnStartMarketRestore.Raise();
  if (cQuorStore* core = Core()) core->RestorePurchases();
  else RestorePurchasesComplete(false);  // nothing to restore from: the restore ends now
}

void cQuorStoreManager::RestorePurchasesComplete(bool) { OnEndMarketRestore.Raise(); }

// ---------------------------------------------------------------- item information

std::string cQuorStoreManager::Text(const std::string& term, bool translate, int32_t reward) const {
  // Untranslated text is returned as it stands, with any "{amount}" still in it.
  if (!translate) return term;
  std::string s = Translated(term, term);
  const std::string amount = std::to_string(reward);
  // The 8 is the length of "{amount}". For "Get {amount} coins" and a reward of 95 the match is at
  // 4, the text becomes "Get 95 coins" and the search goes on at 6, behind the inserted number.
  for (size_t at = s.find("{amount}"); at != std::string::npos; at = s.find("{amount}", at + amount.size()))
    s.replace(at, 8, amount);
  return s;
}

std::string cQuorStoreManager::GetItemName(const std::string& storeId, bool translate) const {
  // An empty id, a missing core and an unknown item all lead to an empty name, so callers need no
  // check of their own.
  const cQuorStoreItem* i = storeId.empty() || !Core() ? nullptr : Core()->GetStoreItem(storeId);
  return i ? Text(i->m_Title, translate, i->m_Reward) : std::string();
}

std::string cQuorStoreManager::GetItemDescription(const std::string& storeId, bool translate) const {
  const cQuorStoreItem* i = storeId.empty() || !Core() ? nullptr : Core()->GetStoreItem(storeId);
  return i ? Text(i->m_Description, translate, i->m_Reward) : std::string();
}

int32_t cQuorStoreManager::GetRewardAmount(const std::string& storeId) const {
  const cQuorStoreItem* i = storeId.empty() || !Core() ? nullptr : Core()->GetStoreItem(storeId);
  return i ? i->m_Reward : 0;
}

std::string cQuorStoreManager::GetItemCost(const std::string& itemId) const {
  const cQuorStoreItem* i = Core() ? Core()->GetStoreItem(itemId) : nullptr;
  return i ? i->m_PriceText : std::string();
}

double cQuorStoreManager::GetItemCostAsDouble(const std::string& itemId) const {
  const cQuorStoreItem* i = Core() ? Core()->GetStoreItem(itemId) : nullptr;
  // 499 becomes 4.99. A double cannot hold most such values exactly, so sums and comparisons
  // belong on m_Price.
  return i ? static_cast<double>(i->m_Price) / 100.0 : 0.0;
}

std::string cQuorStoreManager::GetCurrencyIcon(const std::string& currencyName, eCurrencyIconSizes iconSize) const {
  auto it = m_CurrencyIconLookup.find(currencyName);
  if (it == m_CurrencyIconLookup.end()) return {};
  const cCurrencyIcons& c = m_CurrencyIcons[static_cast<size_t>(it->second)];
  switch (iconSize) {
    case eCurrencyIconSizes::CURRENCY_ICON_SMALL: return c.m_IconSmall;
    case eCurrencyIconSizes::CURRENCY_ICON_MEDIUM: return c.m_IconMedium;
    case eCurrencyIconSizes::CURRENCY_ICON_LARGE: return c.m_IconLarge;
  }
  // Reached by a value outside the enum, for instance one cast from a number.
  return {};
}

std::string cQuorStoreManager::GetIAPIcon(const std::string& storeId) const {
  auto it = m_IAPIconLookup.find(storeId);
  return it == m_IAPIconLookup.end() ? std::string() : m_IAPIcons[static_cast<size_t>(it->second)].m_Icon;
}

// ---------------------------------------------------------------- gifts

void cQuorStoreManager::GiveCurrencyForFree(const std::string& currencyId, int64_t amount, const std::string& why) {
  if (auto* s = Save()) s->AddCurrency(currencyId, amount);
  // Raised after the save call, so listeners that read the balance come after the grant.
  OnGiveCurrencyForFree.Raise(currencyId, amount, why);
}

// Gives an item without payment and reports whether it was given. A non-consumable the save
// already holds is refused, with no event.
bool cQuorStoreManager::GiveItemForFree(const std::string& itemId, const std::string& why, bool bSilent) {
  cQuorStore* core = Core();
  cSaveDataComponent_QuorStore* save = Save();
  const cQuorStoreItem* item = core ? core->GetStoreItem(itemId) : nullptr;
  if (!item || !save) {
    eng::Log::Info(fmt::format("GiveItemForFree : {} not found in store", itemId));
    return false;
  }
  if (!item->m_Consumable && save->HavePurchase(itemId)) return false;
  // An ordinary item is booked under its own id. A prize stands for its contents: with m_Currency
  // "currency_coins" and m_Reward 20 it adds 20 coins, and with another id it books 20 of that id.
  // A coin prize raises both the currency event and the item event.
  if (!item->m_IsPrize) save->AddPurchase(itemId, -1);
  else if (item->m_Currency && cQuorStoreCatalog::IsCurrency(*item->m_Currency)) GiveCurrencyForFree(*item->m_Currency, item->m_Reward, why);
  else if (item->m_Currency) save->AddPurchase(*item->m_Currency, item->m_Reward);
  OnGiveItemForFree.Raise(itemId, why, bSilent);
  return true;
}

// Makes the item the selection of its category. Ownership is not checked here, so that is up to
// the caller.
bool cQuorStoreManager::EquipItem(const std::string& itemId, bool bConsume, bool bForce) {
  auto category = cQuorStore::GetCategoryForItem(itemId);
  cSaveDataComponent_QuorStore* save = Save();
  if (!category || category->empty() || !save) {
    eng::Log::Info(fmt::format("EquipItem : {} has no category", itemId));
    return false;
  }
  // Without bForce, an item already selected returns false before the consume step, so no copy is
  // used up for nothing.
  if (!bForce) {
    auto current = save->GetCategorySelection(*category);
    if (current && *current == itemId) return false;
  }
  save->SelectInCategory(*category, itemId);
  if (bConsume) save->RemovePurchase(itemId);
  return true;
}

// Returns true just when the save held the item and its removal was requested, so a caller can tie
// a cost to the result.
bool cQuorStoreManager::TakeItem(const std::string& itemId) {
  cSaveDataComponent_QuorStore* save = Save();
  if (!save || !save->HavePurchase(itemId)) return false;
  save->RemovePurchase(itemId);
  return true;
}
