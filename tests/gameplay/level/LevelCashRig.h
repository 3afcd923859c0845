#pragma once
// The run test rig with the player's real Cash resource in place of the stand-in
// cash, and the cash balance noted at every save.

#include "engine/core/Log.h"
#include "gameplay/resources/ResourceManager.h"
#include "tests/gameplay/run/RunTestRig.h"

namespace test {

struct LevelCashRig : test::RunTestRig {
  cResource* cash = nullptr;
  float cashAtSave = -1.0f;
  LevelCashRig() {
    cRunServices::Get().cash = {};  // the rig's stand-in gives way to the resource manager
    eng::LogCapture quiet;           // no save in this world: "not kept" warnings
    world.CreateGameObject("Resources")->AddComponent<cResourceManager>();
    cash = cResourceManager::CashResource();
    cRunServices::Get().save.saveGame = [this] {
      ++saves;
      cashAtSave = cash->Value();
    };
  }
};

}  // namespace test
