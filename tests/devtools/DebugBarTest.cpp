// The debug bar: the graph's samples and drawing maths, the frame-rate sampling,
// the window clamp, the bar's slots and modes, and the router's debug buttons.

#include <gtest/gtest.h>

#include <cmath>

#include "devtools/DevTools.h"
#include "devtools/debugbar/DebugBar.h"
#include "devtools/debugbar/GraphWidget.h"
#include "engine/core/Log.h"
#include "ui/buttons/ButtonActions.h"

namespace {

using Init = cGraphWidget::cGraphInitialiser;

TEST(GraphWidget, SamplesAreClampedAndTheRingRunsOneAheadOfTheInsert) {
  cGraphWidget g{Init{}};
  EXPECT_EQ(g.m_iInsertIndex, 119);
  EXPECT_EQ(g.m_iDrawIndex, 0);
  EXPECT_EQ(g.AddNewValue({0, 90}).y, 60.0f);
  EXPECT_EQ(g.AddNewValue({500, -5}), glm::vec2(100, 0));
  EXPECT_EQ(g.m_vPositions[119].y, 60.0f);
  EXPECT_EQ(g.m_vPositions[0].y, 0.0f);
  EXPECT_EQ(g.m_iInsertIndex, 1);
  EXPECT_EQ(g.m_iDrawIndex, 2);
  // NaN (a rate over a zero frame time) is the floor, not a poisoned sample.
  EXPECT_EQ(g.AddNewValue({0, NAN}).y, 0.0f);
}

TEST(GraphWidget, FixedModeFillsOnceThenDropsAndClearRestarts) {
  Init init;
  init.m_eGraphMode = cGraphWidget::eGraphMode::Fixed;
  cGraphWidget g{init};
  EXPECT_EQ(g.m_iInsertIndex, 0);
  for (int i = 0; i < 130; ++i) g.AddNewValue({float(i), 30});
  EXPECT_EQ(g.m_iInsertIndex, 120);
  EXPECT_EQ(g.m_vPositions[119].x, 100.0f);  // 119 clamped into the x range
  g.ClearGraph();
  EXPECT_EQ(g.m_iInsertIndex, 0);
  EXPECT_EQ(g.m_vPositions[5], glm::vec2(0));
}

TEST(GraphWidget, ColourRampAndVerticalMapping) {
  cGraphWidget g{Init{}};
  g.Update({0, 0, 400, 200});
  EXPECT_FLOAT_EQ(g.m_vDrawRect.width, 400 - 35);
  EXPECT_FLOAT_EQ(g.m_vDrawRect.height, 150);
  EXPECT_FLOAT_EQ(g.GetTotalYHeight(), 170);
  EXPECT_FLOAT_EQ(g.ValueToY(60), 10);
  EXPECT_FLOAT_EQ(g.ValueToY(0), 160);
  // 15 of 60 is halfway between red and green; half the range and above is green.
  EXPECT_EQ(g.ColourFor(15), glm::vec4(0.5f, 0.5f, 0, 1));
  EXPECT_EQ(g.ColourFor(40), glm::vec4(0, 1, 0, 1));
  g.m_bColourLines = false;
  EXPECT_EQ(g.ColourFor(40), glm::vec4(1, 0, 0, 1));
}

TEST(FPSWidget, NewModeSamplesTheSmoothedRateEachIntervalAlsoWhileGameTimeStops) {
  cFPSWidget w{Init{}};
  EXPECT_EQ(w.m_fLowest, 60.0f);
  EXPECT_EQ(w.ComputeAverage(), 0.0f);  // no samples: 0, not NaN
  const cRect r{0, 0, 400, 200};
  for (int i = 0; i < 200; ++i) w.Update(r, 1.0f / 30.0f, 1.0f / 30.0f);
  const int inserted = w.m_iInsertIndex;
  // The smoothing starts from 0, so the first samples read high; the newest is the rate.
  const float newest = w.m_vPositions[(w.m_iInsertIndex + 119) % 120].y;
  EXPECT_NEAR(newest, 30.0f, 0.5f);
  EXPECT_NEAR(w.m_fLowest, 30.0f, 0.5f);
  EXPECT_GT(w.ComputeAverage(), 29.5f);
  // A menu stops the game's time; the frames go on and are plotted at their rate.
  for (int i = 0; i < 60; ++i) w.Update(r, 1.0f / 15.0f, 0.0f);
  EXPECT_NE(w.m_iInsertIndex, inserted);
  EXPECT_NEAR(w.m_vPositions[(w.m_iInsertIndex + 119) % 120].y, 15.0f, 1.0f);
  EXPECT_NEAR(w.m_fLowest, 15.0f, 1.0f);
}

TEST(FPSWidget, OldModeSkipsZeroFrameTimes) {
  cFPSWidget w{Init{}, 0.2f, cFPSWidget::eFPSMode::Old};
  const cRect r{0, 0, 400, 200};
  for (int i = 0; i < 20; ++i) w.Update(r, 0.0f, 0.0f);
  for (int i = 0; i < 20; ++i) w.Update(r, 0.05f, 0.05f);
  EXPECT_FLOAT_EQ(w.ComputeAverage(), 20.0f);
  EXPECT_FALSE(std::isnan(w.m_fLowest));
}

TEST(WindowBase, ClampHoldsTheWindowOnScreenBelowTheBar) {
  struct Case {
    cRect in;
    float x, y;
  } cases[] = {
      {{-100, 500, 200, 100}, 10, 500},      // dragged off the left
      {{1000, 500, 200, 100}, 870, 500},     // off the right: 1080 - 200 - 10
      {{50, 0, 200, 100}, 50, 1920 * 0.06f + 10},
      {{50, 5000, 200, 100}, 50, 1810},
      {{50, 50, 2000, 3000}, 10, 1920 * 0.06f + 10},  // larger than the screen: the lower bound
  };
  for (const Case& c : cases) {
    const cRect out = cWindowBase::Clamp(c.in, 1080, 1920);
    EXPECT_FLOAT_EQ(out.x, c.x);
    EXPECT_FLOAT_EQ(out.y, c.y);
  }
}

TEST(IMGUIBar, RefusesHideAndDuplicateWindowsAndModesHideTheBar) {
  eng::LogCapture log;
  cIMGUIBar bar;
  EXPECT_FALSE(bar.IsOpen());
  cWindowBase* first = bar.Window(eModes::FPS_Graph);
  EXPECT_FALSE(bar.AddWindow(std::make_unique<cFPS_Window>()));
  EXPECT_TRUE(log.Contains("Duplicate objects with same menu type detected, Type = FPS_Graph", eng::LogLevel::Error));
  EXPECT_EQ(bar.Window(eModes::FPS_Graph), first);
  EXPECT_FALSE(bar.AddWindow(std::make_unique<cWindowBase>(eModes::Hide)));
  EXPECT_TRUE(log.Contains("Debug window with, Type = Hide", eng::LogLevel::Error));

  bar.OpenMenuBar();
  EXPECT_TRUE(bar.IsOpen());
  EXPECT_TRUE(first->m_bVisible);
  EXPECT_EQ(first->m_vWindowRect.width, 0.0f);  // placed afresh at its next pass
  bar.m_eCurrentMode = eModes::Console;
  bar.ChangeWindow(int(eModes::FPS_Graph), int(eModes::Console));
  EXPECT_FALSE(first->m_bVisible);
  EXPECT_TRUE(bar.Window(eModes::Console)->m_bVisible);
  bar.m_eCurrentMode = eModes::Hide;
  bar.ChangeWindow(int(eModes::Console), int(eModes::Hide));
  EXPECT_FALSE(bar.IsOpen());
  bar.HideMenuBar();
  EXPECT_FALSE(bar.IsOpen());
}

TEST(DevTools, TheRoutersDebugButtonsAndTheKeyOpenTheBar) {
  cButtonActions::Reset();
  devtools::Install();
  cIMGUIBar& bar = devtools::Bar();
  bar.HideMenuBar();
  EXPECT_TRUE(cButtonActions::RunHandler(eButton::SHOW_DEBUG_CONSOLE, nullptr));
  EXPECT_TRUE(bar.IsOpen());
  EXPECT_EQ(bar.m_eCurrentMode, eModes::Console);
  EXPECT_TRUE(cButtonActions::RunHandler(eButton::SHOW_DEBUG_INFO, nullptr));
  EXPECT_EQ(bar.m_eCurrentMode, eModes::FPS_Graph);
  EXPECT_TRUE(devtools::OnKey(devtools::kToggleKey));
  EXPECT_FALSE(bar.IsOpen());
  EXPECT_TRUE(devtools::OnKey(devtools::kToggleKey));
  EXPECT_TRUE(bar.IsOpen());
  EXPECT_FALSE(devtools::OnKey('a'));
  bar.HideMenuBar();
  cButtonActions::Reset();
}

}  // namespace
