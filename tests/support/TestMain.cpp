#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests that care about log lines capture them; the rest stay quiet.
  eng::Log::SetStderrLevel(eng::LogLevel::Error);
  // A data folder of this process's own: a test that does not choose one never
  // shares files with another run or touches the user's saves.
  std::string pattern = (std::filesystem::temp_directory_path() / "crowdtest-data-XXXXXX").string();
  const bool own = ::mkdtemp(pattern.data()) != nullptr;
  if (own) ::setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  const int rc = RUN_ALL_TESTS();
  if (own) {
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
  }
  return rc;
}
