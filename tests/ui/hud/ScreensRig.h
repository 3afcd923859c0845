#pragma once
// The heads-up display and results pages on the UI rig, with a run state machine,
// a level manager holding a level definition made here (so a test says exactly
// what the level asks), and a cash balance the test owns.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "gameplay/level/CharacterUnit.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelObject.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "tests/ui/UiTestRig.h"
#include "ui/currency/CurrencyBarScreen.h"
#include "ui/hud/HUDScreen.h"
#include "ui/results/ResultsScreen.h"

namespace uitest {

inline std::shared_ptr<cCharacterUnit> Unit(const std::string& name) {
  auto u = std::make_shared<cCharacterUnit>();
  u->m_CharacterName = name;
  u->m_CharacterIcon = "ui/icons/" + name + ".png";
  return u;
}

struct ScreensRig : UiRig {
  cPrototypeGameManager* run = nullptr;
  cLevelManager* levels = nullptr;
  std::shared_ptr<cLevelObject> level = std::make_shared<cLevelObject>();
  float cash = 0.0f;

  explicit ScreensRig(glm::ivec2 screen = {1080, 1920})
      : UiRig(Order({ePage::HUD_SCREEN, ePage::RESULTS_SCREEN}), screen) {
    eng::GameObject* game = world.CreateGameObject("Game");
    run = game->AddComponent<cPrototypeGameManager>();
    levels = game->AddComponent<cLevelManager>();
    levels->CurrentLevelData = level;
    level->m_LevelCompleteResource.m_Value = 50;
    level->m_ExtraTimeValue = 10.0f;
    level->m_ExtraTimeCost.m_Value = 100;
    auto& services = cRunServices::Get();
    services.cash.value = [this] { return cash; };
    services.cash.remove = [this](int64_t amount) { cash = std::max(0.0f, cash - static_cast<float>(amount)); };
    services.cash.add = [this](float amount) { cash += amount; return true; };
  }

  // Objectives of (name, required, progress).
  void SetObjectives(std::vector<std::tuple<std::string, int, int>> objectives) {
    level->Objectives.clear();
    for (const auto& [name, required, progress] : objectives) {
      cObjective o;
      o.m_CharacterUnit = Unit(name);
      o.m_RequiredAmount = required;
      o.m_CurrentProgress = progress;
      level->Objectives.push_back(o);
    }
  }

  cHUDScreen& Hud() { return *Main::HUD.Get(); }
  cResultsScreen& Results() { return *Main::ResultsScreen.Get(); }
  cCurrencyBarScreen& Bars() { return *Main::CurrencyBar.Get(); }

  // The text of a label by its path under a page's template root.
  std::string Text(ePage page, const std::string& path) {
    const eng::Label* l = Find<eng::Label>(page, path);
    return l ? l->Text() : "<no label " + path + ">";
  }
  bool Active(ePage page, const std::string& path) {
    eng::GameObject* go = FindObject(page, path);
    return go && go->ActiveInHierarchy();
  }
  eng::GameObject* FindObject(ePage page, const std::string& path) {
    cPage* p = manager->TryGetPage(page);
    if (!p) return nullptr;
    eng::Transform* t = p->GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
  template <class T> T* Find(ePage page, const std::string& path) {
    eng::GameObject* go = FindObject(page, path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  void ShowResults() {
    manager->ShowPage(ePage::RESULTS_SCREEN);
  }
  // Real seconds at time scale 0 (the results page's waits are real time).
  void RealSeconds(float seconds, float dt = 1.0f / 60.0f) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    Tick(frames, dt);
  }
};

}  // namespace uitest
