/*
 * Runs one level attempt as states whose entry actions sit in SetState, reaching the save, pages,
 * analytics and sounds through the slots of cRunServices, each tested before it is called. Prepare
 * resets the world and leaves the level waiting in RESTART; Restart enters GAMEPLAY on it. A win
 * or a loss starts a delay routine that later opens the results page, and the loss routine also
 * banks the run's currency. The run's score and currency are kept here, and entering RESTART
 * clears them.
 */
#include "gameplay/run/PrototypeGameManager.h"

#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/resources/Resource.h"
#include "gameplay/run/RunServices.h"

ENG_COMPONENT(cPrototypeGameManager);

namespace {
// Two addends overflow only when they share a sign, so the sign of b tells which end to clamp to:
// INT64_MAX plus 5 stays INT64_MAX.
int64_t SaturatingSum(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}
}  // namespace

// Index 8 gives "Level_09" and index 9 gives "Level_10".
std::string cPrototypeGameManager::ProgressionName(int levelIndex, bool extraTime) {
  const int n = levelIndex + 1;
  std::string name = n < 10 ? fmt::format("Level_0{}", n) : fmt::format("Level_{}", n);
  if (extraTime) name += "_ExtraTime";
  return name;
}

bool cPrototypeGameManager::LevelInPlay() {
  const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  if (!run) return false;
  const eState s = run->GetState();
  return s == eState::GAMEPLAY || s == eState::LEVEL_COMPLETE || s == eState::DEAD || s == eState::PAUSED;
}

const char* cPrototypeGameManager::StateName(eState state) {
  switch (state) {
    case eState::NONE: return "NONE";
    case eState::RESTART: return "RESTART";
    case eState::GAMEPLAY: return "GAMEPLAY";
    case eState::LEVEL_COMPLETE: return "LEVEL_COMPLETE";
    case eState::DEAD: return "DEAD";
    case eState::PAUSED: return "PAUSED";
  }
  return "?";
}

void cPrototypeGameManager::Awake() {
  Main::PrototypeGameManager = this;
  cRunServices::BindSaveData();
}

void cPrototypeGameManager::OnDestroy() {
  // The registration is cleared only while it is still this component's, so one registered later
  // stays in place.
  if (Main::PrototypeGameManager == this) Main::PrototypeGameManager = nullptr;
}

void cPrototypeGameManager::Restart(bool fromLoad) {
  // A level waiting from Prepare is not reset again, so fromLoad has no effect on it.
  if (!(m_Prepared && m_CurrentState == eState::RESTART)) Prepare(fromLoad);
  m_Prepared = false;
  SetState(eState::GAMEPLAY);
}

void cPrototypeGameManager::Prepare(bool fromLoad) {
  // The save is loaded after this component is created, and a completed level
  // writes the next number; so the number is taken fresh for every attempt.
  auto& save = cRunServices::Get().save;
  if (save.getLevel) {
    int saved = save.getLevel();
    if (saved < 0) {
      eng::Log::Warning(fmt::format("cPrototypeGameManager: saved level {} is negative, playing level 0", saved));
      saved = 0;
    }
    m_nCurrentLevel = saved;
  }
  // Copied here because a win raises m_nCurrentLevel while the results still concern the level
  // just played.
  m_nPlayedLevel = m_nCurrentLevel;

  auto& services = cRunServices::Get();
  // RESTART comes first so that the old attempt's pending results and run totals are gone before
  // the pools and the level are restarted.
  SetState(eState::RESTART);
  if (services.restart.pools) services.restart.pools(fromLoad);
  if (Main::LevelManager) Main::LevelManager->Restart();
  if (services.restart.aiCrowds) services.restart.aiCrowds();
  if (services.restart.player) services.restart.player();
  m_Prepared = true;
}

void cPrototypeGameManager::StartExtraTime() {
  // Marked before SetState, whose GAMEPLAY entry builds the progression name from it.
  m_ExtraTime = true;
  SetState(eState::GAMEPLAY);
}

// Setting the state it is already in runs the entry action again.
void cPrototypeGameManager::SetState(eState newState) {
  m_CurrentState = newState;
  if (newState != eState::RESTART) m_Prepared = false;
  auto& services = cRunServices::Get();
  switch (newState) {
    case eState::RESTART:
      // A results page still pending from the attempt before must not open over
      // the new one, nor freeze its time.
      StopResultDelays();
      m_nCurrentRunScore = 0;
      m_nCurrentRunCurrency = 0;
      break;

    case eState::GAMEPLAY: {
      // Undoes the freeze FailureDelay leaves behind, which matters when extra time is bought
      // after a loss.
      eng::Time::SetTimeScale(1.0f);
      const std::string name = CurrentProgressionName(true);
      if (services.analytics.progression) services.analytics.progression(eProgressionStatus::Start, name);
      if (services.analytics.publisherGameStarted) services.analytics.publisherGameStarted(name);
      if (services.ui.hidePage) services.ui.hidePage(eRunPage::RESULTS_SCREEN);
      if (services.ui.showPage) services.ui.showPage(eRunPage::HUD_SCREEN);
      if (Main::LevelManager) Main::LevelManager->OnGameplayEntered();
      break;
    }

    case eState::LEVEL_COMPLETE: {
      m_ExtraTime = false;
      // Taken before the increment below: winning index 4 reports "Level_05" and then saves 5.
      const std::string name = CurrentProgressionName(false);
      if (services.analytics.progression) services.analytics.progression(eProgressionStatus::Complete, name);
      if (services.analytics.publisherGameFinished) services.analytics.publisherGameFinished(true, RemainingTime(), name);
      ++m_nCurrentLevel;
      if (services.save.setLevel) services.save.setLevel(m_nCurrentLevel);
      if (services.save.saveGame) services.save.saveGame();
      StopResultDelays();
      m_ResultsRoutine = StartRoutine(ResultsDelay());
      if (services.audio.play) services.audio.play(eRunSound::LEVEL_WIN);
      break;
    }

    case eState::DEAD:
      StopResultDelays();
      m_FailureRoutine = StartRoutine(FailureDelay());
      if (services.audio.play) services.audio.play(eRunSound::LEVEL_FAIL);
      break;

    case eState::NONE:
    case eState::PAUSED:
      break;
  }
}

// A balance of 250 with 30 from the run gives 280. Banking zeroes the run's part, so the sum does
// not count it twice.
int64_t cPrototypeGameManager::GetTotalCurrency() const {
  const auto& services = cRunServices::Get();
  // The cash balance when there is one, else the record's currency field.
  const int64_t saved = services.cash.value ? cResource::SaturateToInt64(services.cash.value())
                        : services.save.getCurrency ? services.save.getCurrency() : 0;
  return SaturatingSum(saved, m_nCurrentRunCurrency);
}

void cPrototypeGameManager::AddCurrency(int currency) {
  m_nCurrentRunCurrency += currency;
  auto& ui = cRunServices::Get().ui;
  if (ui.refreshCurrencyBars) ui.refreshCurrencyBars(cResource::SaturateToInt32(GetTotalCurrency()));
}

void cPrototypeGameManager::AddCurrency(int currency, const glm::vec3& worldPosition) {
  // Added first, so the total handed to the fly-up already holds this amount.
  m_nCurrentRunCurrency += currency;
  auto& ui = cRunServices::Get().ui;
  if (ui.playCurrencyFlyup) ui.playCurrencyFlyup(currency, worldPosition, cResource::SaturateToInt32(GetTotalCurrency()));
}

std::string cPrototypeGameManager::CurrentProgressionName(bool withExtraTimeSuffix) const {
  return ProgressionName(m_nCurrentLevel, withExtraTimeSuffix && m_ExtraTime);
}

float cPrototypeGameManager::RemainingTime() const {
  const cLevel* level = Main::LevelManager ? Main::LevelManager->CurrentLevel() : nullptr;
  return level ? level->TimeLeft() : 0.0f;
}

void cPrototypeGameManager::StopResultDelays() {
  StopRoutine(m_ResultsRoutine);
  StopRoutine(m_FailureRoutine);
}

eng::Routine cPrototypeGameManager::ResultsDelay() {
  co_await eng::WaitSeconds{kResultsDelay};
  // The handle is dropped once the wait is over, so StopResultDelays no longer aims at this
  // routine.
  m_ResultsRoutine = {};
  auto& ui = cRunServices::Get().ui;
  if (ui.hidePage) ui.hidePage(eRunPage::HUD_SCREEN);
  if (ui.showPage) ui.showPage(eRunPage::RESULTS_SCREEN);
}

eng::Routine cPrototypeGameManager::FailureDelay() {
  auto& services = cRunServices::Get();
  if (services.ui.playTimesUp) services.ui.playTimesUp();
  co_await eng::WaitSeconds{kFailureDelay};
  m_FailureRoutine = {};

  // Frozen only after the wait, which counts scaled time and would not end at scale 0.
  eng::Time::SetTimeScale(0.0f);
  auto& save = services.save;
  // The run's cash and its count in the statistics go to disk in one save.
  const auto bank = [&] {
    if (save.offerHighScore) save.offerHighScore(m_nCurrentRunScore);
    // Cash is preferred to the record's currency field, as in GetTotalCurrency.
    if (services.cash.add) {
      if (m_nCurrentRunCurrency != 0) services.cash.add(static_cast<float>(m_nCurrentRunCurrency));
    } else if (save.setCurrency) {
      save.setCurrency(cResource::SaturateToInt32(SaturatingSum(save.getCurrency ? save.getCurrency() : 0, m_nCurrentRunCurrency)));
    }
    // Zeroed once banked: after 30 are banked and 10 more earned in extra time, a second loss adds
    // 10.
    m_nCurrentRunCurrency = 0;
    if (save.increaseCompletedRuns) save.increaseCompletedRuns();
    if (save.saveGame) save.saveGame();
  };
  if (save.saveTogether) save.saveTogether(bank);
  else bank();

  // Built while m_ExtraTime still stands, so a loss in extra time is reported with the suffix; the
  // mark is cleared afterwards.
  const std::string name = CurrentProgressionName(true);
  if (services.analytics.progression) services.analytics.progression(eProgressionStatus::Fail, name);
  if (services.analytics.publisherGameFinished) services.analytics.publisherGameFinished(false, RemainingTime(), name);
  m_ExtraTime = false;
  if (services.ui.hidePage) services.ui.hidePage(eRunPage::HUD_SCREEN);
  if (services.ui.showPage) services.ui.showPage(eRunPage::RESULTS_SCREEN);
}
