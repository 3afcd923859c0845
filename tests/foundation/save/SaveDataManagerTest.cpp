// The save manager: start-up (keys, load order, events), full and single saves,
// the version counter, the too-often warning and failing writes.

#include "foundation/save/SaveDataManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/save/format/RecordFile.h"
#include "tests/foundation/save/SaveTestSupport.h"

namespace {

using savetest::Calls;
using savetest::cProbeSave;
using Strings = std::vector<std::string>;
constexpr auto RUNS = cSaveDataStats::eStats::COMPLETED_RUNS;
constexpr auto ALL_TIME = cSaveDataStats::eStatType::ALL_TIME;

// The flag must match the way the file was written: reading an encrypted record as a plain one
// throws.
cSaveDataStats Read(const std::filesystem::path& p, bool encrypted) { return savetest::ReadRecordAt<cSaveDataStats>(p, encrypted); }

class SaveDataManagerTest : public savetest::SaveFixture {
 protected:
  // Probes keyed a and b (b encrypted), then the manager.
  static constexpr const char* kProbes =
      R"([{"type": "cProbeSave", "m_SaveKey": "a"}, {"type": "cProbeSave", "m_SaveKey": "b", "m_UseEncryption": true},
          {"type": "cSaveDataManager"}])";

  // Gives null for an unknown key. The tests use the result without a check, so they must ask for
  // keys that are in their scene.
  cProbeSave* Probe(eng::World& world, const std::string& key) {
    for (cProbeSave* p : world.FindObjectsOfType<cProbeSave>(true))
      if (p->SaveKey() == key) return p;
    return nullptr;
  }
  // Saves are written in the background: what a test looks at is the state
  // after every save asked for so far has finished.
  cSaveDataManager& Manager() {
    Main::SaveDataManager->FlushSaves();
    return *Main::SaveDataManager.Get();
  }
};

TEST_F(SaveDataManagerTest, StartLoadsEveryComponentInOrderThenAnnouncesLoadedThenStart) {
  // This file exists before the scene does, while the one for c is written after the scene is
  // loaded. Both are read, so the manager looks at the disk in its first frame and not at
  // creation.
  save::SaveRecordFile(File("a"), savetest::StatsWithRuns(4), false);
  eng::World world;
  LoadScene(world, R"([{"type": "cProbeSave", "m_SaveKey": "a"}, {"type": "cProbeSave", "m_SaveKey": "missing"},
                       {"type": "cSaveDataManager"}, {"type": "cProbeSave", "m_SaveKey": "c", "m_UseEncryption": true}])");
  save::SaveRecordFile(File("c"), savetest::StatsWithRuns(9), true);
  EXPECT_TRUE(Calls().empty()) << "nothing loads before the manager's first frame";
  world.Tick(0.016f);
  // A component without a file gets FileNotFound in place of the two load hooks. The one keyed c
  // stands after the manager in the scene and is still found. Loaded and Start come last, once
  // every record is ready, which makes seven calls in all.
  EXPECT_EQ(Calls(), (Strings{"a.BeforeLoad", "a.AfterLoad", "missing.FileNotFound", "c.BeforeLoad", "c.AfterLoad", "Loaded", "Start"}));
  EXPECT_EQ(Probe(world, "a")->Stats().GetStatAsInt(RUNS, ALL_TIME), 4);
  EXPECT_EQ(Probe(world, "missing")->Stats().GetStatAsInt(RUNS, ALL_TIME), 0);
  EXPECT_EQ(Probe(world, "c")->Stats().GetStatAsInt(RUNS, ALL_TIME), 9);
  EXPECT_TRUE(Manager().RegistrationComplete());
  ASSERT_EQ(Manager().SaveDataComponents().size(), 3u);
  world.Tick(0.016f);
  EXPECT_EQ(Calls().size(), 7u) << "loading happens once";
}

struct KeyCase {
  const char* name;
  const char* components;
  const char* error;
};

TEST_F(SaveDataManagerTest, BadKeysLogOneErrorLoadNothingAndRaiseNoEvent) {
  const KeyCase cases[] = {
      {"duplicate", R"([{"type": "cProbeSave", "m_SaveKey": "x"}, {"type": "cProbeSave", "m_SaveKey": "x"}])",
       "A duplicate save game component with game key x has been found"},
      {"empty first", R"([{"type": "cProbeSave"}, {"type": "cProbeSave", "m_SaveKey": "y"}])", "Save Data must have a key set"},
      {"empty after a good one", R"([{"type": "cProbeSave", "m_SaveKey": "x"}, {"type": "cProbeSave", "m_SaveKey": ""}])",
       "Save Data must have a key set"},
      {"duplicate before empty",
       R"([{"type": "cProbeSave", "m_SaveKey": "x"}, {"type": "cProbeSave", "m_SaveKey": "x"}, {"type": "cProbeSave"}])",
       "A duplicate save game component with game key x has been found"},
  };
  // With a file for x on disk, a load that slipped through would show as 3 runs, where the check
  // below expects 0.
  save::SaveRecordFile(File("x"), savetest::StatsWithRuns(3), false);
  int n = 0;
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calls().clear();
    // Each case needs its own manager and must not see the one of the case before.
    Main::Reset();
    eng::LogCapture log;
    eng::World world;
    std::string comps = c.components;
    // The text ends with the closing bracket, so inserting one character before the end puts the
    // manager into the array as its last entry.
    comps.insert(comps.size() - 1, R"(, {"type": "cSaveDataManager"})");
    LoadScene(world, comps, "", "Keys" + std::to_string(n++));
    world.Tick(0.016f);
    // Compares the complete list of errors, so a second message would fail the test. When a
    // duplicate comes before an empty key, the duplicate is the one reported.
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), Strings{c.error});
    EXPECT_TRUE(Calls().empty()) << "no hook and no event";
    for (cProbeSave* p : world.FindObjectsOfType<cProbeSave>(true)) EXPECT_EQ(p->Stats().GetStatAsInt(RUNS, ALL_TIME), 0);
  }
}

TEST_F(SaveDataManagerTest, FullSaveWritesAllFilesRaisesTheVersionOnceAndCommitsIt) {
  // A start value other than 0 shows that the version continues from the preference: two files are
  // written, but the count goes from 41 to 42 once.
  eng::Prefs::SetInt("savedata_ver", 41);
  eng::World world;
  LoadScene(world, kProbes);
  EXPECT_EQ(Manager().GetSaveDataVersion(), 41) << "read from the preference at creation";
  world.Tick(0.016f);
  Calls().clear();
  Probe(world, "a")->Stats().SetStat(RUNS, 5, true);

  Manager().SaveGame();
  Manager().FlushSaves();
  // Every record is encoded on the frame; AfterSave follows each write.
  EXPECT_EQ(Calls(), (Strings{"a.BeforeSave", "b.BeforeSave", "a.AfterSave", "b.AfterSave", "Saved"}));
  EXPECT_EQ(Manager().GetSaveDataVersion(), 42);
  EXPECT_EQ(CommittedPref("savedata_ver"), 42) << "the full save commits the preference store";
  EXPECT_EQ(Read(File("a"), false).GetStatAsInt(RUNS, ALL_TIME), 5);
  EXPECT_NO_THROW(Read(File("b"), true)) << "b is encrypted";
  EXPECT_THROW(Read(File("b"), false), save::SaveError);

  // Single saves: that file only, no version change, no event.
  Calls().clear();
  Probe(world, "a")->Stats().SetStat(RUNS, 6, true);
  // Manager() finishes pending writes before each call, so a is completely done before b starts.
  // In the full save above, both BeforeSave calls come before the first write.
  Manager().SaveGame(Probe(world, "a"));
  Manager().SaveGame(std::string("b"));
  // An unknown key is ignored. Its Manager() call still matters, because it flushes b and lets
  // b.AfterSave be recorded before the check.
  Manager().SaveGame(std::string("nobody"));
  EXPECT_EQ(Calls(), (Strings{"a.BeforeSave", "a.AfterSave", "b.BeforeSave", "b.AfterSave"}));
  EXPECT_EQ(Manager().GetSaveDataVersion(), 42);
  EXPECT_EQ(eng::Prefs::GetInt("savedata_ver"), 42);
  EXPECT_EQ(Read(File("a"), false).GetStatAsInt(RUNS, ALL_TIME), 6);
}

TEST_F(SaveDataManagerTest, NewKeyStartsAtZeroAndIsNotCommittedUntilTheFirstFullSave) {
  eng::World world;
  LoadScene(world, kProbes);
  EXPECT_TRUE(eng::Prefs::HasKey("savedata_ver"));
  EXPECT_EQ(eng::Prefs::GetInt("savedata_ver", -1), 0);
  // The zero exists in memory only; -1 means that nothing was committed. The first full save
  // raises the count to 1 and commits it.
  EXPECT_EQ(CommittedPref("savedata_ver"), -1);
  world.Tick(0.016f);
  Manager().SaveGame();
  EXPECT_EQ(CommittedPref("savedata_ver"), 1);
}

TEST_F(SaveDataManagerTest, SaveBeforeRegistrationDoesNothing) {
  eng::World world;
  LoadScene(world, kProbes);  // Awake only: the manager has not had its first frame
  // The components are not registered until the first frame, so both calls return without a hook,
  // a file or a version change.
  Manager().SaveGame();
  Manager().DeleteSave();
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(std::filesystem::exists(File("a")));
  EXPECT_EQ(Manager().GetSaveDataVersion(), 0);
}

TEST_F(SaveDataManagerTest, SecondFullSaveWithinTheWindowWarnsButStillSaves) {
  const char* kWarning = "Saving quite often consider adjusting save locations to prevent excessive saves";
  eng::World world;
  LoadScene(world, kProbes);
  world.Tick(0.016f);
  eng::LogCapture log;
  Manager().SaveGame();
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << "the first full save never warns";
  Probe(world, "b")->Stats().SetStat(RUNS, 8, true);
  // It follows the first save almost at once, so it falls inside the window. The warning does not
  // hold the save back: the version reaches 2 and the new value is on disk.
  Manager().SaveGame();
  EXPECT_EQ(log.Texts(eng::LogLevel::Warning), Strings{kWarning});
  EXPECT_EQ(Manager().GetSaveDataVersion(), 2);
  EXPECT_EQ(Read(File("b"), true).GetStatAsInt(RUNS, ALL_TIME), 8);

  log.Clear();
  Manager().SaveGame(Probe(world, "a"));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << "single saves do not count";

  // A window of 0 s never warns.
  Manager().m_iSecondsBeforeWarning = 0;
  Manager().SaveGame();
  Manager().SaveGame();
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(SaveDataManagerTest, FailedWriteKeepsTheOldFilesAndIsReported) {
  eng::World world;
  LoadScene(world, kProbes);
  world.Tick(0.016f);
  Manager().SaveGame();
  // The first save succeeds and leaves version 1. These contents are what must survive the failure
  // that follows.
  const std::string oldA = test::ReadFile(File("a"));
  const std::string oldB = test::ReadFile(File("b"));
  Probe(world, "a")->Stats().SetStat(RUNS, 7, true);
  Probe(world, "b")->Stats().SetStat(RUNS, 7, true);
  Calls().clear();
  std::vector<std::pair<std::string, std::string>> failures;
  const auto token = cSaveDataManager::OnGameDataSaveFailed.Subscribe(
      [&](const std::string& file, const std::string& reason) { failures.emplace_back(file, reason); });

  // The temporary file's name is taken by a folder: the write fails whoever runs
  // the test (a read-only folder would not stop root).
  std::filesystem::create_directory(save::SaveFile::TempPath(File("a")));
  eng::LogCapture log;
  // Both records are encoded before any writing, so both BeforeSave calls happen. The write of a
  // then fails, b is not attempted, and neither the version nor the committed preference moves.
  Manager().SaveGame();
  EXPECT_TRUE(failures.empty()) << "reported when the writer is done, not at the call";
  Manager().FlushSaves();
  ASSERT_EQ(failures.size(), 1u);
  // The handler is given the bare file name, not the path.
  EXPECT_EQ(failures[0].first, "qvsvg01_a.qvg");
  EXPECT_TRUE(log.Contains("cSaveDataManager: saving qvsvg01_a.qvg failed: ", eng::LogLevel::Error));
  EXPECT_EQ(Calls(), (Strings{"a.BeforeSave", "b.BeforeSave"})) << "no AfterSave, no event";
  EXPECT_EQ(test::ReadFile(File("a")), oldA);
  EXPECT_EQ(test::ReadFile(File("b")), oldB) << "later components of the failed save are not written";
  EXPECT_EQ(Manager().GetSaveDataVersion(), 1);
  EXPECT_EQ(CommittedPref("savedata_ver"), 1);
  // A single save reports its failure in the same way, which makes two.
  Manager().SaveGame(Probe(world, "a"));
  Manager().FlushSaves();
  EXPECT_EQ(failures.size(), 2u);

  // With the folder gone the next full save works and takes version 2. The failed one used up no
  // number and left nothing that blocks later saves.
  std::filesystem::remove(save::SaveFile::TempPath(File("a")));
  Manager().SaveGame();
  EXPECT_EQ(Read(File("a"), false).GetStatAsInt(RUNS, ALL_TIME), 7);
  EXPECT_EQ(Manager().GetSaveDataVersion(), 2);
  // The event is static and the handler refers to a local vector, so it has to be removed before
  // the test ends.
  cSaveDataManager::OnGameDataSaveFailed.Unsubscribe(token);
}

TEST_F(SaveDataManagerTest, SavesAreWrittenInTheOrderAskedAndTheQuitSaveIsOnDiskBeforeTheEnd) {
  eng::World world;
  LoadScene(world, kProbes);
  world.Tick(0.016f);
  Manager().m_iSecondsBeforeWarning = 0;
  // Taken once as a plain reference, because Manager() flushes on each call and the loop needs the
  // saves to pile up.
  cSaveDataManager& m = *Main::SaveDataManager.Get();
  int saved = 0;
  const auto token = cSaveDataManager::OnGameDataSaved.Subscribe([&] { ++saved; });
  for (int i = 1; i <= 20; ++i) {
    Probe(world, "a")->Stats().SetStat(RUNS, static_cast<float>(i), true);
    m.SaveGame();  // no flush between: the writer queues them
  }
  // Nothing has been flushed by the test itself, so the files checked below depend on the manager
  // finishing all 20 writes when it is told to quit.
  world.ApplicationQuit();  // the manager flushes at quit
  EXPECT_EQ(saved, 20);
  EXPECT_EQ(m.GetSaveDataVersion(), 20);
  EXPECT_EQ(eng::BackgroundWriter::Pending(), 0u);
  EXPECT_EQ(Read(File("a"), false).GetStatAsInt(RUNS, ALL_TIME), 20) << "the last save asked for is the one on disk";
  // Each write keeps the file it replaces as the backup. After the 20th save the main file holds
  // 20 and the backup holds 19.
  EXPECT_EQ(Read(save::SaveFile::BackupPath(File("a")), false).GetStatAsInt(RUNS, ALL_TIME), 19);
  cSaveDataManager::OnGameDataSaved.Unsubscribe(token);
}

TEST_F(SaveDataManagerTest, ALeftoverTemporaryFileIsRemovedAtStart) {
  // Stands for a save that was cut off before it took the real file's place. It is deleted with a
  // warning and its content is not used.
  test::WriteFile(save::SaveFile::TempPath(File("a")), "half a save");
  eng::World world;
  eng::LogCapture log;
  LoadScene(world, kProbes);
  world.Tick(0.016f);
  EXPECT_FALSE(std::filesystem::exists(save::SaveFile::TempPath(File("a"))));
  EXPECT_TRUE(log.Contains("Removed the unfinished save file qvsvg01_a.qvg.tmp", eng::LogLevel::Warning));
}

TEST_F(SaveDataManagerTest, CurrencyEventSavesWhenEnabledAndIsDroppedWithTheManager) {
  cSaveDataManager::CurrencyEvent currency;
  // The manager reaches the currency event through this static pointer, so it is set before the
  // manager starts.
  cSaveDataManager::CurrencyBalanceChanged = &currency;
  {
    eng::World world;
    LoadScene(world, kProbes);
    world.Tick(0.016f);
    EXPECT_EQ(currency.Count(), 1u);
    // The handler makes a full save, so the version goes from 0 to 1.
    currency.Raise("coins", 10, 5);
    EXPECT_EQ(Manager().GetSaveDataVersion(), 1);
  }
  // A handler left behind would be called on a destroyed manager at the next currency change.
  EXPECT_EQ(currency.Count(), 0u) << "unsubscribed when the manager is destroyed";

  eng::World world;
  // With the option off the manager does not subscribe at all, so the count stays 0.
  LoadScene(world, R"([{"type": "cProbeSave", "m_SaveKey": "a"}, {"type": "cSaveDataManager", "m_SaveGameOnPurchaseEvent": false}])", "",
            "NoCurrency");
  world.Tick(0.016f);
  EXPECT_EQ(currency.Count(), 0u);
}

TEST_F(SaveDataManagerTest, TheSaveCountStopsAtItsLargestValue) {
  // The preferences file is outside input: any int can stand there.
  eng::Prefs::SetInt("savedata_ver", std::numeric_limits<int>::max());
  eng::World world;
  LoadScene(world, kProbes);
  world.Tick(0.016f);
  // Adding one to the largest int would overflow, which is undefined in C++. The count therefore
  // stays where it is, and the file is still written.
  Manager().SaveGame();
  Manager().FlushSaves();
  EXPECT_EQ(Manager().GetSaveDataVersion(), std::numeric_limits<int>::max());
  EXPECT_TRUE(std::filesystem::exists(File("a")));
}

TEST_F(SaveDataManagerTest, SavesAskedForTogetherAreOneSaveAtTheEnd) {
  // A win changes the cash (its currency event saves) and then the level (a full
  // save): both must reach the disk in the same files, with nothing in between.
  cSaveDataManager::CurrencyEvent currency;
  cSaveDataManager::CurrencyBalanceChanged = &currency;
  eng::World world;
  LoadScene(world, kProbes);
  world.Tick(0.016f);
  world.Tick(0.016f);
  const int before = Manager().GetSaveDataVersion();
  {
    // While this object lives, save requests are held back. The currency event, the full save and
    // the single save of a are three requests, and they end as one full save, which raises the
    // version by one and writes both files.
    cSaveDataManager::SaveTogether together("the win");
    currency.Raise("coins", 10, 5);
    {
      // An inner scope that ends must not save on its own; only the end of the outermost one does.
      cSaveDataManager::SaveTogether inner("the level");
      Manager().SaveGame();
    }
    Manager().SaveGame(Manager().GetSaveDataComponent("a"));
    // Even an explicit flush writes nothing here, because the held requests have not reached the
    // writer yet.
    Manager().FlushSaves();
    EXPECT_EQ(Manager().GetSaveDataVersion(), before) << "nothing is written inside";
    EXPECT_FALSE(std::filesystem::exists(File("a")));
  }
  Manager().FlushSaves();
  EXPECT_EQ(Manager().GetSaveDataVersion(), before + 1) << "one full save at the end";
  EXPECT_TRUE(std::filesystem::exists(File("a")));
  EXPECT_TRUE(std::filesystem::exists(File("b")));
  { cSaveDataManager::SaveTogether nothing("nothing"); }
  Manager().FlushSaves();
  // A scope in which nobody asked for a save ends without one.
  EXPECT_EQ(Manager().GetSaveDataVersion(), before + 1) << "no save asked for, none made";
  // The event is a local variable, so the static pointer must not keep its address.
  cSaveDataManager::CurrencyBalanceChanged = nullptr;
}

TEST_F(SaveDataManagerTest, SavesAskedForDuringStartAreMadeInALaterFrameOrAtQuit) {
  // The balances take their loaded values while the manager starts, and what binds to
  // the records may save; those saves are not made inside that (already heavy) frame,
  // but none is lost.
  struct Case {
    const char* name;
    bool quitBeforeNextFrame;
  };
  // Both ways out of the start frame are tried: an ordinary next frame, and a quit that comes
  // before it.
  for (const Case& c : {Case{"next frame", false}, Case{"quit first", true}}) {
    SCOPED_TRACE(c.name);
    cSaveDataManager::CurrencyEvent currency;
    cSaveDataManager::CurrencyBalanceChanged = &currency;
    // The handler runs inside the manager's start, as soon as the records are loaded. It asks for
    // three saves: one through each currency change and one directly.
    const eng::EventToken token = cSaveDataManager::OnGameDataLoaded.Subscribe([&] {
      currency.Raise("coins", 10, 10);
      // True means that the request was accepted, although nothing is written in this frame.
      EXPECT_TRUE(cSaveDataManager::SaveGameOrLog("the new records"));
      currency.Raise("coins", 12, 2);
    });
    {
      eng::World world;
      LoadScene(world, kProbes, "", c.name);
      world.Tick(0.016f);
      // Manager() has just flushed, so a version of 0 shows that the requests are waiting in the
      // manager and not with the writer.
      EXPECT_EQ(Manager().GetSaveDataVersion(), 0) << "no save in the start frame";
      EXPECT_FALSE(std::filesystem::exists(File("a")));
      if (c.quitBeforeNextFrame) {
        Manager().OnApplicationQuit();
      } else {
        world.Tick(0.016f);
      }
      // The three requests are not merged, so the version goes from 0 to 3. Another Tick adds
      // nothing, and the currency change after it makes 4.
      EXPECT_EQ(Manager().GetSaveDataVersion(), 3) << "each save asked for at start";
      EXPECT_TRUE(std::filesystem::exists(File("b")));
      world.Tick(0.016f);
      EXPECT_EQ(Manager().GetSaveDataVersion(), 3) << "made once";
      currency.Raise("coins", 20, 8);
      EXPECT_EQ(Manager().GetSaveDataVersion(), 4) << "after start a change saves at once";
    }
    cSaveDataManager::OnGameDataLoaded.Unsubscribe(token);
    cSaveDataManager::CurrencyBalanceChanged = nullptr;
    // The second case expects a start with no files and version 0. Files, backups and the stored
    // version are cleared, or it would begin at 4.
    std::filesystem::remove(File("a"));
    std::filesystem::remove(File("b"));
    std::filesystem::remove(save::SaveFile::BackupPath(File("a")));
    std::filesystem::remove(save::SaveFile::BackupPath(File("b")));
    eng::Prefs::DeleteAll();
  }
}

TEST_F(SaveDataManagerTest, DeleteSaveRemovesEveryFileAndItsBackup) {
  eng::World world;
  LoadScene(world, kProbes);
  world.Tick(0.016f);
  Manager().m_iSecondsBeforeWarning = 0;
  Manager().SaveGame();
  // The first save has no older file to keep. The backup appears with the second one, so two saves
  // are needed to test its removal.
  Manager().SaveGame();
  ASSERT_TRUE(std::filesystem::exists(save::SaveFile::BackupPath(File("a"))));
  Calls().clear();
  Manager().DeleteSave();
  // Deletion finishes one component before it goes on to the next, unlike a full save, which runs
  // all BeforeSave hooks first.
  EXPECT_EQ(Calls(), (Strings{"a.BeforeDelete", "a.AfterDelete", "b.BeforeDelete", "b.AfterDelete"}));
  for (const char* key : {"a", "b"}) {
    EXPECT_FALSE(std::filesystem::exists(File(key)));
    EXPECT_FALSE(std::filesystem::exists(save::SaveFile::BackupPath(File(key))));
  }
  // The file name is built from the component's key, here a, between a fixed prefix and extension.
  EXPECT_EQ(Manager().GetFileName(*Probe(world, "a")), "qvsvg01_a.qvg");
}

}  // namespace
