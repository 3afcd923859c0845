#pragma once
// Store monitors: plain objects that watch one piece of store state and replay it
// to every observer that subscribes, then tell them each change.
//
//   cQuorStoreMonitor          connects once: on the purchase service (purchase monitor)
//                              or on the loaded save data (every other monitor)
//   cCurrencyDealer            one currency balance, with amounts collected in play
//   cBoundedCurrencyDealer     the same, reported up to a limit
//   cInAppPurchaseMonitor      real-money purchases in progress
//   cSimpleStoreItem           ownership of one item (Main::NoAds)
//   cSingleSelectionCategory   the selected item of one category
//
// Observers are removed by the token Subscribe returns. Balances are 64-bit and
// saturate.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

class cQuorStoreMonitor {
 public:
  virtual ~cQuorStoreMonitor();
  bool Connected() const { return connectedToStore; }

 protected:
  explicit cQuorStoreMonitor(bool bIAPMonitor) : m_IAPMonitor(bIAPMonitor) {}
  // The connection step of the constructor; derived constructors call it last,
  // once their own fields exist (a base constructor cannot reach them).
  void Begin();
  virtual void ConnectToStore() = 0;
  void SetupConnection();
  bool CheckStoreConnection() const;

  bool m_IAPMonitor;
  bool connectedToStore = false;
  std::vector<std::function<void()>> m_Unsubscribe;  // run at destruction
};

class cCurrencyDealer : public cQuorStoreMonitor {
 public:
  enum class EventType { OPENING_BALANCE = 0, UPDATED_BALANCE = 1 };
  using Observer = std::function<void(EventType, int64_t)>;

  explicit cCurrencyDealer(std::string currencyID);

  eng::EventToken Subscribe(Observer observer);
  void Unsubscribe(eng::EventToken token) { observers.Unsubscribe(token); }

  int64_t StartingAmount() const { return startingAmount; }
  void SetStartingAmount(int64_t amount);
  int64_t PersistedBalance() const { return persistedAmount; }
  virtual int64_t BalanceToReport() const;
  const std::string& CurrencyID() const { return currencyID; }

  void Collect(int64_t amount);
  void DepositCollected(const std::string& why);
  void DepositReward(int64_t amount, const std::string& why);
  void DepositRewardDelayed(int64_t amount, const std::string& why, float delay);
  void Draw(int64_t amount, const std::string& why);

 protected:
  cCurrencyDealer(std::string currencyID, bool deferBegin);
  void ConnectToStore() override;
  void ProvideStartingAmount(bool notify);
  void onCurrencyBalanceChanged(const std::string& strID, int64_t balance, int64_t amountAdded);
  int64_t Sum() const;

  std::string currencyID;
  int64_t startingAmount = 0;
  int64_t persistedAmount = 0;
  int64_t collectedAmount = 0;
  int64_t collectionDeposit = 0;
  eng::Event<EventType, int64_t> observers;
};

class cBoundedCurrencyDealer : public cCurrencyDealer {
 public:
  cBoundedCurrencyDealer(std::string currencyID, int64_t limit);
  int64_t BalanceToReport() const override;
  int64_t ToLimit() const;
  int64_t Limit;
};

class cInAppPurchaseMonitor : public cQuorStoreMonitor {
 public:
  enum class EventType { ALREADY_IN_PROGRESS = 0, PURCHASE_STARTING = 1, PURCHASE_STOPPING = 2, PRICES_CAN_BE_QUERIED = 3, PRICES_REFRESHED = 4 };
  // The item id is empty for the price events.
  using Observer = std::function<void(EventType, const std::string&)>;

  cInAppPurchaseMonitor();
  eng::EventToken Subscribe(Observer observer);
  void Unsubscribe(eng::EventToken token) { observers.Unsubscribe(token); }
  const std::vector<std::string>& KnownToBeInProgress() const { return m_KnownToBeInProgress; }

 protected:
  void ConnectToStore() override;

 private:
  void onMarketPurchaseStarted(const std::string& id);
  void PurchaseStopping(const std::string& id);
  void onUnexpectedStoreError(const std::string& id);

  std::vector<std::string> m_KnownToBeInProgress;
  eng::Event<EventType, const std::string&> observers;
};

class cSimpleStoreItem : public cQuorStoreMonitor {
 public:
  enum class EventType { ALREADY_GAINED = 0, NEWLY_GAINED = 1, NEWLY_LOST = 2 };
  using Observer = std::function<void(EventType)>;

  explicit cSimpleStoreItem(std::string itemID);
  eng::EventToken Subscribe(Observer observer);
  void Unsubscribe(eng::EventToken token) { observers.Unsubscribe(token); }
  bool Owned() const { return owned; }
  const std::string& ItemID() const { return itemID; }

 protected:
  void ConnectToStore() override;

 private:
  void NotifyAlreadyOwned(const Observer& observer) const;
  void onPurchaseBalanceChanged(const std::string& id);
  std::string itemID;
  bool owned = false;
  eng::Event<EventType> observers;
};

class cSingleSelectionCategory : public cQuorStoreMonitor {
 public:
  enum class EventType { ALREADY_UNLOCKED = 0, NEWLY_UNLOCKED = 1, NEWLY_LOCKED = 2, ALREADY_SELECTED = 3, NEWLY_SELECTED = 4 };
  using Observer = std::function<void(EventType, const std::string&)>;

  explicit cSingleSelectionCategory(std::string strCategory);
  eng::EventToken Subscribe(Observer observer);
  void Unsubscribe(eng::EventToken token) { observers.Unsubscribe(token); }
  const std::optional<std::string>& StartingItem() const { return startingItemId; }
  void SetStartingItem(std::optional<std::string> item);
  const std::optional<std::string>& SelectedItem() const { return selectedItemId; }
  void Select(const std::string& itemId);

 protected:
  void ConnectToStore() override;

 private:
  void ProvideStartingItem(bool notify);
  std::optional<std::string> MatchToEntryInCategory(const std::string& id) const;
  void NotifyAlreadyUnlocked(const Observer& observer) const;
  void onPurchaseBalanceChanged(const std::string& id);
  void onCategorySelectionChanged(const std::string& category, const std::string& id);
  bool Owns(const std::string& id) const;

  std::string m_Category;
  std::optional<std::string> startingItemId, selectedItemId, equippedItemId;
  eng::Event<EventType, const std::string&> observers;
};
