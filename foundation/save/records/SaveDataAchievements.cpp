/*
 * Keeps achievement progress as percentages in a fixed-length list indexed by achievement number.
 * Reads accept any index inside the list, while writes accept only the defined achievements and
 * restore the list's length first.
 */
#include "foundation/save/records/SaveDataAchievements.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Quorvin::SaveData {

std::string cAchievements::GetName(int i) {
  switch (i) {
    case 0: return "ACHIEVEMENT_1";
    case 1: return "ACHIEVEMENT_2";
    case 2: return "ACHIEVEMENT_3";
    case 3: return "ACHIEVEMENT_COUNT";
    default: return std::to_string(i);
  }
}

cSaveDataAchievements::cSaveDataAchievements() : m_AchievementProgressData(kNumProgressEntries, 0.0f) {}

float cSaveDataAchievements::GetAchievementProgress(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= m_AchievementProgressData.size()) {
    eng::Log::Error("Trying to access an undefined achievement: " + std::to_string(i));
    return 0.0f;
  }
  return m_AchievementProgressData[static_cast<size_t>(i)];
}

bool cSaveDataAchievements::SetAchievementProgress(cAchievements::eAchievements achievement, float progress) {
  auto i = static_cast<int>(achievement);
  if (i < 0 || i >= cAchievements::NumAchievements) {
    eng::Log::Error("Trying to access an undefined achievement: " + std::to_string(i));
    return false;
  }
  // The list is public and may be short after a load; 128 entries cover every index accepted
  // above.
  FixSaveData();
  // NaN is tested first because std::clamp would let it through. Progress 0.5 stores 50, and 1.2
  // gives 120, limited to 100.
  float percent = std::isnan(progress) ? 0.0f : std::clamp(progress * 100.0f, 0.0f, 100.0f);
  float& stored = m_AchievementProgressData[static_cast<size_t>(i)];
  if (stored == percent) return false;
  stored = percent;
  return true;
}

void cSaveDataAchievements::ResetToDefault() { m_AchievementProgressData.assign(kNumProgressEntries, 0.0f); }
// Resizing keeps the existing values, fills new entries with 0 and cuts off anything past 128.
void cSaveDataAchievements::FixSaveData() { m_AchievementProgressData.resize(kNumProgressEntries, 0.0f); }

}  // namespace Quorvin::SaveData
