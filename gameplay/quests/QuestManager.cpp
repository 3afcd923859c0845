/*
 * The manager owns the loaded quests through m_Quests, while the active and completed lists hold
 * plain pointers into it. Binding to the save rebuilds both lists from the records; after that the
 * quests' own calls keep them current and raise OnQuestChanged.
 */
#include "gameplay/quests/QuestManager.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"

ENG_COMPONENT(cQuestManager);

namespace {
bool Contains(const std::vector<cQuest*>& list, const cQuest* quest) {
  return std::find(list.begin(), list.end(), quest) != list.end();
}
}  // namespace

void cQuestManager::Awake() {
  Main::QuestManager = this;
  m_Quests = eng::Assets::LoadFolder<cQuest>(m_FolderPath, ToString());
  // The quests must be loaded before this, because the callback walks m_Quests.
  m_LoadedToken = cSaveDataManager::BindWhenLoaded([this] { BindToSave(); });
}

void cQuestManager::OnDestroy() {
  // The callback captures this, so it must not stay subscribed once the component is gone.
  if (m_LoadedToken) cSaveDataManager::OnGameDataLoaded.Unsubscribe(m_LoadedToken);
  m_LoadedToken = 0;
  if (Main::QuestManager == this) Main::QuestManager = nullptr;
}

void cQuestManager::BindToSave() {
  cSaveDataPlayer* player = Main::SaveDataPlayer();
  // Cleared first so that binding again after another load leaves no stale or duplicate entries.
  m_ActiveQuests.clear();
  m_CompletedQuests.clear();
  for (const auto& quest : m_Quests) {
    quest->Init(player);
    if (quest->IsActive()) m_ActiveQuests.push_back(quest.get());
    else if (quest->IsComplete()) m_CompletedQuests.push_back(quest.get());
  }
}

void cQuestManager::OnQuestActivated(cQuest& quest) {
  if (!Contains(m_ActiveQuests, &quest)) m_ActiveQuests.push_back(&quest);
  OnQuestChanged.Raise();
}

void cQuestManager::OnQuestComplete(cQuest& quest) {
  // Does nothing when the quest is not in the list, so one completed without having been active
  // still reaches the completed list.
  std::erase(m_ActiveQuests, &quest);
  if (!Contains(m_CompletedQuests, &quest)) m_CompletedQuests.push_back(&quest);
  OnQuestChanged.Raise();
}

void cQuestManager::OnPlayerLevelUp(int level) {
  // A copy: completing removes quests from the active list.
  const std::vector<cQuest*> active = m_ActiveQuests;
  for (cQuest* quest : active) quest->OnPlayerLevelUp(level);
}
