#pragma once
// Application: the facts about this install that the platform would answer.
//
// Set once by the app at start-up (from the command line and the defaults below),
// read by everyone. Tests set them freely.

#include <filesystem>
#include <string>

namespace eng {

struct Application {
  // Folder for save files and preferences. Default: $XDG_DATA_HOME/crowdgame or
  // ~/.local/share/crowdgame. Created on first use.
  static const std::filesystem::path& PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  // Folder the assets are read from (scenes, templates, levels, tuning ...).
  static const std::filesystem::path& AssetsPath();
  static void SetAssetsPath(std::filesystem::path path);

  // The application identifier the store and the save-file key are derived from.
  static const std::string& BundleIdentifier();
  static void SetBundleIdentifier(std::string id);

  static const std::string& Version();
  static bool Headless();
  static void SetHeadless(bool headless);

  // Frame rate the loop aims at in windowed runs (-1: as fast as the display allows).
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace eng
