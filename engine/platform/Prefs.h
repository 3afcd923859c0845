#pragma once
// Prefs: the key-value preference store (int, float, string) in the data folder.
//
// Values live in memory and reach the disk on Save() (and when the app quits),
// written as save files are (temporary file, fsync, rename, folder fsync, the
// previous file kept as "prefs.json.bak"). The file is input: it must be a
// regular file of at most kMaxFileBytes and parses under the asset loader's
// limits. A damaged file is logged, moved aside as "prefs.json.corrupt-<time>"
// and replaced by its backup when that is good, else by the defaults (empty).
// A missing file starts empty; a key read as the wrong kind gives the default.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

struct Prefs {
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static constexpr size_t kMaxFileBytes = 16u << 20;

  // Returns false (with an error logged) when the file could not be written.
  static bool Save();
  // The same write on the background writer (BackgroundWriter): the values are
  // taken now, the disk is written off the frame, a failure is logged.
  static void SaveInBackground();

  // The file is Application::PersistentDataPath()/prefs.json unless set here
  // (tests). Setting a path drops the values in memory and reads that file.
  static void UseFile(const std::filesystem::path& file);
  static std::filesystem::path File();
};

}  // namespace eng
