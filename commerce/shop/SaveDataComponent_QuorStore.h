#pragma once
// cSaveDataComponent_QuorStore: the player's store state in its own save file:
// items owned, upgrade levels, soft-currency balances, category selections and
// the purchases started and not yet ended.
//
// Section index
//   cQuorStoreStrInt, cQuorStoreStrStr   the record's dictionaries (file format)
//   cSaveDataQuorStore                   the record (file format: names, order, types)
//   cStoreCoinsBalance                   the seam through which "currency_coins" is the
//                                        game's one soft-currency balance
//   cSaveDataComponent_QuorStore         the component and its static events
//
// Every write goes through the component, which raises the static events the
// monitors and the save manager listen to. Balances are 64-bit in memory and
// saturate; the file keeps 32-bit entries (saturated too), as files in this form
// always had.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "foundation/save/SaveDataComponent.h"
#include "foundation/save/format/SaveFormat.h"

// Item or currency id -> count, level or balance. Keys compare as ordinal text.
struct cQuorStoreStrInt : std::map<std::string, int32_t> {
  static constexpr std::string_view kNrbfName = "cSaveDataComponent_QuorStore+cQuorStoreStrInt";
};
// Category name -> selected item id (null allowed, as the file allows it).
struct cQuorStoreStrStr : std::map<std::string, save::NString> {
  static constexpr std::string_view kNrbfName = "cSaveDataComponent_QuorStore+cQuorStoreStrStr";
};

class cSaveDataQuorStore : public Quorvin::SaveData::cSaveData {
 public:
  static constexpr std::string_view kNrbfName = "cSaveDataComponent_QuorStore+cSaveDataQuorStore";

  // A default record, subscribed to the store's purchase events.
  cSaveDataQuorStore();
  // Member defaults only, no subscriptions (the loader builds records this way).
  explicit cSaveDataQuorStore(save::ForLoading) {}
  // Copies take the contents, never the subscriptions.
  cSaveDataQuorStore(const cSaveDataQuorStore& o);
  cSaveDataQuorStore& operator=(const cSaveDataQuorStore& o);
  ~cSaveDataQuorStore() override;

  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_QuorStoreInventory", s.m_QuorStoreInventory);
    v("m_QuorStoreUpgrades", s.m_QuorStoreUpgrades);
    v("m_QuorStoreCurrencies", s.m_QuorStoreCurrencies);
    v("m_QuorStoreCategories", s.m_QuorStoreCategories);
    v("m_QuorStorePendingPurchases", s.m_QuorStorePendingPurchases);
  }

  // nAmount -1: owned once (false when already owned); else added to the count.
  bool AddPurchase(const std::string& strID, int32_t nAmount);
  // Count minus nAmount, not below 0; returns whether it was owned. The entry stays.
  bool RemovePurchase(const std::string& strID, int32_t nAmount);
  bool HavePurchase(const std::string& strID) const { return GetPurchaseCount(strID) != 0; }
  int32_t GetPurchaseCount(const std::string& strID) const;
  void SetUpgradeLevel(const std::string& strID, int32_t level) { m_QuorStoreUpgrades[strID] = level; }
  int32_t GetUpgradeLevel(const std::string& strID) const;
  void SelectInCategory(const std::string& strCategory, const std::string& strID) { m_QuorStoreCategories[strCategory] = strID; }
  std::optional<std::string> GetCategorySelection(const std::string& strCategory) const;
  // The new balance, saturated to the file's 32-bit range.
  int64_t AddCurrency(const std::string& strCurrency, int64_t nAmount);
  int64_t GetCurrency(const std::string& strCurrency) const;
  void SetCurrency(const std::string& strCurrency, int64_t balance);
  bool HaveCurrency(const std::string& strCurrency) const { return m_QuorStoreCurrencies.count(strCurrency) != 0; }
  void AddPendingPurchase(const std::string& strID) { m_QuorStorePendingPurchases.push_back(strID); }
  void RemovePendingPurchase(const std::string& strID, const std::string& reason = {});
  void RemovePendingPurchaseOrRestore(const std::string& strID) { RemovePendingPurchase(strID); }
  bool HasPendingPurchase(const std::string& strID) const;
  bool HasPurchasedAnIAPBefore() const { return !m_QuorStoreInventory.empty(); }

  void AddPendingCallbacks();
  void RemovePendingCallbacks();
  void ResetToDefault() override;
  void FixSaveData() override;
  void ApplyDefaults();
  void OnApplicationPause(bool) {}

  cQuorStoreStrInt m_QuorStoreInventory;
  cQuorStoreStrInt m_QuorStoreUpgrades;
  cQuorStoreStrInt m_QuorStoreCurrencies;
  cQuorStoreStrStr m_QuorStoreCategories;
  save::ListOf<save::NString> m_QuorStorePendingPurchases;

 private:
  eng::EventToken m_StartedToken = 0, m_FailedToken = 0, m_CompletedToken = 0;
};

// Where the "currency_coins" balance really lives. Unset, the record's own entry
// is the balance; set (by whoever owns the game's soft currency), every read and
// write of "currency_coins" goes through it and the record's entry mirrors it.
struct cStoreCoinsBalance {
  std::function<int64_t()> get;
  // Adds (saturating) and returns the new balance.
  std::function<int64_t(int64_t amount)> add;
  // False while the owner is not there (then the record's entry serves).
  std::function<bool()> available;
  // Entries that must reach the disk in the same file write as the balance: the
  // grants of purchase-service transactions ("transaction:<id>") and the starting
  // coins given ("currency_coins_starting"). A file then holds both or neither.
  // Read gives 0 for an entry there is none of.
  std::function<int64_t(const std::string& key)> entry;
  std::function<void(const std::string& key, int64_t value)> setEntry;
  bool Set() const { return get && add && (!available || available()); }
};

class cSaveDataComponent_QuorStore : public tSaveDataComponent<::cSaveDataQuorStore> {
 public:
  using cSaveDataQuorStore = ::cSaveDataQuorStore;
  using cQuorStoreStrInt = ::cQuorStoreStrInt;
  using cQuorStoreStrStr = ::cQuorStoreStrStr;

  static inline eng::Event<> OnInitialLoad;
  // currency id, new balance, amount added (may be negative)
  static inline eng::Event<const std::string&, int64_t, int64_t> OnCurrencyBalanceChanged;
  static inline eng::Event<const std::string&, const std::string&> OnCategorySelectionChanged;
  static inline eng::Event<const std::string&> OnPurchaseAdded;
  static inline eng::Event<const std::string&> OnPurchaseRemoved;
  static inline eng::Event<const std::string&, int32_t> OnStoreItemUpgraded;

  static inline cStoreCoinsBalance CoinsBalance;

  cSaveDataQuorStore* GetSaveData() const { return GetRecord(); }
  bool IsSaveDataLoaded() const { return m_IsSaveDataLoaded; }

  void AddPurchase(const std::string& strID, int32_t nAmount);
  void RemovePurchase(const std::string& strID);
  bool HavePurchase(const std::string& strID) const;
  int32_t GetPurchaseCount(const std::string& strID) const;
  void SetUpgradeLevel(const std::string& strID, int32_t level);
  int32_t GetUpgradeLevel(const std::string& strID) const;
  void SelectInCategory(const std::string& strCategory, const std::string& strID);
  std::optional<std::string> GetCategorySelection(const std::string& strCategory) const;
  int64_t AddCurrency(const std::string& strCurrency, int64_t nAmount);
  // The balance changes at once; the event follows after fDelay seconds of game
  // time, carrying the balance of that later moment.
  int64_t AddCurrencyDelayed(const std::string& strCurrency, int64_t nAmount, float fDelay);
  int64_t GetCurrency(const std::string& strCurrency) const;
  void AddPendingPurchase(const std::string& strID);
  void RemovePendingPurchase(const std::string& strID);
  // A currency grant of a purchase-service transaction, recorded in the record
  // that holds that currency's balance (the coins' owner, else this record's
  // inventory under "transaction:<id>"). The newest kMaxGrantedTransactions count.
  static constexpr size_t kMaxGrantedTransactions = 500;
  static constexpr const char* kGrantedPrefix = "transaction:";
  bool HasGrantedTransaction(const std::string& transactionId) const;
  // The coins' owner keeps the entries that go with the balance.
  static bool BalanceKeepsEntries();
  void RecordGrantedTransaction(const std::string& transactionId, const std::string& currency, int64_t amount);
  void RemovePendingPurchaseOrRestore(const std::string& strID, const std::string& storeId, int64_t amount, bool restored,
                                      bool isVirtual);
  // Raises OnCurrencyBalanceChanged for a change of "currency_coins" made by the
  // balance's owner, so dealers and displays follow it.
  void NotifyCoinsChanged(int64_t amountAdded);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void FileNotFound() override {}
  void BeforeSave() override;
  void AfterLoad() override;
  void BeforeDelete() override;
  void ObjectToSaveData(std::shared_ptr<cSaveData> obj) override;

  template <class V> void Describe(V& v) { DescribeSaveFields(v); }

 private:
  eng::Routine RaiseBalanceLater(std::string currency, int64_t amount, float delay);
  void MirrorCoins();
  int64_t ChangeBalance(const std::string& strCurrency, int64_t nAmount);

  bool m_IsSaveDataLoaded = false;
  eng::EventToken m_LoadedToken = 0;
  // The game's Cash resource, followed so that dealers and displays of
  // "currency_coins" see changes made in play.
  std::shared_ptr<void> m_CashWatch;
  bool m_ChangingCoins = false;
};

// Saturating 64-bit addition, as every balance uses.
int64_t SaturatingAdd(int64_t a, int64_t b);
