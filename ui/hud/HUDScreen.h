#pragma once
// cHUDScreen: the heads-up display page (HUD_SCREEN), Main::HUD. Shows the level
// number, the level timer as a draining bar with a "mm:ss" label that pulses under
// 30 seconds, one row per objective, the times-up animation and the 3-2-1
// countdown that resumes play. The level code pushes values into it (through the
// run services' ui slots, which it fills); it keeps no game state.
//
// The countdown waits in real time, so it runs while the game's time scale is 0,
// and stops with the page object.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "ui/hud/ObjectiveUI.h"
#include "ui/pages/IAwake.h"

namespace eng {
class Animator;
class Label;
class Slider;
class UiImage;
}  // namespace eng
class cObjective;

class cHUDScreen : public eng::Component, public IAwake {
 public:
  // [Unit: s] below this the timer pulses and its white bar shows.
  static constexpr float kPulseBelow = 30.0f;

  // ---- editor-set
  eng::Ref<eng::Slider> m_ProgressSlider;
  eng::Ref<eng::Animator> m_ProgressSlider_Anim;  // bool "Pulse"
  eng::Ref<eng::UiImage> m_WhiteBar;
  eng::Ref<eng::Label> m_ProgressSlider_Value;
  eng::Ref<eng::Label> m_LevelNum;
  std::vector<eng::Ref<cObjectiveUI>> m_Objectives;
  eng::Ref<eng::GameObject> m_BottomObjectives;
  eng::Ref<eng::Animator> m_CountdownBacking;     // bool "Show"
  eng::Ref<eng::Animator> m_CountdownNumberAnim;  // trigger "Pulse"
  eng::Ref<eng::Label> m_CountdownNumber;
  eng::Ref<eng::Animator> m_TimesUp;              // trigger "Play"

  void OnAwake() override;
  void OnDestroy() override;

  // The level label and one row per objective of the current level.
  void RefreshObjectives();
  // [Unit: s] current: time left; starting: the level's time. A starting value of
  // 0 or less shows an empty bar instead of dividing by it.
  void SetSlider(float currentValue, float startingValue);
  void TryCompleteObjectives(const cObjective& objective);
  // The PAUSE_CONTINUE button: counts down, then sets the time scale to 1.
  void BeginCountdown(bool extraTime);
  // Counts 3-2-1 in real time. With extraTime, `resume` (or, without one, the run's
  // extra-time entry) continues the level; without it the time scale becomes 1.
  eng::Routine Countdown(bool extraTime, std::function<void()> resume = {});
  // A 3-2-1 is under way (the pause button waits for its end).
  bool IsCountingDown();
  void TimesUp();

  // "Level 3" for the one-based number of the level being played.
  static std::string LevelText(int oneBasedLevel);
  // "mm:ss" of a time span of `seconds` (rounded to the millisecond).
  static std::string TimerText(float seconds);

  template <class V> void Describe(V& v) {
    v("m_ProgressSlider", m_ProgressSlider);
    v("m_ProgressSlider_Anim", m_ProgressSlider_Anim);
    v("m_WhiteBar", m_WhiteBar);
    v("m_ProgressSlider_Value", m_ProgressSlider_Value);
    v("m_LevelNum", m_LevelNum);
    v("m_Objectives", m_Objectives);
    v("m_BottomObjectives", m_BottomObjectives);
    v("m_CountdownBacking", m_CountdownBacking);
    v("m_CountdownNumberAnim", m_CountdownNumberAnim);
    v("m_CountdownNumber", m_CountdownNumber);
    v("m_TimesUp", m_TimesUp);
  }

 private:
  void BindRunServices(bool bind);
  eng::RoutineHandle m_CountdownRoutine;
};

// The one-based number of the level being played: the run's played level while there
// is a run (a won level keeps its number until the next attempt starts, though the
// save already holds the next), else the saved level + 1. Shared by the heads-up
// display and results.
int CurrentLevelNumber();
// Shows the current level's objectives on rows; rows past the last objective and
// every row without a level are hidden. The container is shown exactly when one of
// its direct children is. results: no pulse.
void ShowObjectiveRows(const std::vector<eng::Ref<cObjectiveUI>>& rows, eng::GameObject* container, bool results);
