// The results page as shipped: which panel a won or a failed level shows, the
// coin burst into the cash bar, the extra-time offer and its price colour, and
// the restart button that follows it.

#include <gtest/gtest.h>

#include "engine/anim/FeedbackPlayer.h"
#include "tests/ui/hud/ScreensRig.h"

namespace {

using uitest::ScreensRig;
// Puts the run into a won or a failed state, opens the results page and steps frames to check what
// appears and when. The two rigs stop short of showing the page, so a test can still change the
// cash, the reward or the extra time before ShowResults. The balance is rig.cash, which the run
// services read and change, so a credit made by the page would show up there. Waits go through
// RealSeconds, which rounds to whole frames.
constexpr ePage RES = ePage::RESULTS_SCREEN;
const std::string kPanel = "Content/Panel";

// A run whose objectives are all met, 3 of 3 and 2 of 2, left in LEVEL_COMPLETE with the results
// page still closed.
struct WonRig : ScreensRig {
  WonRig() {
    SetObjectives({{"Monkey", 3, 3}, {"Turtle", 2, 2}});
    manager->ShowPage(ePage::HUD_SCREEN);  // play came first: its cash bar is up
    SettleTransitions();
    run->SetState(cPrototypeGameManager::eState::LEVEL_COMPLETE);
  }
  int ActiveCoins() {
    int n = 0;
    for (const auto& c : Results().CoinFly()->m_CoinIndividualFeedbacks) n += c->GetGameObject().ActiveSelf();
    return n;
  }
};

TEST(ResultsScreen, AWinShowsTheWinPanelAndTheBurstOnlyShowsTheRewardAlreadyBanked) {
  WonRig rig;
  rig.cash = 250.0f;  // the reward of 50 is in it already (banked when the level completed)
  rig.ShowResults();
  rig.Tick();
  EXPECT_TRUE(rig.Active(RES, kPanel + "/Win"));
  EXPECT_TRUE(rig.Active(RES, "Content/WinGlow"));
  EXPECT_FALSE(rig.Active(RES, kPanel + "/Fail"));
  EXPECT_FALSE(rig.Active(RES, "Content/FailBackground"));
  EXPECT_EQ(rig.Text(RES, kPanel + "/Win/Title"), "LEVEL <color=#FFD23F>COMPLETE</color>");
  EXPECT_EQ(rig.Text(RES, kPanel + "/Win/RewardBox/Amount"), "50");
  // The bar holds back the reward: 250 in the balance less 50 gives 200 until the burst is done.
  EXPECT_EQ(rig.Text(RES, "Content/Top/CashBar/Amount"), "200") << "the bar waits for the coins";
  EXPECT_EQ(rig.Text(RES, kPanel + "/Objectives/Row0/Count"), "<color=#00FF00FF>3/3");
  EXPECT_FALSE(rig.Active(RES, kPanel + "/Objectives/Row2"));

  eng::Time::SetTimeScale(0.0f);  // the results page runs on real time
  // The two waits bracket the 1.4 s start: 1.35 s is 81 frames, and 0.1 s adds 6 to reach 1.45 s.
  rig.RealSeconds(1.35f);
  EXPECT_FALSE(rig.Results().CoinFly()->m_IsPlaying);
  rig.RealSeconds(0.1f);
  EXPECT_TRUE(rig.Results().CoinFly()->m_IsPlaying) << "the burst starts 1.4 s after the page began to show";
  EXPECT_EQ(rig.Text(RES, "Content/Top/CashBar/Amount"), "200");
  rig.RealSeconds(1.0f);
  EXPECT_EQ(rig.Text(RES, "Content/Top/CashBar/Amount"), "250") << "the coins have landed";
  EXPECT_EQ(rig.cash, 250.0f) << "showing the reward credits nothing more";
}

TEST(ResultsScreen, LeavingEarlyLosesNothingAndHidesTheCoins) {
  WonRig rig;
  rig.cash = 250.0f;
  rig.ShowResults();
  rig.RealSeconds(1.5f);
  ASSERT_TRUE(rig.Results().CoinFly()->m_IsPlaying);
  // The page closes in mid-burst, so the coins and the held-back amount must be settled by the
  // hide, not by the burst's own end.
  rig.manager->HidePage(RES);
  rig.SettleTransitions();
  EXPECT_FALSE(rig.Results().CoinFly()->m_IsPlaying);
  EXPECT_EQ(rig.ActiveCoins(), 0);
  EXPECT_EQ(rig.cash, 250.0f);
  EXPECT_EQ(rig.Text(ePage::HUD_SCREEN, "Content/Top/CashBar/Amount"), "250") << "every bar shows the balance";

  // A new win plays the burst again.
  rig.ShowResults();
  rig.RealSeconds(1.5f);
  EXPECT_TRUE(rig.Results().CoinFly()->m_IsPlaying);
}

TEST(ResultsScreen, TheBurstShowsOneCoinMoreThanTheRewardUpToItsCoins) {
  WonRig rig;
  rig.level->m_LevelCompleteResource.m_Value = 3;
  rig.ShowResults();
  // The wait comes to 2.39 s, or 143 frames, about a second past the start of the burst, so that a
  // fifth coin would have had time to appear.
  rig.RealSeconds(1.45f + 12 * 0.07f + 0.1f);
  EXPECT_EQ(rig.ActiveCoins(), 4) << "coins 0 to 3";
}

TEST(ResultsScreen, NoRewardNoBurst) {
  WonRig rig;
  // Zero is a case of its own: one coin more than the reward would still give a single coin.
  rig.level->m_LevelCompleteResource.m_Value = 0;
  rig.ShowResults();
  rig.RealSeconds(3.0f);
  EXPECT_FALSE(rig.Results().CoinFly()->m_IsPlaying);
}

struct FailedRig : ScreensRig {
  FailedRig() {
    SetObjectives({{"Monkey", 3, 1}});
    run->SetState(cPrototypeGameManager::eState::DEAD);
  }
};

TEST(ResultsScreen, AFailureOffersExtraTimeThenTheRestartOneRealSecondLater) {
  // The rig sets the price at 100, so the two balances sit on either side of it: exactly 100 can
  // pay and shows white, 99 shows red.
  for (const float cash : {100.0f, 99.0f}) {
    FailedRig rig;
    rig.cash = cash;
    eng::Time::SetTimeScale(0.0f);
    rig.ShowResults();
    rig.Tick();
    SCOPED_TRACE(cash);
    EXPECT_TRUE(rig.Active(RES, kPanel + "/Fail"));
    EXPECT_FALSE(rig.Active(RES, kPanel + "/Win"));
    EXPECT_EQ(rig.Text(RES, kPanel + "/Fail/Title"), "LEVEL <color=#FF4D5E>FAILED</color>");
    EXPECT_EQ(rig.Text(RES, kPanel + "/Fail/ExtraTimeButton/Seconds"), " +10s");
    EXPECT_EQ(rig.Text(RES, kPanel + "/Fail/ExtraTimeButton/Price/Cost"), "100");
    const glm::vec4 colour = rig.Find<eng::Label>(RES, kPanel + "/Fail/ExtraTimeButton/Price/Cost")->Colour();
    EXPECT_EQ(colour, cash >= 100.0f ? glm::vec4(1, 1, 1, 1) : glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(rig.Active(RES, kPanel + "/Fail/ExtraTimeButton")) << "not before the transition has ended";

    // The extra-time button appears once the transition ends, and the restart button's second
    // counts from there: absent at 0.95 s, present at 1.05 s.
    rig.SettleTransitions();
    EXPECT_TRUE(rig.Active(RES, kPanel + "/Fail/ExtraTimeButton"));
    EXPECT_FALSE(rig.Active(RES, kPanel + "/Fail/RetryButton"));
    rig.RealSeconds(0.95f);
    EXPECT_FALSE(rig.Active(RES, kPanel + "/Fail/RetryButton"));
    rig.RealSeconds(0.1f);
    EXPECT_TRUE(rig.Active(RES, kPanel + "/Fail/RetryButton"));
    EXPECT_FALSE(rig.Active(RES, kPanel + "/Fail/RetryButtonNoTime"));
  }
}

TEST(ResultsScreen, ALevelWithoutExtraTimeOffersOnlyItsRestart) {
  FailedRig rig;
  rig.level->m_ExtraTimeValue = 0.0f;
  rig.ShowResults();
  rig.SettleTransitions();
  // This outlasts the one-second delay of the usual restart button, so its absence below means it
  // was not chosen, rather than not due yet.
  rig.RealSeconds(1.5f);
  EXPECT_FALSE(rig.Active(RES, kPanel + "/Fail/ExtraTimeButton"));
  EXPECT_FALSE(rig.Active(RES, kPanel + "/Fail/RetryButton"));
  EXPECT_TRUE(rig.Active(RES, kPanel + "/Fail/RetryButtonNoTime"));
}

TEST(ResultsScreen, TimeTextHasMinutesAndTwoDigitSeconds) {
  ScreensRig rig;
  rig.Results().SetTime(42.4f);
  EXPECT_EQ(rig.Text(RES, kPanel + "/TimeRow/Time"), "0:42");
  rig.Results().SetTime(125.0f);
  EXPECT_EQ(rig.Text(RES, kPanel + "/TimeRow/Time"), "2:05");
  EXPECT_EQ(cResultsScreen::ExtraTimeText(7.5f), " +7.5s");
}

}  // namespace
