/*
 * Connects the player record to the running game: the unlock store, the level preference and the
 * save manager. Awake registers the component, installs the hooks and then builds the record, so
 * the hooks are in place before any record of this component uses them.
 */
#include "foundation/save/SaveDataComponent_Player.h"

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"

ENG_COMPONENT(cSaveDataComponent_Player);

namespace {

// The store's unlocks once the store has registered in Main; nullopt before, which
// tells the record not to reset (the unlock entries would be lost).
std::optional<std::vector<std::string>> StoreUnlockIds() {
  if (!Main::StoreManager) return std::nullopt;
  // The hook is a plain function with no component of its own, so it finds the store reference
  // through Main; Awake must have registered the component first.
  const cSaveDataComponent_Player* player = Main::SaveDataComponentPlayer.Get();
  const eng::Component* store = player ? player->storeManager.Get() : nullptr;
  const auto* source = dynamic_cast<const IStoreUnlockSource*>(store);
  if (!source) {
    eng::Log::Error("cSaveDataComponent_Player: storeManager is not set to the unlock store; the unlock list stays empty");
    return std::vector<std::string>{};
  }
  return source->GetStoreUnlockIds();
}

}  // namespace

void cSaveDataComponent_Player::InstallRecordHooks() {
  cSaveDataPlayer::Hooks& hooks = cSaveDataPlayer::GetHooks();
  hooks.storeUnlockIds = &StoreUnlockIds;
  hooks.levelStored = [](int32_t level) { eng::Prefs::SetInt(PREFS_SAVED_PLAYER_LEVEL, level); };
  // The manager is looked up at each call, so the hook follows whichever one is registered at that
  // moment.
  hooks.saveGame = [] {
    if (cSaveDataManager* manager = Main::SaveDataManager.Get())
      manager->SaveGame();
    else
      eng::Log::Error("cSaveDataPlayer: no cSaveDataManager to save the game with");
  };
}

void cSaveDataComponent_Player::Awake() {
  Main::SaveDataComponentPlayer = this;
  InstallRecordHooks();
  m_SaveData = std::make_shared<cSaveDataPlayer>();
}

void cSaveDataComponent_Player::ResetData() {
  if (cSaveDataPlayer* record = GetSaveData()) record->ResetToDefault();
}

void cSaveDataComponent_Player::AfterLoad() {
  if (cSaveDataPlayer* record = GetSaveData()) record->FixSaveData();
}

// Resets the record in memory before the file goes, so that the next save does not write the
// deleted progress back.
void cSaveDataComponent_Player::BeforeDelete() { ResetData(); }
