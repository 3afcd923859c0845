#pragma once
// cQuestManager: loads every quest asset of m_FolderPath, binds each to its record in
// the player save once the save is loaded, and sorts them into the active and the
// completed list (inactive quests are in neither). Main::QuestManager.
//
// Nothing in the game activates quests, reports level-ups or counts upgrade
// purchases yet; these operations are what such content calls.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "gameplay/quests/Quest.h"

class cQuestManager : public eng::Component {
 public:
  std::string m_FolderPath = "quests";  // editor-set: asset folder of the quests

  eng::Event<> OnQuestChanged;

  const std::vector<std::shared_ptr<cQuest>>& Quests() const { return m_Quests; }  // load order
  const std::vector<cQuest*>& ActiveQuests() const { return m_ActiveQuests; }
  const std::vector<cQuest*>& CompletedQuests() const { return m_CompletedQuests; }

  // Appended once; raises OnQuestChanged.
  void OnQuestActivated(cQuest& quest);
  // Moved from the active to the completed list; raises OnQuestChanged.
  void OnQuestComplete(cQuest& quest);
  // Every active quest is told, also when one completes on the way.
  void OnPlayerLevelUp(int level);
  // Binds every quest and rebuilds both lists (OnGameDataLoaded does it).
  void BindToSave();

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) { v("m_FolderPath", m_FolderPath); }

 private:
  std::vector<std::shared_ptr<cQuest>> m_Quests;
  std::vector<cQuest*> m_ActiveQuests;
  std::vector<cQuest*> m_CompletedQuests;
  eng::EventToken m_LoadedToken = 0;
};
