/*
 * Keeps float counters in three parallel arrays, one per scope, indexed by the numeric value of
 * the statistic. Reads pick an array through Scope and check the index against its real length,
 * whereas writes pass Writable, which checks against STAT_COUNT and not the array length. Writes
 * therefore rely on full-size arrays, which the constructor and the resets provide and FixSaveData
 * restores.
 */
#include "foundation/save/records/SaveDataStats.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataComponent_Achievements.h"

// Parentheses matter: they ask for 50 zeros, while braces would build a two-element list holding
// 50 and 0.
cSaveDataStats::cSaveDataStats()
    : m_fThisRunStats(m_iNumStats, 0.0f), m_fThisSessionStats(m_iNumStats, 0.0f), m_SaveStats(m_iNumStats, 0.0f) {}

std::vector<float>* cSaveDataStats::Scope(eStatType t) {
  switch (t) {
    case eStatType::ALL_TIME: return &m_SaveStats;
    case eStatType::THIS_SESSION: return &m_fThisSessionStats;
    case eStatType::THIS_RUN: return &m_fThisRunStats;
    default: return nullptr;
  }
}
// The non-const overload only chooses an address and changes nothing, so casting const away lets
// both share one switch.
const std::vector<float>* cSaveDataStats::Scope(eStatType t) const { return const_cast<cSaveDataStats*>(this)->Scope(t); }

bool cSaveDataStats::Writable(eStats stat) {
  auto i = static_cast<int32_t>(stat);
  if (i >= 0 && i < static_cast<int32_t>(eStats::STAT_COUNT)) return true;
  eng::Log::Error("Trying to access an out of bounds stat");
  return false;
}

float cSaveDataStats::GetStatAsFloat(eStats stat, eStatType statType) const {
  const std::vector<float>* scope = Scope(statType);
  auto i = static_cast<int32_t>(stat);
  // The null test comes first because the size test dereferences scope, and the negative test
  // precedes a cast that would turn -1 into a huge index.
  if (!scope || i < 0 || static_cast<size_t>(i) >= scope->size()) {
    eng::Log::Error("Trying to access an undefined stat: " + std::to_string(i));
    return 0.0f;
  }
  return (*scope)[static_cast<size_t>(i)];
}

int32_t cSaveDataStats::GetStatAsInt(eStats stat, eStatType statType) const {
  float f = GetStatAsFloat(stat, statType);
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(f)) return 0;
  // As a float this constant rounds up to 2147483648, one past the largest int, hence >= and not
  // >.
  if (f >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

void cSaveDataStats::SetStat(eStats stat, float value, bool bOverwriteSaveData) {
  if (!Writable(stat)) return;
  auto i = static_cast<size_t>(stat);
  m_fThisRunStats[i] = value;
  m_fThisSessionStats[i] = value;
  if (bOverwriteSaveData) m_SaveStats[i] = value;
}

void cSaveDataStats::SetStat(eStats stat, int32_t value, bool overwriteSaveData) {
  SetStat(stat, static_cast<float>(value), overwriteSaveData);
}

// Touches a single scope, unlike the bool overloads, which write run and session together. A
// scoped enum does not convert to bool, so the two forms cannot be confused.
void cSaveDataStats::SetStat(eStats stat, int32_t value, eStatType statType) {
  if (!Writable(stat)) return;
  if (std::vector<float>* scope = Scope(statType)) (*scope)[static_cast<size_t>(stat)] = static_cast<float>(value);
}

void cSaveDataStats::IncreaseStat(eStats stat, float increaseValue, bool overwriteSaveData) {
  if (!Writable(stat)) return;
  auto i = static_cast<size_t>(stat);
  m_fThisRunStats[i] += increaseValue;
  m_fThisSessionStats[i] += increaseValue;
  if (overwriteSaveData) m_SaveStats[i] += increaseValue;
}

void cSaveDataStats::IncreaseStat(eStats stat, int32_t increaseValue, bool overwriteSaveData) {
  IncreaseStat(stat, static_cast<float>(increaseValue), overwriteSaveData);
}

void cSaveDataStats::ResetThisSessionStats() { m_fThisSessionStats.assign(m_iNumStats, 0.0f); }
void cSaveDataStats::ResetThisRunStats() { m_fThisRunStats.assign(m_iNumStats, 0.0f); }

void cSaveDataStats::ResetToDefault() {
  m_fThisRunStats.assign(m_iNumStats, 0.0f);
  m_fThisSessionStats.assign(m_iNumStats, 0.0f);
  m_SaveStats.assign(m_iNumStats, 0.0f);
}

void cSaveDataStats::FixSaveData() {
  // Unlike assign in the resets, resize keeps what is there: 30 loaded values stay and gain 20
  // zeros, and entries past 50 are dropped.
  m_fThisRunStats.resize(m_iNumStats, 0.0f);
  m_fThisSessionStats.resize(m_iNumStats, 0.0f);
  m_SaveStats.resize(m_iNumStats, 0.0f);
}

void cSaveDataStats::OnApplicationPause(bool pauseStatus) {
  if (!pauseStatus) ResetThisSessionStats();
}

void cSaveDataStats::CheckAchievements() {
  if (cSaveDataComponent_Achievements* achievements = Main::SaveDataComponentAchievements.Get())
    achievements->ResubmitCompletedAchievements();
}
