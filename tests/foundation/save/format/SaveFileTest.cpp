/*
 * Exercises the save file layer on real files: replacement with a backup, recovery from damage,
 * refusal of unsuitable files, and writers that fail or are killed. Most tests use short texts and
 * a simple check in place of real records, so file handling is tested apart from the record
 * format. The kill test and the last test go through the record functions instead. Writes that
 * must fail or die run in forked children, which report back by exit code or through a pipe.
 */
#include "foundation/save/format/SaveFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "foundation/save/format/RecordFile.h"
#include "foundation/save/format/SaveError.h"
#include "foundation/save/records/SaveDataStats.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using save::LoadResult;
using save::SaveFile;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Accepts text starting with "good".
void CheckGood(std::span<const uint8_t> b) {
  // The size is tested first because the four-character copy would otherwise run past the end of a
  // shorter input. The message matters too: a test below looks for it in the log.
  if (b.size() < 4 || std::string(b.begin(), b.begin() + 4) != "good") throw save::SaveError("not good");
}

// Matches copies of any file in the folder, so a count is only meaningful because each test has
// its own temporary folder.
std::vector<fs::path> Quarantined(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
  return out;
}

}  // namespace

TEST(SaveFile, WritesKeepThePreviousFileAsBackup) {
  test::TempDir dir;
  fs::path p = dir / "qvsvg01_stats.qvg";
  SaveFile::WriteAtomically(p, Bytes("good one"));
  EXPECT_FALSE(fs::exists(SaveFile::BackupPath(p)));
  // The second write is the first that has a file to keep: "good one" becomes the backup and "good
  // two" takes the main name.
  SaveFile::WriteAtomically(p, Bytes("good two"));
  EXPECT_EQ(test::ReadFile(p), "good two");
  EXPECT_EQ(test::ReadFile(SaveFile::BackupPath(p)), "good one");
  EXPECT_FALSE(fs::exists(SaveFile::TempPath(p)));
  LoadResult r = SaveFile::Load(p, CheckGood);
  EXPECT_TRUE(r.Loaded());
  EXPECT_FALSE(r.fromBackup);
  EXPECT_EQ(r.bytes, Bytes("good two"));
}

TEST(SaveFile, DamagedFileIsMovedAsideAndTheBackupRestored) {
  test::TempDir dir;
  fs::path p = dir / "f.qvg";
  SaveFile::WriteAtomically(p, Bytes("good old"));
  // "good old" is now the backup. The garbage written next destroys "good new", so the older text
  // is all that can come back.
  SaveFile::WriteAtomically(p, Bytes("good new"));
  test::WriteFile(p, "garbage");
  eng::LogCapture log;
  LoadResult r = SaveFile::Load(p, CheckGood);
  ASSERT_TRUE(r.Loaded());
  EXPECT_TRUE(r.fromBackup);
  EXPECT_EQ(r.bytes, Bytes("good old"));
  auto q = Quarantined(dir.Path());
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(test::ReadFile(q[0]), "garbage");
  EXPECT_EQ(test::ReadFile(p), "good old");  // restored under the main name
  EXPECT_TRUE(log.Contains("is damaged: not good", eng::LogLevel::Error));
  // A second damage in the same second gets its own name.
  test::WriteFile(p, "garbage 2");
  // This succeeds only if the first recovery left the backup in place, because the main file has
  // just been damaged again.
  EXPECT_TRUE(SaveFile::Load(p, CheckGood).Loaded());
  EXPECT_EQ(Quarantined(dir.Path()).size(), 2u);
}

TEST(SaveFile, NoUsableFileIsAnErrorOrNotFound) {
  test::TempDir dir;
  fs::path p = dir / "f.qvg";
  eng::LogCapture log;
  EXPECT_EQ(SaveFile::Load(p, CheckGood).status, LoadResult::Status::NotFound);

  SaveFile::WriteAtomically(p, Bytes("bad 1"));
  // Writing does not check the content, so two bad writes leave both the main file and its backup
  // unusable. Load then tries and quarantines both, which gives the two copies and the empty main
  // name expected below.
  SaveFile::WriteAtomically(p, Bytes("bad 2"));
  LoadResult r = SaveFile::Load(p, CheckGood);
  EXPECT_EQ(r.status, LoadResult::Status::Error);
  EXPECT_NE(r.error.find("backup failed too"), std::string::npos) << r.error;
  EXPECT_EQ(r.quarantined.size(), 2u);
  EXPECT_FALSE(fs::exists(p));

  // A deleted save does not come back from its backup.
  SaveFile::WriteAtomically(p, Bytes("good 1"));
  // Two writes are needed so that a backup exists for Delete to remove. With one left behind, the
  // Load below would bring the save back.
  SaveFile::WriteAtomically(p, Bytes("good 2"));
  SaveFile::Delete(p);
  EXPECT_FALSE(fs::exists(SaveFile::BackupPath(p)));
  EXPECT_EQ(SaveFile::Load(p, CheckGood).status, LoadResult::Status::NotFound);
}

TEST(SaveFile, FailedWriteLeavesTheOldFileAndReportsTheError) {
  test::TempDir dir;
  fs::path folder = dir / "ro";
  // The test takes write permission away from this folder, so it uses a subfolder and leaves the
  // temporary folder itself alone.
  fs::create_directory(folder);
  fs::path p = folder / "f.qvg";
  SaveFile::WriteAtomically(p, Bytes("good old"));
  ::chmod(folder.c_str(), 0555);
  // Root ignores folder permissions, so the write runs in a child without them.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Rights are dropped in the child only, so the parent keeps its own. Each path in the child
    // ends in _exit, which keeps it from returning into the test runner and from running the
    // destructor of `dir`.
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
    try {
      SaveFile::WriteAtomically(p, Bytes("good new"));
    } catch (const save::SaveError& e) {
      ::_exit(std::string(e.what()).find("Permission denied") != std::string::npos ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.c_str(), 0755);
  // The assertions come after the permissions are restored, so a failure here does not leave a
  // read-only folder behind.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write succeeded, 2: another error, 3: could not drop rights";
  EXPECT_EQ(test::ReadFile(p), "good old");
  EXPECT_FALSE(fs::exists(SaveFile::TempPath(p)));
}

TEST(SaveFile, OnlyRegularFilesOfBoundedSizeAreRead) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* error;
  };
  const std::vector<Case> cases = {
      // Opened for a plain read, a FIFO blocks until a writer comes: for ever.
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      // Read until memory runs out.
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
      // Refused by its size, before a byte is read (a sparse file costs no disk).
      {"larger than the limit",
       [](const fs::path& p) {
         // resize_file needs an existing file, hence the one byte. One byte over the limit is the
         // smallest size that must be refused.
         test::WriteFile(p, "x");
         fs::resize_file(p, SaveFile::kMaxFileBytes + 1);
       },
       "larger than the limit"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const fs::path p = dir / ("case" + std::to_string(i) + ".qvg");
    c.make(p);
    // If ReadAll does not throw, this text stays and the search below fails with a readable
    // message.
    std::string error = "(no error)";
    try {
      SaveFile::ReadAll(p);
    } catch (const save::SaveError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    eng::LogCapture log;
    // The check accepts any content, so the Error status can only come from the refusal to read
    // the file.
    auto r = SaveFile::Load(p, [](std::span<const uint8_t>) {});
    EXPECT_EQ(r.status, save::LoadResult::Status::Error) << c.name;
  }
}

// Each round forks a child that saves records numbered upwards and reports each number through a
// pipe once its save has returned. The parent kills it, then compares the number in the surviving
// file with the last one reported.
TEST(SaveFile, KilledWriterNeverLeavesATornFile) {
  test::TempDir dir;
  fs::path p = dir / "qvsvg01_stats.qvg";
  // Every entry holds the same number, so a file mixed from two saves would show up as entries
  // that differ.
  auto recordWith = [](int n) {
    cSaveDataStats s;
    for (auto& v : s.m_SaveStats) v = static_cast<float>(n);
    return s;
  };
  save::SaveRecordFile(p, recordWith(0), true);
  // The fixed seed repeats the same delays on each run, though where a kill lands in the child's
  // work still varies.
  std::mt19937 rng(12345);
  int last = 0;
  // A fixed number of rounds, each killing the writer at a random moment after
  // it has reported its first finished save; how many saves a round holds
  // depends on the machine, what survives must not.
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // Numbering continues from the record on disk: if 7 survived the last round, this child starts
    // with 8.
    const int first = last + 1;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      for (int n = first;; ++n) {
        // Even numbers are encrypted and odd ones plain, so consecutive saves differ in form as
        // well as in value.
        save::SaveRecordFile(p, recordWith(n), n % 2 == 0);
        if (::write(report[1], &n, sizeof n) != sizeof n) ::_exit(1);
      }
    }
    ::close(report[1]);
    int done = 0;
    // Blocks until the first save is finished, so `done` is at least `first` before the kill.
    ASSERT_EQ(::read(report[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(rng)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Drains the numbers still in the pipe, so `done` ends as the last one reported. The loop
    // stops at end of file, which comes only because the parent closed its own write end and the
    // child is dead.
    for (int n = 0; ::read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) done = n;
    ::close(report[0]);
    // Whatever survived is one whole record, plain or encrypted, never a mix,
    // and it is the last finished save or the one in flight.
    std::vector<uint8_t> bytes = SaveFile::ReadAll(p);
    auto plain = save::SaveFormat::ReadRecord<cSaveDataStats>(bytes, false);
    auto sealed = save::SaveFormat::ReadRecord<cSaveDataStats>(bytes, true);
    ASSERT_TRUE(plain || sealed) << "round " << round << ": " << plain.error;
    const cSaveDataStats& s = plain ? *plain.record : *sealed.record;
    int n = static_cast<int>(s.m_SaveStats[0]);
    for (float v : s.m_SaveStats) ASSERT_EQ(v, static_cast<float>(n));
    ASSERT_GE(n, done) << "round " << round << ": older than the last finished save";
    // The child can die after replacing the file but before reporting it. With 12 as the last
    // report, the file may hold 12 or 13, but not 11 or 14.
    ASSERT_LE(n, done + 1) << "round " << round;
    // Taken from the file and not from `done`, so an unreported save is counted and its number is
    // not used again.
    last = n;
  }
}

TEST(RecordFile, LoadsOnceWithFallback) {
  test::TempDir dir;
  fs::path p = dir / "s.qvg";
  cSaveDataStats a, b;
  a.m_SaveStats[0] = 1;
  b.m_SaveStats[0] = 2;
  save::SaveRecordFile(p, a, true);
  save::SaveRecordFile(p, b, true);
  auto r = save::LoadRecordFile<cSaveDataStats>(p, true);
  ASSERT_TRUE(r.Loaded());
  EXPECT_EQ(r.record->m_SaveStats[0], 2);
  // Ten bytes are too few for the 16-byte IV, so the encrypted read fails before any decryption
  // and the backup with 1 is used.
  test::WriteFile(p, std::string(10, 'x'));
  eng::LogCapture log;
  r = save::LoadRecordFile<cSaveDataStats>(p, true);
  ASSERT_TRUE(r.Loaded());
  EXPECT_TRUE(r.fromBackup);
  EXPECT_EQ(r.record->m_SaveStats[0], 1);
  // The main file's error is kept in the result even though the load succeeded through the backup.
  EXPECT_EQ(r.error, "Failed to read IV from stream (10 of 16 bytes read).");
}
