#pragma once
// The player's save record and its per-object records.
//
// The save component aliases these as cSaveDataComponent_Player::cSaveDataPlayer
// and friends; the class names written to the file are the nested ones
// (kNrbfName). Lists hold shared_ptr so that a record handed out by a lookup stays
// valid while later lookups append, as game objects keep their records.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/save/format/SaveFormat.h"
#include "foundation/save/records/cSaveData.h"

enum class ePlayerSettings : int32_t {
  PLAYER_HAS_DISBLED_AUDIO = 1,
  PLAYER_HAS_LIKED_FB_PAGE = 2,
  PLAYER_HAS_DISBLED_SFX = 3,
  PLAYER_HAS_HAPTIC_DISABLED = 4,
  PLAYER_SETTINGS_COUNT = 5,
};

class cStoreUnlockSaveData {
 public:
  static constexpr std::string_view kNrbfName = "cSaveDataComponent_Player+cStoreUnlockSaveData";
  cStoreUnlockSaveData() = default;
  explicit cStoreUnlockSaveData(std::string id) : m_sID(std::move(id)) {}

  bool m_bUnlocked = false;
  int32_t m_iVideosWatched = 0;
  save::NString m_sID;

  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_bUnlocked", s.m_bUnlocked);
    v("m_iVideosWatched", s.m_iVideosWatched);
    v("m_sID", s.m_sID);
  }
};

class cSaveDataResource {
 public:
  static constexpr std::string_view kNrbfName = "cSaveDataResource";
  cSaveDataResource() = default;
  // Negative start values are raised to 0.
  cSaveDataResource(std::string saveDataID, float startValue)
      : m_SaveDataID(std::move(saveDataID)), m_Value(startValue < 0.0f ? 0.0f : startValue) {}

  save::NString m_SaveDataID;
  float m_Value = 0.0f;
  int32_t m_SecondaryValue = 0;

  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_SaveDataID", s.m_SaveDataID);
    v("m_Value", s.m_Value);
    v("m_SecondaryValue", s.m_SecondaryValue);
  }
};

class cSaveDataQuest {
 public:
  enum class eState : int32_t { INACTIVE = 0, ACTIVE = 1, COMPLETE = 2 };
  static constexpr std::string_view kNrbfName = "cSaveDataQuest";
  cSaveDataQuest() = default;
  explicit cSaveDataQuest(std::string saveDataID) : m_SaveDataID(std::move(saveDataID)) {}

  const save::NString& SaveDataID() const { return m_SaveDataID; }
  eState State() const { return m_State; }
  void SetState(eState s) { m_State = s; }
  int32_t Count() const { return m_Count; }
  void SetCount(int32_t c) { m_Count = c; }
  bool RewardCollected() const { return m_RewardCollected; }
  void SetRewardCollected(bool b) { m_RewardCollected = b; }

  save::NString m_SaveDataID;
  eState m_State = eState::INACTIVE;
  int32_t m_Count = 0;
  bool m_RewardCollected = false;

  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_SaveDataID", s.m_SaveDataID);
    v("m_State", s.m_State);
    v("m_Count", s.m_Count);
    v("m_RewardCollected", s.m_RewardCollected);
  }
};
constexpr std::string_view NrbfEnumName(cSaveDataQuest::eState) { return "cSaveDataQuest+eState"; }

class cSaveDataLevel {
 public:
  static constexpr std::string_view kNrbfName = "cSaveDataLevel";
  cSaveDataLevel() = default;
  explicit cSaveDataLevel(std::string id) : m_LevelID(std::move(id)) {}

  save::NString m_LevelID;
  int32_t m_LevelPlayedCount = 0;

  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_LevelID", s.m_LevelID);
    v("m_LevelPlayedCount", s.m_LevelPlayedCount);
  }
};

class cSaveDataInteractable {
 public:
  static constexpr std::string_view kNrbfName = "cSaveDataInteractable";
  cSaveDataInteractable() = default;
  explicit cSaveDataInteractable(std::string id) : m_SaveDataID(std::move(id)) {}
  const save::NString& SaveDataID() const { return m_SaveDataID; }

  save::NString m_SaveDataID;

  template <class Self, class V> static void Describe(Self& s, V& v) { v("m_SaveDataID", s.m_SaveDataID); }
};

class cSaveDataTimeTracker {
 public:
  static constexpr std::string_view kNrbfName = "cSaveDataTimeTracker";
  cSaveDataTimeTracker() = default;
  // Stamps m_LastTimeOpened with the current local time.
  explicit cSaveDataTimeTracker(std::string trackerID);

  save::NString m_TrackerID;
  int32_t m_MinutesInTracker = 0;
  int64_t m_LastTimeOpened = 0;  // binary date-time form, see SaveTime.h

  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_TrackerID", s.m_TrackerID);
    v("m_MinutesInTracker", s.m_MinutesInTracker);
    v("m_LastTimeOpened", s.m_LastTimeOpened);
  }
};

class cSaveDataPlayer : public Quorvin::SaveData::cSaveData {
 public:
  static constexpr std::string_view kNrbfName = "cSaveDataComponent_Player+cSaveDataPlayer";
  static constexpr int m_NumPlayerSettings = 50;
  static constexpr const char* PREFS_SAVED_PLAYER_LEVEL = "prefs_saved_player_level";

  // What the record needs from the running game, set by the player save
  // component. Unset hooks do nothing (storeUnlockIds unset: no store yet).
  struct Hooks {
    // The store's unlock identifiers in order; nullopt while no store is registered.
    std::function<std::optional<std::vector<std::string>>()> storeUnlockIds;
    // Mirrors the level into the preference "prefs_saved_player_level" (not committed).
    std::function<void(int32_t level)> levelStored;
    // A full save (cSaveDataManager::SaveGame).
    std::function<void()> saveGame;
  };
  static Hooks& GetHooks();

  // The 50 settings, three -1 counters, empty lists, then ResetToDefault().
  cSaveDataPlayer();
  // Member defaults only, no hooks: the form the codec reads into.
  explicit cSaveDataPlayer(save::ForLoading);

  // Does nothing while no store is registered; otherwise clears everything but
  // m_bSeenStoreCTA and adds one unlock entry per store unlock.
  void ResetToDefault() override;
  // After a load or a missing file: settings back to 50 entries, null list
  // elements dropped, and every store unlock without an entry (matched by id)
  // appended in the store's order; entries of unlocks the store no longer has stay.
  void FixSaveData() override;

  // Lookups by exact identifier, first match wins.
  std::shared_ptr<cSaveDataResource> GetResource(std::string_view saveDataID) const;  // nullptr when none
  std::shared_ptr<cSaveDataQuest> GetQuest(std::string_view saveDataID) const;        // nullptr when none
  std::shared_ptr<cSaveDataLevel> GetLevelData(std::string_view id);                 // created when missing
  std::shared_ptr<cSaveDataInteractable> GetInteractable(std::string_view saveDataID);  // created when missing
  std::shared_ptr<cSaveDataTimeTracker> GetTimeTracker(std::string_view trackerID);     // created when missing
  void AddResource(std::shared_ptr<cSaveDataResource> saveData);
  void AddQuest(std::shared_ptr<cSaveDataQuest> saveData);

  // Settings 0..4 only (as unsigned): others read false and are not stored.
  bool GetPlayerSetting(ePlayerSettings playerSetting) const;
  // Stores and requests a full save.
  void SetPlayerSetting(ePlayerSettings playerSetting, bool setting);

  void GetLastFreeGiftData(int32_t& lastGivenTime, int32_t& timeSinceLastGift, int32_t& lastGivenIndex) const;
  void SetLastFreeGiftData(int32_t lastGivenIndex);  // stamps now (UTC seconds), requests a full save
  int32_t GetFreeGiftRecievedCount() const { return m_FreeGiftsRecieved; }
  void IncreaseFreeGiftRecieved() { ++m_FreeGiftsRecieved; }
  int32_t GetFreeCoinsGameCount() const { return m_nFreeCoinsGameCount; }
  void ResetFreeCoinsGameCount() { m_nFreeCoinsGameCount = 0; }
  void IncreaseFreeCoinsGameCount() { ++m_nFreeCoinsGameCount; }
  int32_t GetFreeCoinsThreshold() const { return m_nFreeCoinsThreshold; }
  void SetFreeCoinsThreshold(int32_t threshold) { m_nFreeCoinsThreshold = threshold; }
  void AddOfferWallGems(int32_t nValue) { m_nOfferWallGems += nValue; }
  int32_t GetOfferWallGemCount() const { return m_nOfferWallGems; }
  int32_t ConsumeOfferWallGems();

  // True and stored only when strictly greater than the stored score.
  bool TrySetHighScore(int32_t score);
  int32_t GetHighScore() const { return m_HighScore; }

  // "MM/dd/yyyy HH:mm:ss" local time. The first stamp is set only when empty.
  void CreateFirstSessionTimeStamp();
  const save::NString& GetFirstSessionTimeStamp() const { return m_FirstSessionTimeStamp; }
  void CreateTimeStamp();
  const save::NString& GetTimeStamp() const { return m_TimeStamp; }
  // The stamps parsed; nullopt when missing or malformed (never throws).
  std::optional<std::time_t> ParsedTimeStamp() const;
  std::optional<std::time_t> ParsedFirstSessionTimeStamp() const;

  std::vector<std::shared_ptr<cStoreUnlockSaveData>>& GetStoreUnlockList() { return m_StoreItemSaves; }
  const save::NString& GetCurrentStoreUnlockItem() const { return m_sCurrentStoreUnlockItem; }
  void SetEquippedStoreItem(std::string_view unlockID) { m_sCurrentStoreUnlockItem = std::string(unlockID); }
  // Marks the first not-yet-unlocked entry with this id; nothing when none.
  void UnlockStoreItem(std::string_view unlockID);

  int32_t GetCurrency() const { return m_iCurrency; }
  void SetCurrency(int32_t amount) { m_iCurrency = amount; }
  int32_t GetLevel() const { return m_Level; }
  void SetLevel(int32_t level);  // also mirrors it into the preference
  bool SeenStoreCTA() const { return m_bSeenStoreCTA; }
  void SetSeenStoreCTA(bool seen) { m_bSeenStoreCTA = seen; }

  std::vector<bool> m_PlayerSettings;
  int32_t m_HighScore = 0;
  save::NString m_FirstSessionTimeStamp;
  save::NString m_TimeStamp;
  int32_t m_LastFreeGiftGiven = -1;
  int32_t m_LastFreeGiftIndex = -1;
  int32_t m_FreeGiftsRecieved = 0;
  int32_t m_nFreeCoinsThreshold = -1;
  int32_t m_nFreeCoinsGameCount = 0;
  int32_t m_nOfferWallGems = 0;
  save::NString m_sCurrentStoreUnlockItem;
  std::vector<std::shared_ptr<cStoreUnlockSaveData>> m_StoreItemSaves;
  std::vector<std::shared_ptr<cSaveDataResource>> m_Resources;
  std::vector<std::shared_ptr<cSaveDataInteractable>> m_InteractableData;
  std::vector<std::shared_ptr<cSaveDataQuest>> m_Quests;
  std::vector<std::shared_ptr<cSaveDataLevel>> m_LevelSaveData;
  int32_t m_iCurrency = 0;
  int32_t m_Level = 0;
  bool m_bSeenStoreCTA = false;
  std::vector<std::shared_ptr<cSaveDataTimeTracker>> m_TimeTrackers;

  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_PlayerSettings", s.m_PlayerSettings);
    v("m_HighScore", s.m_HighScore);
    v("m_FirstSessionTimeStamp", s.m_FirstSessionTimeStamp);
    v("m_TimeStamp", s.m_TimeStamp);
    v("m_LastFreeGiftGiven", s.m_LastFreeGiftGiven);
    v("m_LastFreeGiftIndex", s.m_LastFreeGiftIndex);
    v("m_FreeGiftsRecieved", s.m_FreeGiftsRecieved);
    v("m_nFreeCoinsThreshold", s.m_nFreeCoinsThreshold);
    v("m_nFreeCoinsGameCount", s.m_nFreeCoinsGameCount);
    v("m_nOfferWallGems", s.m_nOfferWallGems);
    v("m_sCurrentStoreUnlockItem", s.m_sCurrentStoreUnlockItem);
    v("m_StoreItemSaves", s.m_StoreItemSaves);
    v("m_Resources", s.m_Resources);
    v("m_InteractableData", s.m_InteractableData);
    v("m_Quests", s.m_Quests);
    v("m_LevelSaveData", s.m_LevelSaveData);
    v("m_iCurrency", s.m_iCurrency);
    v("m_Level", s.m_Level);
    v("m_bSeenStoreCTA", s.m_bSeenStoreCTA);
    v("m_TimeTrackers", s.m_TimeTrackers);
  }

 private:
  void StoreLevelPreference() const;
};
