// The level manager spending and paying the player's real Cash resource: extra time
// after a failure, and the completion reward banked with the level.

#include <gtest/gtest.h>

#include "tests/gameplay/level/LevelCashRig.h"

namespace {

using test::LevelCashRig;

TEST(LevelCash, ExtraTimeIsBoughtWithEnoughCashAndRefusedWithoutTakingAnything) {
  struct Case {
    float cash;
    bool bought;
  };
  // level_01: 25 s of extra time for 25 cash.
  for (const Case c : {Case{24.0f, false}, Case{25.0f, true}, Case{100.0f, true}}) {
    LevelCashRig rig;
    ASSERT_NE(rig.cash, nullptr);
    rig.savedLevel = 3;
    rig.run->Restart(true);
    ASSERT_EQ(rig.Data()->m_ExtraTimeCost.m_Value, 25);
    ASSERT_TRUE(rig.RunOutOfTime());
    rig.Seconds(3.0f);  // past the failure delay: the results page is up
    rig.cash->SetStoredValue(c.cash);
    rig.levels->AddExtraTime();
    EXPECT_FLOAT_EQ(rig.cash->Value(), c.bought ? c.cash - 25.0f : c.cash) << c.cash;
    EXPECT_EQ(rig.State(), c.bought ? eGameState::GAMEPLAY : eGameState::DEAD) << c.cash;
    if (c.bought) {
      EXPECT_FLOAT_EQ(rig.Level()->TimeLeft(), 25.0f);
      EXPECT_TRUE(rig.run->IsExtraTime());
    }
  }
}

TEST(LevelCash, TheRewardIsInCashWhenTheWonLevelIsSaved) {
  LevelCashRig rig;
  rig.run->Restart(true);  // the first tutorial
  const int reward = rig.Data()->m_LevelCompleteResource.m_Value;
  ASSERT_GT(reward, 0);
  rig.cash->SetStoredValue(7.0f);
  rig.CompleteObjectives();
  ASSERT_EQ(rig.State(), eGameState::LEVEL_COMPLETE);
  EXPECT_EQ(rig.saves, 1);
  EXPECT_FLOAT_EQ(rig.cashAtSave, 7.0f + static_cast<float>(reward)) << "level and reward reach the file together";
  rig.Seconds(6.0f);  // results page and its coin burst: nothing more is paid
  EXPECT_FLOAT_EQ(rig.cash->Value(), 7.0f + static_cast<float>(reward));
  EXPECT_EQ(rig.run->GetTotalCurrency(), 7 + reward);
}

}  // namespace
