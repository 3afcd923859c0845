#pragma once
// cRunServices: what the run and level code asks of systems that are built
// elsewhere (save records, analytics, publisher SDK, pages, heads-up display,
// results page, camera rig, player crowd, pools, AI crowds, cash).
//
// Every slot is optional: an empty slot means "that system is not there", and the
// callers then do the neutral thing (nothing is shown, nothing is saved, the run's
// own level counter stands in for the saved level). So a run plays headless with
// none of them. The owning system fills its slots when it is created and empties
// them when it is destroyed; Reset() empties all (tests, a new world).

#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

class cObjective;

// Status of a progression event, as the analytics service takes it.
enum class eProgressionStatus { Start = 1, Complete = 2, Fail = 3 };

// The pages the run opens and closes.
enum class eRunPage { HUD_SCREEN, RESULTS_SCREEN };

// The sounds of a run: a character joins the player's crowd, the level is won, lost.
enum class eRunSound { PICKUP, LEVEL_WIN, LEVEL_FAIL };

struct cRunServices {
  struct sSave {
    std::function<int()> getLevel;                              // the player record's m_Level
    std::function<void(int level)> setLevel;                    // writes m_Level
    std::function<void()> saveGame;                             // cSaveDataManager::SaveGame
    // Runs `changes`, and every save they ask for as one save at their end
    // (cSaveDataManager::SaveTogether); empty: `changes` runs as it is.
    std::function<void(const std::function<void()>& changes)> saveTogether;
    std::function<int(const std::string& levelID)> getLevelPlayedCount;
    std::function<void(const std::string& levelID)> addLevelPlayed;  // m_LevelPlayedCount + 1
    std::function<void(int score)> offerHighScore;              // kept only when higher
    std::function<int()> getCurrency;                           // m_iCurrency
    std::function<void(int amount)> setCurrency;
    std::function<void()> increaseCompletedRuns;                // COMPLETED_RUNS + 1 in every scope
  } save;

  struct sAnalytics {
    std::function<void(eProgressionStatus status, const std::string& name)> progression;
    std::function<void(const std::string& name)> publisherGameStarted;
    std::function<void(bool success, float score, const std::string& name)> publisherGameFinished;
  } analytics;

  struct sUI {
    std::function<void(eRunPage page)> showPage;
    std::function<void(eRunPage page)> hidePage;
    std::function<void()> playTimesUp;                           // heads-up display's times-up animation
    std::function<void(float time, float startingTime)> setTimeSlider;
    std::function<void()> refreshObjectives;
    std::function<void(const cObjective& objective)> tryCompleteObjective;
    // Counts 3-2-1, then calls `done` (which enters GAMEPLAY in extra time and
    // re-enables the leader). Without it `done` runs at once.
    std::function<void(std::function<void()> done)> startExtraTimeCountdown;
    std::function<void(float remainingTime)> setResultsTime;    // results page's SetTime
    std::function<void(int total)> refreshCurrencyBars;
    std::function<void(int amount, const glm::vec3& worldPosition, int total)> playCurrencyFlyup;
  } ui;

  struct sCamera {
    std::function<void(float distance)> setDistance;
    std::function<void(bool fever)> setFeverFlag;
    std::function<void(const glm::vec3& position)> moveTo;
  } camera;

  // The player's crowd and its leader (cPlayer, cCrowdMovement, cCrowdLeader, joystick).
  struct sPlayer {
    std::function<int()> crowdValue;                             // members + 1
    std::function<void(bool active)> membersFeverMode;           // OnFeverMode on every member
    std::function<void(bool active, float multiplier)> setLeaderSpeedBoost;
    std::function<void(bool disabled)> setLeaderDisabled;
    std::function<void()> clearJoystick;
    std::function<void()> onLevelComplete;                       // every member plays its win
    std::function<glm::vec3()> leaderPosition;
  } player;

  // The other managers restarted with a run, in this order after the pools and the level.
  struct sRestart {
    std::function<void(bool fromLoad)> pools;
    std::function<void()> aiCrowds;
    std::function<void()> player;
  } restart;

  // The player's soft-currency balance (the resource manager's Cash).
  struct sCash {
    std::function<float()> value;
    std::function<void(int64_t amount)> remove;  // never below 0
    std::function<bool(float amount)> add;       // false when refused
  } cash;

  // The audio manager.
  struct sAudio {
    std::function<void(eRunSound sound)> play;
  } audio;

  static cRunServices& Get();
  static void Reset();
  // Fills the empty save slots with the save records' own operations.
  static void BindSaveData();
};
