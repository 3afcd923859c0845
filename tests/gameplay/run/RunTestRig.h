/*
 * Puts the run under test between two sets of plain fields: some, such as savedLevel, cash and
 * crowdValue, answer what the game asks, and the others record what it tells the outside. The
 * constructor resets the globals, installs callbacks in cRunServices and only then creates the two
 * managers. A test calls Restart() on the run, drives it with frames, movement or deposits, and
 * reads the fields. Those callbacks capture the rig's own address, so it must stay where it was
 * built while they are installed.
 */
#pragma once
// A world with the run state machine and the level manager over the shipped level
// list, with every outside system replaced by a recorder.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/Main.h"
#include "gameplay/ShaderGlobalValues.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"
#include "tests/gameplay/ProjectLayers.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Globals.h"

namespace test {

struct RunTestRig {
  // Turning an option off skips that set-up step: the save callbacks stay as ResetGlobals() left
  // them, or the level manager gets no list assigned.
  struct Options {
    bool wireSave = true;
    bool wireLevelList = true;
  };

  eng::World world;
  cPrototypeGameManager* run = nullptr;
  cLevelManager* levels = nullptr;

  // Save record stand-in.
  int savedLevel = 0;
  int saves = 0;
  int completedRuns = 0;
  int savedCurrency = 0;
  int highScoreOffers = 0;
  // Looking up an id that was never played inserts it with a count of 0, so a query alone can grow
  // the map.
  std::map<std::string, int> playedCounts;
  // What reached the outside.
  std::vector<std::string> progression;  // "Start:Level_01"
  std::vector<std::string> pages;        // "+RESULTS_SCREEN", "-HUD_SCREEN"
  std::vector<bool> memberFever;
  std::vector<bool> leaderDisabled;
  // Negative until setDistance is first called, so a test can tell "never set" from a distance of
  // zero.
  float cameraDistance = -1.0f;
  bool cameraFever = false;
  float cash = 0.0f;
  int crowdValue = 1;
  int timesUp = 0;
  int winsShown = 0;
  std::vector<std::string> restartOrder;

  RunTestRig() : RunTestRig(Options{}) {}
  explicit RunTestRig(Options o) {
    test::ResetGlobals();
    cShaderGlobalValues::Clear();
    eng::Assets::SetRoot(test::AssetsDir());
    test::LoadProjectLayers();
    Wire(o.wireSave);
    // The object stays inactive until both components exist and the list is assigned, so
    // activation finds them complete.
    auto* go = world.CreateGameObject("Gameplay");
    go->SetActive(false);
    run = go->AddComponent<cPrototypeGameManager>();
    levels = go->AddComponent<cLevelManager>();
    if (o.wireLevelList) levels->m_LevelList = eng::Assets::Load<cLevelList>("levels/LevelList.json");
    go->SetActive(true);
  }
  ~RunTestRig() {
    test::ResetGlobals();
    cShaderGlobalValues::Clear();
  }

  void Wire(bool wireSave) {
    auto& s = cRunServices::Get();
    if (wireSave) {
      s.save.getLevel = [this] { return savedLevel; };
      s.save.setLevel = [this](int l) { savedLevel = l; };
      s.save.saveGame = [this] { ++saves; };
      s.save.getLevelPlayedCount = [this](const std::string& id) { return playedCounts[id]; };
      s.save.addLevelPlayed = [this](const std::string& id) { ++playedCounts[id]; };
      s.save.offerHighScore = [this](int) { ++highScoreOffers; };
      s.save.getCurrency = [this] { return savedCurrency; };
      s.save.setCurrency = [this](int c) { savedCurrency = c; };
      s.save.increaseCompletedRuns = [this] { ++completedRuns; };
    }
    s.analytics.progression = [this](eProgressionStatus st, const std::string& name) {
      // Any status other than Start and Complete is recorded as "Fail".
      const char* what = st == eProgressionStatus::Start ? "Start" : st == eProgressionStatus::Complete ? "Complete" : "Fail";
      progression.push_back(std::string(what) + ":" + name);
    };
    // Captured by value below, because this local is gone once Wire() returns while the callbacks
    // live on.
    auto pageName = [](eRunPage p) { return p == eRunPage::HUD_SCREEN ? std::string("HUD_SCREEN") : std::string("RESULTS_SCREEN"); };
    s.ui.showPage = [this, pageName](eRunPage p) { pages.push_back("+" + pageName(p)); };
    s.ui.hidePage = [this, pageName](eRunPage p) { pages.push_back("-" + pageName(p)); };
    s.ui.playTimesUp = [this] { ++timesUp; };
    s.camera.setDistance = [this](float d) { cameraDistance = d; };
    s.camera.setFeverFlag = [this](bool f) { cameraFever = f; };
    s.player.crowdValue = [this] { return crowdValue; };
    s.player.membersFeverMode = [this](bool a) { memberFever.push_back(a); };
    s.player.setLeaderDisabled = [this](bool d) { leaderDisabled.push_back(d); };
    s.player.onLevelComplete = [this] { ++winsShown; };
    s.cash.value = [this] { return cash; };
    s.cash.remove = [this](int a) { cash -= static_cast<float>(a); };
    // The three restart callbacks share one list, which makes their relative order testable.
    s.restart.pools = [this](bool) { restartOrder.push_back("pools"); };
    s.restart.aiCrowds = [this] { restartOrder.push_back("ai"); };
    s.restart.player = [this] { restartOrder.push_back("player"); };
  }

  // Seconds() relies on the 0.1 default and rounds to whole frames: 2.3 gives 23.5, cut to 23.
  // Without the added half, a product just under 23 would lose a frame.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
  // Seconds of game time in 0.1 s frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 10.0f + 0.5f)); }
  cLevel* Level() const { return levels->CurrentLevel(); }
  cLevelObject* Data() const { return levels->CurrentLevelData.get(); }
  eGameState State() const { return run->GetState(); }
  // Moves the joystick far enough to start the level timer.
  void Move() { levels->SetInputMagnitude(1.0f); }
  // Moves and plays until the timer runs out (DEAD); false if it never does.
  bool RunOutOfTime() {
    Move();
    // The cap of 100000 frames, about 10000 s of game time, turns a timer that never ends into a
    // false result instead of a hang.
    for (int i = 0; i < 100000 && run->GetState() != eGameState::DEAD; ++i) world.Tick(0.1f);
    return run->GetState() == eGameState::DEAD;
  }
  // One character of each objective's type until all are met.
  void CompleteObjectives() {
    for (auto& o : Data()->Objectives) {
      // Fixed before the first deposit, so progress made inside the loop does not shorten it. With
      // 5 required and 2 delivered it deposits 3; an objective already met gets none.
      const int missing = o.m_RequiredAmount - o.m_CurrentProgress;
      auto unit = o.m_CharacterUnit;
      for (int i = 0; i < missing; ++i) Data()->OnDeposit(unit.get());
    }
  }
  int Count(const std::vector<std::string>& v, const std::string& what) const {
    int n = 0;
    for (const auto& s : v) n += s == what;
    return n;
  }
};

}  // namespace test
