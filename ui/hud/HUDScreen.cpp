/*
 * Turns values pushed by the level code into labels, bars, objective rows and animations. OnAwake
 * publishes the page and fills the run services' ui slots with callbacks, through which timer,
 * objective and countdown calls arrive; OnDestroy takes them back. The countdown is a routine
 * tracked by one handle, and a new one replaces whichever is running. The two free functions at
 * the top supply the level number and the objective rows.
 */
#include "ui/hud/HUDScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/Main.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"
#include "ui/results/ResultsScreen.h"

int CurrentLevelNumber() {
  if (const cPrototypeGameManager* run = Main::PrototypeGameManager.Get()) return run->GetPlayedLevel() + 1;
  const auto& save = cRunServices::Get().save;
  // Without a getLevel slot the saved level counts as 0, which gives level 1.
  return (save.getLevel ? save.getLevel() : 0) + 1;
}

void ShowObjectiveRows(const std::vector<eng::Ref<cObjectiveUI>>& rows, eng::GameObject* container, bool results) {
  const cLevelObject* level = Main::LevelManager ? Main::LevelManager->CurrentLevelData.get() : nullptr;
  for (size_t i = 0; i < rows.size(); ++i) {
    cObjectiveUI* row = rows[i].Get();
    if (!row) continue;
    const bool shown = level && i < level->Objectives.size();
    row->GetGameObject().SetActive(shown);
    if (!shown) {
      // Also keeps TryCompleteObjectives from matching a hidden row.
      row->m_Objective = nullptr;  // the definition's objectives are rebuilt per level
      continue;
    }
    if (results) row->SetResultsObjective(level->Objectives[i]);
    else row->SetObjective(level->Objectives[i]);
  }
  if (!container) return;
  bool anyChild = false;
  // Must follow the loop above, since it reads the active flags just set there.
  for (const eng::Transform* child : container->GetTransform().Children())
    anyChild = anyChild || child->GetGameObject().ActiveSelf();
  container->SetActive(anyChild);
}

std::string cHUDScreen::LevelText(int oneBasedLevel) { return fmt::format("Level {}", oneBasedLevel); }

// Rounds to milliseconds, then cuts to whole seconds: 65.4 gives "01:05" and 59.9 gives "00:59".
// Negative times show "00:00", and a full hour wraps to "00:00" as well.
std::string cHUDScreen::TimerText(float seconds) {
  const long long ms = std::max(0LL, std::llround(static_cast<double>(seconds) * 1000.0));
  const long long minutes = ms / 60000 % 60;  // the minutes component: hours are not shown
  const long long secs = ms / 1000 % 60;
  return fmt::format("{:02}:{:02}", minutes, secs);
}

void cHUDScreen::OnAwake() {
  Main::HUD = this;
  BindRunServices(true);
}

void cHUDScreen::OnDestroy() {
  BindRunServices(false);
  if (Main::HUD == this) Main::HUD = nullptr;
}

void cHUDScreen::BindRunServices(bool bind) {
  auto& ui = cRunServices::Get().ui;
  if (!bind) {
    // If another page has become Main::HUD, the slots are left to it.
    if (Main::HUD == this || !Main::HUD) {
      ui.playTimesUp = nullptr;
      ui.setTimeSlider = nullptr;
      ui.refreshObjectives = nullptr;
      ui.tryCompleteObjective = nullptr;
      ui.startExtraTimeCountdown = nullptr;
    }
    return;
  }
  // The callbacks hold a ref and check it at each call, so a slot called after the page is gone
  // does nothing, or for the countdown continues at once.
  eng::Ref<cHUDScreen> self(this);
  ui.playTimesUp = [self] { if (cHUDScreen* h = self.Get()) h->TimesUp(); };
  ui.setTimeSlider = [self](float t, float s) { if (cHUDScreen* h = self.Get()) h->SetSlider(t, s); };
  ui.refreshObjectives = [self] { if (cHUDScreen* h = self.Get()) h->RefreshObjectives(); };
  ui.tryCompleteObjective = [self](const cObjective& o) { if (cHUDScreen* h = self.Get()) h->TryCompleteObjectives(o); };
  ui.startExtraTimeCountdown = [self](std::function<void()> done) {
    cHUDScreen* h = self.Get();
    if (!h || !h->GetGameObject().ActiveInHierarchy()) {
      // No page to count on: continue at once rather than leave the level frozen.
      if (done) done();
      return;
    }
    // Stopping the earlier countdown first keeps two from writing to the same label; the stopped
    // one does not call its own continuation.
    h->StopRoutine(h->m_CountdownRoutine);
    h->m_CountdownRoutine = h->StartRoutine(h->Countdown(true, std::move(done)));
  };
}

void cHUDScreen::RefreshObjectives() {
  const int level = CurrentLevelNumber();
  if (eng::Label* label = m_LevelNum.Get()) label->SetText(LevelText(level));
  if (cResultsScreen* results = Main::ResultsScreen.Get()) results->SetLevelNum(level);
  ShowObjectiveRows(m_Objectives, m_BottomObjectives.Get(), false);
}

void cHUDScreen::SetSlider(float currentValue, float startingValue) {
  // 15 seconds left of 60 gives a fill of 0.25.
  float value = startingValue > 0.0f ? currentValue / startingValue : 0.0f;
  if (!std::isfinite(value)) value = 0.0f;
  if (eng::Slider* slider = m_ProgressSlider.Get()) {
    slider->SetValue(value);
    // Read back from the slider, so the white bar shows the same fill the slider settled on.
    value = slider->NormalizedValue();
  } else {
    value = std::clamp(value, 0.0f, 1.0f);
  }
  // Compares seconds left, not the fraction: 29.9 pulses and 30 does not, however long the level
  // is.
  const bool pulse = currentValue < kPulseBelow;
  if (eng::UiImage* white = m_WhiteBar.Get()) {
    white->SetFillAmount(value);
    white->GetGameObject().SetActive(pulse);
  }
  if (eng::Label* label = m_ProgressSlider_Value.Get()) label->SetText(TimerText(currentValue));
  if (eng::Animator* anim = m_ProgressSlider_Anim.Get()) anim->SetBool("Pulse", pulse);
}

// Rows are matched by address, so the caller must pass the level's own objective; an equal copy
// would match no row.
void cHUDScreen::TryCompleteObjectives(const cObjective& objective) {
  for (const auto& ref : m_Objectives)
    if (cObjectiveUI* row = ref.Get(); row && row->m_Objective == &objective) row->TryComplete();
}

void cHUDScreen::BeginCountdown(bool extraTime) {
  StopRoutine(m_CountdownRoutine);
  m_CountdownRoutine = StartRoutine(Countdown(extraTime));
}

// Shows each number for one second of real time, then continues play in one of three ways: the
// given callback, the run's extra time, or a time scale of 1.
eng::Routine cHUDScreen::Countdown(bool extraTime, std::function<void()> resume) {
  co_await eng::EndOfFrame{};
  if (eng::Animator* backing = m_CountdownBacking.Get()) backing->SetBool("Show", true);
  const char* numbers[] = {"3", "2", "1"};
  for (int i = 0; i < 3; ++i) {
    if (eng::Label* number = m_CountdownNumber.Get()) number->SetText(numbers[i]);
    // The "3" appears without a pulse; the trigger is set for "2" and "1".
    if (i > 0)
      if (eng::Animator* pulse = m_CountdownNumberAnim.Get()) pulse->SetTrigger("Pulse");
    co_await eng::WaitSecondsRealtime{1.0f};
  }
  if (extraTime) {
    if (resume) {
      // A given callback takes over entirely: extra time is not started and the crowd leader is
      // not enabled here.
      resume();
    } else {
      if (cPrototypeGameManager* run = Main::PrototypeGameManager.Get()) run->StartExtraTime();
      if (cPlayer* player = Main::Player.Get())
        if (cCrowdLeader* leader = player->CrowdLeader()) leader->SetDisabled(false);
    }
  } else {
    eng::Time::SetTimeScale(1.0f);
  }
  if (eng::Animator* backing = m_CountdownBacking.Get()) backing->SetBool("Show", false);
  // An empty handle makes IsCountingDown report false once the count has finished.
  m_CountdownRoutine = {};
}

bool cHUDScreen::IsCountingDown() {
  // The routine stops with the page object without clearing the handle: ask the scheduler.
  return m_CountdownRoutine.Valid() && GetGameObject().GetWorld().Routines().IsRunning(m_CountdownRoutine);
}

void cHUDScreen::TimesUp() {
  if (eng::Animator* anim = m_TimesUp.Get()) anim->SetTrigger("Play");
}

ENG_COMPONENT(cHUDScreen);
