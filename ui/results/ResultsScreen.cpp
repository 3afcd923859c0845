/*
 * Fills the results page from the run's state and the current level, and times its coin burst and
 * restart button. OnAwake publishes the page and its time callback, and OnEnable picks the win or
 * fail panel and writes the texts. The transition callbacks then start the two delayed routines,
 * and the end of the closing transition puts the real balance back on the currency bars. Run state
 * and level are looked up again at each step, so a missing manager gives NONE, a null level or
 * zero amounts.
 */
#include "ui/results/ResultsScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "foundation/Main.h"
#include "foundation/text/ValueText.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"
#include "ui/currency/CashBalance.h"
#include "ui/currency/CurrencyBarScreen.h"
#include "ui/hud/HUDScreen.h"

namespace {

// NONE matches neither end of a level, so without a run OnEnable hides both panels.
eGameState RunState() {
  const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  return run ? run->GetState() : eGameState::NONE;
}

const cLevelObject* CurrentLevel() { return Main::LevelManager ? Main::LevelManager->CurrentLevelData.get() : nullptr; }

void SetActive(const eng::Ref<eng::GameObject>& ref, bool active) {
  if (eng::GameObject* go = ref.Get()) go->SetActive(active);
}

void RefreshBars(long long value) {
  if (cCurrencyBarScreen* bars = Main::CurrencyBar.Get()) bars->Refresh(value);
}

}  // namespace

int CurrentLevelReward() {
  const cLevelObject* level = CurrentLevel();
  return level ? level->m_LevelCompleteResource.m_Value : 0;
}

// Rounds to whole milliseconds before cutting to seconds: 75.4 gives 75400 ms and "1:15", and
// 59.9996 gives 60000 ms and "1:00". Negative times show as "0:00".
std::string cResultsScreen::ResultsTimeText(float seconds) {
  const long long ms = std::max(0LL, std::llround(static_cast<double>(seconds) * 1000.0));
  return fmt::format("{}:{:02}", ms / 60000 % 60, ms / 1000 % 60);
}

std::string cResultsScreen::ExtraTimeText(float seconds) { return " +" + FloatText(seconds) + "s"; }

void cResultsScreen::OnAwake() {
  Main::ResultsScreen = this;
  BindRunServices(true);
}

void cResultsScreen::OnDestroy() {
  BindRunServices(false);
  if (Main::ResultsScreen == this) Main::ResultsScreen = nullptr;
}

// The callback is one shared slot. Unbinding clears it only while this page, or none, is
// published, so a page destroyed after its successor woke leaves the successor's callback in
// place.
void cResultsScreen::BindRunServices(bool bind) {
  auto& ui = cRunServices::Get().ui;
  if (!bind) {
    if (Main::ResultsScreen == this || !Main::ResultsScreen) ui.setResultsTime = nullptr;
    return;
  }
  // The callback can outlive the page, so it holds a Ref and resolves it at each call; once the
  // page is gone the call does nothing.
  eng::Ref<cResultsScreen> self(this);
  ui.setResultsTime = [self](float t) { if (cResultsScreen* r = self.Get()) r->SetTime(t); };
}

void cResultsScreen::OnEnable() {
  const eGameState state = RunState();
  const bool won = state == eGameState::LEVEL_COMPLETE;
  const bool lost = state == eGameState::DEAD;
  // Both groups are set each time, on or off, so a panel left from an earlier opening cannot stay
  // beside the new one.
  for (const auto* ref : {&m_Results, &m_Results_Background, &m_Results_Glow}) SetActive(*ref, won);
  for (const auto* ref : {&m_Fail, &m_Fail_Background, &m_Fail_Glow}) SetActive(*ref, lost);

  SetLevelNum(CurrentLevelNumber());
  const cLevelObject* level = CurrentLevel();
  if (eng::Label* reward = m_CoinReward.Get()) reward->SetText(std::to_string(CurrentLevelReward()));
  if (eng::Label* extra = m_ExtraTime.Get()) extra->SetText(ExtraTimeText(level ? level->m_ExtraTimeValue : 0.0f));
  if (eng::Label* cost = m_ExtraTime_Cost.Get()) {
    const int price = level ? level->m_ExtraTimeCost.m_Value : 0;
    cost->SetText(std::to_string(price));
    // An exact match counts as covered: 50 cash against a price of 50 stays white, 49 turns red.
    cost->SetColour(CurrentCash() >= price ? glm::vec4(1, 1, 1, 1) : glm::vec4(1, 0, 0, 1));
  }
  RefreshObjectives();
}

void cResultsScreen::OnTransitionInStarted() {
  if (RunState() == eGameState::LEVEL_COMPLETE) {
    // With a balance of 130 that includes a reward of 30, the bars show 100 until CoinRoutine
    // brings them to 130.
    const int amount = CurrentLevelReward();
    // Already in the balance: the counters show it arriving with the coins.
    if (amount > 0) RefreshBars(CurrentCash() - amount);
    // A routine left from an earlier opening would refresh the bars before the new burst lands.
    StopRoutine(m_CoinRoutine);
    m_CoinRoutine = StartRoutine(CoinRoutine(amount));
  }
  // Hidden on every opening, so OnTransitionInEnded has to show only what a lost run needs.
  SetActive(m_FailTimerButton, false);
  SetActive(m_FailRestartButton, false);
  SetActive(m_FailRestartButton_NoTime, false);
}

void cResultsScreen::OnTransitionInEnded() {
  if (RunState() != eGameState::DEAD) return;
  const cLevelObject* level = CurrentLevel();
  if (level && level->m_ExtraTimeValue > 0.0f) {
    SetActive(m_FailTimerButton, true);
    StopRoutine(m_RestartRoutine);
    m_RestartRoutine = StartRoutine(ShowRestartLater());
  } else {
    SetActive(m_FailRestartButton_NoTime, true);
  }
}

void cResultsScreen::OnTransitionOutEnded() {
  if (cCoinFly* fly = m_CoinFly.Get()) fly->Restart();
  // Leaving before the coins land would otherwise keep the reduced amount on the bars.
  RefreshBars(CurrentCash());
}

eng::Routine cResultsScreen::CoinRoutine(int amount) {
  co_await eng::WaitSecondsRealtime{kCoinDelay};
  if (amount <= 0) co_return;
  if (cCoinFly* fly = m_CoinFly.Get()) fly->PlayCoinFly(amount);
  co_await eng::WaitSecondsRealtime{kCoinFlight};
  // Reads the balance again rather than adding the amount, so cash gained or spent during the
  // flight is counted too.
  RefreshBars(CurrentCash());
  m_CoinRoutine = {};
}

eng::Routine cResultsScreen::ShowRestartLater() {
  co_await eng::WaitSecondsRealtime{kRestartDelay};
  SetActive(m_FailRestartButton, true);
  m_RestartRoutine = {};
}

void cResultsScreen::SetLevelNum(int level) {
  if (eng::Label* label = m_LevelNum.Get()) label->SetText(cHUDScreen::LevelText(level));
}

void cResultsScreen::SetTime(float time) {
  if (eng::Label* label = m_TimerText.Get()) label->SetText(ResultsTimeText(time));
}

void cResultsScreen::RefreshObjectives() { ShowObjectiveRows(m_Objectives, m_BottomObjectives.Get(), true); }

ENG_COMPONENT(cResultsScreen);
