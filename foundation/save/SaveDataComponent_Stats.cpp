/*
 * Registers the statistics record in Main and resets its scopes around loading and deleting.
 */
#include "foundation/save/SaveDataComponent_Stats.h"

#include <memory>

#include "engine/core/Reflection.h"
#include "foundation/Main.h"

ENG_COMPONENT(cSaveDataComponent_Stats);

void cSaveDataComponent_Stats::Awake() {
  Main::SaveDataComponentStats = this;
  m_SaveData = std::make_shared<cSaveDataStats>();
}

void cSaveDataComponent_Stats::AfterLoad() {
  cSaveDataStats* record = GetSaveData();
  // Without a record there is nothing to repair or clear.
  if (!record) return;
  record->FixSaveData();
  record->ResetThisSessionStats();
  record->ResetThisRunStats();
}

void cSaveDataComponent_Stats::BeforeDelete() {
  // Resetting here keeps deleted statistics from returning with the next save.
  if (cSaveDataStats* record = GetSaveData()) record->ResetToDefault();
}
