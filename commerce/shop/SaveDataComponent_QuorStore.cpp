/*
 * Holds the player's purchases, upgrades, currencies, category choices and pending purchases in a
 * saved record, and raises an event when one of the first four changes. The record only stores and
 * clamps; the component decides whether a change is announced. Coins are special: the Cash
 * resource owns their balance, and the record keeps a copy that is refreshed on changes and before
 * each save. Loading swaps in a new record, so the store subscriptions that track pending
 * purchases must move with it.
 */
#include "commerce/shop/SaveDataComponent_QuorStore.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "commerce/shop/QuorStore.h"
#include "commerce/shop/QuorStoreCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/resources/ResourceManager.h"

ENG_COMPONENT(cSaveDataComponent_QuorStore);

// Overflow needs two operands of the same sign, so the sign of b tells which end was passed: the
// maximum plus 1 stays the maximum, the minimum plus -1 stays the minimum.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

namespace {
// The record stores 32-bit numbers while callers count in 64 bits; 3,000,000,000 becomes
// 2,147,483,647 instead of wrapping to a negative value.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
bool IsCoins(const std::string& id) { return id == cQuorStoreCatalog::CURRENCY_COINS; }
// The dealer's record of the starting coins given (Main::Coins' "_starting" entry).
bool IsCoinsStarting(const std::string& id) { return id == std::string(cQuorStoreCatalog::CURRENCY_COINS) + "_starting"; }
}  // namespace

// ---------------------------------------------------------------- record

cSaveDataQuorStore::cSaveDataQuorStore() {
  ResetToDefault();
  AddPendingCallbacks();
}

// Copies the data but not the subscription tokens. A copy does not listen to the store, and with
// copied tokens its destructor would cut off the original's handlers.
cSaveDataQuorStore::cSaveDataQuorStore(const cSaveDataQuorStore& o)
    : cSaveData(o),
      m_QuorStoreInventory(o.m_QuorStoreInventory),
      m_QuorStoreUpgrades(o.m_QuorStoreUpgrades),
      m_QuorStoreCurrencies(o.m_QuorStoreCurrencies),
      m_QuorStoreCategories(o.m_QuorStoreCategories),
      m_QuorStorePendingPurchases(o.m_QuorStorePendingPurchases) {}

// The target keeps its own subscriptions; only the stored data is replaced.
cSaveDataQuorStore& cSaveDataQuorStore::operator=(const cSaveDataQuorStore& o) {
  m_QuorStoreInventory = o.m_QuorStoreInventory;
  m_QuorStoreUpgrades = o.m_QuorStoreUpgrades;
  m_QuorStoreCurrencies = o.m_QuorStoreCurrencies;
  m_QuorStoreCategories = o.m_QuorStoreCategories;
  m_QuorStorePendingPurchases = o.m_QuorStorePendingPurchases;
  return *this;
}

// The handlers capture this record, so they have to go before its memory does.
cSaveDataQuorStore::~cSaveDataQuorStore() { RemovePendingCallbacks(); }

// Returns whether anything changed, which decides if the component raises its event. An amount of
// -1 grants a one-off item and does nothing when it is already owned; other amounts add to the
// count.
bool cSaveDataQuorStore::AddPurchase(const std::string& strID, int32_t nAmount) {
  if (nAmount == -1) {
    if (HavePurchase(strID)) return false;
    m_QuorStoreInventory[strID] = 1;
    return true;
  }
  auto it = m_QuorStoreInventory.find(strID);
  if (it != m_QuorStoreInventory.end()) it->second = Clamp32(static_cast<int64_t>(it->second) + nAmount);
  else m_QuorStoreInventory[strID] = nAmount;
  return true;
}

// Stops at zero, so removing 5 from 2 leaves 0. The entry stays in the map with a count of 0 and
// is treated like a missing one.
bool cSaveDataQuorStore::RemovePurchase(const std::string& strID, int32_t nAmount) {
  auto it = m_QuorStoreInventory.find(strID);
  if (it == m_QuorStoreInventory.end() || it->second == 0) return false;
  it->second = Clamp32(std::max<int64_t>(static_cast<int64_t>(it->second) - nAmount, 0));
  return true;
}

int32_t cSaveDataQuorStore::GetPurchaseCount(const std::string& strID) const {
  auto it = m_QuorStoreInventory.find(strID);
  return it == m_QuorStoreInventory.end() ? 0 : it->second;
}

int32_t cSaveDataQuorStore::GetUpgradeLevel(const std::string& strID) const {
  auto it = m_QuorStoreUpgrades.find(strID);
  return it == m_QuorStoreUpgrades.end() ? 0 : it->second;
}

std::optional<std::string> cSaveDataQuorStore::GetCategorySelection(const std::string& strCategory) const {
  if (strCategory.empty()) return std::nullopt;
  auto it = m_QuorStoreCategories.find(strCategory);
  if (it == m_QuorStoreCategories.end()) return std::nullopt;
  return it->second;
}

int64_t cSaveDataQuorStore::AddCurrency(const std::string& strCurrency, int64_t nAmount) {
  int64_t balance = SaturatingAdd(GetCurrency(strCurrency), nAmount);
  SetCurrency(strCurrency, balance);
  // Read back because SetCurrency clamps: adding 100 to 2,147,483,600 returns 2,147,483,647, the
  // amount really stored.
  return GetCurrency(strCurrency);
}

int64_t cSaveDataQuorStore::GetCurrency(const std::string& strCurrency) const {
  auto it = m_QuorStoreCurrencies.find(strCurrency);
  return it == m_QuorStoreCurrencies.end() ? 0 : it->second;
}

void cSaveDataQuorStore::SetCurrency(const std::string& strCurrency, int64_t balance) {
  m_QuorStoreCurrencies[strCurrency] = Clamp32(balance);
}

void cSaveDataQuorStore::RemovePendingPurchase(const std::string& strID, const std::string&) {
  auto& list = m_QuorStorePendingPurchases;
  // Takes out the first match only; an id listed twice needs two removals.
  auto it = std::find(list.begin(), list.end(), save::NString(strID));
  if (it != list.end()) list.erase(it);
}

bool cSaveDataQuorStore::HasPendingPurchase(const std::string& strID) const {
  const auto& list = m_QuorStorePendingPurchases;
  return std::find(list.begin(), list.end(), save::NString(strID)) != list.end();
}

void cSaveDataQuorStore::AddPendingCallbacks() {
  // Drops earlier subscriptions first, so calling this again never lists one purchase twice.
  // Deferred purchases have no handler here and therefore stay pending.
  RemovePendingCallbacks();
  m_StartedToken = cQuorStore::OnStorePurchaseStarted.Subscribe([this](const std::string& id) { AddPendingPurchase(id); });
  m_FailedToken = cQuorStore::OnStorePurchaseFailed.Subscribe(
      [this](const std::string& id, eng::purchasing::PurchaseFailureReason) { RemovePendingPurchase(id); });
  m_CompletedToken = cQuorStore::OnStorePurchaseCompleted.Subscribe(
      [this](const std::string& id, const std::string&, int64_t, bool, bool) { RemovePendingPurchaseOrRestore(id); });
}

void cSaveDataQuorStore::RemovePendingCallbacks() {
  if (m_StartedToken) cQuorStore::OnStorePurchaseStarted.Unsubscribe(m_StartedToken);
  if (m_FailedToken) cQuorStore::OnStorePurchaseFailed.Unsubscribe(m_FailedToken);
  if (m_CompletedToken) cQuorStore::OnStorePurchaseCompleted.Unsubscribe(m_CompletedToken);
  // Zero marks a token as unused, which makes a second call harmless, for instance from the
  // destructor after OnDestroy.
  m_StartedToken = m_FailedToken = m_CompletedToken = 0;
}

void cSaveDataQuorStore::ResetToDefault() {
  m_QuorStoreInventory = {};
  m_QuorStoreUpgrades = {};
  m_QuorStoreCurrencies = {};
  m_QuorStoreCategories = {};
  m_QuorStorePendingPurchases = {};
  ApplyDefaults();
}

// Containers are never null in memory; a member an older file lacks was left
// empty by the loader, so only the defaults need applying.
void cSaveDataQuorStore::FixSaveData() { ApplyDefaults(); }

// Fills gaps without overwriting progress, so it can run on a fresh record and on a loaded one. A
// currency entry that exists is kept even at 0; otherwise a player who had spent everything would
// get the start amount again. A category's default item is always owned, but it is selected only
// where no choice is stored.
void cSaveDataQuorStore::ApplyDefaults() {
  for (const auto& [currency, start] : cQuorStoreCatalog::Currencies())
    if (!m_QuorStoreCurrencies.count(currency)) m_QuorStoreCurrencies[currency] = start;
  for (const auto& [name, category] : cQuorStoreCatalog::Categories()) {
    if (!category.m_Default || category.m_Default->empty()) continue;
    const std::string& item = *category.m_Default;
    auto it = m_QuorStoreInventory.find(item);
    if (it == m_QuorStoreInventory.end() || it->second <= 0) m_QuorStoreInventory[item] = 1;
    auto sel = m_QuorStoreCategories.find(name);
    if (sel == m_QuorStoreCategories.end() || !sel->second || sel->second->empty()) m_QuorStoreCategories[name] = item;
  }
}

// ---------------------------------------------------------------- component

void cSaveDataComponent_QuorStore::Awake() {
  Main::SaveDataComponentQuorStore = eng::Ref<cSaveDataComponent_QuorStore>(this);
  SetSaveData(std::make_shared<cSaveDataQuorStore>());
  m_LoadedToken = cSaveDataManager::OnGameDataLoaded.Subscribe([this] { m_IsSaveDataLoaded = true; });
  // The save manager saves on balance changes through this pointer (it subscribes
  // at its start, after every Awake).
  cSaveDataManager::CurrencyBalanceChanged = &OnCurrencyBalanceChanged;
  // "currency_coins" is the game's Cash: one balance the player earns, spends and sees.
  if (!CoinsBalance.get) {
    // The functions below use the resource without testing it, so the callers in the component ask
    // CoinsBalance.Set() first.
    CoinsBalance.available = [] { return cResourceManager::CashResource() != nullptr; };
    CoinsBalance.get = [] { return cResourceManager::CashResource()->Balance(); };
    CoinsBalance.add = [](int64_t amount) {
      cResource* cash = cResourceManager::CashResource();
      if (amount > 0 && !cash->Add(static_cast<float>(amount)))
        eng::Log::Error(fmt::format("Cash refused {} coins from the store", amount));
      else if (amount < 0)
        cash->Remove(amount == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -amount);
      // The balance is read from Cash after the change, so a refused addition returns the old
      // amount.
      return cash->Balance();
    };
    // Cash's record sits in the player record's resource list; these entries join
    // it there as records of their own, which the file format already carries.
    CoinsBalance.entry = [](const std::string& key) -> int64_t {
      const cSaveDataPlayer* player = Main::SaveDataPlayer();
      const auto r = player ? player->GetResource(key) : nullptr;
      // A missing player record or entry reads as 0, the same answer as for something never given.
      return r ? cResource::SaturateToInt64(r->m_Value) : 0;
    };
    CoinsBalance.setEntry = [](const std::string& key, int64_t value) {
      cSaveDataPlayer* player = Main::SaveDataPlayer();
      if (!player) return;
      // An existing entry is updated in place; only a new one can make the list grow and needs the
      // trimming below.
      if (auto r = player->GetResource(key)) {
        r->m_Value = static_cast<float>(value);
        return;
      }
      auto& list = player->m_Resources;
      if (key.rfind(kGrantedPrefix, 0) == 0) {
        size_t kept = 0;
        for (const auto& r : list) kept += r && r->m_SaveDataID && r->m_SaveDataID->rfind(kGrantedPrefix, 0) == 0;
        // Removes granted-transaction entries from the front, where the earliest added ones are,
        // until there is room for one more. With a cap of 3 and 3 kept, one goes and the new one
        // makes 3 again. Other resources in the list are passed over.
        for (auto it = list.begin(); kept >= kMaxGrantedTransactions && it != list.end();) {
          if (*it && (*it)->m_SaveDataID && (*it)->m_SaveDataID->rfind(kGrantedPrefix, 0) == 0) {
            it = list.erase(it);
            --kept;
          } else {
            ++it;
          }
        }
      }
      player->AddResource(std::make_shared<cSaveDataResource>(key, static_cast<float>(value)));
    };
  }
}

void cSaveDataComponent_QuorStore::Start() {
  cResource* cash = cResourceManager::CashResource();
  if (!cash) return;
  const eng::EventToken token = cash->OnValueChanged.Subscribe([this](float, float change) {
    // Reports changes that the rest of the game makes to Cash. Changes made by ChangeBalance are
    // skipped, since its callers raise the event themselves. The cast drops fractions, so a change
    // of 0.5 is reported as 0.
    if (!m_ChangingCoins) NotifyCoinsChanged(static_cast<int64_t>(change));
  });
  // The pointer is empty and serves only for its deleter, which a shared_ptr runs even for null:
  // resetting it unsubscribes. The deleter uses the plain cash pointer, so the reset must happen
  // while the resource still exists.
  m_CashWatch = std::shared_ptr<void>(nullptr, [cash, token](void*) { cash->OnValueChanged.Unsubscribe(token); });
}

void cSaveDataComponent_QuorStore::OnDestroy() {
  m_CashWatch.reset();
  if (m_LoadedToken) cSaveDataManager::OnGameDataLoaded.Unsubscribe(m_LoadedToken);
  m_LoadedToken = 0;
  if (cSaveDataManager::CurrencyBalanceChanged == &OnCurrencyBalanceChanged) cSaveDataManager::CurrencyBalanceChanged = nullptr;
  // The record is shared and may outlive this component; without this it would go on reacting to
  // purchases.
  if (auto* r = GetRecord()) r->RemovePendingCallbacks();
}

void cSaveDataComponent_QuorStore::ObjectToSaveData(std::shared_ptr<cSaveData> obj) {
  auto record = std::dynamic_pointer_cast<cSaveDataQuorStore>(std::move(obj));
  // Thrown before anything is touched, so after a wrong type the current record is still in place
  // and still subscribed.
  if (!record) throw save::SaveError("Specified cast is not valid: the loaded object is not a cSaveDataComponent_QuorStore+cSaveDataQuorStore.");
  // The old record may still be held elsewhere; the subscriptions move so that only the loaded
  // record tracks pending purchases.
  if (auto* old = GetRecord()) old->RemovePendingCallbacks();
  SetSaveData(record);
  record->AddPendingCallbacks();
}

// Copies in one direction only, from Cash to the record, and the copy is clamped to 32 bits.
// Without a Cash balance the record's own value stands.
void cSaveDataComponent_QuorStore::MirrorCoins() {
  if (CoinsBalance.Set())
    if (auto* r = GetRecord()) r->SetCurrency(cQuorStoreCatalog::CURRENCY_COINS, CoinsBalance.get());
}

void cSaveDataComponent_QuorStore::BeforeSave() { MirrorCoins(); }

void cSaveDataComponent_QuorStore::AfterLoad() {
  // The loaded file may predate a currency or category in the catalog; its defaults are added
  // here.
  if (auto* r = GetRecord()) r->FixSaveData();
}

void cSaveDataComponent_QuorStore::BeforeDelete() {
  if (auto* r = GetRecord()) r->ResetToDefault();
}

void cSaveDataComponent_QuorStore::AddPurchase(const std::string& strID, int32_t nAmount) {
  // Granting a one-off item again changes nothing and so raises nothing; listeners can treat each
  // event as a real change.
  if (GetRecord()->AddPurchase(strID, nAmount)) OnPurchaseAdded.Raise(strID);
}

void cSaveDataComponent_QuorStore::RemovePurchase(const std::string& strID) {
  if (GetRecord()->RemovePurchase(strID, 1)) OnPurchaseRemoved.Raise(strID);
}

bool cSaveDataComponent_QuorStore::HavePurchase(const std::string& strID) const { return GetRecord()->HavePurchase(strID); }
int32_t cSaveDataComponent_QuorStore::GetPurchaseCount(const std::string& strID) const {
  return GetRecord()->GetPurchaseCount(strID);
}

void cSaveDataComponent_QuorStore::SetUpgradeLevel(const std::string& strID, int32_t level) {
  if (GetRecord()->GetUpgradeLevel(strID) == level) return;
  GetRecord()->SetUpgradeLevel(strID, level);
  OnStoreItemUpgraded.Raise(strID, level);
}

int32_t cSaveDataComponent_QuorStore::GetUpgradeLevel(const std::string& strID) const { return GetRecord()->GetUpgradeLevel(strID); }

void cSaveDataComponent_QuorStore::SelectInCategory(const std::string& strCategory, const std::string& strID) {
  auto current = GetRecord()->GetCategorySelection(strCategory);
  // Choosing the current item again is silent, so a listener that selects in answer to the event
  // does not start a loop.
  if (current && *current == strID) return;
  GetRecord()->SelectInCategory(strCategory, strID);
  OnCategorySelectionChanged.Raise(strCategory, strID);
}

std::optional<std::string> cSaveDataComponent_QuorStore::GetCategorySelection(const std::string& strCategory) const {
  return GetRecord()->GetCategorySelection(strCategory);
}

int64_t cSaveDataComponent_QuorStore::GetCurrency(const std::string& strCurrency) const {
  // Coins are read live from Cash; the record's copy can be older.
  if (IsCoins(strCurrency) && CoinsBalance.Set()) return CoinsBalance.get();
  // Only the entry beside the balance counts: the store file's copy may be from
  // a save whose player file failed, so its coins never reached the disk.
  if (IsCoinsStarting(strCurrency) && BalanceKeepsEntries()) return CoinsBalance.entry(strCurrency);
  return GetRecord()->GetCurrency(strCurrency);
}

// Changes a balance without announcing it, so that AddCurrency can raise the event at once and
// AddCurrencyDelayed later. The starting entry goes beside the Cash balance with a copy in the
// record, coins go through Cash, and other currencies live in the record alone.
int64_t cSaveDataComponent_QuorStore::ChangeBalance(const std::string& strCurrency, int64_t nAmount) {
  if (IsCoinsStarting(strCurrency) && BalanceKeepsEntries()) {
    const int64_t value = SaturatingAdd(GetCurrency(strCurrency), nAmount);
    CoinsBalance.setEntry(strCurrency, value);
    GetRecord()->SetCurrency(strCurrency, value);
    return value;
  }
  if (!IsCoins(strCurrency) || !CoinsBalance.Set()) return GetRecord()->AddCurrency(strCurrency, nAmount);
  // Silences the watch set in Start while Cash changes. Otherwise AddCurrency would announce the
  // change twice, and AddCurrencyDelayed would announce it before its delay.
  m_ChangingCoins = true;
  const int64_t balance = CoinsBalance.add(nAmount);
  m_ChangingCoins = false;
  GetRecord()->SetCurrency(strCurrency, balance);
  return balance;
}

int64_t cSaveDataComponent_QuorStore::AddCurrency(const std::string& strCurrency, int64_t nAmount) {
  const int64_t balance = ChangeBalance(strCurrency, nAmount);
  // The last argument is the amount asked for, which can differ from the real change when a
  // balance is clamped or Cash refuses; the balance argument is what counts.
  OnCurrencyBalanceChanged.Raise(strCurrency, balance, nAmount);
  return balance;
}

void cSaveDataComponent_QuorStore::NotifyCoinsChanged(int64_t amountAdded) {
  // The copy is refreshed before the event, so a listener that reads the record or saves finds the
  // new amount.
  MirrorCoins();
  OnCurrencyBalanceChanged.Raise(cQuorStoreCatalog::CURRENCY_COINS, GetCurrency(cQuorStoreCatalog::CURRENCY_COINS), amountAdded);
}

// The currency is taken by value because the routine goes on after the caller has returned; a
// reference could point to a string that no longer exists.
eng::Routine cSaveDataComponent_QuorStore::RaiseBalanceLater(std::string currency, int64_t amount, float delay) {
  co_await eng::WaitSeconds{delay};
  // Later changes may have moved the balance meanwhile; listeners must see the
  // balance as it is now, not a stale one that would roll their display back.
  OnCurrencyBalanceChanged.Raise(currency, GetCurrency(currency), amount);
}

int64_t cSaveDataComponent_QuorStore::AddCurrencyDelayed(const std::string& strCurrency, int64_t nAmount, float fDelay) {
  // The balance changes now and only the event waits, so a read during the delay already includes
  // the amount.
  const int64_t balance = ChangeBalance(strCurrency, nAmount);
  StartRoutine(RaiseBalanceLater(strCurrency, nAmount, fDelay));
  return balance;
}

bool cSaveDataComponent_QuorStore::BalanceKeepsEntries() { return CoinsBalance.Set() && CoinsBalance.entry && CoinsBalance.setEntry; }

// Looks in both places, because RecordGrantedTransaction writes to the player's list for coins and
// to the inventory for other currencies.
bool cSaveDataComponent_QuorStore::HasGrantedTransaction(const std::string& transactionId) const {
  if (BalanceKeepsEntries() && CoinsBalance.entry(kGrantedPrefix + transactionId) != 0) return true;
  return GetRecord()->GetPurchaseCount(kGrantedPrefix + transactionId) != 0;
}

void cSaveDataComponent_QuorStore::RecordGrantedTransaction(const std::string& transactionId, const std::string& currency,
                                                            int64_t amount) {
  if (IsCoins(currency) && BalanceKeepsEntries()) {
    // Stored as at least 1, since an entry of 0 reads as not granted: an amount of 0 is recorded
    // as 1.
    CoinsBalance.setEntry(kGrantedPrefix + transactionId, std::max<int64_t>(amount, 1));
    return;
  }
  auto& inventory = GetRecord()->m_QuorStoreInventory;
  size_t kept = 0;
  std::vector<std::string> granted;
  // The keys are copied out first, because erasing from the map inside this loop would invalidate
  // its iterator.
  for (const auto& [key, count] : inventory)
    if (key.rfind(kGrantedPrefix, 0) == 0) granted.push_back(key);
  kept = granted.size();
  // Ids carry their counter first, so the text order is about the order of purchase.
  for (size_t i = 0; kept >= kMaxGrantedTransactions && i < granted.size(); ++i, --kept) inventory.erase(granted[i]);
  // Added after the trimming, so the inventory ends with at most kMaxGrantedTransactions such
  // entries.
  inventory[kGrantedPrefix + transactionId] = 1;
}

// These calls ask for the record each time, so they reach the loaded one after ObjectToSaveData
// has replaced it.
void cSaveDataComponent_QuorStore::AddPendingPurchase(const std::string& strID) { GetRecord()->AddPendingPurchase(strID); }
void cSaveDataComponent_QuorStore::RemovePendingPurchase(const std::string& strID) { GetRecord()->RemovePendingPurchase(strID); }
void cSaveDataComponent_QuorStore::RemovePendingPurchaseOrRestore(const std::string& strID, const std::string&, int64_t, bool,
                                                                  bool) {
  GetRecord()->RemovePendingPurchaseOrRestore(strID);
}
