/*
 * Declares the facade and the listener object that feeds it. Three pieces of state describe a
 * purchase: m_PurchaseItem holds the call-backs and the phase, m_LastAttemptedPurchase keeps a
 * second one from starting, and m_PurchaseAttemptItemId says whose stop event may hide the wait
 * page. They are set and cleared at different moments, so a change to one path must be checked
 * against all three. The events are static, so listeners can subscribe without a facade object.
 */
#pragma once
// cQuorStoreManager: the store facade screens and widgets use.
// StoreEventHandler: turns the store core's events into the end of the facade's
// purchase, and shows the alerts of unexpected store errors.
//
// The facade runs the one purchase the interface may have in flight
// (m_PurchaseItem) with the caller's start, success and failure call-backs and the
// purchase-in-progress page, and creates the shared monitors Main::InAppPurchasing,
// Main::NoAds and Main::Coins. Every way a purchase can end (success, failure,
// deferral, refusal, restored success of the same item) closes the page and frees
// the facade for the next one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commerce/shop/QuorStore.h"
#include "commerce/shop/QuorStoreMonitors.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Icon sets and item icons, by asset path (editor-set).
struct cCurrencyIcons {
  // Must equal the currency id passed to GetCurrencyIcon, such as "currency_coins"; it is the
  // lookup key.
  std::string m_CurrencyName;
  std::string m_IconSmall, m_IconMedium, m_IconLarge;
  // The visitor gets each field by reference under a fixed name, so a renamed string no longer
  // matches data stored under the old one.
  template <class V> void Describe(V& v) {
    v("m_CurrencyName", m_CurrencyName);
    v("m_IconSmall", m_IconSmall);
    v("m_IconMedium", m_IconMedium);
    v("m_IconLarge", m_IconLarge);
  }
};
struct cIAPIcons {
  // The key GetIAPIcon searches by; an id without an entry gives an empty path.
  std::string m_ProductID;
  std::string m_Icon;
  template <class V> void Describe(V& v) {
    v("m_ProductID", m_ProductID);
    v("m_Icon", m_Icon);
  }
};

// Its lifetime is the subscription: the constructor subscribes and the destructor unsubscribes, so
// holding two at once would handle each event twice.
class StoreEventHandler {
 public:
  StoreEventHandler();
  ~StoreEventHandler();
  // A copy would carry the same undo closures and unsubscribe the same tokens a second time.
  StoreEventHandler(const StoreEventHandler&) = delete;
  StoreEventHandler& operator=(const StoreEventHandler&) = delete;

  static void onUnexpectedStoreError(const std::string& strID, cQuorStore::ErrorCode errorCode);

 private:
  // One undo closure per subscription, run in the order they were added.
  std::vector<std::function<void()>> m_Unsubscribe;
};

class cQuorStoreManager : public eng::Component {
 public:
  // m_PurchaseItem goes from NONE through START_PURCHASE to WAITING_FOR_COMPLETION and back to
  // NONE. The last two values are set on a copy already moved out, so code that polls the record
  // should not wait for them.
  enum class ePurchaseState { STATE_NONE = 0, STATE_START_PURCHASE = 1, STATE_WAITING_FOR_COMPLETION = 2, STATE_COMPLETED = 3, STATE_ERROR = 4 };
  enum class eCurrencyIconSizes { CURRENCY_ICON_SMALL = 0, CURRENCY_ICON_MEDIUM = 1, CURRENCY_ICON_LARGE = 2 };
  using StartPurchaseCallback = std::function<void()>;
  using SuccessfulPurchaseCallback = std::function<void(const std::string& itemId)>;
  using FailedPurchaseCallback = std::function<void()>;

  struct sPurchaseItem {
    ePurchaseState m_PurchaseState = ePurchaseState::STATE_NONE;
    std::string m_ItemID;
    bool m_ShowWaitPanel = false;
    StartPurchaseCallback m_StartCallback;
    SuccessfulPurchaseCallback m_SuccessfulCallback;
    FailedPurchaseCallback m_FailedCallback;
    // Assigning a fresh record also destroys the call-backs and whatever they captured.
    void ResetToDefault() { *this = sPurchaseItem{}; }
  };

  static sPurchaseItem m_PurchaseItem;  // outlives the scene
  // Raised once per accepted purchase, before the core is asked; OnEndMarketPurchase follows when
  // that purchase ends.
  static inline eng::Event<> OnStartMarketPurchase;
  static inline eng::Event<> OnEndMarketPurchase;
  static inline eng::Event<> OnStartMarketRestore;
  static inline eng::Event<> OnEndMarketRestore;
  static inline eng::Event<const std::string&> OnItemRestorePurchase;
  static inline eng::Event<const std::string&, const std::string&, int, int> OnCantAffordVirtualItem;
  // Carries the currency id, the amount and the caller's reason.
  static inline eng::Event<const std::string&, int64_t, const std::string&> OnGiveCurrencyForFree;
  static inline eng::Event<const std::string&, const std::string&, bool> OnGiveItemForFree;
  static void ResetStatics();

  // ---- purchases
  void StartPurchaseItem(const std::string& itemId, bool showWait, StartPurchaseCallback start,
                         SuccessfulPurchaseCallback success, FailedPurchaseCallback failed);
  bool IsPurchasingAvailableForItem(const std::string& itemId) const;
  // Covers purchases begun by StartPurchaseItem; a promotional one does not set the guard.
  bool IsAnyPurchaseInProgress() const { return !m_LastAttemptedPurchase.empty(); }
  void ProcessPurchase(bool success, const std::string& itemId);
  // Clears the guard whatever id is passed, so a caller that must match the item compares it
  // first, as onItemPurchased does for restored items.
  void PurchaseHandled(const std::string&) { m_LastAttemptedPurchase.clear(); }
  void PromotionalPurchaseAttemptStarted(const std::string& itemId);
  void ShowWaitPopup();
  void CloseWaitPopup();
  bool HasQuorStoreBeenInitialised() const { return m_QuorStoreInitialised; }
  // Until this is called, StartPurchaseItem refuses each purchase through its failure path.
  void QuorStoreHasBeenInitialised() { m_QuorStoreInitialised = true; }

  // ---- restores
  void RestorePurchases();
  // The status is ignored: listeners learn that the restore ended, not how.
  void RestorePurchasesComplete(bool status);

  // ---- item information
  std::string GetItemName(const std::string& storeId, bool translate) const;
  std::string GetItemDescription(const std::string& storeId, bool translate) const;
  int32_t GetRewardAmount(const std::string& storeId) const;
  virtual std::string GetItemCost(const std::string& itemId) const;
  virtual double GetItemCostAsDouble(const std::string& itemId) const;

  // ---- icons (asset paths; empty when none)
  std::string GetCurrencyIcon(const std::string& currencyName, eCurrencyIconSizes iconSize) const;
  std::string GetCurrencyIconSmall(const std::string& n) const { return GetCurrencyIcon(n, eCurrencyIconSizes::CURRENCY_ICON_SMALL); }
  std::string GetCurrencyIconMedium(const std::string& n) const { return GetCurrencyIcon(n, eCurrencyIconSizes::CURRENCY_ICON_MEDIUM); }
  std::string GetCurrencyIconLarge(const std::string& n) const { return GetCurrencyIcon(n, eCurrencyIconSizes::CURRENCY_ICON_LARGE); }
  std::string GetIAPIcon(const std::string& storeId) const;

  // ---- gifts and equipment
  void GiveCurrencyForFree(const std::string& currencyId, int64_t amount, const std::string& why);
  bool GiveItemForFree(const std::string& itemId, const std::string& why, bool bSilent);
  bool EquipItem(const std::string& itemId, bool bConsume, bool bForce);
  bool TakeItem(const std::string& itemId);

  // ---- engine
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_CurrencyIcons", m_CurrencyIcons);
    v("m_IAPIcons", m_IAPIcons);
  }

  std::vector<cCurrencyIcons> m_CurrencyIcons;
  // Currency name to position in m_CurrencyIcons, built in Awake; later changes to the vector are
  // not picked up.
  std::map<std::string, int32_t> m_CurrencyIconLookup;
  std::vector<cIAPIcons> m_IAPIcons;
  std::map<std::string, int32_t> m_IAPIconLookup;
  // The item whose stop event may hide the wait page. It is not cleared afterwards, but replaced
  // by the next attempt that sets it.
  std::string m_PurchaseAttemptItemId;
  // Empty means free. It is set at the start of a purchase and cleared by PurchaseHandled.
  std::string m_LastAttemptedPurchase;
  bool m_QuorStoreInitialised = false;

 private:
  void onItemPurchased(const std::string& id, const std::string& storeId, int64_t amount, bool restored, bool isVirtual);
  void onInAppPurchaseEvent(cInAppPurchaseMonitor::EventType eventType, const std::string& itemId);
  void FailPurchase();
  void SucceedPurchase();
  std::string Text(const std::string& term, bool translate, int32_t reward) const;

  // Created in Awake and reset in OnDestroy, so store events reach the facade just between the
  // two.
  std::unique_ptr<StoreEventHandler> m_EventHandler;
  // Zero marks a token as not subscribed; OnDestroy tests for it and sets it back.
  eng::EventToken m_MonitorToken = 0;
  eng::EventToken m_CompletedToken = 0;
  eng::EventToken m_NoAdsToken = 0;
  eng::EventToken m_StartingCoinsToken = 0;
};
