/*
 * Keeps in-memory mirrors of store and save state and turns their changes into observer events.
 * Construction ends in Begin, which connects at once or waits for the purchase service or the save
 * data; ConnectToStore then subscribes to the source events before any state is read. Writes
 * travel the other way: Draw or Select changes the save component, whose event comes back to an
 * on... handler that updates the fields and tells observers. Those who subscribe before the
 * connection hear the state from ConnectToStore, later ones from Subscribe.
 */
#include "commerce/shop/QuorStoreMonitors.h"

#include <algorithm>

#include <fmt/format.h>

#include "commerce/shop/QuorStore.h"
#include "commerce/shop/QuorStoreManager.h"
#include "commerce/shop/SaveDataComponent_QuorStore.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"

namespace {
cSaveDataComponent_QuorStore* Save() { return Main::SaveDataComponentQuorStore.Get(); }

// Subscribes and files the matching unsubscribe in one step, so a handler that captures a monitor
// cannot be forgotten at its destruction. The event is kept by reference and must therefore
// outlive the monitor.
template <class E, class F> void Listen(std::vector<std::function<void()>>& undo, E& event, F&& handler) {
  eng::EventToken t = event.Subscribe(std::forward<F>(handler));
  undo.push_back([&event, t] { event.Unsubscribe(t); });
}
}  // namespace

// ---------------------------------------------------------------- base

cQuorStoreMonitor::~cQuorStoreMonitor() {
  // The handlers hold a plain pointer to this object; an event raised after its death would call
  // into freed memory if they stayed subscribed.
  for (auto& u : m_Unsubscribe) u();
}

void cQuorStoreMonitor::Begin() {
  if (m_IAPMonitor) {
    cQuorStoreManager* m = Main::QuorStoreManager.Get();
    // A purchase monitor that is created after the store came up must not wait for the event,
    // which would already have passed; it falls through to SetupConnection below.
    if (!m || !m->HasQuorStoreBeenInitialised()) {
      // The store empties this event after raising it once; the token is only
      // for a monitor that dies first.
      Listen(m_Unsubscribe, cQuorStore::OnStoreInitialised, [this](const std::vector<cQuorStore::Product>&) { SetupConnection(); });
      return;
    }
  } else {
    cSaveDataComponent_QuorStore* s = Save();
    if (!s || !s->IsSaveDataLoaded()) {
      Listen(m_Unsubscribe, cSaveDataManager::OnGameDataLoaded, [this] { SetupConnection(); });
      return;
    }
  }
  SetupConnection();
}

// Runs ConnectToStore at most once, even if the awaited event is raised again. The flag is set
// first because ConnectToStore already calls observers and the save, and code reached from there
// must find the monitor connected.
void cQuorStoreMonitor::SetupConnection() {
  if (connectedToStore) return;
  connectedToStore = true;
  ConnectToStore();
}

// Guards the calls that write to the save: before the connection they log and drop the request
// instead of queueing it.
bool cQuorStoreMonitor::CheckStoreConnection() const {
  if (connectedToStore) return true;
  eng::Log::Exception(fmt::format("{} not initialized", m_IAPMonitor ? "QuorStore" : "QuorStoreSave"));
  return false;
}

// ---------------------------------------------------------------- currency dealer

cCurrencyDealer::cCurrencyDealer(std::string id) : cCurrencyDealer(std::move(id), false) {}

// With deferBegin a derived class calls Begin itself. Begin can reach the virtual BalanceToReport,
// and during this constructor that call would still resolve to the base version, with the derived
// fields not yet set.
cCurrencyDealer::cCurrencyDealer(std::string id, bool deferBegin) : cQuorStoreMonitor(false), currencyID(std::move(id)) {
  if (!deferBegin) Begin();
}

// Adds what the save has confirmed, what was collected but not deposited, and what was sent to the
// save but not yet confirmed by its event. Money moves between the three parts without changing
// the total.
int64_t cCurrencyDealer::Sum() const { return SaturatingAdd(SaturatingAdd(persistedAmount, collectedAmount), collectionDeposit); }
int64_t cCurrencyDealer::BalanceToReport() const { return Sum(); }

void cCurrencyDealer::ConnectToStore() {
  Listen(m_Unsubscribe, cSaveDataComponent_QuorStore::OnCurrencyBalanceChanged,
         [this](const std::string& id, int64_t balance, int64_t added) { onCurrencyBalanceChanged(id, balance, added); });
  // Read after subscribing and before the starting amount is given, so the event caused by that
  // gift updates a valid balance.
  persistedAmount = Save() ? Save()->GetCurrency(currencyID) : 0;
  ProvideStartingAmount(false);
  // Tells the observers that subscribed before the connection; the starting amount is already
  // included, so they get one opening figure.
  observers.Raise(EventType::OPENING_BALANCE, BalanceToReport());
}

// Tops the player up to startingAmount, counting what earlier calls gave under the "_starting"
// key. If 100 was given and the amount is now 150, 50 is added and the record becomes 150; if the
// amount drops to 80, nothing is taken back.
void cCurrencyDealer::ProvideStartingAmount(bool notify) {
  cSaveDataComponent_QuorStore* s = Save();
  if (!s || startingAmount <= 0) return;
  const std::string key = currencyID + "_starting";
  const int64_t given = s->GetCurrency(key);
  if (given >= startingAmount) return;
  const int64_t d = startingAmount - given;
  // Counted before the save is touched, so that when the balance event arrives the total is the
  // same before and after, and no UPDATED_BALANCE goes out for the gift.
  collectionDeposit = SaturatingAdd(collectionDeposit, d);
  // The coins and the record that they were given reach the disk in one save: a
  // kill between two saves would otherwise find one without the other, and give
  // the coins again or never.
  {
    cSaveDataManager::SaveTogether together("the starting coins");
    s->AddCurrency(key, d);
    s->AddCurrency(currencyID, d);
  }
  if (notify) observers.Raise(EventType::OPENING_BALANCE, BalanceToReport());
}

// Before the connection the amount is only stored, and ConnectToStore hands it out. Afterwards the
// difference is given at once and announced as a new OPENING_BALANCE.
void cCurrencyDealer::SetStartingAmount(int64_t amount) {
  if (amount == startingAmount) return;
  startingAmount = amount;
  if (connectedToStore) ProvideStartingAmount(true);
}

eng::EventToken cCurrencyDealer::Subscribe(Observer observer) {
  // Replayed before the observer joins the list. Without a connection nothing is sent, since the
  // balance is still unknown and ConnectToStore will raise it.
  if (connectedToStore) observer(EventType::OPENING_BALANCE, BalanceToReport());
  return observers.Subscribe(std::move(observer));
}

// Holds the amount in memory only: it shows in the reported balance at once but reaches the save
// with DepositCollected. It works before the connection too, and is then part of the opening
// balance.
void cCurrencyDealer::Collect(int64_t amount) {
  if (amount == 0) return;
  collectedAmount = SaturatingAdd(collectedAmount, amount);
  if (connectedToStore) observers.Raise(EventType::UPDATED_BALANCE, BalanceToReport());
}

void cCurrencyDealer::DepositCollected(const std::string&) {
  if (!CheckStoreConnection() || collectedAmount == 0) return;
  const int64_t amount = collectedAmount;
  // The amount moves to collectionDeposit before the save is called, because the balance event
  // clears that field. With 100 saved and 30 collected the sum is 130 before the move, after it,
  // and once the event sets persistedAmount to 130. Calling the save first would let the handler
  // see 130 + 30 = 160.
  collectedAmount = 0;
  collectionDeposit = SaturatingAdd(collectionDeposit, amount);
  Save()->AddCurrency(currencyID, amount);
}

void cCurrencyDealer::DepositReward(int64_t amount, const std::string&) {
  if (CheckStoreConnection()) Save()->AddCurrency(currencyID, amount);
}

void cCurrencyDealer::DepositRewardDelayed(int64_t amount, const std::string&, float delay) {
  // The save changes now but raises its event after the delay, so persistedAmount and the reported
  // balance lag behind until then.
  if (CheckStoreConnection()) Save()->AddCurrencyDelayed(currencyID, amount, delay);
}

void cCurrencyDealer::Draw(int64_t amount, const std::string&) {
  // Spending is a deposit with the sign turned; persistedAmount follows only when the save's event
  // returns.
  if (CheckStoreConnection()) Save()->AddCurrency(currencyID, -amount);
}

void cCurrencyDealer::onCurrencyBalanceChanged(const std::string& strID, int64_t balance, int64_t) {
  if (strID != currencyID) return;
  // Compares reported values, not raw ones. For a bounded dealer with limit 100, a change from 120
  // to 150 reports 100 both times and raises nothing.
  const int64_t before = BalanceToReport();
  persistedAmount = balance;
  // The balance in the event already contains the deposits on their way; keeping them would count
  // them twice.
  collectionDeposit = 0;
  if (BalanceToReport() != before) observers.Raise(EventType::UPDATED_BALANCE, BalanceToReport());
}

cBoundedCurrencyDealer::cBoundedCurrencyDealer(std::string id, int64_t limit) : cCurrencyDealer(std::move(id), true), Limit(limit) {
  // Called here, once Limit is set and the object has its final type, so the opening balance is
  // already cut to the limit.
  Begin();
}

int64_t cBoundedCurrencyDealer::BalanceToReport() const { return std::min(Limit, Sum()); }
// Room left in the saved balance, never negative; collected amounts do not count. With limit 100,
// 80 saved and 15 collected it returns 20, although 95 is reported. The limit does not stop the
// saved balance from going higher.
int64_t cBoundedCurrencyDealer::ToLimit() const { return std::max<int64_t>(SaturatingAdd(Limit, -persistedAmount), 0); }

// ---------------------------------------------------------------- purchase monitor

cInAppPurchaseMonitor::cInAppPurchaseMonitor() : cQuorStoreMonitor(true) { Begin(); }

void cInAppPurchaseMonitor::ConnectToStore() {
  Listen(m_Unsubscribe, cQuorStore::OnStorePurchaseStarted, [this](const std::string& id) { onMarketPurchaseStarted(id); });
  // Deferred, failed and completed purchases all end the same way: observers learn that the
  // purchase is no longer in progress, not how it ended.
  Listen(m_Unsubscribe, cQuorStore::OnStorePurchaseDeferred, [this](const std::string& id) { PurchaseStopping(id); });
  Listen(m_Unsubscribe, cQuorStore::OnStorePurchaseUnexpectedError,
         [this](const std::string& id, cQuorStore::ErrorCode) { onUnexpectedStoreError(id); });
  Listen(m_Unsubscribe, cQuorStore::OnStorePurchaseFailed,
         [this](const std::string& id, eng::purchasing::PurchaseFailureReason) { PurchaseStopping(id); });
  Listen(m_Unsubscribe, cQuorStore::OnStorePurchaseCompleted,
         [this](const std::string& id, const std::string&, int64_t, bool, bool) { PurchaseStopping(id); });
  Listen(m_Unsubscribe, cQuorStore::OnStoreInitialised,
         [this](const std::vector<cQuorStore::Product>&) { observers.Raise(EventType::PRICES_REFRESHED, std::string()); });
  observers.Raise(EventType::PRICES_CAN_BE_QUERIED, std::string());
}

// Replays each running purchase first and then the price event, so a late observer can show a busy
// state without having seen the start.
eng::EventToken cInAppPurchaseMonitor::Subscribe(Observer observer) {
  if (connectedToStore) {
    for (const auto& id : m_KnownToBeInProgress) observer(EventType::ALREADY_IN_PROGRESS, id);
    observer(EventType::PRICES_CAN_BE_QUERIED, std::string());
  }
  return observers.Subscribe(std::move(observer));
}

void cInAppPurchaseMonitor::onMarketPurchaseStarted(const std::string& id) {
  // A repeated start for the same id is ignored, which keeps the ids unique, so the single erase
  // in PurchaseStopping is enough.
  if (std::find(m_KnownToBeInProgress.begin(), m_KnownToBeInProgress.end(), id) != m_KnownToBeInProgress.end()) return;
  m_KnownToBeInProgress.push_back(id);
  observers.Raise(EventType::PURCHASE_STARTING, id);
}

void cInAppPurchaseMonitor::PurchaseStopping(const std::string& id) {
  auto it = std::find(m_KnownToBeInProgress.begin(), m_KnownToBeInProgress.end(), id);
  // Endings without a known start are dropped, so every PURCHASE_STOPPING has an earlier start
  // behind it.
  if (it == m_KnownToBeInProgress.end()) return;
  m_KnownToBeInProgress.erase(it);
  observers.Raise(EventType::PURCHASE_STOPPING, id);
}

// The id is not used: such an error ends all purchases known to be running.
void cInAppPurchaseMonitor::onUnexpectedStoreError(const std::string&) {
  if (m_KnownToBeInProgress.empty()) return;
  std::vector<std::string> old;
  // The list is emptied before anyone is told. An observer that reads it sees no purchase running,
  // and one that starts a new purchase does not disturb the loop.
  old.swap(m_KnownToBeInProgress);
  for (const auto& id : old) observers.Raise(EventType::PURCHASE_STOPPING, id);
}

// ---------------------------------------------------------------- store item

cSimpleStoreItem::cSimpleStoreItem(std::string id) : cQuorStoreMonitor(false), itemID(std::move(id)) { Begin(); }

void cSimpleStoreItem::ConnectToStore() {
  Listen(m_Unsubscribe, cSaveDataComponent_QuorStore::OnPurchaseAdded, [this](const std::string& id) { onPurchaseBalanceChanged(id); });
  Listen(m_Unsubscribe, cSaveDataComponent_QuorStore::OnPurchaseRemoved, [this](const std::string& id) { onPurchaseBalanceChanged(id); });
  owned = Save() && Save()->HavePurchase(itemID);
  if (owned) observers.Raise(EventType::ALREADY_GAINED);
}

eng::EventToken cSimpleStoreItem::Subscribe(Observer observer) {
  if (connectedToStore) NotifyAlreadyOwned(observer);
  return observers.Subscribe(std::move(observer));
}

void cSimpleStoreItem::NotifyAlreadyOwned(const Observer& observer) const {
  if (owned) observer(EventType::ALREADY_GAINED);
}

void cSimpleStoreItem::onPurchaseBalanceChanged(const std::string& id) {
  if (id != itemID) return;
  // Ownership is read again from the save instead of being inferred from the event, so one handler
  // can serve both added and removed.
  owned = Save() && Save()->HavePurchase(itemID);
  observers.Raise(owned ? EventType::NEWLY_GAINED : EventType::NEWLY_LOST);
}

// ---------------------------------------------------------------- category

cSingleSelectionCategory::cSingleSelectionCategory(std::string strCategory)
    : cQuorStoreMonitor(false), m_Category(std::move(strCategory)) {
  Begin();
}

bool cSingleSelectionCategory::Owns(const std::string& id) const { return Save() && Save()->HavePurchase(id); }

std::optional<std::string> cSingleSelectionCategory::MatchToEntryInCategory(const std::string& id) const {
  if (cQuorStore::IsItemInCategory(m_Category, id)) return id;
  return std::nullopt;
}

void cSingleSelectionCategory::ConnectToStore() {
  Listen(m_Unsubscribe, cSaveDataComponent_QuorStore::OnPurchaseAdded, [this](const std::string& id) { onPurchaseBalanceChanged(id); });
  Listen(m_Unsubscribe, cSaveDataComponent_QuorStore::OnPurchaseRemoved, [this](const std::string& id) { onPurchaseBalanceChanged(id); });
  Listen(m_Unsubscribe, cSaveDataComponent_QuorStore::OnCategorySelectionChanged,
         [this](const std::string& c, const std::string& id) { onCategorySelectionChanged(c, id); });
  // The saved choice is loaded before the starting item is provided, because ProvideStartingItem
  // selects its item only when nothing is selected yet.
  if (auto saved = Save() ? Save()->GetCategorySelection(m_Category) : std::nullopt; saved && !saved->empty()) {
    equippedItemId = saved;
    selectedItemId = saved;
  }
  ProvideStartingItem(false);
  const cQuorStoreCategory* c = cQuorStore::GetCategory(m_Category);
  if (c)
    for (const auto& id : c->m_ProductIds)
      if ((startingItemId && id == *startingItemId) || Owns(id)) observers.Raise(EventType::ALREADY_UNLOCKED, id);
  if (selectedItemId) observers.Raise(EventType::ALREADY_SELECTED, *selectedItemId);
}

// Makes the starting item owned and, if there is no selection, selected. Items that do not belong
// to the category are ignored. At connection notify is false, as ConnectToStore then raises the
// ALREADY_ events itself.
void cSingleSelectionCategory::ProvideStartingItem(bool notify) {
  if (!startingItemId || !MatchToEntryInCategory(*startingItemId)) return;
  const std::string& item = *startingItemId;
  const bool ownedBefore = Owns(item);
  if (!ownedBefore) {
    // An amount of -1 means a single, uncounted grant. Its event returns through
    // onPurchaseBalanceChanged, which stays silent for the starting item, so NEWLY_UNLOCKED has to
    // be raised here.
    Save()->AddPurchase(item, -1);
    if (notify) observers.Raise(EventType::NEWLY_UNLOCKED, item);
  }
  if (!selectedItemId) {
    selectedItemId = item;
    if (ownedBefore) Save()->SelectInCategory(m_Category, item);
    if (notify) observers.Raise(EventType::NEWLY_SELECTED, item);
  }
}

void cSingleSelectionCategory::SetStartingItem(std::optional<std::string> item) {
  if (item == startingItemId) return;
  // Must run before the field is overwritten: the old item may have been unlocked only by being
  // the starting item, and then it locks again now.
  if (connectedToStore && startingItemId && !Owns(*startingItemId)) observers.Raise(EventType::NEWLY_LOCKED, *startingItemId);
  startingItemId = std::move(item);
  if (connectedToStore) ProvideStartingItem(true);
}

eng::EventToken cSingleSelectionCategory::Subscribe(Observer observer) {
  if (connectedToStore) {
    NotifyAlreadyUnlocked(observer);
    if (selectedItemId) observer(EventType::ALREADY_SELECTED, *selectedItemId);
  }
  return observers.Subscribe(std::move(observer));
}

void cSingleSelectionCategory::NotifyAlreadyUnlocked(const Observer& observer) const {
  const cQuorStoreCategory* c = cQuorStore::GetCategory(m_Category);
  if (!c) return;
  for (const auto& id : c->m_ProductIds)
    if ((startingItemId && id == *startingItemId) || Owns(id)) observer(EventType::ALREADY_UNLOCKED, id);
}

void cSingleSelectionCategory::Select(const std::string& itemId) {
  if (!CheckStoreConnection()) return;
  if (!MatchToEntryInCategory(itemId)) eng::Log::Exception(fmt::format("Item {} not found in category {}", itemId, m_Category));
  else if (!Owns(itemId)) eng::Log::Exception(fmt::format("Item {} in category {} is locked", itemId, m_Category));
  // selectedItemId is not set here; onCategorySelectionChanged does that when the save raises its
  // event.
  Save()->SelectInCategory(m_Category, itemId);
}

void cSingleSelectionCategory::onPurchaseBalanceChanged(const std::string& id) {
  if (!MatchToEntryInCategory(id)) return;
  const bool owned = Owns(id);
  if (!(startingItemId && id == *startingItemId)) observers.Raise(owned ? EventType::NEWLY_UNLOCKED : EventType::NEWLY_LOCKED, id);
  if (owned && !equippedItemId && selectedItemId && *selectedItemId == id) Save()->SelectInCategory(m_Category, id);
}

// equippedItemId follows what the save holds, selectedItemId what observers were told. If the
// starting item was already announced as selected and the save now records it, only equippedItemId
// changes and no second NEWLY_SELECTED goes out.
void cSingleSelectionCategory::onCategorySelectionChanged(const std::string& category, const std::string& id) {
  if (category != m_Category || !MatchToEntryInCategory(id) || (equippedItemId && *equippedItemId == id)) return;
  equippedItemId = id;
  if (!selectedItemId || *selectedItemId != id) {
    selectedItemId = id;
    observers.Raise(EventType::NEWLY_SELECTED, id);
  }
}
