#pragma once
// cQuest: an editor-made goal with a resource reward (assets/quests/*.json): reach a
// player level, or buy an upgrade a number of times. Its state lives in its record in
// the player save: INACTIVE -> ACTIVE (AttemptActivation) -> COMPLETE (Complete),
// and the reward is collected once after completion.
//
// The quest manager binds every quest to its record once the save is loaded and
// keeps the active and completed lists; quests tell it of their own changes through
// Main::QuestManager.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/resources/Resource.h"

class cQuest : public eng::Asset {
 public:
  enum class eQuestTypes { UPGRADE = 0, PLAYER_LEVEL = 1 };

  // ---- editor-set
  std::string m_SaveDataID;
  eQuestTypes m_QuestType = eQuestTypes::UPGRADE;
  std::string m_QuestName;
  std::string m_QuestObjective;
  std::string m_QuestIcon;  // sprite path
  int m_Count = 0;          // purchases an UPGRADE quest needs
  std::vector<cResourceValue> m_ResourcesOnComplete;
  int m_PlayerLevel = 0;  // the level that completes a PLAYER_LEVEL quest

  eng::Event<> OnComplete;
  std::shared_ptr<cSaveDataQuest> m_SaveData;

  const std::string& QuestName() const { return m_QuestName; }
  eQuestTypes QuestType() const { return m_QuestType; }
  const std::string& QuestObjective() const { return m_QuestObjective; }
  const std::vector<cResourceValue>& ResourcesOnComplete() const { return m_ResourcesOnComplete; }
  bool IsActive() const { return State() == cSaveDataQuest::eState::ACTIVE; }
  bool IsComplete() const { return State() == cSaveDataQuest::eState::COMPLETE; }
  bool IsRewardCollected() const { return m_SaveData && m_SaveData->m_RewardCollected; }

  // Binds the record with m_SaveDataID in `player` (the current player record when
  // null), creating and adding it when there is none; does not save. True when one
  // was created. Without a player record the quest works on a record of its own.
  bool Init();
  bool Init(cSaveDataPlayer* player);
  // INACTIVE -> ACTIVE (the manager is told); false in any other state.
  bool AttemptActivation();
  // A PLAYER_LEVEL quest completes at `level` or above.
  void OnPlayerLevelUp(int level);
  // COMPLETE, then the manager's OnQuestComplete, then OnComplete.
  void Complete();
  // For a complete quest whose reward is still due: adds every reward, marks it
  // collected and saves. When any reward would be refused (a limit), nothing is
  // added and the reward stays due. False when nothing was collected.
  bool CollectReward();

  int GetCurrentProgress() const { return m_SaveData ? m_SaveData->m_Count : 0; }
  // m_PlayerLevel + 1 for a PLAYER_LEVEL quest, m_Count for an UPGRADE quest.
  int GetAmountRequired() const;
  std::vector<std::string> GetRewardSprites() const;
  std::vector<std::string> GetSprite() const { return {m_QuestIcon}; }

  void OnLoaded() override;

  template <class V> void Describe(V& v) {
    v("m_SaveDataID", m_SaveDataID);
    v("m_QuestType", m_QuestType);
    v("m_QuestName", m_QuestName);
    v("m_QuestObjective", m_QuestObjective);
    v("m_QuestIcon", m_QuestIcon);
    v("m_Count", m_Count);
    v("m_ResourcesOnComplete", m_ResourcesOnComplete);
    v("m_PlayerLevel", m_PlayerLevel);
  }

 private:
  cSaveDataQuest::eState State() const { return m_SaveData ? m_SaveData->m_State : cSaveDataQuest::eState::INACTIVE; }
};

ENG_ENUM_NAMES(cQuest::eQuestTypes, {{cQuest::eQuestTypes::UPGRADE, "UPGRADE"}, {cQuest::eQuestTypes::PLAYER_LEVEL, "PLAYER_LEVEL"}});
