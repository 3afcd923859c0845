// The store save record and component, and the monitors that replay store state.
#include <gtest/gtest.h>

#include "commerce/shop/QuorStoreCatalog.h"
#include "commerce/shop/QuorStoreMonitors.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/format/SaveFile.h"
#include "tests/commerce/shop/StoreRig.h"

namespace storetest {
namespace {

constexpr const char* kCoins = "currency_coins";

// An amount of -1 means own it once: it gives 1 when nothing is owned and is refused otherwise.
// Positive amounts add up, so 1 and 2 make 3, and removing 5 from 3 stops at 0. Removing from an
// empty or unknown entry returns false.
TEST(StoreRecord, PurchaseCountsFollowTheirRules) {
  cQuorStore::ResetEvents();
  cSaveDataQuorStore r;
  struct Step { const char* op; const char* id; int32_t amount; bool result; int32_t count; };
  const Step steps[] = {
      {"add", "a", -1, true, 1},  {"add", "a", -1, false, 1}, {"add", "a", 2, true, 3},  {"remove", "a", 5, true, 0},
      {"remove", "a", 1, false, 0}, {"add", "a", -1, true, 1}, {"add", "z", 0, true, 0}, {"remove", "none", 1, false, 0},
  };
  for (const Step& s : steps) {
    bool got = std::string(s.op) == "add" ? r.AddPurchase(s.id, s.amount) : r.RemovePurchase(s.id, s.amount);
    EXPECT_EQ(got, s.result) << s.op << " " << s.id << " " << s.amount;
    EXPECT_EQ(r.GetPurchaseCount(s.id), s.count) << s.op << " " << s.id << " " << s.amount;
  }
  EXPECT_TRUE(r.m_QuorStoreInventory.count("z")) << "an added 0 stays as a not-owned entry";
  EXPECT_FALSE(r.GetCategorySelection(""));
  EXPECT_EQ(r.GetCurrency(kCoins), 0);
  EXPECT_TRUE(r.HaveCurrency(kCoins)) << "the catalogue's currencies start in every record";
}

// Pending ids form a list, not a set: two starts of p leave two entries, and the failure and the
// completion take away one each.
TEST(StoreRecord, PendingPurchasesFollowTheStoreEventsUntilUnsubscribed) {
  cQuorStore::ResetEvents();
  auto r = std::make_unique<cSaveDataQuorStore>();
  cQuorStore::OnStorePurchaseStarted.Raise("p");
  cQuorStore::OnStorePurchaseStarted.Raise("p");
  EXPECT_EQ(r->m_QuorStorePendingPurchases.size(), 2u) << "two starts of one id, two entries";
  cQuorStore::OnStorePurchaseFailed.Raise("p", eng::purchasing::PurchaseFailureReason::UserCancelled);
  EXPECT_EQ(r->m_QuorStorePendingPurchases.size(), 1u);
  cQuorStore::OnStorePurchaseCompleted.Raise("p", "p", 1, false, false);
  EXPECT_TRUE(r->m_QuorStorePendingPurchases.empty());
  cSaveDataQuorStore copy(*r);
  // Destroying the record has to unsubscribe it, or the raise on the next line would call into
  // freed memory. The copy is still alive at that point and shows that it was never subscribed.
  r.reset();
  cQuorStore::OnStorePurchaseStarted.Raise("q");
  EXPECT_TRUE(copy.m_QuorStorePendingPurchases.empty()) << "a copy never inherits the subscriptions";
  EXPECT_EQ(cQuorStore::OnStorePurchaseStarted.Count(), 0u) << "a destroyed record leaves nothing subscribed";
}

// Checks the layout of the bytes, not just that they load again. Only the inventory has held an
// entry, so it alone carries KeyValuePairs; the untouched upgrades dictionary stops after
// HashSize, as the .NET formatter writes it.
TEST(StoreRecord, ADictionaryThatNeverHeldAnEntryIsWrittenWithoutItsPairs) {
  cQuorStore::ResetEvents();
  cSaveDataQuorStore r;
  r.AddPurchase("a", -1);
  // Written without encryption, so that the bytes can be parsed as an object graph directly.
  const auto bytes = save::SaveFormat::WriteRecord(r, false);
  const auto g = save::nrbf::ParseGraph(bytes, save::detail::AllowedFor<cSaveDataQuorStore>(save::nrbf::Binding::Strict),
                                         save::nrbf::Binding::Strict);
  const auto* root = g.Find(g.rootId);
  ASSERT_NE(root, nullptr);
  // Follows the field's reference from the root and returns the member names of the object it
  // points to. A field that is absent gives an empty list, so the comparison fails instead of
  // reading out of range.
  auto members = [&](const char* field) {
    const size_t i = g.ClassOf(*root).IndexOf(field);
    if (i == SIZE_MAX) return std::vector<std::string>{};
    const auto& names = g.ClassOf(*g.Find(root->values[i].ref)).memberNames;
    return std::vector<std::string>(names.begin(), names.end());
  };
  EXPECT_EQ(members("m_QuorStoreInventory"), (std::vector<std::string>{"Version", "Comparer", "HashSize", "KeyValuePairs"}));
  EXPECT_EQ(members("m_QuorStoreUpgrades"), (std::vector<std::string>{"Version", "Comparer", "HashSize"}));
  // The plus sign is how .NET names a nested class, so the class name in the file has to keep it.
  EXPECT_EQ(g.ClassOf(*root).name, "cSaveDataComponent_QuorStore+cSaveDataQuorStore");
}

class StoreSaveTest : public StoreRig {};

TEST_F(StoreSaveTest, TheFileRoundTripsAndOlderFormsKeepLoading) {
  // Each form is written, read straight from disk, and then loaded by a new world, which shows
  // that the values come from the file and not from memory.
  for (bool encrypted : {true, false}) {
    Start(encrypted);
    Save().AddPurchase("remove_adverts_01", -1);
    Save().AddCurrency(kCoins, 42);
    Save().SelectInCategory("Currency Packs", "zodazidav_coinpacksmall");
    Save().GetSaveData()->AddPendingPurchase("zodazidav_coinpacklarge");
    Main::SaveDataManager->SaveGame(&Save());
    const cSaveDataQuorStore onDisk = ReadStoreFile(encrypted);
    EXPECT_EQ(onDisk.GetPurchaseCount("remove_adverts_01"), 1);
    EXPECT_TRUE(onDisk.m_QuorStoreUpgrades.empty());
    Stop();
    Start(encrypted);
    EXPECT_TRUE(Save().HavePurchase("remove_adverts_01"));
    EXPECT_EQ(Save().GetCurrency(kCoins), 42);
    EXPECT_EQ(Save().GetCategorySelection("Currency Packs"), "zodazidav_coinpacksmall");
    EXPECT_TRUE(Save().GetSaveData()->HasPendingPurchase("zodazidav_coinpacklarge"));
    Stop();
    // The files go before the next round so that it does not start from a record in the other
    // form. It also clears the way for copy_file below, which throws if its target exists.
    std::filesystem::remove(StoreFile());
    std::filesystem::remove(StoreFile().string() + ".bak");
  }
  // A file of the .NET formatter without the currency entry loads with it added.
  const auto fixture = test::FixturesDir() / "save" / "dotnet_store.plain";
  if (std::filesystem::exists(fixture)) {
    std::filesystem::copy_file(fixture, StoreFile());
    Start(false);
    EXPECT_TRUE(Save().GetSaveData()->HaveCurrency(kCoins));
  }
}

// The coins are added at once and only the event waits, for half a second of game time. The later
// deposit of 5 reports first with 15 and 5; the delayed event then reports its own 10 with the
// balance as it is by then, 15, not the 10 it was at the call.
TEST_F(StoreSaveTest, TheDelayedBalanceEventCarriesTheBalanceOfItsMoment) {
  Start();
  std::vector<std::pair<int64_t, int64_t>> events;
  cSaveDataComponent_QuorStore::OnCurrencyBalanceChanged.Subscribe(
      [&](const std::string&, int64_t balance, int64_t added) { events.push_back({balance, added}); });
  eng::Time::SetTimeScale(0.0f);
  EXPECT_EQ(Save().AddCurrencyDelayed(kCoins, 10, 0.5f), 10);
  EXPECT_EQ(Save().GetCurrency(kCoins), 10);
  Frames(60);
  EXPECT_TRUE(events.empty()) << "game time stands still";
  eng::Time::SetTimeScale(1.0f);
  Save().AddCurrency(kCoins, 5);
  Frames(60);
  EXPECT_EQ(events, (std::vector<std::pair<int64_t, int64_t>>{{15, 5}, {15, 10}}));
}

// Someone who subscribes late is told the current state first and hears of changes after that, so
// the order of subscribing and loading does not matter to them.
TEST_F(StoreSaveTest, MonitorsReplayTheStateToLateSubscribers) {
  Start();
  Save().AddPurchase("remove_adverts_01", -1);
  std::vector<cSimpleStoreItem::EventType> noAds;
  Main::NoAds->Subscribe([&](cSimpleStoreItem::EventType t) { noAds.push_back(t); });
  EXPECT_EQ(noAds, std::vector{cSimpleStoreItem::EventType::ALREADY_GAINED}) << "told before Subscribe returns";
  Save().AddPurchase("remove_adverts_01", -1);
  EXPECT_EQ(noAds.size(), 1u) << "buying it again changes nothing";

  // A dealer's starting grant, its top-up, and a collect that the deposit hides.
  cCurrencyDealer dealer(kCoins);
  std::vector<std::pair<cCurrencyDealer::EventType, int64_t>> seen;
  dealer.Subscribe([&](cCurrencyDealer::EventType t, int64_t v) { seen.push_back({t, v}); });
  using E = cCurrencyDealer::EventType;
  // Only the rise over the highest grant so far is paid: 100 gives 100, 150 adds 50, and 120 adds
  // nothing and raises no event. The highest figure is kept under its own currency id, which is
  // why 150 is read back below.
  dealer.SetStartingAmount(100);
  dealer.SetStartingAmount(150);
  dealer.SetStartingAmount(120);
  // Collected coins stay out of the reported balance until they are deposited, so the two calls
  // produce one event, from 150 to 155.
  dealer.Collect(5);
  dealer.DepositCollected("level");
  EXPECT_EQ(seen, (std::vector<std::pair<E, int64_t>>{{E::OPENING_BALANCE, 0}, {E::OPENING_BALANCE, 100}, {E::OPENING_BALANCE, 150},
                                                     {E::UPDATED_BALANCE, 155}}));
  EXPECT_EQ(Save().GetCurrency(kCoins), 155);
  EXPECT_EQ(Save().GetCurrency("currency_coins_starting"), 150);

  Save().AddCurrency("keys", 12);
  cBoundedCurrencyDealer keys("keys", 10);
  // The balance of 12 lies above the limit of 10: the report is cut to 10 and the room left is 0,
  // not -2.
  EXPECT_EQ(keys.BalanceToReport(), 10);
  EXPECT_EQ(keys.ToLimit(), 0);
}

// Waits for the service first, because the subscriber is also told that prices can be queried. The
// order is fixed: the running purchases in the order they began, then the prices, then the stops.
TEST_F(StoreSaveTest, ThePurchaseMonitorKnowsWhatIsInProgress) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Initialised(); }));
  using E = cInAppPurchaseMonitor::EventType;
  cQuorStore::OnStorePurchaseStarted.Raise("a");
  cQuorStore::OnStorePurchaseStarted.Raise("b");
  std::vector<std::pair<E, std::string>> seen;
  Main::InAppPurchasing->Subscribe([&](E t, const std::string& id) { seen.push_back({t, id}); });
  // The error names no item, so the monitor has to end all purchases it knows of, both a and b.
  cQuorStore::OnStorePurchaseUnexpectedError.Raise("", cQuorStore::ErrorCode::GeneralError);
  EXPECT_EQ(seen, (std::vector<std::pair<E, std::string>>{{E::ALREADY_IN_PROGRESS, "a"}, {E::ALREADY_IN_PROGRESS, "b"},
                                                          {E::PRICES_CAN_BE_QUERIED, ""}, {E::PURCHASE_STOPPING, "a"},
                                                          {E::PURCHASE_STOPPING, "b"}}));
  EXPECT_TRUE(Main::InAppPurchasing->KnownToBeInProgress().empty());
}

// Shares the base class with the store's record but nothing more, so it can be passed in and has
// to be turned away by its actual type.
struct cOtherRecord : Quorvin::SaveData::cSaveData {};

TEST_F(StoreSaveTest, ARecordOfAnotherClassIsRefusedAndTheCurrentOneKept) {
  Start();
  Save().AddCurrency(kCoins, 3);
  // The type has to be checked before the current record is let go. The checks below show that the
  // balance of 3 is kept and that the record still hears store events.
  EXPECT_THROW(Save().ObjectToSaveData(std::make_shared<cOtherRecord>()), save::SaveError);
  EXPECT_EQ(Save().GetCurrency(kCoins), 3);
  cQuorStore::OnStorePurchaseStarted.Raise("x");
  EXPECT_TRUE(Save().GetSaveData()->HasPendingPurchase("x")) << "its subscriptions stay";
}

}  // namespace
}  // namespace storetest
