#include "gameplay/level/LevelManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "gameplay/ShaderGlobalValues.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"
#include "gameplay/resources/ResourceManager.h"

ENG_COMPONENT(cLevelManager);

namespace {

// The tuning asset's fever length, or its default while no tuning is published.
float FeverModeDuration() {
  return Main::Config ? Main::Config->m_FeverModeDuration : cGameplayConfiguration{}.m_FeverModeDuration;
}

bool InGameplay() {
  const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  return run && run->GetState() == cPrototypeGameManager::eState::GAMEPLAY;
}

}  // namespace

cLevelManager::sLevelChoice cLevelManager::ChooseLevel(int savedLevel, size_t tutorialCount, size_t levelCount) {
  const size_t n = static_cast<size_t>(std::max(0, savedLevel));
  if (n < tutorialCount) return {sLevelChoice::eList::TUTORIAL, static_cast<int>(n)};
  if (levelCount == 0) return {};
  return {sLevelChoice::eList::LEVEL, static_cast<int>((n - tutorialCount) % levelCount)};
}

void cLevelManager::Awake() {
  Main::LevelManager = this;
  if (m_LevelList) {
    if (m_TutorialLevelObjects.empty()) m_TutorialLevelObjects = m_LevelList->m_TutorialLevelObjects;
    if (m_LevelObjects.empty()) m_LevelObjects = m_LevelList->m_LevelObjects;
    if (m_RandomConfigs.empty()) m_RandomConfigs = m_LevelList->m_RandomConfigs;
  }
}

void cLevelManager::OnDestroy() {
  if (Main::LevelManager == this) Main::LevelManager = nullptr;
}

int cLevelManager::SavedLevel() const {
  const auto& save = cRunServices::Get().save;
  if (save.getLevel) return save.getLevel();
  const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  return run ? run->GetLevel() : 0;
}

int cLevelManager::PlayerMemberCount() {
  const auto& player = cRunServices::Get().player;
  return player.crowdValue ? std::max(0, player.crowdValue() - 1) : 0;
}

int cLevelManager::LevelPlayedCount(const std::string& levelID) const {
  const auto& save = cRunServices::Get().save;
  if (save.getLevelPlayedCount) return save.getLevelPlayedCount(levelID);
  auto it = m_PlayedCountsWithoutSave.find(levelID);
  return it == m_PlayedCountsWithoutSave.end() ? 0 : it->second;
}

void cLevelManager::Restart() {
  // The win sequence of the attempt before must not reach into the new level.
  StopRoutine(m_LevelCompleteRoutine);
  m_GoalsMetOutsideGameplay = false;
  if (eng::GameObject* old = m_Level.Get()) {
    // Destruction waits for the end of the frame; switched off now, the old timer
    // cannot end the new level in the meantime.
    old->SetActive(false);
    eng::Destroy(old);
  }
  m_Level = nullptr;
  m_CurrentLevel = nullptr;
  LoadLevel();
  SetFeverMode(false);
}

bool cLevelManager::LoadLevel() {
  const int saved = SavedLevel();
  if (saved < 0) eng::Log::Warning(fmt::format("cLevelManager: saved level {} is negative, playing level 0", saved));
  const sLevelChoice choice = ChooseLevel(saved, m_TutorialLevelObjects.size(), m_LevelObjects.size());
  switch (choice.m_List) {
    case sLevelChoice::eList::TUTORIAL: CurrentLevelData = m_TutorialLevelObjects[choice.m_Index]; break;
    case sLevelChoice::eList::LEVEL: CurrentLevelData = m_LevelObjects[choice.m_Index]; break;
    case sLevelChoice::eList::NONE: CurrentLevelData = nullptr; break;
  }
  RandomisationConfig = nullptr;
  if (!CurrentLevelData) {
    eng::Log::Error(fmt::format("cLevelManager: no level definition for saved level {} ({} tutorials, {} levels)",
                                saved, m_TutorialLevelObjects.size(), m_LevelObjects.size()));
    return false;
  }
  if (!CurrentLevelData->m_LevelPrefab) {
    eng::Log::Error("cLevelManager: level \"" + CurrentLevelData->LevelID() + "\" has no m_LevelPrefab");
    CurrentLevelData = nullptr;
    return false;
  }

  eng::GameObject* go = nullptr;
  try {
    go = eng::Instantiate(*CurrentLevelData->m_LevelPrefab, &GetTransform());
  } catch (const eng::AssetError& e) {
    // A broken level is a broken asset: the game stops as it does at start.
    eng::Assets::ReportStartError(e.what());
  }
  cLevel* level = go ? go->GetComponent<cLevel>() : nullptr;
  if (!level) {
    if (go) {
      eng::Log::Error("cLevelManager: the template of level \"" + CurrentLevelData->LevelID() + "\" has no cLevel on its root");
      go->SetActive(false);
      eng::Destroy(go);
    }
    CurrentLevelData = nullptr;
    return false;
  }
  m_Level = go;
  m_CurrentLevel = level;

  PickRandomisationConfig(LevelPlayedCount(CurrentLevelData->LevelID()));

  // The bought Time upgrade: its value is seconds added to every level's timer.
  level->Init(CurrentLevelData->m_TimeLimit + cResourceManager::UpgradeValue(cResourceManager::kTimeUpgradeName));
  auto& services = cRunServices::Get();
  if (services.camera.moveTo) {
    const eng::Transform* spawn = level->PlayerSpawnPoint();
    services.camera.moveTo(spawn ? spawn->Position() : level->GetTransform().Position());
  }
  CurrentLevelData->RefreshObjectives();
  CurrentLevelData->SetUpObjectives(RandomisationConfig.get());
  if (services.ui.refreshObjectives) services.ui.refreshObjectives();
  return true;
}

void cLevelManager::PickRandomisationConfig(int playedCount) {
  RandomisationConfig = nullptr;
  if (m_RandomConfigs.empty() || playedCount <= 0) return;
  // Always after the first completion, then only now and then, so a level the
  // player knows looks different without every replay being a new puzzle.
  if (playedCount > 1 && !(eng::Random::Value() < kReRandomiseChance)) return;
  RandomisationConfig = m_RandomConfigs[eng::Random::Range(0, static_cast<int>(m_RandomConfigs.size()))];
}

void cLevelManager::SetFeverMode(bool active) {
  auto& services = cRunServices::Get();
  if (services.player.membersFeverMode) services.player.membersFeverMode(active);
  if (!active && services.camera.setFeverFlag) services.camera.setFeverFlag(false);
  if (CurrentLevelData) {
    if (active) {
      if (services.camera.setDistance) services.camera.setDistance(CurrentLevelData->m_FeverCameraValue);
      if (services.camera.setFeverFlag) services.camera.setFeverFlag(true);
    } else if (services.camera.setDistance) {
      services.camera.setDistance(CurrentLevelData->GetPlayerLevelSettings(PlayerMemberCount()).m_Camera);
    }
    if (services.player.setLeaderSpeedBoost)
      services.player.setLeaderSpeedBoost(active, CurrentLevelData->m_PlayerFeverSpeedBoostMultiplier);
  }
  cShaderGlobalValues::SetFloat(kFeverShaderGlobal, active ? 1.0f : 0.0f);
  m_FeverModeRemaining = active ? FeverModeDuration() : 0.0f;
}

std::optional<uint64_t> cLevelManager::PrebakeNavigation(const cLevelObject& level) {
  if (!level.m_LevelPrefab) return std::nullopt;
  try {
    return eng::NavMeshSurface::PrebakeTemplate(GetGameObject().GetWorld(), *level.m_LevelPrefab, &GetTransform());
  } catch (const eng::AssetError& e) {
    // Every level's template is read here in the first frames, so one that is
    // broken stops the game now, not when the player reaches it.
    eng::Assets::ReportStartError(e.what());
    return std::nullopt;
  }
}

size_t cLevelManager::NavigationPrebakesLeft() const {
  if (!m_PrebakesListed) return m_TutorialLevelObjects.size() + m_LevelObjects.size();
  return m_Prebakes.size() - m_NextPrebake;
}

void cLevelManager::PrebakeNextLevel() {
  if (!m_PrebakesListed) {
    m_PrebakesListed = true;
    const int saved = std::max(0, SavedLevel());
    const size_t count = m_TutorialLevelObjects.size() + m_LevelObjects.size();
    for (size_t i = 0; i < count; ++i) {
      const sLevelChoice c = ChooseLevel(saved + static_cast<int>(i), m_TutorialLevelObjects.size(), m_LevelObjects.size());
      const auto& list = c.m_List == sLevelChoice::eList::TUTORIAL ? m_TutorialLevelObjects : m_LevelObjects;
      if (c.m_List == sLevelChoice::eList::NONE || !list[c.m_Index]) continue;
      if (std::find(m_Prebakes.begin(), m_Prebakes.end(), list[c.m_Index]) == m_Prebakes.end())
        m_Prebakes.push_back(list[c.m_Index]);
    }
  }
  if (m_NextPrebake < m_Prebakes.size()) PrebakeNavigation(*m_Prebakes[m_NextPrebake++]);
}

void cLevelManager::Update() {
  PrebakeNextLevel();
  if (m_FeverModeRemaining > 0.0f) {
    m_FeverModeRemaining -= eng::Time::DeltaTime();
    // Landing exactly on 0 ends it too; otherwise the look and the boost would stay on.
    if (m_FeverModeRemaining <= 0.0f) SetFeverMode(false);
  }
}

void cLevelManager::EndLevel(eLevelEndState levelEndState) {
  cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  if (!InGameplay()) {
    // A character can still join while the results are pending or the game is
    // paused; if that fills the objectives, the level ends on the next GAMEPLAY.
    if (levelEndState == eLevelEndState::GOALS_COMPLETE && run &&
        run->GetState() != cPrototypeGameManager::eState::LEVEL_COMPLETE)
      m_GoalsMetOutsideGameplay = true;
    return;
  }
  m_GoalsMetOutsideGameplay = false;
  m_FeverModeRemaining = std::min(m_FeverModeRemaining, kFeverAfterLevelEnd);
  auto& services = cRunServices::Get();
  if (services.player.setLeaderDisabled) services.player.setLeaderDisabled(true);
  if (services.player.clearJoystick) services.player.clearJoystick();

  // Both ends show the time the level ended with (0 when it ran out), never an earlier attempt's.
  if (services.ui.setResultsTime) services.ui.setResultsTime(m_CurrentLevel ? m_CurrentLevel->TimeLeft() : 0.0f);
  if (levelEndState == eLevelEndState::FAIL_TIME) {
    run->SetState(cPrototypeGameManager::eState::DEAD);
    return;
  }
  // The reward is banked with the level it was won in: the cash and the next level
  // number reach the disk in one save (the balance's own save is held until the
  // entry to LEVEL_COMPLETE has set the level), so a kill at any point finds
  // either the state before the win or the one after it, and closing the app
  // before the results page has played its coin burst loses neither.
  const auto win = [&] {
    if (CurrentLevelData) {
      const std::string& id = CurrentLevelData->LevelID();
      if (services.save.addLevelPlayed) services.save.addLevelPlayed(id);
      else ++m_PlayedCountsWithoutSave[id];
      const int reward = CurrentLevelData->m_LevelCompleteResource.m_Value;
      if (reward > 0 && services.cash.add) services.cash.add(static_cast<float>(reward));
    }
    run->SetState(cPrototypeGameManager::eState::LEVEL_COMPLETE);
  };
  if (services.save.saveTogether) services.save.saveTogether(win);
  else win();
  StopRoutine(m_LevelCompleteRoutine);
  m_LevelCompleteRoutine = StartRoutine(LevelCompleteSequence());
}

eng::Routine cLevelManager::LevelCompleteSequence() {
  co_await eng::WaitSeconds{1.0f};
  m_LevelCompleteRoutine = {};
  auto& services = cRunServices::Get();
  if (services.player.onLevelComplete) services.player.onLevelComplete();
  if (services.camera.setDistance) services.camera.setDistance(kLevelCompleteCamera);
  if (cLevel* level = m_CurrentLevel.Get()) level->OnLevelComplete();
}

void cLevelManager::OnGameplayEntered() {
  if (!m_GoalsMetOutsideGameplay) return;
  m_GoalsMetOutsideGameplay = false;
  if (CurrentLevelData && CurrentLevelData->IsObjectivesComplete()) EndLevel(eLevelEndState::GOALS_COMPLETE);
}

void cLevelManager::AddExtraTime() {
  cLevel* level = m_CurrentLevel.Get();
  if (!CurrentLevelData || !level) return;
  const float value = CurrentLevelData->m_ExtraTimeValue;
  if (!(value > 0.0f)) {
    // The level offers none; taking the price for an empty timer would lose the cash.
    eng::Log::Warning("cLevelManager: level \"" + CurrentLevelData->LevelID() + "\" offers no extra time");
    return;
  }
  auto& services = cRunServices::Get();
  const int cost = CurrentLevelData->m_ExtraTimeCost.m_Value;
  const float cash = services.cash.value ? services.cash.value() : 0.0f;
  if (cash < static_cast<float>(cost)) return;
  if (services.cash.remove && cost != 0) services.cash.remove(cost);
  level->AddExtraTime(value);
  if (services.ui.hidePage) services.ui.hidePage(eRunPage::RESULTS_SCREEN);
  if (services.ui.showPage) services.ui.showPage(eRunPage::HUD_SCREEN);
  auto done = [] {
    if (cPrototypeGameManager* run = Main::PrototypeGameManager.Get()) run->StartExtraTime();
    auto& player = cRunServices::Get().player;
    if (player.setLeaderDisabled) player.setLeaderDisabled(false);
  };
  if (services.ui.startExtraTimeCountdown) services.ui.startExtraTimeCountdown(done);
  else done();
}

void cLevelManager::SetInputMagnitude(float magnitude) {
  if (cLevel* level = m_CurrentLevel.Get()) level->SetInputMagnitude(magnitude);
}
