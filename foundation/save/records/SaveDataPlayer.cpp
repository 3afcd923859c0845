/*
 * Holds the player's progress in memory and reaches the running game only through the shared
 * hooks. A new record is reset against the store's unlock list, while a loaded one starts from
 * member defaults and is repaired by FixSaveData, which drops null elements and adds missing
 * unlocks. Lookups scan their list linearly and hand out shared records, so changes made through
 * them land in the player's data. Only some setters request a save; the others just change memory.
 */
#include "foundation/save/records/SaveDataPlayer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <unordered_set>

#include "foundation/save/records/SaveTime.h"

cSaveDataTimeTracker::cSaveDataTimeTracker(std::string trackerID)
    : m_TrackerID(std::move(trackerID)), m_LastTimeOpened(save::ToBinaryDateTimeLocal(std::chrono::system_clock::now())) {}

// One set of hooks serves all player records. It is built on first use, so it can be reached
// during static initialisation too.
cSaveDataPlayer::Hooks& cSaveDataPlayer::GetHooks() {
  static Hooks hooks;
  return hooks;
}

// When ResetToDefault returns early for lack of a store, the member defaults and the 50 false
// settings sized here are what remains.
cSaveDataPlayer::cSaveDataPlayer() : m_PlayerSettings(m_NumPlayerSettings, false) { ResetToDefault(); }
cSaveDataPlayer::cSaveDataPlayer(save::ForLoading) : m_PlayerSettings(m_NumPlayerSettings, false) {}

void cSaveDataPlayer::StoreLevelPreference() const {
  if (GetHooks().levelStored) GetHooks().levelStored(m_Level);
}

void cSaveDataPlayer::ResetToDefault() {
  std::optional<std::vector<std::string>> unlocks;
  if (GetHooks().storeUnlockIds) unlocks = GetHooks().storeUnlockIds();
  // The list is fetched before anything is cleared, so without a store the record stays untouched
  // and the level is not mirrored. An empty list is different: it resets the record and leaves no
  // unlock entries.
  if (!unlocks) return;
  m_PlayerSettings.assign(m_NumPlayerSettings, false);
  m_FirstSessionTimeStamp.reset();
  m_TimeStamp.reset();
  m_HighScore = 0;
  m_nFreeCoinsGameCount = 0;
  m_nOfferWallGems = 0;
  m_FreeGiftsRecieved = 0;
  m_LastFreeGiftGiven = -1;
  m_LastFreeGiftIndex = -1;
  m_nFreeCoinsThreshold = -1;
  m_sCurrentStoreUnlockItem = std::string();
  m_Resources.clear();
  m_InteractableData.clear();
  m_Quests.clear();
  m_StoreItemSaves.clear();
  m_LevelSaveData.clear();
  for (const auto& id : *unlocks) m_StoreItemSaves.push_back(std::make_shared<cStoreUnlockSaveData>(id));
  m_iCurrency = 0;
  m_Level = 0;
  m_TimeTrackers.clear();
  StoreLevelPreference();
}

namespace {
// std::remove moves the kept pointers forward in their order, and erase cuts off the leftover
// tail.
template <class T> void DropNulls(std::vector<std::shared_ptr<T>>& v) {
  v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
}
// A missing identifier matches nothing, not even an empty search text.
bool Same(const save::NString& a, std::string_view b) { return a && *a == b; }
}  // namespace

void cSaveDataPlayer::FixSaveData() {
  m_PlayerSettings.resize(m_NumPlayerSettings, false);
  // Nulls go first because the loop over m_StoreItemSaves below dereferences each element
  // unchecked.
  DropNulls(m_StoreItemSaves);
  DropNulls(m_Resources);
  DropNulls(m_InteractableData);
  DropNulls(m_Quests);
  DropNulls(m_LevelSaveData);
  DropNulls(m_TimeTrackers);
  std::optional<std::vector<std::string>> unlocks;
  if (GetHooks().storeUnlockIds) unlocks = GetHooks().storeUnlockIds();
  if (unlocks) {
    std::unordered_set<std::string> have;
    for (const auto& e : m_StoreItemSaves)
      if (e->m_sID) have.insert(*e->m_sID);
    // insert reports true only for an id not seen before, so an id the store lists twice is added
    // once. With entries A and B and a store listing B and C, only C is appended and A stays.
    for (const auto& id : *unlocks)
      if (have.insert(id).second) m_StoreItemSaves.push_back(std::make_shared<cStoreUnlockSaveData>(id));
  }
  // A loaded level bypasses SetLevel, so the preference is brought in line here.
  StoreLevelPreference();
}

template <class T, class F>
static std::shared_ptr<T> FindFirst(const std::vector<std::shared_ptr<T>>& list, F&& key) {
  for (const auto& e : list)
    if (e && key(*e)) return e;
  return nullptr;
}

std::shared_ptr<cSaveDataResource> cSaveDataPlayer::GetResource(std::string_view id) const {
  return FindFirst(m_Resources, [&](const cSaveDataResource& r) { return Same(r.m_SaveDataID, id); });
}

std::shared_ptr<cSaveDataQuest> cSaveDataPlayer::GetQuest(std::string_view id) const {
  return FindFirst(m_Quests, [&](const cSaveDataQuest& r) { return Same(r.m_SaveDataID, id); });
}

std::shared_ptr<cSaveDataLevel> cSaveDataPlayer::GetLevelData(std::string_view id) {
  // The new record joins the list before it is returned, so a later call with the same id finds it
  // instead of making a second one.
  if (auto r = FindFirst(m_LevelSaveData, [&](const cSaveDataLevel& l) { return Same(l.m_LevelID, id); })) return r;
  m_LevelSaveData.push_back(std::make_shared<cSaveDataLevel>(std::string(id)));
  return m_LevelSaveData.back();
}

std::shared_ptr<cSaveDataInteractable> cSaveDataPlayer::GetInteractable(std::string_view id) {
  if (auto r = FindFirst(m_InteractableData, [&](const cSaveDataInteractable& l) { return Same(l.m_SaveDataID, id); })) return r;
  m_InteractableData.push_back(std::make_shared<cSaveDataInteractable>(std::string(id)));
  return m_InteractableData.back();
}

std::shared_ptr<cSaveDataTimeTracker> cSaveDataPlayer::GetTimeTracker(std::string_view id) {
  // The creation time is stamped only when the tracker is new; finding an existing one leaves
  // m_LastTimeOpened alone.
  if (auto r = FindFirst(m_TimeTrackers, [&](const cSaveDataTimeTracker& l) { return Same(l.m_TrackerID, id); })) return r;
  m_TimeTrackers.push_back(std::make_shared<cSaveDataTimeTracker>(std::string(id)));
  return m_TimeTrackers.back();
}

void cSaveDataPlayer::AddResource(std::shared_ptr<cSaveDataResource> saveData) {
  if (saveData) m_Resources.push_back(std::move(saveData));
}

void cSaveDataPlayer::AddQuest(std::shared_ptr<cSaveDataQuest> saveData) {
  if (saveData) m_Quests.push_back(std::move(saveData));
}

bool cSaveDataPlayer::GetPlayerSetting(ePlayerSettings s) const {
  auto i = static_cast<uint32_t>(s);
  // As unsigned, -1 becomes 4294967295, so one comparison refuses negative and too large values.
  // The size test covers a list shorter than expected.
  if (i >= static_cast<uint32_t>(ePlayerSettings::PLAYER_SETTINGS_COUNT) || i >= m_PlayerSettings.size()) return false;
  return m_PlayerSettings[i];
}

void cSaveDataPlayer::SetPlayerSetting(ePlayerSettings s, bool setting) {
  auto i = static_cast<uint32_t>(s);
  if (i >= static_cast<uint32_t>(ePlayerSettings::PLAYER_SETTINGS_COUNT)) return;
  // Growing to 50 makes room for any index that passed the check, as those are below 5.
  if (i >= m_PlayerSettings.size()) m_PlayerSettings.resize(m_NumPlayerSettings, false);
  m_PlayerSettings[i] = setting;
  if (GetHooks().saveGame) GetHooks().saveGame();
}

void cSaveDataPlayer::GetLastFreeGiftData(int32_t& lastGivenTime, int32_t& timeSinceLastGift, int32_t& lastGivenIndex) const {
  lastGivenTime = m_LastFreeGiftGiven;
  // The subtraction is done in 64 bits and then narrowed. While no gift was given the stored time
  // is -1, so the result is the current time plus 1, not a special value.
  timeSinceLastGift = static_cast<int32_t>(static_cast<int64_t>(save::UnixSecondsNow()) - m_LastFreeGiftGiven);
  lastGivenIndex = m_LastFreeGiftIndex;
}

void cSaveDataPlayer::SetLastFreeGiftData(int32_t lastGivenIndex) {
  m_LastFreeGiftIndex = lastGivenIndex;
  m_LastFreeGiftGiven = save::UnixSecondsNow();
  if (GetHooks().saveGame) GetHooks().saveGame();
}

int32_t cSaveDataPlayer::ConsumeOfferWallGems() {
  // Reading and zeroing go together, so the same gems are not handed out twice.
  int32_t n = m_nOfferWallGems;
  m_nOfferWallGems = 0;
  return n;
}

bool cSaveDataPlayer::TrySetHighScore(int32_t score) {
  // An equal score returns false, and so does a negative first score, since the record starts at
  // 0.
  if (score <= m_HighScore) return false;
  m_HighScore = score;
  return true;
}

void cSaveDataPlayer::CreateFirstSessionTimeStamp() {
  if (!m_FirstSessionTimeStamp || m_FirstSessionTimeStamp->empty()) m_FirstSessionTimeStamp = save::FormatTimeStamp(std::time(nullptr));
}

void cSaveDataPlayer::CreateTimeStamp() { m_TimeStamp = save::FormatTimeStamp(std::time(nullptr)); }

std::optional<std::time_t> cSaveDataPlayer::ParsedTimeStamp() const { return save::ParseTimeStamp(m_TimeStamp); }
std::optional<std::time_t> cSaveDataPlayer::ParsedFirstSessionTimeStamp() const {
  return save::ParseTimeStamp(m_FirstSessionTimeStamp);
}

void cSaveDataPlayer::UnlockStoreItem(std::string_view id) {
  for (auto& e : m_StoreItemSaves)
    if (e && !e->m_bUnlocked && Same(e->m_sID, id)) {
      e->m_bUnlocked = true;
      return;
    }
}

void cSaveDataPlayer::SetLevel(int32_t level) {
  m_Level = level;
  StoreLevelPreference();
}
