#pragma once
// cSaveDataStats: up to 50 float statistics in three scopes (all time, this
// session, this run). Only the all-time scope means anything across restarts.

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/save/format/SaveFormat.h"
#include "foundation/save/records/cSaveData.h"

class cSaveDataStats : public Quorvin::SaveData::cSaveData {
 public:
  static constexpr std::string_view kNrbfName = "cSaveDataComponent_Stats+cSaveDataStats";
  static constexpr int m_iNumStats = 50;

  enum class eStats : int32_t { COMPLETED_RUNS = 0, STAT_COUNT = 1 };
  enum class eStatType : int32_t { ALL_TIME = 0, THIS_SESSION = 1, THIS_RUN = 2, COUNT = 3 };

  cSaveDataStats();

  // Reads: a scope other than the three logs "Trying to access an undefined
  // stat: <n>" and gives 0; a statistic outside 0..49 logs the same and gives 0.
  float GetStatAsFloat(eStats stat, eStatType statType) const;
  int32_t GetStatAsInt(eStats stat, eStatType statType) const;  // truncated toward zero, saturated

  // Writes: a statistic outside 0..STAT_COUNT-1 logs "Trying to access an out of
  // bounds stat" and changes nothing.
  void SetStat(eStats stat, float value, bool bOverwriteSaveData);
  void SetStat(eStats stat, int32_t value, bool overwriteSaveData);
  void SetStat(eStats stat, int32_t value, eStatType statType);  // unknown scope: nothing
  void IncreaseStat(eStats stat, float increaseValue, bool overwriteSaveData);
  void IncreaseStat(eStats stat, int32_t increaseValue, bool overwriteSaveData);

  void ResetThisSessionStats();
  void ResetThisRunStats();
  void ResetToDefault() override;
  // Every scope back to 50 entries (missing ones zero), so no read can run off
  // the end of an array a damaged or older file cut short.
  void FixSaveData() override;
  // The pause hook: resuming (false) clears the session scope.
  void OnApplicationPause(bool pauseStatus);
  // Hands the completed achievements to the achievements component again, when one
  // is registered (Main::SaveDataComponentAchievements).
  void CheckAchievements();

  std::vector<float> m_fThisRunStats;
  std::vector<float> m_fThisSessionStats;
  std::vector<float> m_SaveStats;

  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_fThisRunStats", s.m_fThisRunStats);
    v("m_fThisSessionStats", s.m_fThisSessionStats);
    v("m_SaveStats", s.m_SaveStats);
  }

 private:
  std::vector<float>* Scope(eStatType t);
  const std::vector<float>* Scope(eStatType t) const;
  static bool Writable(eStats stat);
};
