#pragma once
// cPrototypeGameManager: the run state machine. Drives one level attempt from
// restart to success or failure. Main::PrototypeGameManager.
//
//   NONE --Restart--> RESTART --> GAMEPLAY --objectives met--> LEVEL_COMPLETE (saved, results after 4 s)
//                                     |  ^
//                           timer at 0 v  | extra time bought (StartExtraTime)
//                                    DEAD (results after 2.5 s; time frozen, run banked, saved)
//
// Per-frame gameplay code reads GetState() and acts only in GAMEPLAY.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

class cPrototypeGameManager : public eng::Component {
 public:
  enum class eState { NONE = 0, RESTART = 1, GAMEPLAY = 2, LEVEL_COMPLETE = 3, DEAD = 4, PAUSED = 5 };

  // [Unit: s] scaled game time before the results page opens.
  static constexpr float kResultsDelay = 4.0f;
  static constexpr float kFailureDelay = 2.5f;

  // "Level_0" + n below 10, else "Level_" + n, for the one-based n = levelIndex + 1;
  // "_ExtraTime" appended when extraTime.
  static std::string ProgressionName(int levelIndex, bool extraTime);
  // "GAMEPLAY", "DEAD", ...
  static const char* StateName(eState state);

  // Stores the state, then runs its entry action (NONE and PAUSED have none).
  void SetState(eState newState);
  eState GetState() const { return m_CurrentState; }
  // A level is being played (or just ended, or paused): not the title's backdrop
  // between levels. False without a run machine.
  static bool LevelInPlay();
  // RESTART, pools, level, AI crowds, player, GAMEPLAY. fromLoad: the app state
  // machine's title/play entry (true) or the results page's restart (false).
  // A level prepared by Prepare and not played yet is entered as it stands.
  void Restart(bool fromLoad);
  // RESTART, pools, level, AI crowds, player, and no further: the level waits
  // (behind the title page) for Restart to enter GAMEPLAY on it.
  void Prepare(bool fromLoad);
  bool IsPrepared() const { return m_Prepared; }
  // A bought continuation: GAMEPLAY again with the extra-time mark.
  void StartExtraTime();

  // The saved level: after a win it is already the next one.
  int GetLevel() const { return m_nCurrentLevel; }
  // The level of the attempt prepared last: the one being played, or just won or lost,
  // until the next attempt is prepared.
  int GetPlayedLevel() const { return m_nPlayedLevel; }
  int GetScore() const { return m_nCurrentRunScore; }
  int GetCurrentRunCurrency() const { return m_nCurrentRunCurrency; }
  bool IsExtraTime() const { return m_ExtraTime; }
  void AddScore(int nScore) { m_nCurrentRunScore += nScore; }
  // The cash balance (or the record's currency when there is no cash) plus this
  // run's, saturated.
  int64_t GetTotalCurrency() const;
  void AddCurrency(int currency);
  void AddCurrency(int currency, const glm::vec3& worldPosition);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::string CurrentProgressionName(bool withExtraTimeSuffix) const;
  float RemainingTime() const;
  void StopResultDelays();
  eng::Routine ResultsDelay();
  eng::Routine FailureDelay();

  eState m_CurrentState = eState::NONE;
  int m_nCurrentLevel = 0;
  int m_nPlayedLevel = 0;
  int m_nCurrentRunScore = 0;
  int m_nCurrentRunCurrency = 0;
  bool m_ExtraTime = false;
  bool m_Prepared = false;  // a level was prepared and waits in RESTART
  eng::RoutineHandle m_ResultsRoutine;
  eng::RoutineHandle m_FailureRoutine;
};

using eGameState = cPrototypeGameManager::eState;
