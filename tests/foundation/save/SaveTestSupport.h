#pragma once
// Shared set-up for the save-manager, save-component and time tests: a fresh data
// folder and preference file, an assets folder to write small scenes into, and a
// probe save component that records its hooks.

#include <gtest/gtest.h>

#include "engine/platform/BackgroundWriter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "foundation/save/SaveDataComponent.h"
#include "foundation/save/records/SaveDataStats.h"
#include "tests/support/TestSupport.h"

namespace savetest {

// Hook calls of every probe, "<key>.<hook>", plus "Loaded" / "Start" / "Saved"
// for the manager's events.
std::vector<std::string>& Calls();

// A save component over the statistics record that notes every hook.
class cProbeSave : public tSaveDataComponent<cSaveDataStats> {
 public:
  void Awake() override { m_SaveData = std::make_shared<cSaveDataStats>(); }
  void BeforeSave() override { Note("BeforeSave"); }
  void AfterSave() override { Note("AfterSave"); }
  void FileNotFound() override { Note("FileNotFound"); }
  void BeforeLoad() override { Note("BeforeLoad"); }
  void AfterLoad() override { Note("AfterLoad"); }
  void BeforeDelete() override { Note("BeforeDelete"); }
  void AfterDelete() override { Note("AfterDelete"); }
  cSaveDataStats& Stats() const { return *GetRecord(); }
  template <class V> void Describe(V& v) { DescribeSaveFields(v); }

 private:
  void Note(const char* hook) { Calls().push_back(m_SaveKey + "." + hook); }
};

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes {"objects": [{"name": "SaveData", "components": <componentsJson>}, <more>]}
  // as scenes/<name>.json and loads it (Awake runs; Start at the first Tick).
  eng::Scene* LoadScene(eng::World& world, const std::string& componentsJson, const std::string& moreObjects = "",
                        const std::string& name = "T");
  // Writes {"objects": <objectsJson>} as scenes/<name>.json and loads it.
  eng::Scene* LoadObjects(eng::World& world, const std::string& objectsJson, const std::string& name = "T");
  // Path of the file of the component keyed `key`, with the default prefix and extension.
  std::filesystem::path File(const std::string& key) const;
  // Quarantined copies of a file ("<name>.corrupt-...").
  std::vector<std::filesystem::path> Quarantined(const std::string& key) const;
  // The committed value of a preference, read back from the file on disk.
  int CommittedPref(const std::string& key, int fallback = -1) const;

  test::TempDir m_dir;
  std::filesystem::path m_data;
  std::filesystem::path m_previousData;
  std::filesystem::path m_previousAssets;
};

// Decodes a file without any of the loader's side effects (no quarantine, no
// backup). Throws save::SaveError when it does not decode.
template <class T>
T ReadRecordAt(const std::filesystem::path& path, bool encrypted);

// A stats record whose all-time COMPLETED_RUNS is `runs` (session and run too).
cSaveDataStats StatsWithRuns(float runs);

template <class T>
T ReadRecordAt(const std::filesystem::path& path, bool encrypted) {
  eng::BackgroundWriter::Flush();  // the file as the last save asked for leaves it
  const std::string bytes = test::ReadFile(path);
  return save::SaveFormat::DecodeRecord<T>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), encrypted);
}

}  // namespace savetest
