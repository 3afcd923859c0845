/*
 * Keeps the application's process-wide settings in one state object that the static accessors read
 * and write. The data folder is the only setting worked out on demand: its first read picks a
 * default from the environment and creates it.
 */
#include "engine/platform/Application.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {

namespace {
struct AppState {
  std::filesystem::path dataPath;
  std::filesystem::path assetsPath = "assets";
  std::string bundleId = "com.quorvin.crowdgame";
  std::string version = "1.0.0";
  bool headless = false;
  int targetFrameRate = -1;
};
AppState& S() {
  static AppState s;
  return s;
}

std::filesystem::path DefaultDataPath() {
  // A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives /data/crowdgame;
  // without it, HOME=/home/u gives /home/u/.local/share/crowdgame.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "crowdgame";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/crowdgame";
  return std::filesystem::temp_directory_path() / "crowdgame";
}
}  // namespace

const std::filesystem::path& Application::PersistentDataPath() {
  AppState& s = S();
  // An empty path means not chosen yet, so setting a path before the first read keeps the default
  // folder from being created.
  if (s.dataPath.empty()) SetPersistentDataPath(DefaultDataPath());
  return s.dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Error("Cannot create the data folder " + path.string() + ": " + ec.message());
  // The path is stored even when creating the folder failed; the failure is only logged, and later
  // reads do not retry.
  S().dataPath = std::move(path);
}

const std::filesystem::path& Application::AssetsPath() { return S().assetsPath; }
void Application::SetAssetsPath(std::filesystem::path path) { S().assetsPath = std::move(path); }
const std::string& Application::BundleIdentifier() { return S().bundleId; }
void Application::SetBundleIdentifier(std::string id) { S().bundleId = std::move(id); }
const std::string& Application::Version() { return S().version; }
bool Application::Headless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }
int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

}  // namespace eng
