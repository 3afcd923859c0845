// The store core and facade over the simulated purchase service: purchases, the
// save before the confirmation, redeliveries, deferrals, refusals, restores.
#include <gtest/gtest.h>

#include "commerce/shop/QuorStoreCatalog.h"
#include "commerce/shop/StoreTransactionJournal.h"
#include "commerce/shop/StoreWidgets.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "ui/buttons/ButtonActions.h"
#include "tests/commerce/shop/StoreRig.h"
#include "tests/support/Globals.h"

namespace storetest {
namespace {

using Outcome = Service::Outcome;
// This id and the large pack's id serve both as the store's item id and as the service's product
// id, so events report the same text for id and storeId.
constexpr const char* kSmall = "zodazidav_coinpacksmall";
constexpr const char* kLarge = "zodazidav_coinpacklarge";
// Differs from the service's product id for the same item, zodazidav_noads, so checks on this item
// have to tell id from storeId.
constexpr const char* kNoAds = "remove_adverts_01";

// Adds to the rig the two moves these tests repeat: a purchase driven to its end through the
// facade, and the loss of the local files. The world is not built in SetUp, so a test can change
// m_settings or subscribe to an event before it calls Start.
class StoreFlowTest : public StoreRig {
 protected:
  // Buys through the facade as a widget does and waits for the end.
  bool Buy(const std::string& id, bool* succeeded = nullptr) {
    // Both callbacks set ended, but only success sets ok. A cancelled purchase therefore still
    // returns true with *succeeded false; a false return means that no callback came within
    // RunUntil's frame limit, or that the facade still counts a purchase as running.
    bool ended = false, ok = false;
    Facade().StartPurchaseItem(
        id, true, nullptr, [&](const std::string&) { ended = ok = true; }, [&] { ended = true; });
    bool finished = RunUntil([&] { return ended; });
    if (succeeded) *succeeded = ok;
    return finished && !Facade().IsAnyPurchaseInProgress();
  }
  // The store's files are gone (a new installation); the platform's ledger is not.
  void FreshInstallation() {
    // Each file goes together with its .bak companion, so no copy of either stays behind. Call
    // this between Stop and Start, because a running world still holds the old record in memory.
    for (const char* f : {"qvsvg01_store.qvg", "qvsvg01_store.qvg.bak", "store_transactions.json", "store_transactions.json.bak"})
      std::filesystem::remove(m_data / f);
    test::ResetGlobals();
    // The settings are handed over again after the reset, in the same order as in SetUp and
    // Restart. The ledger has to outlive both calls, as the redelivery and restore tests expect
    // its entries to come back.
    Service::Get().SetSettings(m_settings);
  }
  int64_t Coins() const { return Save().GetCurrency(cQuorStoreCatalog::CURRENCY_COINS); }
};

// Proves the order of grant, save and confirmation. A save made only after the confirmation would
// show up as balances one pack behind: 0, 20, 40 in place of 20, 40, 60.
TEST_F(StoreFlowTest, ThreeSmallPacksEachStartThenCompleteAndAreSavedBeforeTheConfirmation) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  std::vector<int64_t> onDiskAtConfirm;
  // ReadStoreFile flushes the background writer before it reads, so a save that was queued ahead
  // of the confirmation counts here.
  Service::Get().confirmObserver = [&](const eng::purchasing::Product&) {
    onDiskAtConfirm.push_back(ReadStoreFile().GetCurrency(cQuorStoreCatalog::CURRENCY_COINS));
  };
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    ASSERT_TRUE(Buy(kSmall, &ok)) << i;
    EXPECT_TRUE(ok);
  }
  // Buy returns on the facade's callback, which need not wait for the confirmation, so the
  // observer's third entry is awaited separately.
  ASSERT_TRUE(RunUntil([&] { return onDiskAtConfirm.size() == 3; }));
  EXPECT_EQ(Coins(), 60);
  EXPECT_EQ(onDiskAtConfirm, (std::vector<int64_t>{20, 40, 60})) << "each grant is on disk before the service hears the confirmation";
  EXPECT_EQ(m_events, (std::vector<std::string>{"started:zodazidav_coinpacksmall", "completed:zodazidav_coinpacksmall",
                                                "started:zodazidav_coinpacksmall", "completed:zodazidav_coinpacksmall",
                                                "started:zodazidav_coinpacksmall", "completed:zodazidav_coinpacksmall"}));
  for (const auto& c : m_completed) {
    EXPECT_EQ(c.id, kSmall);
    EXPECT_EQ(c.storeId, kSmall);
    EXPECT_EQ(c.amount, 20);
    EXPECT_FALSE(c.restored);
    EXPECT_FALSE(c.isVirtual);
  }
  EXPECT_EQ(Save().GetPurchaseCount(kSmall), 1) << "a pack is owned once, however often it is bought";
  EXPECT_TRUE(Save().GetSaveData()->m_QuorStorePendingPurchases.empty());
  for (const auto& t : Service::Get().Ledger()) EXPECT_TRUE(t.confirmed) << t.id;
}

// Compares the same price in three forms: m_Price counts cents, GetItemCost gives the display text
// and GetItemCostAsDouble the decimal value, so the large pack reads 999, "$9.99" and 9.99. Prices
// and texts must match the product table in Settings, which holds no rewards.
TEST_F(StoreFlowTest, PricesAndRewardsComeFromTheCatalogueAndTheService) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  struct Row { const char* id; int64_t price; const char* text; int32_t reward; };
  const Row rows[] = {{kSmall, 99, "$0.99", 20},      {"zodazidav_coinpackmedium", 499, "$4.99", 95}, {kLarge, 999, "$9.99", 195},
                      {"zodazidav_coinpackhuge", 1999, "$19.99", 475}, {"zodazidav_coinpackhumongous", 4899, "$48.99", 1000},
                      {kNoAds, 199, "$1.99", 0}};
  for (const Row& r : rows) {
    const cQuorStoreItem* item = Core().GetStoreItem(r.id);
    ASSERT_NE(item, nullptr) << r.id;
    EXPECT_EQ(item->m_Price, r.price) << r.id;
    EXPECT_EQ(Facade().GetItemCost(r.id), r.text) << r.id;
    EXPECT_EQ(Facade().GetRewardAmount(r.id), r.reward) << r.id;
  }
  EXPECT_DOUBLE_EQ(Facade().GetItemCostAsDouble(kLarge), 9.99);
  ASSERT_TRUE(Buy(kLarge));
  EXPECT_EQ(Coins(), 195);
  ASSERT_EQ(m_completed.size(), 1u);
  EXPECT_EQ(m_completed[0].amount, 195);
  // Advert removal is offered under its store-specific id.
  ASSERT_TRUE(Buy(kNoAds));
  EXPECT_EQ(m_completed.back().storeId, "zodazidav_noads");
  EXPECT_TRUE(Main::NoAds->Owned());
}

// The gate has to be shut as soon as StartPurchaseItem returns, with no frame run in between, and
// open again once the purchase has ended.
TEST_F(StoreFlowTest, TheLooksPageCannotBeLeftWhileARealMoneyPurchaseRuns) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  EXPECT_TRUE(cButtonActions::PassesGate(eButton::CHARACTER_SELECT_LEAVE, nullptr));
  bool ended = false;
  Facade().StartPurchaseItem(kSmall, true, nullptr, [&](const std::string&) { ended = true; }, [&] { ended = true; });
  EXPECT_FALSE(cButtonActions::PassesGate(eButton::CHARACTER_SELECT_LEAVE, nullptr)) << "the press is dropped meanwhile";
  // Waits for the callback and for the purchase monitor to drop its entry, because the two need
  // not happen at the same moment.
  ASSERT_TRUE(RunUntil([&] { return ended && Main::InAppPurchasing->KnownToBeInProgress().empty(); }));
  EXPECT_TRUE(cButtonActions::PassesGate(eButton::CHARACTER_SELECT_LEAVE, nullptr));
  Stop();
  EXPECT_TRUE(cButtonActions::PassesGate(eButton::CHARACTER_SELECT_LEAVE, nullptr)) << "no gate left behind by a gone store";
}

TEST_F(StoreFlowTest, APurchaseCompletesWhileTheGameIsPaused) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  // Game time stands still from here on, so the purchase can finish only if neither the service's
  // delay nor the store's handling depends on scaled time. TearDown sets the scale back to 1.
  eng::Time::SetTimeScale(0.0f);
  EXPECT_TRUE(Buy(kSmall));
  EXPECT_EQ(Coins(), 20);
}

// Covers the two places where a stop can hurt: before the answer is processed, where the grant
// must still come, and after the save but before the confirmation, where it must not come twice.
// The balance goes 20, then 40, then stays at 40.
TEST_F(StoreFlowTest, AnUnconfirmedTransactionIsDeliveredAgainAtTheNextStartAndGrantedOnce) {
  // The game stops after the purchase started (its id saved as pending) and
  // before the service's answer was processed.
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  Core().StartPurchase(kSmall);
  // Puts the pending id on disk. Without this save the next start would not know that the player
  // had begun the purchase, and the delivery would count as restored.
  Main::SaveDataManager->SaveGame(&Save());
  // RunUntil checks its condition before each frame, so no further frame runs between the ledger
  // entry appearing and the restart.
  ASSERT_TRUE(RunUntil([&] { return !Service::Get().Ledger().empty(); }));
  Restart();
  // The service is created afresh: nothing was processed in the run before.
  ASSERT_TRUE(RunUntil([&] { return !m_completed.empty(); }));
  EXPECT_FALSE(m_completed[0].restored) << "its id was still pending";
  EXPECT_EQ(Coins(), 20);

  // Now the game stops between its save and the confirmation.
  m_completed.clear();
  // Throwing from the observer stands in for a stop at the moment of confirmation: the coins are
  // granted and saved, while the ledger entry stays unconfirmed.
  Service::Get().confirmObserver = [](const eng::purchasing::Product&) { throw std::runtime_error("stopped"); };
  bool ok = false;
  EXPECT_TRUE(Buy(kSmall, &ok));
  Frames(3);
  const auto ledger = Service::Get().Ledger();
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_FALSE(ledger[1].confirmed);
  EXPECT_EQ(Coins(), 40);
  m_completed.clear();
  Restart();
  // Sixty frames are one second of ticks, far beyond the service's delay of 0.05, so a second
  // grant would have had time to arrive before the balance is checked.
  Frames(60);
  EXPECT_EQ(Coins(), 40) << "the second delivery of a recorded transaction grants nothing";
  EXPECT_TRUE(m_completed.empty());
  // The repeated delivery grants nothing but still has to be confirmed, or the service would hand
  // it over again at each start.
  ASSERT_TRUE(RunUntil([&] { return Service::Get().Ledger().size() == 2 && Service::Get().Ledger()[1].confirmed; }));
}

// Counterpart of the pending case above: with the local files gone no pending id is left, so the
// same kind of delivery is reported as restored. It must still hand the product over.
TEST_F(StoreFlowTest, ARedeliveryOnAFreshInstallationIsRestored) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  Service::Get().confirmObserver = [](const eng::purchasing::Product&) { throw std::runtime_error("stopped"); };
  ASSERT_TRUE(Buy(kNoAds));
  Stop();
  FreshInstallation();
  Start();
  // m_completed is not cleared across the restart, so entry 0 is the original purchase and entry 1
  // the redelivery.
  ASSERT_TRUE(RunUntil([&] { return m_completed.size() == 2; }));
  EXPECT_TRUE(m_completed[1].restored);
  EXPECT_TRUE(Main::NoAds->Owned());
}

TEST_F(StoreFlowTest, ADeferredPurchaseFreesTheStoreAndCompletesOnApproval) {
  // The outcome goes into m_settings as well as the service, because Restart and FreshInstallation
  // apply m_settings again and would otherwise bring back the successful outcome.
  m_settings = Settings(Outcome::Deferred);
  Service::Get().SetSettings(m_settings);
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  bool ok = true;
  ASSERT_TRUE(Buy(kSmall, &ok));
  EXPECT_FALSE(ok) << "the interface purchase ends as not completed";
  EXPECT_FALSE(Core().IsPurchaseInProgress()) << "a deferral must not block every later purchase";
  // The id outlives the deferral on purpose: it is what lets the later approval count as the
  // player's own purchase, not as a restored one.
  EXPECT_TRUE(Save().GetSaveData()->HasPendingPurchase(kSmall));
  ASSERT_TRUE(RunUntil([&] { return !m_completed.empty(); }));
  EXPECT_FALSE(m_completed[0].restored);
  EXPECT_EQ(Coins(), 20);
  EXPECT_FALSE(Save().GetSaveData()->HasPendingPurchase(kSmall));
}

// Each round gets a service reset and a world of its own. The Stop at the end of a round also
// drops the rig's listeners; without it the second round would record each event twice.
TEST_F(StoreFlowTest, CancelledAndFailedPurchasesEndWithoutAGrant) {
  for (Outcome o : {Outcome::Cancel, Outcome::Fail}) {
    m_events.clear();
    Service::Reset();
    m_settings = Settings(o);
    Service::Get().SetSettings(m_settings);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
    bool ok = true;
    ASSERT_TRUE(Buy(kSmall, &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(m_events, (std::vector<std::string>{"started:zodazidav_coinpacksmall", "failed:zodazidav_coinpacksmall"}));
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Save().GetSaveData()->m_QuorStorePendingPurchases.empty());
    Stop();
  }
}

// Walks through the reasons to refuse: service not up, unknown id, another purchase running, and
// no upgrade step left. The core reports each with a failed event and no started event before it.
TEST_F(StoreFlowTest, EveryRefusalIsReportedAsAFailure) {
  Start();
  // Not initialised yet.
  Core().StartPurchase(kSmall);
  // Start runs a single frame, which is too few for the service to be up, so this refusal is
  // certain.
  EXPECT_EQ(m_events, std::vector<std::string>{"failed:zodazidav_coinpacksmall"});
  bool failed = false;
  // The success callback is null and no frame runs before the check, so the failure callback has
  // to be called from inside StartPurchaseItem.
  Facade().StartPurchaseItem(kSmall, true, nullptr, nullptr, [&] { failed = true; });
  EXPECT_TRUE(failed) << "the facade fails at once before the service is up";
  EXPECT_FALSE(Facade().IsAnyPurchaseInProgress());
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  m_events.clear();
  Core().StartPurchase("no_such_item");
  EXPECT_EQ(m_events, std::vector<std::string>{"failed:no_such_item"});
  m_events.clear();
  Core().StartPurchase(kSmall);
  Core().StartPurchase(kLarge);
  EXPECT_EQ(m_events, (std::vector<std::string>{"started:zodazidav_coinpacksmall", "failed:zodazidav_coinpacklarge"}));
  // The small pack must finish first. While it runs, the next purchase would be refused for being
  // second, and the upgrade rule would go untested.
  ASSERT_TRUE(RunUntil([&] { return !m_completed.empty(); }));
  // An upgradeable item at its last step.
  Core().AddUpgradeableItem("Boots", "Boots", "boots", {{cQuorStoreCatalog::CURRENCY_COINS, 0}});
  // The item was given one step, costing 0 coins. Level 1 is therefore its end, and a short
  // balance cannot be the reason for the refusal.
  Save().SetUpgradeLevel("boots", 1);
  m_events.clear();
  Core().StartPurchase("boots");
  EXPECT_EQ(m_events, std::vector<std::string>{"failed:boots"});
}

// The hat costs 30 coins. The first attempt meets an empty balance and fails without touching it;
// after 50 coins are added, the second takes 30 and leaves 20.
TEST_F(StoreFlowTest, AVirtualPurchaseNeedsTheBalanceAndTakesIt) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  Core().AddVirtualPurchase("Hat", "Hat", cQuorStoreCatalog::CURRENCY_COINS, 30, "hat", ProductType::NonConsumable);
  Core().StartPurchase("hat");
  EXPECT_EQ(m_events, std::vector<std::string>{"failed:hat"}) << "20 short";
  Save().AddCurrency(cQuorStoreCatalog::CURRENCY_COINS, 50);
  m_events.clear();
  Core().StartPurchase("hat");
  ASSERT_TRUE(RunUntil([&] { return !m_completed.empty(); }));
  EXPECT_EQ(Coins(), 20);
  EXPECT_TRUE(m_completed[0].isVirtual);
  EXPECT_EQ(m_completed[0].amount, 1);
  EXPECT_EQ(Save().GetPurchaseCount("hat"), 1);
}

// A restore has to raise its end event even when the service cannot act yet, or whoever waits for
// it would wait for good. The counter runs across both worlds, so the second restore brings it to
// 2.
TEST_F(StoreFlowTest, ARestoreAlwaysEndsAndReplaysOwnedProducts) {
  int ended = 0;
  cQuorStoreManager::OnEndMarketRestore.Subscribe([&] { ++ended; });
  Start();
  Facade().RestorePurchases();
  ASSERT_TRUE(RunUntil([&] { return ended == 1; })) << "a restore before the service is up still ends";
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  ASSERT_TRUE(Buy(kNoAds));
  Stop();
  FreshInstallation();
  // Stop reset the facade's static events, so the first subscription is gone and has to be made
  // again.
  cQuorStoreManager::OnEndMarketRestore.Subscribe([&] { ++ended; });
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  // Starting alone does not bring the product back; that takes the explicit restore below.
  EXPECT_FALSE(Main::NoAds->Owned());
  Facade().RestorePurchases();
  ASSERT_TRUE(RunUntil([&] { return ended == 2; }));
  EXPECT_TRUE(Main::NoAds->Owned()) << "the restore replayed the ledger";
}

TEST_F(StoreFlowTest, AServicesCoreThatFailsToStartIsReported) {
  m_settings.initialise = Service::InitOutcome::Throw;
  Service::Get().SetSettings(m_settings);
  int failures = 0;
  // Subscribed before Start, because Start already runs the first frame, in which the service is
  // started.
  cQuorStore::OnStoreInitialisationFailed.Subscribe([&](eng::purchasing::InitializationFailureReason) { ++failures; });
  Start();
  ASSERT_TRUE(RunUntil([&] { return failures == 1; }));
  EXPECT_FALSE(Initialised());
}

// With the seam set, coins live in the game's own variable, here cash, and the store record only
// mirrors them. One small pack takes it from 7 to 27, and the dealer reports the 7 on subscribing
// and the 27 after the purchase.
TEST_F(StoreFlowTest, CoinsMeetTheGamesOneBalanceThroughTheSeam) {
  int64_t cash = 7;
  // Both halves are in place before Start, so the world never runs a frame without them. TearDown
  // empties the seam again for the next test.
  cSaveDataComponent_QuorStore::CoinsBalance.get = [&] { return cash; };
  cSaveDataComponent_QuorStore::CoinsBalance.add = [&](int64_t a) { return cash = SaturatingAdd(cash, a); };
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  std::vector<int64_t> reported;
  Main::Coins->Subscribe([&](cCurrencyDealer::EventType, int64_t v) { reported.push_back(v); });
  ASSERT_TRUE(Buy(kSmall));
  EXPECT_EQ(cash, 27) << "the pack credits the game's balance";
  EXPECT_EQ(reported, (std::vector<int64_t>{7, 27}));
  EXPECT_EQ(ReadStoreFile().GetCurrency(cQuorStoreCatalog::CURRENCY_COINS), 27) << "the store file mirrors it";
  // Adding 20 to a balance 5 below the 64-bit maximum would overflow, so the sum stops at the
  // maximum. The record's own figure is narrower and stops at the 32-bit maximum.
  cash = std::numeric_limits<int64_t>::max() - 5;
  Save().AddCurrency(cQuorStoreCatalog::CURRENCY_COINS, 20);
  EXPECT_EQ(cash, std::numeric_limits<int64_t>::max()) << "balances saturate";
  EXPECT_EQ(Save().GetSaveData()->GetCurrency(cQuorStoreCatalog::CURRENCY_COINS), std::numeric_limits<int32_t>::max());
}


// The purchase ends through an event raised by hand while the service's own answer is still
// outstanding. The facade has to match it to the item in flight although it is flagged as
// restored.
TEST_F(StoreFlowTest, ARestoredDeliveryOfThePurchaseInFlightEndsIt) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  std::vector<std::string> restored;
  cQuorStoreManager::OnItemRestorePurchase.Subscribe([&](const std::string& id) { restored.push_back(id); });
  bool succeeded = false;
  Facade().StartPurchaseItem(kSmall, true, nullptr, [&](const std::string&) { succeeded = true; }, nullptr);
  ASSERT_TRUE(Facade().IsAnyPurchaseInProgress());
  // The service hands the same product over as restored (the player bought it elsewhere).
  cQuorStore::OnStorePurchaseCompleted.Raise(kSmall, kSmall, 20, true, false);
  // No frame has run since the raise, so the success callback and the restore event both come from
  // within it.
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(restored, std::vector<std::string>{kSmall});
  EXPECT_FALSE(Facade().IsAnyPurchaseInProgress()) << "left set, every later purchase would be refused";
  // The raised event has already filled m_completed, so the wait that matters is the one for the
  // core's own purchase; Buy would be refused while that is running.
  ASSERT_TRUE(RunUntil([&] { return !m_completed.empty() && !Core().IsPurchaseInProgress(); }));
  bool again = false;
  EXPECT_TRUE(Buy(kSmall, &again));
  EXPECT_TRUE(again);
}

// The two presses come with no frame between them, so the lock must be set inside the first call.
// It opens again when the restore ends, and the third press then counts.
TEST_F(StoreFlowTest, TheRestoreButtonIsLockedUntilTheRestoreEnds) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  eng::GameObject* go = m_world->CreateGameObject("RestorePurchases");
  go->AddComponent<eng::Button>();
  auto* button = go->AddComponent<cRestorePurchases>();
  int started = 0;
  cQuorStoreManager::OnStartMarketRestore.Subscribe([&] { ++started; });
  button->StartResorePurchases();
  button->StartResorePurchases();
  EXPECT_EQ(started, 1) << "a press while restoring is ignored";
  ASSERT_TRUE(RunUntil([&] { return !button->m_IsRestoring; }));
  button->StartResorePurchases();
  EXPECT_EQ(started, 2);
}

}  // namespace
}  // namespace storetest
