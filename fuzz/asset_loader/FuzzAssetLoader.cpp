// Fuzz target for the asset loader: every input is an asset file in a folder
// of its own, loaded as an asset of any registered type and as a template
// instantiated into a world of its own. Any outcome but a clean
// AssetError is a fault. The input sits twice, at the top and one folder
// down, so references to itself, to its twin and upward all get tried.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path root;
  Folder() {
    char pattern[] = "/tmp/fuzz_asset_loader.XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    root = pattern;
    fs::create_directories(root / "assets" / "sub");
    eng::Assets::SetRoot(root / "assets");
    eng::Application::SetPersistentDataPath(root / "data");
    eng::Log::SetStderrLevel(eng::LogLevel::Off);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void Write(const fs::path& p, const uint8_t* data, size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  Write(folder.root / "assets" / "a.json", data, size);
  Write(folder.root / "assets" / "sub" / "b.json", data, size);
  for (const char* path : {"a.json", "sub/b.json"}) {
    eng::Assets::ClearCache();
    try {
      eng::Assets::Load<eng::Asset>(path);
    } catch (const eng::AssetError&) {
    }
    eng::Assets::ClearCache();
    try {
      eng::World world;
      world.Instantiate(path);
    } catch (const eng::AssetError&) {
    }
  }
  return 0;
}
