// A frame of a world with 500 objects whose components do a little work each and
// which logs 5 lines (a busy frame of the game logs a few), ticked at 1/60 s:
//   Today        no developer tools at all
//   ToolsClosed  the scene's DevTools object (console capturing every line into its
//                ring, the action history) and the app's per-frame calls to the
//                closed bar (devtools::Tick, devtools::OnGui)
// The two should be within noise of each other: closed, the bar is a flag test and
// the console files five lines into a fixed ring.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "devtools/DevTools.h"
#include "devtools/console/DebugConsoleManager.h"
#include "devtools/history/UserHistoryManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace {

class cBusy : public eng::Component {
 public:
  void Update() override {
    for (int i = 0; i < 50; ++i) m_Value = std::sin(m_Value + float(i));
    benchmark::DoNotOptimize(m_Value);
  }
  float m_Value = 0.5f;
  template <class V> void Describe(V&) {}
};
ENG_COMPONENT(cBusy);

void Frame(benchmark::State& state, bool tools) {
  eng::Log::SetStderrLevel(eng::LogLevel::Off);
  auto world = std::make_unique<eng::World>();
  for (int i = 0; i < 500; ++i) world->CreateGameObject("busy")->AddComponent<cBusy>();
  if (tools) {
    eng::GameObject* go = world->CreateGameObject("DevTools");
    go->AddComponent<cDebugConsoleManager>()->EnableCapture();
    go->AddComponent<cUserHistoryManager>();
  }
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) eng::Log::Info("$!$Bench$!$ a line of the frame");
    world->Tick(1.0f / 60.0f);
    if (tools) {
      devtools::Tick();
      devtools::OnGui();
    }
  }
  world.reset();
}

void BM_Today(benchmark::State& state) { Frame(state, false); }
void BM_ToolsClosed(benchmark::State& state) { Frame(state, true); }

}  // namespace

BENCHMARK(BM_Today)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolsClosed)->Unit(benchmark::kMicrosecond);
