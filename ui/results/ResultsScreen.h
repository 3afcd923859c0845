#pragma once
// cResultsScreen: the results page (RESULTS_SCREEN), Main::ResultsScreen. One page
// for both ends of a level, chosen by the run's state when the page opens:
//   LEVEL_COMPLETE: the win panel, the reward and its coin burst into the counter;
//   DEAD: the fail panel, the extra-time offer with its price (white when the cash
//         covers it, red when not) and, one real second later, the restart button;
//         a level without extra time shows only its own restart button.
//
// The reward is credited and saved when the level completes (by the level code);
// the burst only shows it: the counters hold the balance without the reward until
// the coins land, so leaving the page early loses nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "ui/hud/ObjectiveUI.h"
#include "ui/pages/IAwake.h"
#include "ui/pages/IPageTransition.h"
#include "ui/results/CoinFly.h"

namespace eng { class Label; }

class cResultsScreen : public eng::Component, public IAwake, public IPageTransition {
 public:
  static constexpr float kCoinDelay = 1.4f;       // [Unit: s, real time] transition start to burst
  static constexpr float kCoinFlight = 1.0f;      // [Unit: s, real time] burst to the coins' landing
  static constexpr float kRestartDelay = 1.0f;    // [Unit: s, real time] offer to restart button

  // ---- editor-set
  eng::Ref<eng::GameObject> m_Results, m_Results_Background, m_Results_Glow;
  eng::Ref<eng::GameObject> m_Fail, m_Fail_Background, m_Fail_Glow;
  eng::Ref<eng::GameObject> m_FailTimerButton;
  eng::Ref<eng::GameObject> m_FailRestartButton;
  eng::Ref<eng::GameObject> m_FailRestartButton_NoTime;
  eng::Ref<eng::GameObject> m_CoinCounter;
  eng::Ref<cCoinFly> m_CoinFly;
  eng::Ref<eng::Label> m_TimerText, m_CoinReward, m_LevelNum, m_ExtraTime, m_ExtraTime_Cost;
  std::vector<eng::Ref<cObjectiveUI>> m_Objectives;
  eng::Ref<eng::GameObject> m_BottomObjectives;

  eng::GameObject* CoinCounter() const { return m_CoinCounter.Get(); }
  cCoinFly* CoinFly() const { return m_CoinFly.Get(); }

  void OnAwake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnTransitionInStarted() override;
  void OnTransitionInEnded() override;
  void OnTransitionOutEnded() override;

  void SetLevelNum(int level);
  // [Unit: s] "m:ss".
  void SetTime(float time);
  void RefreshObjectives();

  static std::string ResultsTimeText(float seconds);
  // " +10s": the extra-time value in the float's default text.
  static std::string ExtraTimeText(float seconds);

  template <class V> void Describe(V& v) {
    v("m_Results", m_Results);
    v("m_Results_Background", m_Results_Background);
    v("m_Results_Glow", m_Results_Glow);
    v("m_Fail", m_Fail);
    v("m_Fail_Background", m_Fail_Background);
    v("m_Fail_Glow", m_Fail_Glow);
    v("m_FailTimerButton", m_FailTimerButton);
    v("m_FailRestartButton", m_FailRestartButton);
    v("m_FailRestartButton_NoTime", m_FailRestartButton_NoTime);
    v("m_CoinCounter", m_CoinCounter);
    v("m_CoinFly", m_CoinFly);
    v("m_TimerText", m_TimerText);
    v("m_CoinReward", m_CoinReward);
    v("m_LevelNum", m_LevelNum);
    v("m_ExtraTime", m_ExtraTime);
    v("m_ExtraTime_Cost", m_ExtraTime_Cost);
    v("m_Objectives", m_Objectives);
    v("m_BottomObjectives", m_BottomObjectives);
  }

 private:
  eng::Routine CoinRoutine(int amount);
  eng::Routine ShowRestartLater();
  void BindRunServices(bool bind);
  eng::RoutineHandle m_CoinRoutine, m_RestartRoutine;
};

// The level's reward and its extra-time offer (0 without a level).
int CurrentLevelReward();
