// The typed record accessors of the service locator.

#include "foundation/Main.h"
#include "foundation/save/SaveDataComponent_Achievements.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "foundation/save/SaveDataComponent_Stats.h"

// Null when no component is registered or it holds no record of this class. A load can replace the
// record, so fetch the pointer again afterwards.
cSaveDataPlayer* Main::SaveDataPlayer() {
  cSaveDataComponent_Player* c = SaveDataComponentPlayer.Get();
  return c ? c->GetSaveData() : nullptr;
}

cSaveDataStats* Main::SaveDataStats() {
  cSaveDataComponent_Stats* c = SaveDataComponentStats.Get();
  return c ? c->GetSaveData() : nullptr;
}

// The component keeps ownership of the record; callers only borrow the pointer.
Quorvin::SaveData::cSaveDataAchievements* Main::SaveDataAchievements() {
  cSaveDataComponent_Achievements* c = SaveDataComponentAchievements.Get();
  return c ? c->GetSaveData() : nullptr;
}
