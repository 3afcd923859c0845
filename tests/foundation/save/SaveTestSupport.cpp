/*
 * Gives each test its own data folder, assets folder and preference file, and puts the previous
 * paths back afterwards. Scenes are assembled as JSON text, written under the assets folder and
 * then loaded by name, while probe hooks and manager events land in one shared call list. Saves
 * finish on a background writer, so the helpers that inspect the disk flush it before they look.
 */
#include "tests/foundation/save/SaveTestSupport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "tests/support/Globals.h"

namespace savetest {

ENG_COMPONENT(cProbeSave);

// The list is created at first use and lives until the process ends, so it carries over between
// tests unless SetUp clears it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

namespace {
// These events are static and outlive a test. Handlers left subscribed would run beside the next
// test's own, and "Loaded" would be noted twice for one load.
void ClearEvents() {
  cSaveDataManager::OnGameDataLoaded.Clear();
  cSaveDataManager::OnGameDataStart.Clear();
  cSaveDataManager::OnGameDataSaved.Clear();
  cSaveDataManager::CurrencyBalanceChanged = nullptr;
}
}  // namespace

void SaveFixture::SetUp() {
  test::ResetGlobals();
  ClearEvents();
  Calls().clear();
  test::ResetGlobals();
  // The old paths must be read before they are replaced below, since TearDown restores them from
  // these members.
  m_previousData = eng::Application::PersistentDataPath();
  m_previousAssets = eng::Assets::Root();
  m_data = m_dir / "data";
  std::filesystem::create_directories(m_data);
  std::filesystem::create_directories(m_dir / "assets" / "scenes");
  eng::Application::SetPersistentDataPath(m_data);
  eng::Assets::SetRoot(m_dir / "assets");
  eng::Prefs::UseFile(m_data / "prefs.json");
  cSaveDataManager::OnGameDataLoaded.Subscribe([] { Calls().push_back("Loaded"); });
  cSaveDataManager::OnGameDataStart.Subscribe([] { Calls().push_back("Start"); });
  cSaveDataManager::OnGameDataSaved.Subscribe([] { Calls().push_back("Saved"); });
}

void SaveFixture::TearDown() {
  // Queued writes are finished first, while the globals and the data path are still those of this
  // test.
  eng::BackgroundWriter::Flush();
  test::ResetGlobals();
  ClearEvents();
  eng::Application::SetPersistentDataPath(m_previousData);
  eng::Assets::SetRoot(m_previousAssets);
}

eng::Scene* SaveFixture::LoadScene(eng::World& world, const std::string& componentsJson, const std::string& moreObjects,
                                   const std::string& name) {
  std::string text = R"({"objects": [{"name": "SaveData", "components": )" + componentsJson + "}";
  // The comma is added only when something follows, as a trailing one would be invalid JSON.
  // Callers pass `moreObjects` without a leading comma.
  if (!moreObjects.empty()) text += ", " + moreObjects;
  text += "]}";
  test::WriteFile(m_dir / "assets" / "scenes" / (name + ".json"), text);
  return world.LoadScene(name);
}

eng::Scene* SaveFixture::LoadObjects(eng::World& world, const std::string& objectsJson, const std::string& name) {
  test::WriteFile(m_dir / "assets" / "scenes" / (name + ".json"), R"({"objects": )" + objectsJson + "}");
  return world.LoadScene(name);
}

std::filesystem::path SaveFixture::File(const std::string& key) const {
  eng::BackgroundWriter::Flush();  // callers look at the file as the saves so far leave it
  return m_data / ("qvsvg01_" + key + ".qvg");
}

std::vector<std::filesystem::path> SaveFixture::Quarantined(const std::string& key) const {
  std::vector<std::filesystem::path> out;
  // The prefix includes the extension, so key "k1" gives "qvsvg01_k1.qvg.corrupt-" and does not
  // pick up copies of "k10".
  const std::string prefix = File(key).filename().string() + ".corrupt-";
  for (const auto& e : std::filesystem::directory_iterator(m_data))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

int SaveFixture::CommittedPref(const std::string& key, int fallback) const {
  eng::BackgroundWriter::Flush();
  std::error_code ec;
  if (!std::filesystem::exists(m_data / "prefs.json", ec)) return fallback;
  // With exceptions turned off, broken JSON gives a discarded value that is not an object, so it
  // ends in the fallback like a missing key or a non-integer.
  const nlohmann::json j = nlohmann::json::parse(test::ReadFile(m_data / "prefs.json"), nullptr, false);
  if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return fallback;
  return j[key].get<int>();
}

cSaveDataStats StatsWithRuns(float runs) {
  cSaveDataStats s;
  s.SetStat(cSaveDataStats::eStats::COMPLETED_RUNS, runs, true);
  return s;
}

}  // namespace savetest
