// The save slots of the run services, over the player and statistics records.
//
// Bound when the save components exist as the run machine is created (they come
// first in the main scene); otherwise the slots stay empty and the run keeps its own
// counters. The lambdas still look the records up at call time, since a record is
// replaced wholesale on load.

#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "foundation/save/SaveDataComponent_Stats.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/format/SaveError.h"
#include "gameplay/run/RunServices.h"

void cRunServices::BindSaveData() {
  sSave& s = Get().save;
  auto player = [] { return Main::SaveDataPlayer(); };
  if (Main::SaveDataManager && !s.saveGame)
    // The run goes on when a save fails; the previous save files are untouched.
    s.saveGame = [] { cSaveDataManager::SaveGameOrLog("the game"); };
  if (Main::SaveDataManager && !s.saveTogether)
    s.saveTogether = [](const std::function<void()>& changes) {
      cSaveDataManager::SaveTogether together("the game");
      changes();
    };
  if (Main::SaveDataComponentStats && !s.increaseCompletedRuns)
    s.increaseCompletedRuns = [] {
      // This run, this session and all time.
      if (auto* stats = Main::SaveDataStats()) stats->IncreaseStat(cSaveDataStats::eStats::COMPLETED_RUNS, 1, true);
    };
  if (!Main::SaveDataComponentPlayer) return;
  if (!s.getLevel) s.getLevel = [player] { return player() ? player()->GetLevel() : 0; };
  if (!s.setLevel) s.setLevel = [player](int level) { if (player()) player()->SetLevel(level); };
  if (!s.getLevelPlayedCount)
    s.getLevelPlayedCount = [player](const std::string& id) { return player() ? player()->GetLevelData(id)->m_LevelPlayedCount : 0; };
  if (!s.addLevelPlayed)
    s.addLevelPlayed = [player](const std::string& id) { if (player()) ++player()->GetLevelData(id)->m_LevelPlayedCount; };
  if (!s.offerHighScore) s.offerHighScore = [player](int score) { if (player()) player()->TrySetHighScore(score); };
  if (!s.getCurrency) s.getCurrency = [player] { return player() ? player()->GetCurrency() : 0; };
  if (!s.setCurrency) s.setCurrency = [player](int amount) { if (player()) player()->SetCurrency(amount); };
}
