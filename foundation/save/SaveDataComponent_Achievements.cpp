/*
 * Keeps achievement progress in the save record and marks which entries changed since the last
 * submit. Awake registers the component in Main and makes sure a record exists, and AfterLoad
 * repairs a loaded one.
 */
#include "foundation/save/SaveDataComponent_Achievements.h"

#include <memory>

#include "engine/core/Reflection.h"
#include "foundation/Main.h"

ENG_COMPONENT(cSaveDataComponent_Achievements);

void cSaveDataComponent_Achievements::Awake() {
  Main::SaveDataComponentAchievements = this;
  m_bAchievementChanged.fill(false);
  Load();
}

void cSaveDataComponent_Achievements::Load() {
  // Builds only when absent, so the call in SetAchievementProgress cannot discard loaded progress.
  if (!GetSaveData()) m_SaveData = std::make_shared<cSaveDataAchievements>();
}

void cSaveDataComponent_Achievements::AfterLoad() {
  if (cSaveDataAchievements* record = GetSaveData()) record->FixSaveData();
}

bool cSaveDataComponent_Achievements::SetAchievementProgress(eAchievements achievement, float progress, bool forceSubmit) {
  Load();
  const bool changed = GetSaveData()->SetAchievementProgress(achievement, progress);
  // The record refuses indices outside the flags' range, so a change is in range.
  if (changed) m_bAchievementChanged[static_cast<size_t>(achievement)] = true;
  // Submitting clears the flag just set as well, so the return value is then the caller's only
  // sign of a change.
  if (forceSubmit) SubmitAchievements();
  return changed;
}

void cSaveDataComponent_Achievements::SubmitAchievements() { m_bAchievementChanged.fill(false); }

bool cSaveDataComponent_Achievements::AchievementChanged(eAchievements achievement) const {
  const auto i = static_cast<size_t>(achievement);
  return i < m_bAchievementChanged.size() && m_bAchievementChanged[i];
}
