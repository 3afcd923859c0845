/*
 * Simulates an app store whose products and purchase outcomes come from a settings file. Answers
 * to the listener are queued by Schedule and run from Update, so nothing is heard until a later
 * Update. After Initialize has been answered, a purchase goes from InitiatePurchase through
 * RunOutcome to Succeed, which records a transaction in the ledger file, and on to Deliver, which
 * hands it to the listener. The transaction stays pending until the listener returns Complete or
 * ConfirmPendingPurchase is called; pending ones are delivered again at the next initialisation.
 */
#include "engine/services/PurchaseService.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

namespace eng::purchasing {

namespace {

// Created on first use. Reset swaps the whole object, which drops its queued calls and ledger
// state, so a reference obtained from Get must not be kept across a Reset.
std::unique_ptr<PurchaseService>& Instance() {
  static std::unique_ptr<PurchaseService> s = std::make_unique<PurchaseService>();
  return s;
}

// Held outside the service object, so the presenter survives PurchaseService::Reset.
PurchaseService::SheetPresenter& Presenter() {
  static PurchaseService::SheetPresenter p;
  return p;
}

// The counter part of an id ("SIM.000012-..." -> 12); 0 when it has none.
uint64_t IdCounter(const std::string& id) {
  uint64_t n = 0;
  // Skips the four characters of "SIM.".
  size_t i = 4;
  if (id.rfind("SIM.", 0) != 0) return 0;
  // The limit on n prevents overflow: below 2^60, n * 10 + 9 still fits in 64 bits. A longer run
  // of digits is cut off there.
  for (; i < id.size() && id[i] >= '0' && id[i] <= '9' && n < (uint64_t{1} << 60); ++i) n = n * 10 + static_cast<uint64_t>(id[i] - '0');
  return n;
}
// The service's files come from the data folder: a FIFO, a device or a huge file in
// their place is one error line and reads as absent.
constexpr size_t kMaxFileBytes = 4u << 20;

// A file that does not exist gives nullopt without a log line, since that is an ordinary case for
// settings and ledger; other read failures are logged.
std::optional<std::string> ReadText(const std::filesystem::path& p) {
  BoundedRead r = ReadBoundedFile(p, kMaxFileBytes);
  if (!r.bytes && !r.missing) Log::Error(fmt::format("Purchase service: cannot read {}: {}", Log::Escape(p.string()), r.error));
  return std::move(r.bytes);
}

const char* OutcomeName(PurchaseService::Outcome o) {
  switch (o) {
    case PurchaseService::Outcome::Success: return "success";
    case PurchaseService::Outcome::Cancel: return "cancel";
    case PurchaseService::Outcome::Fail: return "fail";
    case PurchaseService::Outcome::Deferred: return "deferred";
  }
  return "?";
}

}  // namespace

const char* ToString(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  return "Unknown";
}

const char* ToString(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
  }
  return "Unknown";
}

// Works in integers so that cents stay exact: "4.99" gives 4 * 100 + 99 = 499, "4.9" gives 490 and
// "4" gives 400. Signs, spaces, ".5", "4." and a third decimal are refused.
std::optional<PriceCents> ParsePrice(const std::string& text) {
  // With at most 15 digits the result stays below 10^17, so a 64-bit amount cannot overflow.
  if (text.empty() || text.size() > 15) return std::nullopt;
  PriceCents whole = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] != '.'; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    whole = whole * 10 + (text[i] - '0');
  }
  if (i == 0) return std::nullopt;
  PriceCents cents = 0;
  if (i < text.size()) {
    size_t digits = text.size() - i - 1;
    if (digits == 0 || digits > 2) return std::nullopt;
    for (size_t k = i + 1; k < text.size(); ++k) {
      if (text[k] < '0' || text[k] > '9') return std::nullopt;
      cents = cents * 10 + (text[k] - '0');
    }
    if (digits == 1) cents *= 10;
  }
  return whole * 100 + cents;
}

// ---------------------------------------------------------------- configuration

StandardPurchasingModule& StandardPurchasingModule::Instance() {
  static StandardPurchasingModule m;
  return m;
}

std::shared_ptr<ConfigurationBuilder> ConfigurationBuilder::Instance(StandardPurchasingModule&) {
  return std::make_shared<ConfigurationBuilder>();
}

void ConfigurationBuilder::AddProduct(const std::string& id, ProductType type,
                                      const std::map<std::string, std::string>& storeIds) {
  ProductDefinition d;
  d.id = id;
  d.type = type;
  auto it = storeIds.find("GooglePlay");
  // A missing or empty "GooglePlay" entry falls back to the app's own id, so the store id is empty
  // only if that id is.
  d.storeSpecificId = it != storeIds.end() && !it->second.empty() ? it->second : id;
  // Adding an id again replaces its definition in place, which keeps ids unique and the original
  // order intact.
  for (auto& p : m_products) {
    if (p.id == id) {
      p = d;
      return;
    }
  }
  m_products.push_back(std::move(d));
}

void ServicesCore::InitializeAsync(const Options& options, std::function<void(std::exception_ptr)> done) {
  PurchaseService& service = PurchaseService::Get();
  // Settings are loaded before Schedule is called, because Schedule takes its delay from them.
  const bool fails = service.LoadSettings().initialise == PurchaseService::InitOutcome::Throw;
  // Copied because the call runs from a later Update, when the caller's options may be gone.
  std::string env = options.environmentName;
  service.Schedule([done = std::move(done), fails, env] {
    // Failure reaches the callback as an exception pointer and is not thrown out of Update; a null
    // pointer means success.
    if (fails) done(std::make_exception_ptr(std::runtime_error(fmt::format("services core could not start in \"{}\"", env))));
    else done(nullptr);
  });
}

// ---------------------------------------------------------------- controller

const Product* ProductCollection::WithID(const std::string& id) const {
  // The result points into the collection itself. Initialisation clears and refills that
  // collection, so look the product up again instead of keeping the pointer.
  for (const auto& p : m_all)
    if (p.definition.id == id) return &p;
  return nullptr;
}

// Ledger transactions record the store's id, not the app's, so this is the lookup that leads from
// a transaction back to its product.
const Product* ProductCollection::WithStoreSpecificID(const std::string& storeId) const {
  for (const auto& p : m_all)
    if (p.definition.storeSpecificId == storeId) return &p;
  return nullptr;
}

// ---------------------------------------------------------------- service

PurchaseService& PurchaseService::Get() { return *Instance(); }
void PurchaseService::Reset() { Instance() = std::make_unique<PurchaseService>(); }

std::optional<PurchaseService::Settings> PurchaseService::ParseSettings(const std::string& text, std::string& error) {
  // With exceptions turned off, a syntax error gives a discarded value. Wrong types and missing
  // keys further down do throw and are caught below, so one bad entry refuses the whole text, not
  // just its product.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "is not a JSON object";
    return std::nullopt;
  }
  Settings s;
  try {
    if (j.contains("callback_delay_s")) {
      double d = j.at("callback_delay_s").get<double>();
      // Written as a negated range so that NaN would be refused as well.
      if (!(d >= 0.0 && d <= 60.0)) throw std::runtime_error("callback_delay_s must lie between 0 and 60");
      s.callbackDelay = d;
    }
    if (j.contains("initialise")) {
      std::string v = j.at("initialise").get<std::string>();
      if (v == "success") s.initialise = InitOutcome::Success;
      else if (v == "fail") s.initialise = InitOutcome::Fail;
      else if (v == "throw") s.initialise = InitOutcome::Throw;
      else throw std::runtime_error("initialise must be \"success\", \"fail\" or \"throw\", not \"" + v + "\"");
    }
    if (j.contains("kill_before_confirm")) s.killBeforeConfirm = j.at("kill_before_confirm").get<bool>();
    if (j.contains("sheet")) s.sheet = j.at("sheet").get<bool>();
    if (j.contains("products")) {
      for (const auto& pj : j.at("products")) {
        ProductSettings p;
        p.id = pj.at("id").get<std::string>();
        if (p.id.empty()) throw std::runtime_error("a product has an empty id");
        std::string price = pj.value("price", std::string("0.00"));
        auto cents = ParsePrice(price);
        if (!cents) throw std::runtime_error("product \"" + p.id + "\" has the price \"" + price + "\"");
        p.price = *cents;
        p.currency = pj.value("currency", std::string("USD"));
        // The cents are padded to two digits: 1205 becomes "12.05". A "price_text" in the settings
        // replaces this and need not agree with the price.
        p.priceText = pj.value("price_text", fmt::format("{}.{:02}", p.price / 100, p.price % 100));
        // The title has to be set first, because the description falls back to it.
        p.title = pj.value("title", p.id);
        p.description = pj.value("description", p.title);
        if (pj.contains("outcomes")) {
          // A given list replaces the one the product starts with; without this the outcomes would
          // be appended to it.
          p.outcomes.clear();
          for (const auto& o : pj.at("outcomes")) {
            std::string v = o.get<std::string>();
            if (v == "success") p.outcomes.push_back(Outcome::Success);
            else if (v == "cancel") p.outcomes.push_back(Outcome::Cancel);
            else if (v == "fail") p.outcomes.push_back(Outcome::Fail);
            else if (v == "deferred") p.outcomes.push_back(Outcome::Deferred);
            else throw std::runtime_error("product \"" + p.id + "\" has the outcome \"" + v + "\"");
          }
          // An empty list counts as a single success.
          if (p.outcomes.empty()) p.outcomes.push_back(Outcome::Success);
        }
        s.products.push_back(std::move(p));
      }
    }
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return s;
}

const PurchaseService::Settings& PurchaseService::LoadSettings() {
  if (m_settingsLoaded) return m_settings;
  // Set before reading, so a missing or damaged file is not tried again during the life of this
  // service.
  m_settingsLoaded = true;
  const std::filesystem::path candidates[] = {
      Application::PersistentDataPath() / "purchase_service.json",
      Application::AssetsPath() / "services" / "purchase_service.json",
  };
  // The first file that can be read decides. One in the data folder overrides the one in the
  // assets, and if its content is bad the search still ends there, with no products.
  for (const auto& path : candidates) {
    auto text = ReadText(path);
    if (!text) continue;
    std::string error;
    if (auto s = ParseSettings(*text, error)) {
      m_settings = std::move(*s);
      Log::Info(fmt::format("Purchase service: {} products from {}", m_settings.products.size(), path.string()));
    } else {
      Log::Error(fmt::format("Purchase service settings {} {}; no products are offered", path.string(), error));
      m_settings = Settings{};
    }
    return m_settings;
  }
  Log::Warning("Purchase service: no settings file; no products are offered");
  return m_settings;
}

std::filesystem::path PurchaseService::LedgerPath() const {
  return m_ledgerPath.empty() ? Application::PersistentDataPath() / "purchase_ledger.json" : m_ledgerPath;
}

void PurchaseService::LoadLedger() {
  m_ledger.clear();
  const std::filesystem::path path = LedgerPath();
  for (const std::string& name : RemoveUnfinishedWrites(path))
    Log::Warning("Purchase service: removed the unfinished ledger file " + Log::Escape(name));
  // The main file comes first. If it is absent or cannot be parsed, the loop goes on to the ".bak"
  // file beside it.
  for (const auto& p : {path, std::filesystem::path(path.string() + ".bak")}) {
    auto text = ReadText(p);
    if (!text) continue;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    try {
      if (j.is_discarded() || !j.is_object()) throw std::runtime_error("is not a JSON object");
      // Collected in a local list, so a bad entry halfway through does not leave part of a file in
      // m_ledger.
      std::vector<Transaction> ledger;
      for (const auto& tj : j.at("transactions")) {
        Transaction t;
        t.id = tj.at("id").get<std::string>();
        t.productId = tj.at("product").get<std::string>();
        t.confirmed = tj.at("confirmed").get<bool>();
        t.consumable = tj.at("consumable").get<bool>();
        ledger.push_back(std::move(t));
      }
      m_ledger = std::move(ledger);
      // For example, a stored "next" of 3 beside a transaction numbered 12 ends up as 13.
      m_nextTransaction = j.at("next").get<uint64_t>();
      // A lowered counter must not hand out the number of a recorded transaction again.
      for (const auto& t : m_ledger) m_nextTransaction = std::max(m_nextTransaction, IdCounter(t.id) + 1);
      return;
    } catch (const std::exception& e) {
      // The backup holds the state before the last write; a damaged main file
      // must not cost the player the transactions recorded there.
      Log::Error(fmt::format("Purchase ledger {} is unreadable ({}); trying its backup", p.string(), e.what()));
    }
  }
}

// Rewrites the whole ledger each time. On failure it logs and returns false, while the change
// stays in memory.
bool PurchaseService::SaveLedger() {
  nlohmann::json j;
  j["next"] = m_nextTransaction;
  j["transactions"] = nlohmann::json::array();
  for (const auto& t : m_ledger)
    j["transactions"].push_back({{"id", t.id}, {"product", t.productId}, {"confirmed", t.confirmed}, {"consumable", t.consumable}});
  std::error_code ec = WriteFileAtomically(LedgerPath(), j.dump(1), true);
  if (ec) Log::Error(fmt::format("Purchase ledger {} could not be written: {}", LedgerPath().string(), ec.message()));
  return !ec;
}

void PurchaseService::Schedule(std::function<void()> call) {
  // m_now is the time of the last Update, so a delay of 0.5 s after an Update at 10.0 makes the
  // call due at 10.5.
  m_calls.push_back(Call{m_now + m_settings.callbackDelay, m_callOrder++, std::move(call)});
}

void PurchaseService::Update(double realtimeNow) {
  m_now = realtimeNow;
  // Calls scheduled while running wait for a later frame: each answer is its own step.
  std::vector<Call> due;
  // Due calls are moved out before the first one runs, because a running call may add to m_calls
  // or clear it through Detach, which would break the iteration. Even with a delay of 0, a call
  // queued by another one waits for the next Update. Erasing in place keeps the order of
  // scheduling.
  for (auto it = m_calls.begin(); it != m_calls.end();) {
    if (it->due <= realtimeNow) {
      due.push_back(std::move(*it));
      it = m_calls.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& c : due) c.run();
}

void PurchaseService::Detach(const IStoreListener* listener) {
  // Only the current listener can detach, so a late call from one that has been replaced changes
  // nothing. Clearing the queue drops all waiting calls, whoever scheduled them.
  if (m_listener == listener) {
    m_listener = nullptr;
    m_calls.clear();
  }
}

const PurchaseService::ProductSettings* PurchaseService::FindSettings(const std::string& storeId) const {
  for (const auto& p : m_settings.products)
    if (p.id == storeId) return &p;
  return nullptr;
}

void PurchaseService::Initialize(IStoreListener* listener, std::shared_ptr<ConfigurationBuilder> builder) {
  LoadSettings();
  m_listener = listener;
  m_builder = std::move(builder);
  // The catalogue is built when this call runs, not when Initialize is called, and the earlier one
  // is cleared first, so initialising again does not duplicate products.
  Schedule([this] {
    if (!m_listener) return;
    if (m_settings.initialise == InitOutcome::Fail) {
      m_listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, "the simulated store is set to fail");
      return;
    }
    m_products.Mutable().clear();
    for (const auto& d : m_builder->Products()) {
      // Matching uses the store's id: the "id" in the settings must equal the definition's
      // storeSpecificId, which can differ from the app's own id.
      const ProductSettings* s = FindSettings(d.storeSpecificId);
      if (!s) {
        Log::Warning(fmt::format("Purchase service: no product \"{}\" on the store", d.storeSpecificId));
        continue;
      }
      Product p;
      p.definition = d;
      p.metadata = {s->title, s->description, s->price, s->priceText, s->currency};
      m_products.Mutable().push_back(std::move(p));
    }
    // Products unknown to the store are merely skipped with a warning; initialisation fails only
    // when none is left.
    if (m_products.all().empty()) {
      m_listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, "no product is available");
      return;
    }
    // The ledger and the flag come before OnInitialized, so a purchase started from inside that
    // callback is accepted and checked against what is already owned.
    LoadLedger();
    m_initialised = true;
    m_listener->OnInitialized(*this, *this);
    // Like a real store: what was bought and never confirmed arrives again.
    for (const auto& t : m_ledger)
      if (!t.confirmed) Deliver(t);
  });
}

Product PurchaseService::ProductFor(const Transaction& t) const {
  Product p;
  if (const Product* known = m_products.WithStoreSpecificID(t.productId)) p = *known;
  else p.definition = {t.productId, t.productId, t.consumable ? ProductType::Consumable : ProductType::NonConsumable};
  p.transactionID = t.id;
  return p;
}

void PurchaseService::Deliver(const Transaction& t) {
  // Only the id is kept for the queued call. A reference into m_ledger could dangle by then, since
  // the vector may grow or be reloaded.
  std::string id = t.id;
  Schedule([this, id] {
    if (!m_listener) return;
    for (auto& t : m_ledger) {
      if (t.id != id) continue;
      Product p = ProductFor(t);
      // Any other result leaves the transaction pending, to be settled by ConfirmPendingPurchase
      // or delivered again at the next initialisation.
      if (m_listener->ProcessPurchase(p) == PurchaseProcessingResult::Complete) {
        // Look the transaction up again: the listener may have confirmed it meanwhile.
        for (auto& u : m_ledger)
          if (u.id == id && !u.confirmed) {
            u.confirmed = true;
            SaveLedger();
          }
      }
      return;
    }
  });
}

// Walks through the product's outcome list and then repeats its last entry. With {fail, success}
// the first purchase fails, the second succeeds, and the third uses min(2, 1) = 1, success again.
// The position is kept per store id and is not saved, so a new service starts from the first
// entry.
PurchaseService::Outcome PurchaseService::NextOutcome(const std::string& storeId) {
  const ProductSettings* s = FindSettings(storeId);
  if (!s || s->outcomes.empty()) return Outcome::Success;
  size_t& i = m_outcomeIndex[storeId];
  Outcome o = s->outcomes[std::min(i, s->outcomes.size() - 1)];
  ++i;
  return o;
}

void PurchaseService::Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& message) {
  Schedule([this, productId, reason, message] {
    m_purchaseInFlight = false;
    if (!m_listener) return;
    Product p;
    // For an id the store does not know, a product carrying just that id is passed, so the
    // listener can still tell which request failed.
    if (const Product* known = m_products.WithID(productId)) p = *known;
    else p.definition.id = productId;
    m_listener->OnPurchaseFailed(p, PurchaseFailureDescription{productId, reason, message});
  });
}

void PurchaseService::SetSheetPresenter(SheetPresenter presenter) { Presenter() = std::move(presenter); }

std::string PurchaseService::NewTransactionId() {
  // The counter keeps ids readable and ordered; the random part keeps them
  // unique when the ledger that holds the counter is gone.
  static std::mt19937_64 rng{std::random_device{}() ^ (static_cast<uint64_t>(std::random_device{}()) << 32)};
  for (;;) {
    // With the counter at 12 the id starts "SIM.000012-" and ends in 16 hex digits. IdCounter
    // reads this layout back, so the two must change together.
    std::string id = fmt::format("SIM.{:06}-{:016x}", m_nextTransaction++, rng());
    bool taken = false;
    for (const auto& t : m_ledger) taken = taken || t.id == id;
    if (!taken) return id;
  }
}

void PurchaseService::Succeed(const std::string& productId) {
  const Product* p = m_products.WithID(productId);
  if (!p) return;
  // The ledger stores the store's id and the consumable flag, which is enough for ProductFor and
  // RestoreTransactions to work even after the product has left the catalogue.
  Transaction t;
  t.id = NewTransactionId();
  t.productId = p->definition.storeSpecificId;
  t.consumable = p->definition.type == ProductType::Consumable;
  m_ledger.push_back(t);
  // The money is taken when the ledger says so: written before the app hears of it.
  SaveLedger();
  m_purchaseInFlight = false;
  // Deliver queues a further step, so the listener gets the purchase in a later Update than the
  // one that wrote the ledger.
  Deliver(t);
}

void PurchaseService::InitiatePurchase(const std::string& productId) {
  const Product* p = m_products.WithID(productId);
  // Refusals go through Fail as well, so the caller hears of them from a later Update and never
  // from inside this call.
  if (!m_initialised || !p) {
    Fail(productId, PurchaseFailureReason::ProductUnavailable, "the store has no such product");
    return;
  }
  if (m_purchaseInFlight) {
    Fail(productId, PurchaseFailureReason::ExistingPurchasePending, "another purchase is in progress");
    return;
  }
  // Only non-consumables are limited to one. A pending transaction counts as owned just like a
  // confirmed one.
  if (p->definition.type == ProductType::NonConsumable) {
    for (const auto& t : m_ledger) {
      if (t.productId == p->definition.storeSpecificId) {
        Fail(productId, PurchaseFailureReason::DuplicateTransaction, "the product is already owned");
        return;
      }
    }
  }
  // Set before the sheet opens, so a second request made while the player is still deciding is
  // refused.
  m_purchaseInFlight = true;
  if (m_settings.sheet && Presenter()) {
    // The sheet's answer is the player's; it may come many frames later.
    Presenter()(*p, [this, productId](bool buy) {
      // This has to come first: the sheet's callback can outlive the service, and the lines below
      // use its members.
      if (&Get() != this) return;  // the service was replaced meanwhile
      if (buy) {
        RunOutcome(productId);
        return;
      }
      Log::Info(fmt::format("Purchase service: {} -> cancel (on the purchase sheet)", productId));
      Fail(productId, PurchaseFailureReason::UserCancelled, "the player cancelled");
    });
    return;
  }
  RunOutcome(productId);
}

void PurchaseService::RunOutcome(const std::string& productId) {
  // Looked up again by id, because the catalogue may have been rebuilt while the sheet was open.
  const Product* p = m_products.WithID(productId);
  if (!p) {
    Fail(productId, PurchaseFailureReason::ProductUnavailable, "the store has no such product");
    return;
  }
  Outcome o = NextOutcome(p->definition.storeSpecificId);
  Log::Info(fmt::format("Purchase service: {} -> {}", productId, OutcomeName(o)));
  switch (o) {
    case Outcome::Success:
      // Success takes two queued steps, Succeed and then Deliver. With a delay of 0.5 s the ledger
      // is written at least 0.5 s after this point and the listener is called at least 1 s after
      // it.
      Schedule([this, productId] { Succeed(productId); });
      break;
    case Outcome::Cancel:
      Fail(productId, PurchaseFailureReason::UserCancelled, "the player cancelled");
      break;
    case Outcome::Fail:
      Fail(productId, PurchaseFailureReason::PaymentDeclined, "the payment was declined");
      break;
    case Outcome::Deferred:
      // Adds one step before the usual success: the deferred notice, then Succeed, then delivery.
      // The purchase remains in flight until Succeed runs, so other requests are refused while
      // approval is awaited.
      Schedule([this, productId] {
        if (const Product* dp = m_products.WithID(productId); dp && m_deferred) m_deferred(*dp);
        // Approval arrives later, as an ask-to-buy purchase would.
        Schedule([this, productId] { Succeed(productId); });
      });
      break;
  }
}

void PurchaseService::ConfirmPendingPurchase(const Product& product) {
  // Called first, so the observer sees the confirmation even when the next step ends the process.
  if (confirmObserver) confirmObserver(product);
  if (m_settings.killBeforeConfirm) {
    Log::Warning("Purchase service: killed before the confirmation, as set");
    // SIGKILL cannot be caught, so no cleanup runs. The transaction is still unconfirmed in the
    // ledger file and is delivered again after a restart.
    std::raise(SIGKILL);
  }
  for (auto& t : m_ledger) {
    // Confirming the same transaction twice does nothing the second time and saves no file.
    if (t.id == product.transactionID && !t.confirmed) {
      t.confirmed = true;
      SaveLedger();
      return;
    }
  }
}

void PurchaseService::RestoreTransactions(std::function<void(bool, const std::string&)> done) {
  // Replays pending transactions and all non-consumables; only confirmed consumables are left out,
  // since they have been used up. The deliveries are queued before the result and share its delay,
  // and Update runs calls in the order they were queued, so the result comes last.
  Schedule([this, done = std::move(done)] {
    if (!m_listener) return;
    for (const auto& t : m_ledger)
      if (!t.confirmed || !t.consumable) Deliver(t);
    // The result follows the replayed transactions, as a real restore's does.
    Schedule([done] { done(true, ""); });
  });
}

}  // namespace eng::purchasing
