#pragma once
// A fresh data folder and an assets folder holding the shipped resource and quest
// assets plus a scene with the main scene's save set-up followed by the objects a
// test adds. Start() makes a world, loads the scene and runs the first frame (the
// save manager loads there); the world ends with the rig or the next Start().

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/format/SaveFormat.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/run/RunServices.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Globals.h"

namespace test {

class SaveWorldRig {
 public:
  SaveWorldRig() {
    namespace fs = std::filesystem;
    fs::create_directories(m_dir / "data");
    fs::create_directories(m_dir / "assets" / "scenes");
    for (const char* folder : {"resources", "quests"})
      fs::copy(AssetsDir() / folder, m_dir / "assets" / folder, fs::copy_options::recursive);
    m_previousData = eng::Application::PersistentDataPath();
    m_previousAssets = eng::Assets::Root();
    eng::Application::SetPersistentDataPath(m_dir / "data");
    eng::Assets::SetRoot(m_dir / "assets");
    eng::Prefs::UseFile(m_dir / "data" / "prefs.json");
    Clear();
  }
  ~SaveWorldRig() {
    m_world.reset();
    Clear();
    eng::Application::SetPersistentDataPath(m_previousData);
    eng::Assets::SetRoot(m_previousAssets);
  }

  // The objects after "SaveData" (a JSON list without its brackets).
  std::string m_Objects = R"({"name": "Resources", "components": [{"type": "cResourceManager"}, {"type": "cUpgradeManager"}]},
                             {"name": "Quests", "components": [{"type": "cQuestManager"}]})";

  // firstFrame false: the scene is loaded (every Awake ran) but not yet ticked.
  eng::World& Start(bool firstFrame = true) {
    m_world.reset();
    Clear();
    // Every start reads the assets afresh, as a new process would.
    eng::Assets::ClearCache();
    const std::string name = "Run" + std::to_string(m_runs++);
    WriteFile(m_dir / "assets" / "scenes" / (name + ".json"), R"({"objects": [
      {"name": "SaveData", "components": [
        {"type": "cSaveDataComponent_Player", "m_SaveKey": "player", "m_UseEncryption": true},
        {"type": "cSaveDataComponent_Stats", "m_SaveKey": "stats"},
        {"type": "cSaveDataManager", "m_iSecondsBeforeWarning": 0}]},
      )" + m_Objects + "]}");
    m_world = std::make_unique<eng::World>();
    m_saves = 0;
    cSaveDataManager::OnGameDataSaved.Subscribe([this] { ++m_saves; });
    m_world->LoadScene(name);
    if (firstFrame) m_world->Tick(0.016f);
    return *m_world;
  }

  // Adds or replaces a file in the assets folder (before Start()).
  void WriteAsset(const std::string& relative, const std::string& text) const { WriteFile(m_dir / "assets" / relative, text); }

  cSaveDataPlayer* Player() const { return Main::SaveDataPlayer(); }
  // The player record as it is on disk.
  cSaveDataPlayer SavedPlayer() const {
    eng::BackgroundWriter::Flush();  // saves are written in the background
    const std::string bytes = ReadFile(m_dir / "data" / "qvsvg01_player.qvg");
    return save::SaveFormat::DecodeRecord<cSaveDataPlayer>(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), true);
  }
  void WritePlayer(const cSaveDataPlayer& record) const {
    const auto bytes = save::SaveFormat::WriteRecord(record, true);
    WriteFile(m_dir / "data" / "qvsvg01_player.qvg", std::string(bytes.begin(), bytes.end()));
  }
  // Full saves since the last Start().
  int Saves() const {
    eng::BackgroundWriter::Flush();  // a save counts once its files are on disk
    return m_saves;
  }
  eng::World& World() { return *m_world; }

 private:
  static void Clear() {
    test::ResetGlobals();
    cSaveDataManager::OnGameDataLoaded.Clear();
    cSaveDataManager::OnGameDataStart.Clear();
    cSaveDataManager::OnGameDataSaved.Clear();
  }

  TempDir m_dir;
  std::filesystem::path m_previousData, m_previousAssets;
  std::unique_ptr<eng::World> m_world;
  int m_runs = 0;
  int m_saves = 0;
};

}  // namespace test
