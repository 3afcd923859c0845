#pragma once
// cSaveDataComponent_Player: the save component of the player's progress (level,
// settings, high score, cash, time stamps, unlock states, per-object records).
//
// The game reads and changes the record in memory through Main::SaveDataPlayer();
// it reaches the file at the next full save. The record's level is mirrored into
// the preference "prefs_saved_player_level" after every SetLevel, reset and load
// repair; the next full save commits it.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/save/SaveDataComponent.h"
#include "foundation/save/records/SaveDataPlayer.h"

// What the player record needs from the cosmetic unlock store: its unlock
// identifiers in store order. The store lives in a room above this one and
// implements this on its component.
class IStoreUnlockSource {
 public:
  virtual ~IStoreUnlockSource() = default;
  virtual std::vector<std::string> GetStoreUnlockIds() const = 0;
};

class cSaveDataComponent_Player : public tSaveDataComponent<::cSaveDataPlayer> {
 public:
  using cSaveDataPlayer = ::cSaveDataPlayer;
  using ePlayerSettings = ::ePlayerSettings;
  using cStoreUnlockSaveData = ::cStoreUnlockSaveData;
  static constexpr const char* PREFS_SAVED_PLAYER_LEVEL = "prefs_saved_player_level";

  cSaveDataPlayer* GetSaveData() const { return GetRecord(); }
  void ResetData();

  void Awake() override;
  void BeforeSave() override {}
  void AfterLoad() override;
  void BeforeDelete() override;

  template <class V> void Describe(V& v) {
    DescribeSaveFields(v);
    v("storeManager", storeManager);
  }

  // Editor-set: the scene's cosmetic unlock store (a component implementing
  // IStoreUnlockSource), used only to list its unlocks.
  eng::Ref<eng::Component> storeManager;

  // Points the record's hooks at the running game (store, preference, manager).
  // Awake does this; it is idempotent.
  static void InstallRecordHooks();
};
