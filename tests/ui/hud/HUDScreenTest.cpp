// The heads-up display page as shipped: timer bar and label, objective rows, level
// label and the 3-2-1 countdown.

#include <gtest/gtest.h>

#include "engine/canvas/Selectable.h"
#include "tests/ui/hud/ScreensRig.h"
#include "ui/UIHaptics.h"

namespace {

using uitest::ScreensRig;
// Gives each test its own ScreensRig, shows the heads-up display, drives it through its methods or
// the run services, and reads labels, active flags and animator states back by path under the
// page's template root. Objectives live in rig.level, and a test that edits them calls
// RefreshObjectives before it reads the rows. Animators are read after at least one tick. The time
// scale and the haptics hook are static, not part of the rig.
constexpr ePage HUD = ePage::HUD_SCREEN;
const std::string kTimer = "Content/Top/Timer";

// The label drops fractions of a second: 59.9 s reads 00:59, not 01:00. The pulse excludes its
// boundary, so 29.99 of 60 pulses and 30 of 60 does not. Time above the starting value fills the
// bar to 1 and no further, while the label still shows 01:30.
TEST(HUDScreen, TimerLabelBarAndPulseFollowTheTimeLeft) {
  ScreensRig rig;
  rig.manager->ShowPage(HUD);
  rig.SettleTransitions();
  struct Case { float current, starting; const char* text; float bar; bool pulse; };
  const Case cases[] = {
      {29.99f, 60.0f, "00:29", 29.99f / 60.0f, true},  {30.0f, 60.0f, "00:30", 0.5f, false},
      {0.0f, 60.0f, "00:00", 0.0f, true},              {59.9f, 60.0f, "00:59", 59.9f / 60.0f, false},
      {61.0f, 120.0f, "01:01", 61.0f / 120.0f, false}, {90.0f, 60.0f, "01:30", 1.0f, false},
      // A level with no time at all: an empty bar, not a division by zero.
      {10.0f, 0.0f, "00:10", 0.0f, true},
  };
  for (const Case& c : cases) {
    rig.Hud().SetSlider(c.current, c.starting);
    rig.Tick();
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rig.Text(HUD, kTimer + "/Value"), c.text);
    EXPECT_NEAR(rig.Find<eng::Slider>(HUD, kTimer)->Value(), c.bar, 1e-5f);
    EXPECT_EQ(rig.Active(HUD, kTimer + "/FillArea/Fill/WhiteBar"), c.pulse);
    // Find reaches inactive objects too, so the fill is checked even while the white bar is
    // hidden: at 30 of 60 it must still be 0.5.
    EXPECT_NEAR(rig.Find<eng::UiImage>(HUD, kTimer + "/FillArea/Fill/WhiteBar")->FillAmount(), c.bar, 1e-5f);
    EXPECT_EQ(rig.Find<eng::Animator>(HUD, kTimer)->GetBool("Pulse"), c.pulse);
  }
}

TEST(HUDScreen, ShowsOneRowPerObjectiveAndTheBottomLineOnlyWhenUsed) {
  ScreensRig rig;
  rig.manager->ShowPage(HUD);
  rig.SetObjectives({{"Monkey", 3, 1}, {"Turtle", 5, 0}});
  rig.Hud().RefreshObjectives();
  const std::string top = "Content/Top/Objectives/", bottom = "Content/Top/BottomObjectives";
  EXPECT_TRUE(rig.Active(HUD, top + "Row0"));
  EXPECT_TRUE(rig.Active(HUD, top + "Row1"));
  EXPECT_FALSE(rig.Active(HUD, bottom)) << "rows 2 and 3 are unused, so their line is hidden";
  EXPECT_EQ(rig.Text(HUD, top + "Row0/Name"), "Monkey");
  EXPECT_EQ(rig.Text(HUD, top + "Row1/Count"), "<color=#FF5C6BFF>0<color=white>/5");
  EXPECT_EQ(rig.Find<eng::RawImage>(HUD, top + "Row1/IconHolder/Icon")->TexturePath(), "ui/icons/Turtle.png");

  rig.SetObjectives({{"Monkey", 3, 1}, {"Turtle", 5, 0}, {"Gorilla", 2, 0}});
  rig.Hud().RefreshObjectives();
  EXPECT_TRUE(rig.Active(HUD, bottom + "/Row2"));
  EXPECT_FALSE(rig.FindObject(HUD, bottom + "/Row3")->ActiveSelf());
  EXPECT_TRUE(rig.Active(HUD, bottom));

  rig.levels->CurrentLevelData = nullptr;
  rig.Hud().RefreshObjectives();
  // ActiveSelf is read because Active would be false for Row2 and Row3 as soon as their parent
  // line is hidden, whatever their own flags say.
  for (const char* row : {"Objectives/Row0", "Objectives/Row1", "BottomObjectives/Row2", "BottomObjectives/Row3"})
    EXPECT_FALSE(rig.FindObject(HUD, std::string("Content/Top/") + row)->ActiveSelf()) << row;
  EXPECT_FALSE(rig.Active(HUD, bottom));
}

TEST(HUDScreen, LevelLabelShowsTheLevelBeingPlayedOnBothPages) {
  ScreensRig rig;
  rig.manager->ShowPage(HUD);
  // Saved levels count from zero, so 6 gives Level 7. This must be set before Restart, which reads
  // it.
  cRunServices::Get().save.getLevel = [] { return 6; };
  rig.run->Restart(true);  // takes the saved level: the seventh
  rig.Hud().RefreshObjectives();
  EXPECT_EQ(rig.Text(HUD, "Content/Top/LevelPill/LevelText"), "Level 7");
  // The results page is never shown in this test, yet its label must already be right.
  EXPECT_EQ(rig.Text(ePage::RESULTS_SCREEN, "Content/Panel/LevelNum"), "Level 7");
}

TEST(HUDScreen, ACompletedObjectiveTurnsGreenShowsItsTickAndCelebratesOnce) {
  ScreensRig rig;
  int haptics = 0;
  cUIHaptics::playSuccess = [&] { ++haptics; };
  rig.manager->ShowPage(HUD);
  rig.SetObjectives({{"Monkey", 3, 2}});
  rig.Hud().RefreshObjectives();
  const std::string row = "Content/Top/Objectives/Row0";
  EXPECT_FALSE(rig.Active(HUD, row + "/Tick"));
  EXPECT_TRUE(rig.Active(HUD, row + "/Count"));

  // The deposit that meets the objective: completion first, then the refresh.
  cObjective& objective = rig.level->Objectives[0];
  // The reference points into rig.level's vector, so the page sees this change; a call to
  // SetObjectives here would leave it dangling.
  objective.m_CurrentProgress = 3;
  rig.Hud().TryCompleteObjectives(objective);
  rig.Hud().RefreshObjectives();
  EXPECT_EQ(rig.Text(HUD, row + "/Count"), "<color=#00FF00FF>3/3");
  EXPECT_FALSE(rig.Active(HUD, row + "/Count"));
  EXPECT_TRUE(rig.Active(HUD, row + "/Tick"));
  EXPECT_TRUE(rig.Active(HUD, row + "/Completed"));
  EXPECT_EQ(haptics, 1);
  rig.Tick();
  EXPECT_EQ(rig.Find<eng::Animator>(HUD, row + "/Burst")->CurrentStateName(), "Play");

  // Later deposits of other types do not celebrate it again.
  rig.Hud().TryCompleteObjectives(objective);
  rig.Hud().RefreshObjectives();
  EXPECT_EQ(haptics, 1);
  // The hook is static and its lambda holds the local counter by reference, so it is cleared
  // before the counter goes out of scope.
  cUIHaptics::playSuccess = nullptr;
}

TEST(HUDScreen, ARowPulsesOnlyWhenItsProgressRises) {
  ScreensRig rig;
  rig.manager->ShowPage(HUD);
  rig.SettleTransitions();
  cObjectiveUI* row = rig.Find<cObjectiveUI>(HUD, "Content/Top/Objectives/Row0");
  rig.SetObjectives({{"Monkey", 5, 2}});
  rig.Hud().RefreshObjectives();
  EXPECT_EQ(row->m_CurrentValue, 2);
  rig.Tick();
  EXPECT_EQ(row->m_Anim->CurrentStateName(), "Pulse");
  // The first pulse has to run out here; otherwise the last check could not tell a leftover pulse
  // from a new one.
  rig.Tick(40);
  EXPECT_EQ(row->m_Anim->CurrentStateName(), "Idle");
  rig.Hud().RefreshObjectives();  // the same progress again
  rig.Tick();
  EXPECT_EQ(row->m_Anim->CurrentStateName(), "Idle");
}

TEST(HUDScreen, CountdownCountsInRealSecondsWhileTimeStandsStill) {
  ScreensRig rig;
  rig.manager->ShowPage(HUD);
  rig.SettleTransitions();
  eng::Time::SetTimeScale(0.0f);
  bool resumed = false;
  cRunServices::Get().ui.startExtraTimeCountdown([&] { resumed = true; });
  const std::string number = "Content/Countdown/Backing/Number";
  auto* backing = rig.Find<eng::Animator>(HUD, "Content/Countdown/Backing");
  rig.Tick();
  EXPECT_EQ(rig.Text(HUD, number), "3");
  EXPECT_TRUE(backing->GetBool("Show"));
  // Each wait lands just beside a change of number: 0.95 s (57 frames) is still in the first
  // second, 0.1 s more (6 frames) is in the second, and the later full seconds keep that small
  // margin.
  rig.RealSeconds(0.95f);
  EXPECT_EQ(rig.Text(HUD, number), "3");
  rig.RealSeconds(0.1f);
  EXPECT_EQ(rig.Text(HUD, number), "2");
  rig.RealSeconds(1.0f);
  EXPECT_EQ(rig.Text(HUD, number), "1");
  EXPECT_FALSE(resumed);
  rig.RealSeconds(1.0f);
  EXPECT_TRUE(resumed);
  EXPECT_FALSE(backing->GetBool("Show"));
}

TEST(HUDScreen, APauseCountdownRestoresNormalTime) {
  ScreensRig rig;
  rig.manager->ShowPage(HUD);
  rig.SettleTransitions();
  eng::Time::SetTimeScale(0.0f);
  // This countdown is given no callback; its end shows in the time scale instead. At 2.9 s the
  // scale is still 0, and at 3.1 s it is back to 1.
  rig.Hud().BeginCountdown(false);
  rig.RealSeconds(2.9f);
  EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
  rig.RealSeconds(0.2f);
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

}  // namespace
