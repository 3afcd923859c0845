// The simulated purchase service: its settings file, scripted outcomes, delayed
// answers and the ledger that survives restarts and damage.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/services/PurchaseService.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Globals.h"

namespace eng::purchasing {
namespace {

// Turns callbacks into short strings in one vector, so a test compares both their order and their
// content with a single equality. A purchase that succeeds under the id "SIM.000001-..." is kept
// as "process:pack:SIM.000001", while the whole id goes into ids for the tests that look at
// uniqueness.
struct Recorder : IStoreListener {
  std::vector<std::string> calls;
  std::vector<std::string> ids;
  IStoreController* controller = nullptr;
  // Pending leaves a transaction open until the test calls ConfirmPendingPurchase itself. The
  // restart test depends on this: its second purchase is never confirmed and has to come back.
  PurchaseProcessingResult answer = PurchaseProcessingResult::Pending;
  void OnPurchaseFailed(const Product& p, const PurchaseFailureDescription& f) override {
    calls.push_back(std::string("failed:") + p.definition.id + ":" + ToString(f.reason));
  }
  void OnInitializeFailed(InitializationFailureReason r, const std::string&) override { calls.push_back(std::string("initfailed:") + ToString(r)); }
  PurchaseProcessingResult ProcessPurchase(const Product& p) override {
    // The counter part of the id; the random rest is checked apart.
    calls.push_back("process:" + p.definition.id + ":" + p.transactionID.substr(0, p.transactionID.find('-')));
    // Cutting at the first dash keeps the expected strings above stable from run to run. An id
    // with no dash would be kept whole, since find then gives npos.
    ids.push_back(p.transactionID);
    return answer;
  }
  // Empty on purpose, like the one-argument OnInitializeFailed below: the overloads that carry a
  // description do the recording, so a failure told through both would still appear once in calls.
  void OnPurchaseFailed(const Product&, PurchaseFailureReason) override {}
  void OnInitialized(IStoreController& c, IExtensionProvider& e) override {
    controller = &c;
    // Deferred purchases arrive through this listener and not through IStoreListener, so without
    // the registration they would be absent from calls. The lambda holds this, so the recorder
    // must stay alive and in place while the service is pumped.
    e.GetAppleExtensions()->RegisterPurchaseDeferredListener([this](const Product& p) { calls.push_back("deferred:" + p.definition.id); });
    calls.push_back("initialised");
  }
  void OnInitializeFailed(InitializationFailureReason) override {}
};

class PurchaseServiceTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary directory as the persistent data path, so a ledger written by
  // one test cannot be seen by the next. The former path is kept and put back in TearDown.
  void SetUp() override {
    m_previous = Application::PersistentDataPath();
    Application::SetPersistentDataPath(m_dir.Path());
    test::ResetGlobals();
  }
  void TearDown() override {
    test::ResetGlobals();
    Application::SetPersistentDataPath(m_previous);
  }
  // A fresh service (a restart) with one product whose outcomes are given.
  PurchaseService& Boot(std::vector<PurchaseService::Outcome> outcomes, Recorder& r) {
    // Only the objects in memory start afresh here. The ledger in m_dir is left alone, so a second
    // Boot within one test behaves like a restart of the game.
    test::ResetGlobals();
    PurchaseService& s = PurchaseService::Get();
    PurchaseService::Settings settings;
    settings.callbackDelay = 0.1;
    PurchaseService::ProductSettings p;
    p.id = "pack";
    p.price = 99;
    p.outcomes = std::move(outcomes);
    settings.products = {p};
    s.SetSettings(settings);
    auto b = ConfigurationBuilder::Instance(StandardPurchasingModule::Instance());
    b->AddProduct("pack", ProductType::Consumable, {{"GooglePlay", "pack"}});
    // This id is asked for but has no entry in settings.products, which lets a test check that it
    // is not offered.
    b->AddProduct("missing", ProductType::Consumable, {});
    s.Initialize(&r, b);
    Pump(s);
    return s;
  }
  // Each step moves the clock by 0.1 s, the callback delay Boot sets, so the default four steps
  // cover 0.4 s and leave room for answers that take more than one delay, such as a deferral
  // followed by its completion. The time is never set back, not even by Boot, so a restarted
  // service sees a later clock than the one before it.
  void Pump(PurchaseService& s, int steps = 4) {
    for (int i = 0; i < steps; ++i) s.Update(m_now += 0.1);
  }
  test::TempDir m_dir;
  std::filesystem::path m_previous;
  double m_now = 0.0;
};

TEST_F(PurchaseServiceTest, SettingsFilesAreCheckedFieldByField) {
  struct Case { const char* text; bool good; };
  const Case cases[] = {
      {R"({"callback_delay_s": 0.5, "products": [{"id": "a", "price": "1.99", "outcomes": ["cancel", "success"]}]})", true},
      {R"({"products": [{"id": "a", "price": "12"}]})", true},
      {R"({"products": [{"id": "a", "price": "1.999"}]})", false},
      {R"({"products": [{"id": "a", "price": "-1"}]})", false},
      {R"({"products": [{"id": "", "price": "1"}]})", false},
      {R"({"products": [{"id": "a", "outcomes": ["maybe"]}]})", false},
      {R"({"callback_delay_s": -1})", false},
      {R"({"initialise": "sometimes"})", false},
      {R"([1, 2])", false},
      {R"(not json)", false},
  };
  // The result and the error text must agree: a good file gives settings and leaves the error
  // empty, a bad one gives no settings and some message. The error is declared inside the loop so
  // that one case's text cannot leak into the next.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(PurchaseService::ParseSettings(c.text, error).has_value(), c.good) << c.text << " " << error;
    EXPECT_EQ(error.empty(), c.good) << c.text;
  }
  std::string error;
  auto s = PurchaseService::ParseSettings(R"({"products": [{"id": "a", "price": "1.5"}]})", error);
  ASSERT_TRUE(s);
  // Prices are held as whole hundredths: "1.5" becomes 150 and is written back with two decimals
  // as "1.50". This is also why "1.999" is refused above.
  EXPECT_EQ(s->products[0].price, 150);
  EXPECT_EQ(s->products[0].priceText, "1.50");
}

TEST_F(PurchaseServiceTest, OutcomesRunInOrderAndTheLastRepeats) {
  Recorder r;
  PurchaseService& s = Boot({PurchaseService::Outcome::Cancel, PurchaseService::Outcome::Fail, PurchaseService::Outcome::Deferred,
                             PurchaseService::Outcome::Success},
                            r);
  ASSERT_EQ(r.calls, std::vector<std::string>{"initialised"});
  EXPECT_EQ(s.products().all().size(), 1u) << "a product the store does not sell is not offered";
  for (int i = 0; i < 4; ++i) {
    s.InitiatePurchase("pack");
    Pump(s);
  }
  // Four purchases give five answers after "initialised". The third is reported as deferred and
  // then completes as SIM.000001, and the fourth succeeds as SIM.000002. The cancelled and the
  // declined purchase use up no number.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"initialised", "failed:pack:UserCancelled", "failed:pack:PaymentDeclined",
                                               "deferred:pack", "process:pack:SIM.000001", "process:pack:SIM.000002"}));
  // An id that was never added to the configuration is answered through the failure callback as
  // well, so callers have one path for every refusal.
  s.InitiatePurchase("nothing");
  Pump(s);
  EXPECT_EQ(r.calls.back(), "failed:nothing:ProductUnavailable");
}

TEST_F(PurchaseServiceTest, UnconfirmedTransactionsComeBackAfterARestartAndConfirmedOnesDoNot) {
  {
    Recorder r;
    PurchaseService& s = Boot({PurchaseService::Outcome::Success}, r);
    s.InitiatePurchase("pack");
    s.InitiatePurchase("pack");  // refused: one at a time
    Pump(s);
    s.InitiatePurchase("pack");
    Pump(s);
    // Three calls were made but two entries exist: the second call came while the first purchase
    // was still unanswered and left nothing in the ledger. The call after the pump is accepted
    // although the first transaction is still unconfirmed.
    ASSERT_EQ(s.Ledger().size(), 2u);
    Product first;
    // Only the transaction id is filled in, so the confirmation has to find its ledger entry by
    // that alone.
    first.transactionID = s.Ledger()[0].id;
    s.ConfirmPendingPurchase(first);
  }
  Recorder r;
  Boot({PurchaseService::Outcome::Success}, r);
  // No purchase is started after this Boot. SIM.000002 is handed over again by initialisation
  // because it was never confirmed, and SIM.000001 is gone because it was.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"initialised", "process:pack:SIM.000002"}));

  // A damaged ledger falls back to its backup, which holds the state before the last write.
  test::WriteFile(m_dir / "purchase_ledger.json", "{ torn");
  Recorder r2;
  LogCapture quiet;
  PurchaseService& s = Boot({PurchaseService::Outcome::Success}, r2);
  // The main file no longer parses, so entries here can only have come from the backup. The test
  // asks for some entry and not for exact contents, as the backup may be one write behind.
  EXPECT_FALSE(s.Ledger().empty());
}

TEST_F(PurchaseServiceTest, AnInitialisationSetToFailIsReported) {
  Recorder r;
  // Boot is not used because it sets up its own settings and would replace the failing initialise
  // value.
  PurchaseService& s = PurchaseService::Get();
  PurchaseService::Settings settings;
  settings.initialise = PurchaseService::InitOutcome::Fail;
  s.SetSettings(settings);
  s.Initialize(&r, ConfigurationBuilder::Instance(StandardPurchasingModule::Instance()));
  Pump(s);
  EXPECT_EQ(r.calls, std::vector<std::string>{"initfailed:PurchasingUnavailable"});
  EXPECT_FALSE(s.Initialized());
}

}  // namespace
}  // namespace eng::purchasing

namespace eng::purchasing {
namespace {

// The set lives across all restarts in this test and holds full ids, random part included, so a
// repeat is caught even where the counter part is expected to be the same.
TEST_F(PurchaseServiceTest, TransactionIdsNeverRepeatWhenTheLedgerIsLostOrItsCounterLowered) {
  std::set<std::string> seen;
  auto buy = [&](PurchaseService& s, Recorder& r) {
    s.InitiatePurchase("pack");
    Pump(s);
    // An assertion that fails in here leaves only the lambda, not the test, but it does keep
    // back() from being called on an empty vector.
    ASSERT_FALSE(r.ids.empty());
    EXPECT_TRUE(seen.insert(r.ids.back()).second) << r.ids.back() << " was handed out before";
    Product p;
    p.transactionID = r.ids.back();
    // Confirming closes the transaction, so the next Boot does not deliver it again and the last
    // recorded call belongs to the new purchase.
    s.ConfirmPendingPurchase(p);
  };
  {
    Recorder r;
    PurchaseService& s = Boot({PurchaseService::Outcome::Success}, r);
    buy(s, r);
    buy(s, r);
  }
  // The counter lowered by hand: the recorded ids still push it past them.
  {
    std::string ledger = test::ReadFile(m_dir / "purchase_ledger.json");
    const auto at = ledger.find("\"next\"");
    ASSERT_NE(at, std::string::npos);
    // Replaces the text from the key up to the next comma or closing brace, whichever comes first,
    // so the edit works wherever the field stands in the object. For example, "next": 3 followed
    // by a comma becomes "next": 1 with the comma kept.
    ledger.replace(at, ledger.find_first_of(",}", at) - at, "\"next\": 1");
    test::WriteFile(m_dir / "purchase_ledger.json", ledger);
    Recorder r;
    PurchaseService& s = Boot({PurchaseService::Outcome::Success}, r);
    buy(s, r);
    // Two ids are on record, so the next one is 3 although the file now says 1: the counter
    // follows the higher of the two sources.
    EXPECT_EQ(r.calls.back(), "process:pack:SIM.000003");
  }
  // Ledger and backup gone: the counter starts again, the ids do not.
  for (int round = 0; round < 3; ++round) {
    std::filesystem::remove(m_dir / "purchase_ledger.json");
    std::filesystem::remove(m_dir / "purchase_ledger.json.bak");
    Recorder r;
    PurchaseService& s = Boot({PurchaseService::Outcome::Success}, r);
    buy(s, r);
    // With no file to read, the counter part is 1 in all three rounds. That buy still finds each
    // id new shows that the part after the dash tells them apart.
    EXPECT_EQ(r.calls.back(), "process:pack:SIM.000001");
  }
}

TEST_F(PurchaseServiceTest, ThePurchaseSheetAsksBeforeEveryPurchaseAndCancelEndsIt) {
  std::vector<std::function<void(bool)>> answers;
  std::vector<std::string> shown;
  PurchaseService::SetSheetPresenter([&](const Product& p, std::function<void(bool)> answer) {
    shown.push_back(p.definition.id);
    // The answer is kept and not called, which holds the sheet open until the test decides;
    // answers[i] belongs to the sheet shown as shown[i].
    answers.push_back(std::move(answer));
  });
  // The presenter is static and captures locals of this test by reference. A destructor takes it
  // away even when an ASSERT returns early, so no later test can call into dead variables.
  struct Unset {
    ~Unset() { PurchaseService::SetSheetPresenter(nullptr); }
  } unset;
  Recorder r;
  PurchaseService& s = Boot({PurchaseService::Outcome::Success}, r);
  s.InitiatePurchase("pack");
  Pump(s);
  ASSERT_EQ(shown, std::vector<std::string>{"pack"});
  EXPECT_EQ(r.calls, std::vector<std::string>{"initialised"}) << "nothing is bought while the sheet is up";
  s.InitiatePurchase("pack");
  Pump(s);
  EXPECT_EQ(r.calls.back(), "failed:pack:ExistingPurchasePending");
  // The scripted outcome is Success, yet the answer is UserCancelled: the sheet comes first, and
  // the script is reached only after a yes.
  answers[0](false);
  Pump(s);
  EXPECT_EQ(r.calls.back(), "failed:pack:UserCancelled");
  EXPECT_TRUE(s.Ledger().empty()) << "a cancelled sheet takes no money";
  s.InitiatePurchase("pack");
  Pump(s);
  ASSERT_EQ(answers.size(), 2u);
  answers[1](true);
  Pump(s);
  EXPECT_EQ(r.calls.back(), "process:pack:SIM.000001");
  // Switched off for runs that script their outcomes.
  PurchaseService::Settings off = s.GetSettings();
  off.sheet = false;
  s.SetSettings(off);
  Product p;
  p.transactionID = r.ids.back();
  s.ConfirmPendingPurchase(p);
  s.InitiatePurchase("pack");
  Pump(s);
  // Still two answers, so the third purchase went straight to its scripted outcome without asking
  // the presenter.
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(r.calls.back(), "process:pack:SIM.000002");
  std::string error;
  auto parsed = PurchaseService::ParseSettings(R"({"sheet": false})", error);
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(parsed->sheet);
  EXPECT_FALSE(PurchaseService::ParseSettings(R"({"sheet": "no"})", error));
}

}  // namespace
}  // namespace eng::purchasing
