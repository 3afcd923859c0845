#pragma once
// cSaveDataComponent_Achievements: the save component of the achievements'
// progress (percent, 0 to 100) with a changed flag per achievement. No achievement
// service exists in this build, so submitting only clears the flags.

#include <array>

#include "foundation/save/SaveDataComponent.h"
#include "foundation/save/records/SaveDataAchievements.h"

class cSaveDataComponent_Achievements : public tSaveDataComponent<Quorvin::SaveData::cSaveDataAchievements> {
 public:
  using cSaveDataAchievements = Quorvin::SaveData::cSaveDataAchievements;
  using cAchievements = Quorvin::SaveData::cAchievements;
  using eAchievements = cAchievements::eAchievements;

  cSaveDataAchievements* GetSaveData() const { return GetRecord(); }
  // Builds the default record when there is none.
  void Load();

  // Stores progress x 100, limited to 0..100. True (and the changed flag set) when
  // the stored value changed; achievements outside 0..2 log an error and give
  // false. With forceSubmit, SubmitAchievements() follows.
  bool SetAchievementProgress(eAchievements achievement, float progress, bool forceSubmit);
  void SubmitAchievements();            // clears every changed flag
  void ResubmitCompletedAchievements() {}  // no achievement service
  bool AchievementChanged(eAchievements achievement) const;

  void Awake() override;
  // Back to full length after a load, so progress reads never run off the end.
  void AfterLoad() override;

  template <class V> void Describe(V& v) { DescribeSaveFields(v); }

 private:
  std::array<bool, cAchievements::NumAchievements> m_bAchievementChanged{};
};
