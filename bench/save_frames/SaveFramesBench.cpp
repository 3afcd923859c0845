// What a full save costs the frame it is asked in: the save components of the
// game (player encrypted, stats, achievements) with their manager, in a world
// ticking frames, a full save every 30th frame.
//
//   FrameWithSave/0  the files written within the frame (temporary file,
//                    fsync, rename, folder fsync, backup, then preferences):
//                    what every save did before the background writer
//   FrameWithSave/1  the frame encodes and hands the files to the writer
//
// Counters: frame_ms_max and frame_ms_mean over the frames that saved,
// other_ms_max over the frames between. SavesPerSecond: how many whole saves
// a writer that is never interrupted finishes (the figure the killed-writer
// test once asserted).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/format/RecordFile.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "foundation/save/records/SaveDataStats.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path root;
  Folder() {
    char pattern[] = "/tmp/bench_save_frames.XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    root = pattern;
    fs::create_directories(root / "assets" / "scenes");
    fs::create_directories(root / "data");
    std::ofstream(root / "assets" / "scenes" / "Bench.json") << R"({"objects": [
      {"name": "SaveData", "components": [
        {"type": "cSaveDataComponent_Player", "m_SaveKey": "player", "m_UseEncryption": true},
        {"type": "cSaveDataComponent_Stats", "m_SaveKey": "stats"},
        {"type": "cSaveDataComponent_Achievements", "m_SaveKey": "achievements"},
        {"type": "cSaveDataManager", "m_iSecondsBeforeWarning": 0}]}]})";
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void FrameWithSave(benchmark::State& state) {
  const bool background = state.range(0) != 0;
  Folder folder;
  eng::Assets::SetRoot(folder.root / "assets");
  eng::Application::SetPersistentDataPath(folder.root / "data");
  eng::Prefs::UseFile(folder.root / "data" / "prefs.json");
  eng::Log::SetStderrLevel(eng::LogLevel::Error);
  double saveMax = 0, saveSum = 0, otherMax = 0;
  int64_t saves = 0;
  {
    eng::World world;
    world.LoadScene("Bench");
    world.Tick(1.0f / 60);
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    for (int i = 0; i < 100; ++i) player->GetLevelData("level_" + std::to_string(i))->m_LevelPlayedCount = i;
    int frame = 0;
    for (auto _ : state) {
      ++frame;
      const bool saving = frame % 30 == 0;
      const auto t0 = std::chrono::steady_clock::now();
      world.Tick(1.0f / 60);
      if (saving) {
        player->m_HighScore = frame;
        Main::SaveDataManager->SaveGame();
        if (!background) Main::SaveDataManager->FlushSaves();  // the files within the frame
      }
      const double ms = Ms(std::chrono::steady_clock::now() - t0);
      if (saving) {
        saveMax = std::max(saveMax, ms);
        saveSum += ms;
        ++saves;
      } else {
        otherMax = std::max(otherMax, ms);
      }
    }
    Main::SaveDataManager->FlushSaves();
  }
  Main::Reset();
  state.counters["frame_ms_max"] = saveMax;
  state.counters["frame_ms_mean"] = saves ? saveSum / saves : 0;
  state.counters["other_ms_max"] = otherMax;
  state.counters["saves"] = static_cast<double>(saves);
  state.SetLabel(background ? "background writer" : "written in the frame");
}

void SavesPerSecond(benchmark::State& state) {
  Folder folder;
  const fs::path p = folder.root / "data" / "qvsvg01_stats.qvg";
  cSaveDataStats s;
  int n = 0;
  for (auto _ : state) {
    for (auto& v : s.m_SaveStats) v = static_cast<float>(++n);
    save::SaveRecordFile(p, s, n % 2 == 0);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(FrameWithSave)->Arg(0)->Arg(1)->Iterations(900)->Unit(benchmark::kMillisecond);
BENCHMARK(SavesPerSecond)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
