// The results page's extra-time button action buys through the player's Cash.

#include <gtest/gtest.h>

#include "ui/buttons/Button.h"
#include "tests/gameplay/level/LevelCashRig.h"

namespace {

TEST(ExtraTimeAction, BuysWithEnoughCashAndTakesNothingWithout) {
  for (const float balance : {24.0f, 40.0f}) {
    test::LevelCashRig rig;
    rig.savedLevel = 3;  // level_01: 25 s for 25 cash
    rig.run->Restart(true);
    ASSERT_TRUE(rig.RunOutOfTime());
    rig.Seconds(3.0f);
    rig.cash->SetStoredValue(balance);
    cButton::RunAction(eButton::RESULTS_EXTRA_TIME, nullptr);
    const bool bought = balance >= 25.0f;
    EXPECT_FLOAT_EQ(rig.cash->Value(), bought ? balance - 25.0f : balance);
    EXPECT_EQ(rig.State(), bought ? eGameState::GAMEPLAY : eGameState::DEAD);
  }
}

}  // namespace
