#pragma once
// Prefs: the key-value preference store (int, float, string) in the data folder.
//
// Values live in memory and reach the disk on Save() (and when the app quits),
// written atomically to "prefs.json". A missing or damaged file starts empty, with
// an error logged for the damage; a key read as the wrong kind gives the default.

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
  // Returns false (with an error logged) when the file could not be written.
  static bool Save();

  // The file is Application::PersistentDataPath()/prefs.json unless set here
  // (tests). Setting a path drops the values in memory and reads that file.
  static void UseFile(const std::filesystem::path& file);
  static std::filesystem::path File();
};

}  // namespace eng
