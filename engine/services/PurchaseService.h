#pragma once
// PurchaseService: a simulated in-app purchase service with the behaviour of a real
// one, for a desktop build that has no platform store.
//
// Section index
//   value types        product types, failure reasons, products and their metadata
//   IStoreListener     what the service calls back (always on the main thread)
//   configuration      ConfigurationBuilder, StandardPurchasingModule, ServicesCore
//   controller         IStoreController, AppleExtensions, IExtensionProvider
//   PurchaseService    the simulated store: settings, scripted outcomes, the ledger
//
// How it behaves:
//   - Every answer arrives later, from Update() on the main thread, once
//     `callbackDelay` seconds of real time (the engine's unscaled clock) have passed.
//   - Products, prices and per-product scripted outcomes come from a JSON file:
//     "<data folder>/purchase_service.json" when present, else
//     "<assets>/services/purchase_service.json". Outcomes per product are used in
//     order, the last one repeating: "success", "cancel", "fail", "deferred"
//     (deferred first, then a success one delay later).
//   - Every real-money purchase first shows the service's purchase sheet (product,
//     price, Buy and Cancel) over the game, as a platform store does, when a
//     sheet is installed (PurchaseSheet.h) and the setting "sheet" is on; Cancel
//     and the back key give the "cancel" outcome, Buy goes on to the scripted one.
//   - A bought product becomes a transaction in the ledger
//     ("<data folder>/purchase_ledger.json", replaced atomically with a backup)
//     before the app hears of it. A transaction the app answers Pending stays
//     unconfirmed until ConfirmPendingPurchase; unconfirmed ones are delivered
//     again after the next initialisation, and a restore replays the owned
//     non-consumables and the unconfirmed ones.
//
// Settings file (every key optional):
//   {"callback_delay_s": 0.25, "initialise": "success" | "fail" | "throw",
//    "kill_before_confirm": false, "sheet": true,
//    "products": [{"id": "zodazidav_coinpacksmall", "price": "0.99", "price_text": "$0.99",
//                  "currency": "USD", "title": "...", "description": "...",
//                  "outcomes": ["success"]}]}
// "kill_before_confirm" ends the process with SIGKILL when the app confirms a
// transaction, so tests can stop the game between its save and its confirmation.
// "sheet": false skips the purchase sheet, for runs that script every outcome.
//
// Transaction ids ("SIM.<counter>-<random>") never repeat, also when the ledger
// and its backup are lost or its counter was lowered: the app keeps the ids it
// granted, and an old id handed out again would read as granted before.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng::purchasing {

// ---------------------------------------------------------------- value types

enum class ProductType { Consumable = 0, NonConsumable = 1 };
enum class PurchaseFailureReason {
  PurchasingUnavailable = 0, ExistingPurchasePending = 1, ProductUnavailable = 2, SignatureInvalid = 3,
  UserCancelled = 4, PaymentDeclined = 5, DuplicateTransaction = 6, Unknown = 7,
};
enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };
enum class FakeStoreUIMode { Default = 0, StandardUser = 1, DeveloperUser = 2 };

const char* ToString(PurchaseFailureReason reason);
const char* ToString(InitializationFailureReason reason);

// A price in hundredths of the currency unit, as the store's decimal prices have
// two decimal places. 199 is 1.99.
using PriceCents = int64_t;
// "1.99" -> 199; nullopt for anything that is not a plain non-negative decimal
// with at most two decimal places.
std::optional<PriceCents> ParsePrice(const std::string& text);

struct ProductDefinition {
  std::string id;               // the app's id
  std::string storeSpecificId;  // the id on the platform store
  ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
  std::string localizedTitle;
  std::string localizedDescription;
  PriceCents localizedPrice = 0;
  std::string localizedPriceString;
  std::string isoCurrencyCode;
};

struct Product {
  ProductDefinition definition;
  ProductMetadata metadata;
  bool availableToPurchase = true;
  std::string transactionID;  // set on products handed to ProcessPurchase
};

struct PurchaseFailureDescription {
  std::string productId;
  PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
  std::string message;
};

class IStoreController;
class IExtensionProvider;

// ---------------------------------------------------------------- listener

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnPurchaseFailed(const Product& product, const PurchaseFailureDescription& failure) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& purchasedProduct) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
  virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
};

// ---------------------------------------------------------------- configuration

struct StandardPurchasingModule {
  FakeStoreUIMode useFakeStoreUIMode = FakeStoreUIMode::Default;
  static StandardPurchasingModule& Instance();
};

// The Apple-store part of the configuration: the promotional-purchase interceptor.
struct AppleConfiguration {
  std::function<void(const Product&)> promotionalPurchaseInterceptor;
  void SetPromotionalPurchaseInterceptor(std::function<void(const Product&)> f) { promotionalPurchaseInterceptor = std::move(f); }
};

class ConfigurationBuilder {
 public:
  static std::shared_ptr<ConfigurationBuilder> Instance(StandardPurchasingModule& module);
  // Store names: "AppleAppStore", "GooglePlay". The simulated store answers for
  // "GooglePlay" and falls back to the id.
  void AddProduct(const std::string& id, ProductType type, const std::map<std::string, std::string>& storeIds);
  AppleConfiguration& Apple() { return m_apple; }
  const std::vector<ProductDefinition>& Products() const { return m_products; }

 private:
  std::vector<ProductDefinition> m_products;
  AppleConfiguration m_apple;
};

// The platform's services core, started before the purchase service.
struct ServicesCore {
  struct Options {
    std::string environmentName;
  };
  // Answers `done` from PurchaseService::Update (nullptr: started; else the error).
  static void InitializeAsync(const Options& options, std::function<void(std::exception_ptr)> done);
};

// ---------------------------------------------------------------- controller

class ProductCollection {
 public:
  const std::vector<Product>& all() const { return m_all; }
  const Product* WithID(const std::string& id) const;
  const Product* WithStoreSpecificID(const std::string& storeId) const;
  std::vector<Product>& Mutable() { return m_all; }

 private:
  std::vector<Product> m_all;
};

class IStoreController {
 public:
  virtual ~IStoreController() = default;
  virtual const ProductCollection& products() const = 0;
  virtual void InitiatePurchase(const std::string& productId) = 0;
  virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class IAppleExtensions {
 public:
  virtual ~IAppleExtensions() = default;
  virtual void RegisterPurchaseDeferredListener(std::function<void(const Product&)> listener) = 0;
  virtual void ContinuePromotionalPurchases() = 0;
  virtual void RestoreTransactions(std::function<void(bool success, const std::string& message)> done) = 0;
};

class ITransactionHistoryExtensions {
 public:
  virtual ~ITransactionHistoryExtensions() = default;
};

class IExtensionProvider {
 public:
  virtual ~IExtensionProvider() = default;
  virtual IAppleExtensions* GetAppleExtensions() = 0;
  virtual ITransactionHistoryExtensions* GetTransactionHistoryExtensions() = 0;
};

// ---------------------------------------------------------------- the simulated store

class PurchaseService final : public IStoreController,
                              public IAppleExtensions,
                              public ITransactionHistoryExtensions,
                              public IExtensionProvider {
 public:
  enum class Outcome { Success, Cancel, Fail, Deferred };
  enum class InitOutcome { Success, Fail, Throw };

  struct ProductSettings {
    std::string id;  // store-specific id
    PriceCents price = 0;
    std::string priceText;
    std::string currency = "USD";
    std::string title;
    std::string description;
    std::vector<Outcome> outcomes{Outcome::Success};
  };
  struct Settings {
    double callbackDelay = 0.25;  // [Unit: s] real time
    InitOutcome initialise = InitOutcome::Success;
    bool killBeforeConfirm = false;
    bool sheet = true;  // the purchase sheet before every purchase
    std::vector<ProductSettings> products;
  };
  struct Transaction {
    std::string id;         // unique over every run
    std::string productId;  // the store-specific id
    bool confirmed = false;
    bool consumable = true;
  };

  // The one service of the process; Reset() replaces it (tests, a new world).
  static PurchaseService& Get();
  static void Reset();

  // Reads the settings file (see the top); a missing file gives defaults without
  // products, a bad one an error and the defaults. Returns the settings in use.
  const Settings& LoadSettings();
  void SetSettings(Settings settings) { m_settings = std::move(settings); m_settingsLoaded = true; }
  const Settings& GetSettings() const { return m_settings; }
  // Parses the text of a settings file; nullopt (and `error` set) when it is bad.
  static std::optional<Settings> ParseSettings(const std::string& text, std::string& error);

  // Where the ledger lives (default: the data folder's "purchase_ledger.json").
  void SetLedgerPath(std::filesystem::path path) { m_ledgerPath = std::move(path); }
  std::filesystem::path LedgerPath() const;
  const std::vector<Transaction>& Ledger() const { return m_ledger; }

  // Starts the service for `listener` (kept; must outlive the service's use).
  void Initialize(IStoreListener* listener, std::shared_ptr<ConfigurationBuilder> builder);
  bool Initialized() const { return m_initialised; }
  // Drops the listener: nothing more is called on it (the listener is going away).
  void Detach(const IStoreListener* listener);

  // Runs every answer that is due. Main thread, once per frame.
  void Update(double realtimeNow);
  void Schedule(std::function<void()> call);  // runs after the delay
  size_t PendingCalls() const { return m_calls.size(); }
  // Called first thing in ConfirmPendingPurchase (tests look at the disk there).
  std::function<void(const Product&)> confirmObserver;
  // Shows the purchase sheet for a product and calls `answer` once with the
  // player's choice (true: Buy). Unset: no sheet is shown (nothing to draw on).
  using SheetPresenter = std::function<void(const Product& product, std::function<void(bool buy)> answer)>;
  static void SetSheetPresenter(SheetPresenter presenter);
  // A fresh transaction id: the counter, then random bits.
  std::string NewTransactionId();

  // IStoreController
  const ProductCollection& products() const override { return m_products; }
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const Product& product) override;
  // IAppleExtensions
  void RegisterPurchaseDeferredListener(std::function<void(const Product&)> listener) override { m_deferred = std::move(listener); }
  void ContinuePromotionalPurchases() override {}
  void RestoreTransactions(std::function<void(bool, const std::string&)> done) override;
  // IExtensionProvider
  IAppleExtensions* GetAppleExtensions() override { return this; }
  ITransactionHistoryExtensions* GetTransactionHistoryExtensions() override { return this; }

 private:
  struct Call {
    double due = 0.0;
    uint64_t order = 0;
    std::function<void()> run;
  };
  void LoadLedger();
  bool SaveLedger();
  void Deliver(const Transaction& t);
  void Succeed(const std::string& productId);
  void RunOutcome(const std::string& productId);
  void Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& message);
  Product ProductFor(const Transaction& t) const;
  Outcome NextOutcome(const std::string& storeId);
  const ProductSettings* FindSettings(const std::string& storeId) const;

  Settings m_settings;
  bool m_settingsLoaded = false;
  std::filesystem::path m_ledgerPath;
  std::vector<Transaction> m_ledger;
  uint64_t m_nextTransaction = 1;
  IStoreListener* m_listener = nullptr;
  std::shared_ptr<ConfigurationBuilder> m_builder;
  ProductCollection m_products;
  bool m_initialised = false;
  bool m_purchaseInFlight = false;
  std::function<void(const Product&)> m_deferred;
  std::map<std::string, size_t> m_outcomeIndex;
  std::vector<Call> m_calls;
  uint64_t m_callOrder = 0;
  double m_now = 0.0;
};

}  // namespace eng::purchasing
