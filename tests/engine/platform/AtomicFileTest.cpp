/*
 * Runs the atomic write, append and clean-up helpers against real files, each test in its own
 * temporary folder. WriteFileAtomically returns an error code, so ASSERT_FALSE on it means the
 * write succeeded; passing true as third argument asks for a ".bak" of the previous content. The
 * tests also look at the working names, ".tmp" and ".bak.tmp", which must be neither followed as
 * links nor left behind.
 */
#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a symbolic link would be described itself instead of its target.
struct stat Stat(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st;
}

TEST(AtomicFile, TheBackupIsACopySoNoTwoNamesShareAFile) {
  test::TempDir dir;
  const fs::path p = dir / "ledger.json";
  // Three writes show that an existing backup is replaced too: it holds "one" after the second
  // write and "two" after the third.
  for (const char* text : {"one", "two", "three"}) ASSERT_FALSE(eng::WriteFileAtomically(p, std::string(text), true));
  EXPECT_EQ(test::ReadFile(p), "three");
  EXPECT_EQ(test::ReadFile(dir / "ledger.json.bak"), "two");
  // Different inodes with one link each rule out a backup made as a hard link, where writing in
  // place through one name would change both.
  EXPECT_NE(Stat(p).st_ino, Stat(dir / "ledger.json.bak").st_ino);
  EXPECT_EQ(Stat(p).st_nlink, 1u);
  EXPECT_EQ(Stat(dir / "ledger.json.bak").st_nlink, 1u);
  EXPECT_FALSE(fs::exists(dir / "ledger.json.tmp"));
  EXPECT_FALSE(fs::exists(dir / "ledger.json.bak.tmp"));
}

TEST(AtomicFile, LinksAreReplacedNeverWrittenThrough) {
  test::TempDir dir;
  const fs::path outside = dir / "outside.txt";
  test::WriteFile(outside, "keep me");
  fs::create_directory(dir / "data");
  const fs::path p = dir / "data" / "f.json";
  // A link at the main name, at the temporary names, and as a file to append to.
  fs::create_symlink(outside, p);
  fs::create_symlink(outside, dir / "data" / "f.json.tmp");
  fs::create_symlink(outside, dir / "data" / "f.json.bak.tmp");
  // All the links lead to one outside file, so a single read of it afterwards shows whether any
  // was followed.
  ASSERT_FALSE(eng::WriteFileAtomically(p, std::string("new"), true));
  EXPECT_EQ(test::ReadFile(outside), "keep me");
  EXPECT_FALSE(fs::is_symlink(p));
  EXPECT_EQ(test::ReadFile(p), "new");
  EXPECT_FALSE(fs::exists(dir / "data" / "f.json.bak"));  // the link's target is not copied in

  const fs::path log = dir / "data" / "events.jsonl";
  fs::create_symlink(outside, log);
  EXPECT_LT(eng::OpenForAppending(log), 0);
  EXPECT_EQ(test::ReadFile(outside), "keep me");
}

TEST(AtomicFile, FoldersFifosAndDevicesAreRefusedBeforeAnythingIsWritten) {
  test::TempDir dir;
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(dir / "folder");
  for (const fs::path& p : {fifo, dir / "folder", fs::path("/dev/null")}) {
    SCOPED_TRACE(p.string());
    std::error_code ec = eng::WriteFileAtomically(p, std::string("x"));
    ASSERT_TRUE(ec);
    EXPECT_EQ(ec.message(), "not a regular file");
    EXPECT_FALSE(fs::exists(p.string() + ".tmp"));
    EXPECT_LT(eng::OpenForAppending(p), 0);  // at once: a FIFO without a reader is not waited on
  }
  // A rename over the device, possible when the tests run with enough rights, would leave a
  // regular file here.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(AtomicFile, UnfinishedWritesAreRemovedByName) {
  test::TempDir dir;
  const fs::path p = dir / "f.json";
  test::WriteFile(p, "whole");
  test::WriteFile(dir / "f.json.tmp", "half");
  test::WriteFile(dir / "f.json.bak.tmp", "half");
  // The result holds bare file names, the main temporary file first.
  EXPECT_EQ(eng::RemoveUnfinishedWrites(p), (std::vector<std::string>{"f.json.tmp", "f.json.bak.tmp"}));
  EXPECT_EQ(test::ReadFile(p), "whole");
  EXPECT_TRUE(eng::RemoveUnfinishedWrites(p).empty());
}

}  // namespace
