// The resource manager over the real save components and the shipped resources:
// what a first start creates, what the next start finds, and the cash the run and
// the level manager spend.

#include "gameplay/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "tests/gameplay/resources/SaveWorldRig.h"

namespace {

using test::SaveWorldRig;

// Looks the manager up on each call, because every rig.Start() brings a new one and a kept
// reference would go stale. It does not check for null, so it is for use while a manager exists.
cResourceManager& Manager() { return *Main::ResourceManager.Get(); }

TEST(ResourceManager, AFreshInstallCreatesCashAndXPAndSavesOnceTheNextStartCreatesNothing) {
  SaveWorldRig rig;
  rig.Start();
  EXPECT_EQ(rig.Saves(), 0) << "not inside the save manager's start frame";
  // The save for new records is put off to the frame after the start, so this tick is needed
  // before counting saves.
  rig.World().Tick(0.016f);
  ASSERT_TRUE(Main::ResourceManager);
  ASSERT_NE(Manager().Cash(), nullptr);
  ASSERT_NE(Manager().XP(), nullptr);
  EXPECT_EQ(Manager().GetResource("Cash"), Manager().Cash());
  EXPECT_EQ(rig.Saves(), 1) << "the new records are saved once, the frame after start";
  // Reads the player back from the save, so the checks below show what was stored and not just
  // what is in memory.
  cSaveDataPlayer saved = rig.SavedPlayer();
  ASSERT_NE(saved.GetResource("resource_cash"), nullptr);
  ASSERT_NE(saved.GetResource("resource_xp"), nullptr);
  EXPECT_FLOAT_EQ(saved.GetResource("resource_cash")->m_Value, 0.0f);

  // Earned in this run, kept by the next save.
  Manager().Cash()->Add(75.0f);
  Manager().XP()->Add(12.0f);
  EXPECT_EQ(rig.Player()->GetCurrency(), 75) << "the record's currency field mirrors Cash";
  // Without this save the earned 75 and 12 would be lost at the next start.
  cSaveDataManager::SaveGameOrLog("the test");

  rig.Start();
  rig.World().Tick(0.016f);
  // The count covers the current start only; the first start had already saved.
  EXPECT_EQ(rig.Saves(), 0) << "nothing to create, nothing saved";
  EXPECT_FLOAT_EQ(Manager().Cash()->Value(), 75.0f);
  EXPECT_FLOAT_EQ(Manager().XP()->Value(), 12.0f);
  // Compares pointers: Cash must use the loaded player's own record, or later changes would miss
  // the next save.
  EXPECT_EQ(Manager().Cash()->m_SaveData, rig.Player()->GetResource("resource_cash")) << "bound to the loaded record";
  EXPECT_EQ(rig.Player()->m_Resources.size(), 4u) << "Cash, XP and the two upgrades";
}

TEST(ResourceManager, AnOlderSaveWithoutACashRecordKeepsItsMoney) {
  SaveWorldRig rig;
  cSaveDataPlayer old{save::ForLoading{}};
  // This save holds money only in the currency field, with no Cash record. The first start must
  // create that record with 480 and not with Cash's usual 0.
  old.m_iCurrency = 480;
  old.m_Level = 4;
  rig.WritePlayer(old);
  rig.Start();
  rig.World().Tick(0.016f);  // the start's saves are made in the next frame
  EXPECT_FLOAT_EQ(Manager().Cash()->Value(), 480.0f);
  EXPECT_EQ(rig.Saves(), 1);
  EXPECT_FLOAT_EQ(rig.SavedPlayer().GetResource("resource_cash")->m_Value, 480.0f);
  // The currency field keeps its amount too, so both places agree after the move.
  EXPECT_EQ(rig.SavedPlayer().GetCurrency(), 480);
}

TEST(ResourceManager, BindsOnlyOnceTheSaveIsLoadedAndKeepsEarlierListeners) {
  SaveWorldRig rig;
  rig.Start();
  Manager().Cash()->Add(30.0f);
  cSaveDataManager::SaveGameOrLog("the test");

  // Stops between creation and loading, the gap in which other components may already subscribe.
  rig.Start(false);  // created, the save not yet loaded
  EXPECT_FALSE(Manager().IsBound());
  // A display subscribing at its creation, before the save manager's first frame.
  std::vector<float> seen;
  Manager().Cash()->OnValueChanged.Subscribe([&](float v, float) { seen.push_back(v); });
  rig.World().Tick(0.016f);
  EXPECT_TRUE(Manager().IsBound());
  // Exactly one event, carrying the loaded 30. The listener survives the binding and is not first
  // told a placeholder value.
  EXPECT_EQ(seen, (std::vector<float>{30.0f}));
  Manager().Cash()->Add(1.0f);
  EXPECT_EQ(seen.back(), 31.0f);
}

TEST(ResourceManager, ExtraTimeAndRunCurrencyGoThroughTheCashResource) {
  SaveWorldRig rig;
  rig.Start();
  // These are the functions the run uses to read, take and give cash. The manager fills them in,
  // so no caller needs to know it.
  auto& cash = cRunServices::Get().cash;
  ASSERT_TRUE(cash.value && cash.remove && cash.add);
  Manager().Cash()->Add(40.0f);
  EXPECT_FLOAT_EQ(cash.value(), 40.0f);
  // 40 - 25 leaves 15, and the 5 added next makes 20, which the currency field shows as well.
  cash.remove(25);
  EXPECT_FLOAT_EQ(Manager().Cash()->Value(), 15.0f);
  EXPECT_TRUE(cash.add(5.0f));
  EXPECT_EQ(rig.Player()->GetCurrency(), 20);
  // Destroying the manager has to empty the slots, or a later call would reach into a dead object.
  rig.World().DestroyImmediate(rig.World().Find("Resources"));
  EXPECT_FALSE(cRunServices::Get().cash.value) << "the slots go with the manager";
  EXPECT_FALSE(Main::ResourceManager);
}

TEST(ResourceManager, LookupsAndDataErrors) {
  SaveWorldRig rig;
  // Sorted after the shipped files, so those come first.
  rig.WriteAsset("resources/Y_SameName.json", R"({"type": "cResource", "m_ResourceName": "Cash", "m_SaveDataID": "other"})");
  // Has a name of its own but claims Cash's record. Two resources writing to one record would
  // overwrite each other, so it is refused.
  rig.WriteAsset("resources/Y_SameRecord.json", R"({"type": "cResource", "m_ResourceName": "Gold", "m_SaveDataID": "resource_cash"})");
  rig.WriteAsset("resources/Z_Broken.json", R"({"type": "cResource", "m_ResourceName": )");
  rig.WriteAsset("resources/Z_Wrong.json", R"({"type": "cQuest", "m_SaveDataID": "q"})");
  // Opened before the start so that it catches the errors logged during loading.
  eng::LogCapture loading;
  rig.Start();
  // The four are a name used twice, a record ID used twice, JSON that cannot be parsed, and a file
  // of another type.
  EXPECT_EQ(loading.Count(eng::LogLevel::Error), 4) << "one error per bad file";
  EXPECT_EQ(Manager().Resources().size(), 4u) << "the good ones (Cash, XP, two upgrades) still load";
  // Of two files with the same name, the one loaded first keeps it.
  EXPECT_EQ(Manager().Cash()->AssetPath(), "resources/Cash.json");
  EXPECT_EQ(Manager().GetResource("Gold"), nullptr);
  EXPECT_EQ(Manager().GetUpgradeResource("Gold"), nullptr);
  eng::LogCapture log;
  // Cash exists but is no upgrade. That logs an error besides returning null.
  EXPECT_EQ(Manager().GetUpgradeResource("Cash"), nullptr);
  EXPECT_TRUE(log.Contains("not an upgrade", eng::LogLevel::Error));

  Manager().DebugAddCoins();
  EXPECT_FLOAT_EQ(rig.SavedPlayer().GetResource("resource_cash")->m_Value, 100.0f) << "added and saved";
}

}  // namespace
