// Resource values, limits and upgrade prices, on resources built in code and bound
// to a player record of their own.

#include "gameplay/resources/Resource.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "foundation/save/records/SaveDataPlayer.h"

namespace {

// Returns a resource not yet bound to a player. Its record ID is "resource_" plus the name, which
// is how tests find or prepare the matching record.
std::shared_ptr<cResource> MakeResource(const std::string& name, float start = 0.0f) {
  auto r = std::make_shared<cResource>();
  r->m_ResourceName = name;
  r->m_SaveDataID = "resource_" + name;
  r->m_StartValue = start;
  return r;
}

struct Bound {
  // Declared before cash, so it is destroyed after it and the record outlives the resource bound
  // to it.
  cSaveDataPlayer player{save::ForLoading{}};
  std::shared_ptr<cResource> cash = MakeResource("Cash");
  Bound() { cash->Init(&player); }
};

TEST(Resource, InitCreatesAFreshRecordOnceThenReadsIt) {
  cSaveDataPlayer player{save::ForLoading{}};
  auto xp = MakeResource("XP", -5.0f);
  // Init returns true only when it had to create a record, which tells the caller that there is
  // something new to save.
  EXPECT_TRUE(xp->Init(&player));
  ASSERT_EQ(player.m_Resources.size(), 1u);
  EXPECT_EQ(xp->m_SaveData, player.GetResource("resource_XP"));
  EXPECT_FLOAT_EQ(xp->Value(), 0.0f) << "a negative start value starts a record at 0";
  xp->Add(7.0f);
  EXPECT_FLOAT_EQ(player.m_Resources[0]->m_Value, 7.0f) << "the record is written directly";

  // A second resource with the same ID stands for the next start: it finds the record, adds none
  // and takes over the 7.
  auto again = MakeResource("XP", -5.0f);
  EXPECT_FALSE(again->Init(&player));
  EXPECT_EQ(player.m_Resources.size(), 1u);
  EXPECT_FLOAT_EQ(again->Value(), 7.0f);
  again->Reset();
  EXPECT_FLOAT_EQ(again->Value(), -5.0f) << "Reset puts back the start value itself";
  EXPECT_FLOAT_EQ(player.m_Resources[0]->m_Value, -5.0f);
}

TEST(Resource, WithoutSaveDataOrRecordNothingIsKept) {
  auto r = MakeResource("Temp", 3.0f);
  r->m_HasSaveData = false;
  cSaveDataPlayer player{save::ForLoading{}};
  // False, as no record was made: the resource opted out, so the player is left untouched and the
  // start value 3 is used.
  EXPECT_FALSE(r->Init(&player));
  EXPECT_TRUE(player.m_Resources.empty());
  EXPECT_FLOAT_EQ(r->Value(), 3.0f);
  r->Reset();  // only with a record
  EXPECT_FLOAT_EQ(r->Value(), 3.0f);

  auto kept = MakeResource("Kept", 2.0f);
  eng::LogCapture log;
  // This one does want a record but has no player to hold it. It still works with its start value,
  // and a warning says so.
  EXPECT_FALSE(kept->Init(nullptr));
  EXPECT_FLOAT_EQ(kept->Value(), 2.0f);
  EXPECT_TRUE(log.Contains("is not kept", eng::LogLevel::Warning));
}

TEST(Resource, ListenersStayAcrossInitAndSeeTheBoundValue) {
  cSaveDataPlayer player{save::ForLoading{}};
  player.AddResource(std::make_shared<cSaveDataResource>("resource_Cash", 40.0f));
  auto cash = MakeResource("Cash");
  std::vector<std::pair<float, float>> seen;
  // Subscribed before Init on purpose: binding must keep this listener and report the loaded 40
  // with a change of 0.
  cash->OnValueChanged.Subscribe([&](float v, float c) { seen.emplace_back(v, c); });
  cash->Init(&player);
  cash->Add(2.0f);
  // 42 - 50 is held at 0, but the event reports the amount asked for, -50, and not the 42 really
  // taken.
  cash->Remove(50);
  EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{{40.0f, 0.0f}, {42.0f, 2.0f}, {0.0f, -50.0f}}))
      << "bound value, then each change; Remove stops at 0";
  EXPECT_FLOAT_EQ(player.m_Resources[0]->m_Value, 0.0f);
}

TEST(Resource, SetValueLeavesTheRecordSetStoredValueWritesIt) {
  Bound b;
  // Changes only the value in memory; the record still says 0 until SetStoredValue writes to it.
  b.cash->SetValue(9.0f);
  EXPECT_FLOAT_EQ(b.cash->Value(), 9.0f);
  EXPECT_FLOAT_EQ(b.cash->m_SaveData->m_Value, 0.0f);
  b.cash->SetStoredValue(12.0f);
  EXPECT_FLOAT_EQ(b.cash->m_SaveData->m_Value, 12.0f);
}

TEST(Resource, LimitsRefuseWithoutChangeOrEvent) {
  // The pool's 5 minus the spent 1 is what may still be added. Neither has save data, so each just
  // holds its start value.
  auto pool = MakeResource("Pool");
  pool->m_HasSaveData = false;
  pool->m_StartValue = 5.0f;
  pool->Init(nullptr);
  auto spent = MakeResource("Spent");
  spent->m_HasSaveData = false;
  spent->m_StartValue = 1.0f;
  spent->Init(nullptr);

  struct Case {
    float value;  // current value
    float add;
    bool accepted;
  };
  // Hard limit 10, remaining limit 5 - 1 = 4.
  const Case cases[] = {
      {9.0f, 1.0f, false},  // reaching the hard limit is refused
      {9.0f, 0.5f, true},   // strictly below it, within the remaining limit
      {0.0f, 4.0f, true},   // exactly the remaining limit
      {0.0f, 4.5f, false},  // more than the remaining limit
      {9.9f, 0.0f, true},
  };
  // A new resource and player for each case, so no value or event count leaks into the next.
  for (const Case& c : cases) {
    auto r = MakeResource("Gems");
    r->m_Limit = true;
    r->m_HardLimit = 10;
    r->m_LimitAddition = {pool};
    r->m_LimitSubtraction = {spent};
    cSaveDataPlayer player{save::ForLoading{}};
    r->Init(&player);
    // Set before subscribing, so that only Add can raise the counter.
    r->SetStoredValue(c.value);
    int events = 0;
    r->OnValueChanged.Subscribe([&](float, float) { ++events; });
    // CanAdd has to give the same answer as Add without changing anything itself; otherwise the
    // Add below would start from another value.
    EXPECT_EQ(r->CanAdd(c.add), c.accepted) << c.value << " + " << c.add;
    EXPECT_EQ(r->Add(c.add), c.accepted) << c.value << " + " << c.add;
    EXPECT_FLOAT_EQ(r->Value(), c.accepted ? c.value + c.add : c.value);
    EXPECT_EQ(events, c.accepted ? 1 : 0);
  }
  // The limit flag is left off, so CanAdd ignores the hard limit of 10 and accepts even a million.
  auto unlimited = MakeResource("Free");
  unlimited->m_HardLimit = 10;
  EXPECT_TRUE(unlimited->CanAdd(1e6f));
}

TEST(Resource, BalancesSaturateAndBadAmountsAreRefused) {
  Bound b;
  // Adding the largest float to itself would give infinity, which later sums could never leave
  // again.
  b.cash->SetStoredValue(std::numeric_limits<float>::max());
  EXPECT_TRUE(b.cash->Add(std::numeric_limits<float>::max()));
  EXPECT_FLOAT_EQ(b.cash->Value(), std::numeric_limits<float>::max()) << "stops at the largest float, not infinity";
  // The largest float, about 3.4e38, is far beyond what 64 bits can count, so the integer balance
  // stops at its own maximum, and the 32-bit one likewise.
  EXPECT_EQ(b.cash->Balance(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(cResource::SaturateToInt32(b.cash->Balance()), std::numeric_limits<int32_t>::max());
  // About 9.2e18 is tiny next to 3.4e38, so what counts here is that the largest amount does not
  // push the value below 0.
  b.cash->Remove(std::numeric_limits<int64_t>::max());
  EXPECT_GE(b.cash->Value(), 0.0f);

  eng::LogCapture log;
  b.cash->SetStoredValue(10.0f);
  // One NaN or infinity would spoil every later sum, so each is refused with an error of its own
  // and the 10 stays.
  EXPECT_FALSE(b.cash->Add(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(b.cash->Add(std::numeric_limits<float>::infinity()));
  EXPECT_FLOAT_EQ(b.cash->Value(), 10.0f);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  // NaN has no nearest integer and becomes 0; a value below the range stops at the smallest
  // integer.
  EXPECT_EQ(cResource::SaturateToInt64(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(cResource::SaturateToInt64(-1e30), std::numeric_limits<int64_t>::min());
}

TEST(Resource, ADamagedSavedValueStartsOverWithAnError) {
  cSaveDataPlayer player{save::ForLoading{}};
  player.AddResource(std::make_shared<cSaveDataResource>("resource_Cash", 0.0f));
  // Written straight into the record, as a damaged save would contain it.
  player.m_Resources[0]->m_Value = std::numeric_limits<float>::infinity();
  auto cash = MakeResource("Cash", 3.0f);
  eng::LogCapture log;
  // False, because the record was already there. It is repaired in place: both the resource and
  // the record get the start value 3.
  EXPECT_FALSE(cash->Init(&player));
  EXPECT_FLOAT_EQ(cash->Value(), 3.0f);
  EXPECT_FLOAT_EQ(player.m_Resources[0]->m_Value, 3.0f);
  EXPECT_TRUE(log.Contains("is not a number", eng::LogLevel::Error));
}

// ------------------------------------------------------------------ upgrades

struct UpgradeRig {
  cSaveDataPlayer player{save::ForLoading{}};
  std::shared_ptr<cResource> cash = MakeResource("Cash");
  std::shared_ptr<cUpgradeResource> speed = std::make_shared<cUpgradeResource>();
  // A price of 100 that grows with a curve power of 0.1, and no limits. Tests change these fields
  // afterwards, since prices are worked out from them on each call.
  UpgradeRig() {
    speed->m_ResourceName = "Speed";
    speed->m_SaveDataID = "resource_speed";
    speed->m_PriceResource = cash;
    speed->m_StartPrice = 100;
    speed->m_PriceCurvePower = 0.1f;
    cash->Init(&player);
    speed->Init(&player);
  }
};

TEST(UpgradeResource, PricesGrowByRepeatedMultiplication) {
  UpgradeRig rig;
  // Prices with 0, 1 and 2 upgrades bought. Cash is set to exactly the expected price each time,
  // so a higher price would be refused and a lower one would leave cash over.
  for (int64_t expected : {100, 111, 123}) {
    EXPECT_EQ(rig.speed->GetPrice(), expected) << "after " << rig.speed->UpgradesBought();
    rig.cash->SetStoredValue(static_cast<float>(expected));
    ASSERT_TRUE(rig.speed->TryPurchase());
    EXPECT_FLOAT_EQ(rig.cash->Value(), 0.0f) << "exactly the price leaves 0";
  }
  // The record's secondary value counts the steps bought, apart from the upgrade's own value. Both
  // are 3 here because each step adds 1.
  EXPECT_EQ(rig.speed->m_SaveData->m_SecondaryValue, 3);
  EXPECT_FLOAT_EQ(rig.speed->Value(), 3.0f);
  EXPECT_FALSE(rig.speed->TryPurchase()) << "no cash left";
  EXPECT_EQ(rig.speed->UpgradesBought(), 3);
}

TEST(UpgradeResource, HugeOrDamagedStepCountsGiveABoundedPrice) {
  UpgradeRig rig;
  // A step count only a damaged save could hold. The price grows past every finite number and is
  // held at the largest 64-bit value.
  rig.speed->m_SaveData->m_SecondaryValue = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(rig.speed->GetPrice(), std::numeric_limits<int64_t>::max()) << "infinity saturates";
  rig.speed->m_PriceCurvePower = 0.0f;  // factor 1: the loop ends at once
  EXPECT_EQ(rig.speed->GetPrice(), 100);
  // A negative count is treated as no steps bought, which gives the start price.
  rig.speed->m_SaveData->m_SecondaryValue = -8;
  EXPECT_EQ(rig.speed->GetPrice(), 100);
  // Even a billion is short of the saturated price, so the purchase fails and takes nothing.
  rig.cash->SetStoredValue(1e9f);
  rig.speed->m_SaveData->m_SecondaryValue = std::numeric_limits<int32_t>::max();
  rig.speed->m_PriceCurvePower = 0.1f;
  EXPECT_FALSE(rig.speed->TryPurchase());
  EXPECT_FLOAT_EQ(rig.cash->Value(), 1e9f);
}

TEST(UpgradeResource, IncreasesRoundHalvesToEven) {
  // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; other values go to the
  // nearest integer.
  const std::pair<float, float> cases[] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {0.5f, 0.0f}, {-2.5f, -2.0f},
                                           {2.4f, 2.0f}, {2.6f, 3.0f}, {7.0f, 7.0f}};
  for (auto [in, out] : cases) EXPECT_FLOAT_EQ(cUpgradeResource::RoundHalfToEven(in), out) << in;

  UpgradeRig rig;
  // Each step of 2.5 is rounded to 2 before it is added, so the values run 2, 4, 6. Adding first
  // would give 5 after two steps.
  rig.speed->m_IncreaseValueBy = 2.5f;
  rig.speed->m_ValueCurvePower = 0.0f;
  rig.speed->m_RoundIncreaseValueToInt = true;
  // Keeps the price at 100, so 1000 cash covers all three purchases.
  rig.speed->m_PriceCurvePower = 0.0f;
  rig.cash->SetStoredValue(1000.0f);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(rig.speed->TryPurchase());
    EXPECT_FLOAT_EQ(rig.speed->Value(), 2.0f * static_cast<float>(i));
  }
}

TEST(UpgradeResource, AStepTheLimitRefusesIsNotPaidForAndDoesNotCount) {
  UpgradeRig rig;
  auto cap = MakeResource("Cap");
  cap->m_HasSaveData = false;
  // Large enough never to refuse a step, which leaves the hard limit of 2 as the only reason for
  // refusal.
  cap->m_StartValue = 100.0f;
  cap->Init(nullptr);
  rig.speed->m_Limit = true;
  rig.speed->m_HardLimit = 2;
  rig.speed->m_LimitAddition = {cap};
  rig.cash->SetStoredValue(1000.0f);
  ASSERT_TRUE(rig.speed->TryPurchase());  // 0 -> 1
  // Kept to show that the refused step costs nothing: the limit has to be checked before cash is
  // taken.
  const float cashAfterFirst = rig.cash->Value();
  EXPECT_FALSE(rig.speed->TryPurchase()) << "1 + 1 reaches the hard limit 2";
  EXPECT_FLOAT_EQ(rig.cash->Value(), cashAfterFirst);
  EXPECT_EQ(rig.speed->UpgradesBought(), 1);
}

TEST(UpgradeResource, TheHardLimitHoldsWithoutTheAdditionLimit) {
  // The game's upgrades: unlimited additions, 5 a step up to 50 shown as value/limit.
  UpgradeRig rig;
  // The addition limit stays off here, yet buying still respects the hard limit. Two steps of 5
  // reach 10 exactly, which is allowed, unlike with the addition limit on, where reaching it is
  // refused.
  rig.speed->m_HardLimit = 10;
  rig.speed->m_IncreaseValueBy = 5.0f;
  rig.speed->m_PriceCurvePower = 0.0f;
  rig.cash->SetStoredValue(1000.0f);
  ASSERT_TRUE(rig.speed->TryPurchase());
  ASSERT_TRUE(rig.speed->TryPurchase());
  EXPECT_FLOAT_EQ(rig.speed->Value(), 10.0f) << "the limit itself may be reached";
  EXPECT_TRUE(rig.speed->AtHardLimit());
  EXPECT_FALSE(rig.speed->CanPurchase());
  EXPECT_FALSE(rig.speed->TryPurchase());
  // Two steps at a flat price of 100 were paid from 1000; the third was refused before payment.
  EXPECT_FLOAT_EQ(rig.cash->Value(), 800.0f) << "a step beyond it is neither sold nor paid for";
  EXPECT_EQ(rig.speed->UpgradesBought(), 2);
  // Zero means no hard limit, so the same upgrade can be bought again.
  rig.speed->m_HardLimit = 0;  // no limit
  EXPECT_FALSE(rig.speed->AtHardLimit());
  EXPECT_TRUE(rig.speed->TryPurchase());
}

TEST(ResourceValues, ConvertToNamedPairsIndexForIndex) {
  auto cash = MakeResource("Cash");
  // The entry without a resource is kept with its amount of 2. Dropping it would shift later
  // entries and break the match by index.
  const std::vector<cResourceValue> values{{cash, 5}, {nullptr, 2}};
  EXPECT_EQ(ConvertResourceValuesToSaveData(values),
            (std::vector<cSaveDataStringValue>{{"Cash", 5}, {"", 2}}));
}

}  // namespace
