#pragma once
// cSaveDataAchievements: progress of the achievements in percent (0..100).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/save/format/SaveFormat.h"
#include "foundation/save/records/cSaveData.h"

namespace Quorvin::SaveData {

class cAchievements {
 public:
  enum class eAchievements : int32_t { ACHIEVEMENT_1 = 0, ACHIEVEMENT_2 = 1, ACHIEVEMENT_3 = 2, ACHIEVEMENT_COUNT = 3 };
  static constexpr int NumAchievements = 3;
  // The member name of the value ("ACHIEVEMENT_1" for 0); the number as text
  // for a value that names no member.
  static std::string GetName(int achievementIndex);
};

class cSaveDataAchievements : public cSaveData {
 public:
  static constexpr std::string_view kNrbfName = "Quorvin.SaveData.cSaveDataComponent_Achievements+cSaveDataAchievements";
  static constexpr int kNumProgressEntries = 128;

  cSaveDataAchievements();

  // 0 (with an error logged) outside 0..127.
  float GetAchievementProgress(int achievementIndex) const;
  // Stores progress x 100 limited to 0..100; true when the stored value changed.
  // Only achievements below NumAchievements are accepted (false otherwise).
  bool SetAchievementProgress(cAchievements::eAchievements achievement, float progress);

  void ResetToDefault() override;
  // Back to 128 entries after a load.
  void FixSaveData() override;

  std::vector<float> m_AchievementProgressData;

  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_AchievementProgressData", s.m_AchievementProgressData);
  }
};

}  // namespace Quorvin::SaveData
