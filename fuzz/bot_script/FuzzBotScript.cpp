// Fuzz target for `--bot-script FILE`: every input is written as the script file
// and read as the command line reads it (bounded reader, the asset loader's JSON
// limits, then the steps). Any outcome but a refusal with a reason or a list of
// steps is a fault; a refusal's reason must be short (no file content quoted at length).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Bot.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path file = [] {
    // In memory where there is a tmpfs: the ledger is synced on every write.
    char pattern[] = "/dev/shm/fuzz_bot_script.XXXXXX";
    if (!std::filesystem::is_directory("/dev/shm")) std::strcpy(pattern, "/tmp/fuzz_bot_script.XXXXXX");
    if (!::mkdtemp(pattern)) std::abort();
    eng::Log::SetStderrLevel(eng::LogLevel::Off);
    return fs::path(pattern) / "script.json";
  }();
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::vector<app::cBot::sStep> steps;
  if (auto error = app::cBot::ReadScript(file, steps); error && error->size() > 1000) std::abort();
  return 0;
}
