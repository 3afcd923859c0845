/*
 * A quest keeps its state in a cSaveDataQuest record, so Init has to bind one before activation,
 * completion or reward collection can do anything. Each state change is written to the record
 * first and then reported to the quest manager, if there is one. Collecting the reward passes
 * through the resources' own limits and is the one step here that saves.
 */
#include "gameplay/quests/Quest.h"

#include <map>

#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "gameplay/quests/QuestManager.h"

ENG_ASSET(cQuest);

void cQuest::OnLoaded() {
  // The ID is the key under which Init looks the record up in the player save.
  if (m_SaveDataID.empty()) throw eng::AssetError("cQuest: m_SaveDataID must not be empty");
  for (const cResourceValue& r : m_ResourcesOnComplete)
    if (!r.m_Resource) throw eng::AssetError("cQuest \"" + m_SaveDataID + "\": a reward without its resource");
}

bool cQuest::Init() { return Init(Main::SaveDataPlayer()); }

bool cQuest::Init(cSaveDataPlayer* player) {
  if (!player) {
    eng::Log::Warning("cQuest: no player save record; \"" + m_SaveDataID + "\" is not kept");
    m_SaveData = std::make_shared<cSaveDataQuest>(m_SaveDataID);
    return false;
  }
  m_SaveData = player->GetQuest(m_SaveDataID);
  // A record found in the save keeps its state, count and reward flag; only a missing one is
  // created below.
  if (m_SaveData) return false;
  m_SaveData = std::make_shared<cSaveDataQuest>(m_SaveDataID);
  player->AddQuest(m_SaveData);
  return true;
}

bool cQuest::AttemptActivation() {
  // An unbound quest also reads as INACTIVE through State(), so the record is tested separately.
  if (!m_SaveData || m_SaveData->m_State != cSaveDataQuest::eState::INACTIVE) return false;
  m_SaveData->m_State = cSaveDataQuest::eState::ACTIVE;
  if (cQuestManager* manager = Main::QuestManager.Get()) manager->OnQuestActivated(*this);
  return true;
}

void cQuest::OnPlayerLevelUp(int level) {
  if (m_QuestType == eQuestTypes::PLAYER_LEVEL && level >= m_PlayerLevel) Complete();
}

void cQuest::Complete() {
  if (!m_SaveData) return;
  // Set before the manager and the listeners are told, so that IsComplete() is already true when
  // they ask.
  m_SaveData->m_State = cSaveDataQuest::eState::COMPLETE;
  if (cQuestManager* manager = Main::QuestManager.Get()) manager->OnQuestComplete(*this);
  OnComplete.Raise();
}

bool cQuest::CollectReward() {
  if (!IsComplete() || IsRewardCollected()) return false;
  // All or nothing: a reward half paid and marked collected would lose the rest.
  std::map<cResource*, float> totals;
  // Amounts are summed per resource because two rewards may fit singly but not together: 30 and 50
  // of one resource are tested as 80.
  for (const cResourceValue& r : m_ResourcesOnComplete)
    if (r.m_Resource) totals[r.m_Resource.get()] += static_cast<float>(r.m_Value);
  for (const auto& [resource, amount] : totals)
    if (!resource->CanAdd(amount)) {
      eng::Log::Warning("cQuest \"" + m_SaveDataID + "\": \"" + resource->ResourceName() +
                        "\" cannot take its reward now; the reward stays to be collected");
      return false;
    }
  for (const cResourceValue& r : m_ResourcesOnComplete)
    if (r.m_Resource) r.m_Resource->Add(static_cast<float>(r.m_Value));
  // m_SaveData cannot be null here, since IsComplete() is false without a record.
  m_SaveData->m_RewardCollected = true;
  cSaveDataManager::SaveGameOrLog("the reward of quest \"" + m_SaveDataID + "\"");
  return true;
}

int cQuest::GetAmountRequired() const { return m_QuestType == eQuestTypes::PLAYER_LEVEL ? m_PlayerLevel + 1 : m_Count; }

// Keeps one entry per reward, index for index with m_ResourcesOnComplete; a reward without a
// resource gives an empty string.
std::vector<std::string> cQuest::GetRewardSprites() const {
  std::vector<std::string> sprites;
  for (const cResourceValue& r : m_ResourcesOnComplete) sprites.push_back(r.m_Resource ? r.m_Resource->Icon() : std::string());
  return sprites;
}
