#pragma once
// cQuorStore: the store core, between the game and the in-app purchase service.
//
// Section index
//   events         static events announcing every step (start empty)
//   purchases      StartPurchase, IsPurchasingAvailableForItem, RestorePurchases
//   item table     GetStoreItem & co., the registration calls the catalogue uses
//   service        the purchase service's call-backs (IStoreListener)
//
// One purchase runs at a time. Virtual purchases (soft currency) complete here,
// 0.1 s of real time later; real-money purchases go to the purchase service, whose
// answer is recorded in the store save component, saved, and only then confirmed
// to the service; a purchase whose save fails stays unconfirmed, so the service
// delivers it again at the next start. A currency grant is recorded under its
// transaction id in the same record as the balance it raised (one file write
// holds both or neither), so a delivery of a transaction granted before is only
// confirmed; an owned item is granted again, which changes nothing, so a restore
// gives it back. Every refused StartPurchase raises
// OnStorePurchaseFailed, so a caller waiting for the outcome always hears one.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commerce/shop/QuorStoreItem.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/services/PurchaseService.h"

namespace purchasing = eng::purchasing;

class cStoreTransactionJournal;

class cQuorStore : public eng::Component, public purchasing::IStoreListener {
 public:
  enum class ErrorCode { GeneralError = 0, PurchaseError = 1 };
  using RunLaterDelegate = std::function<void()>;
  using Product = purchasing::Product;

  // ---- events
  static inline eng::Event<const std::vector<Product>&> OnStoreInitialised;
  static inline eng::Event<purchasing::InitializationFailureReason> OnStoreInitialisationFailed;
  static inline eng::Event<const std::string&> OnStorePurchaseStarted;
  static inline eng::Event<const std::string&> OnStorePromotionAttempted;
  static inline eng::Event<const std::string&> OnStorePurchaseDeferred;
  static inline eng::Event<const std::string&, ErrorCode> OnStorePurchaseUnexpectedError;
  static inline eng::Event<const std::string&, purchasing::PurchaseFailureReason> OnStorePurchaseFailed;
  // item id, store-specific id, amount, restored, virtual
  static inline eng::Event<const std::string&, const std::string&, int64_t, bool, bool> OnStorePurchaseCompleted;
  static inline eng::Event<> OnStoreRefreshCompleted;
  static inline eng::Event<> OnStoreRestoreStarted;
  static inline eng::Event<bool> OnStoreRestoreCompleted;

  // ---- purchases
  void StartPurchase(const std::string& productId);
  bool IsPurchasingAvailableForItem(const std::string& productId) const;
  bool IsPurchaseInProgress() const { return m_PurchaseInProgress; }
  bool IsInitialised() const { return m_Controller != nullptr; }
  void RestorePurchases();
  void CancelPurchases() {}
  void BlockPromotionalPurchases(bool bBlock) { m_bBlockPromotionalPurchases = bBlock; }
  void UpdatePurchases();
  void OnIAPTransactionSucceeded(const std::string&) {}
  void OnIAPTransactionFinished(const std::string& strProductID);

  // ---- item table
  const cQuorStoreItem* GetStoreItem(const std::string& strID) const;
  int32_t GetStoreItemReward(const std::string& strID) const;
  const std::map<std::string, cQuorStoreItem>& GetStoreItems() const { return m_StoreItems; }
  static const std::map<std::string, cQuorStoreCategory>& GetCategories();
  static const std::vector<std::pair<std::string, int32_t>>& GetCurrencies();
  static const cQuorStoreCategory* GetCategory(const std::string& strCategory);
  static bool IsItemInCategory(const std::string& strCategory, const std::string& strID);
  static std::optional<std::string> GetCategoryForItem(const std::string& strID);

  // Registration (prices in hundredths). The first four do nothing before set-up
  // has created the purchase configuration.
  void AddPurchase(const std::string& strTitle, const std::string& strDescription, int64_t price, const std::string& strID,
                   ProductType type, const std::string& strAppleID, const std::string& strGoogleID, bool requiresPurchase);
  void AddCurrencyPurchase(const std::string& strCurrency, int32_t nReward, const std::string& strTitle,
                           const std::string& strDescription, int64_t price, const std::string& strID, ProductType type,
                           const std::string& strAppleID, const std::string& strGoogleID);
  void AddVirtualPurchase(const std::string& strTitle, const std::string& strDescription, const std::string& strCurrency,
                          int64_t currencyCost, const std::string& strID, ProductType type);
  void AddVirtualPrize(const std::string& strTitle, const std::string& strDescription, const std::string& strPrize,
                       int32_t amount, const std::string& strID);
  void AddUpgradeableItem(const std::string& strTitle, const std::string& strDescription, const std::string& strID,
                          std::vector<cQuorStoreItem::sUpgrade> upgrades);
  void UpdatePurchaseReward(const std::string& strID, int32_t nReward, const std::optional<std::string>& strCurrency);
  bool HasConfiguration() const { return m_ConfigBuilder != nullptr; }

  // ---- service call-backs
  void OnPurchaseFailed(const Product& product, const purchasing::PurchaseFailureDescription& failure) override;
  void OnInitializeFailed(purchasing::InitializationFailureReason reason, const std::string& message) override;
  purchasing::PurchaseProcessingResult ProcessPurchase(const Product& purchasedProduct) override;
  void OnPurchaseFailed(const Product& product, purchasing::PurchaseFailureReason reason) override;
  void OnInitialized(purchasing::IStoreController& controller, purchasing::IExtensionProvider& extensions) override;
  void OnInitializeFailed(purchasing::InitializationFailureReason reason) override;

  // ---- engine
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pauseStatus) override;

  template <class V> void Describe(V& v) { v("m_bUseStoreStrings", m_bUseStoreStrings); }

  bool m_bUseStoreStrings = false;
  bool m_bBlockPromotionalPurchases = false;
  bool m_NeedsPurchaseUpdate = false;

  // Clears every static event (tests, a new world).
  static void ResetEvents();

 private:
  void InitializeIap();
  // True when the purchase's grant is on disk (then it may be confirmed).
  bool CompletePurchase(const Product& product);
  eng::Routine ConfirmPendingPurchaseDeferred(Product product);
  void OnDeferred(const Product& product);
  void OnPromotionalPurchase(const Product& product);
  eng::Routine ContinuePromotionalPurchases(Product product);
  void InitFailedWithError(purchasing::InitializationFailureReason reason);
  void OnTransactionsRestored(bool success, const std::string& msg);
  void RunLater(RunLaterDelegate d, bool waitForTransitions);
  eng::Routine RunLaterPriv(float delay, RunLaterDelegate d, bool waitForTransitions);
  void Refuse(const std::string& productId, purchasing::PurchaseFailureReason reason);
  void VirtualCompletion(const std::string& productId, int32_t step);
  // Saves what a purchase changed and waits for the files; false when one failed.
  bool SaveAfterPurchase(bool fullSave);
  void AddItem(cQuorStoreItem item, bool offer, const std::string& strAppleID, const std::string& strGoogleID);

  purchasing::IStoreController* m_Controller = nullptr;
  purchasing::IAppleExtensions* m_AppleExtensions = nullptr;
  purchasing::ITransactionHistoryExtensions* m_TransactionHistoryExtensions = nullptr;
  bool m_PurchaseInProgress = false;
  std::shared_ptr<purchasing::ConfigurationBuilder> m_ConfigBuilder;
  std::map<std::string, cQuorStoreItem> m_StoreItems;
  eng::EventToken m_GameDataStartToken = 0;
  std::shared_ptr<cStoreTransactionJournal> m_Journal;
};
