#include "engine/platform/Prefs.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include "engine/core/Assets.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/BackgroundWriter.h"

namespace eng {

namespace {
using Json = nlohmann::ordered_json;
struct PrefsState {
  std::mutex mutex;
  std::filesystem::path file;
  bool loaded = false;
  Json values = Json::object();
};
PrefsState& S() {
  static PrefsState s;
  return s;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
  std::filesystem::path out = p;
  out += suffix;
  return out;
}

// The file's values, or an error saying why they cannot be used. `missing` is
// set when there is no file at all.
Json ReadPrefsFile(const std::filesystem::path& path, std::string& error, bool& missing) {
  BoundedRead r = ReadBoundedFile(path, Prefs::kMaxFileBytes);
  missing = r.missing;
  if (!r.bytes) {
    error = r.error;
    return {};
  }
  const std::string& text = *r.bytes;
  try {
    Json j = Assets::ParseJson(text, path.filename().string());
    if (!j.is_object()) {
      error = "it does not hold a JSON object";
      return {};
    }
    return j;
  } catch (const AssetError& e) {
    error = e.what();
    return {};
  }
}

// Moves a damaged file aside under a name never used before.
void SetAside(const std::filesystem::path& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  for (int i = 0; i < 1000; ++i) {
    const auto target = WithSuffix(path, ".corrupt-" + std::string(stamp) + (i ? "-" + std::to_string(i) : ""));
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      Log::Error("Moved the damaged preferences file aside as " + Log::Escape(target.filename().string()));
      return;
    }
    if (errno != EEXIST) break;
  }
  Log::Error("Cannot move the damaged preferences file " + Log::Escape(path.string()) + " aside: " + std::strerror(errno));
}

// Callers hold the mutex.
void EnsureLoaded(PrefsState& s) {
  if (s.loaded) return;
  s.loaded = true;
  if (s.file.empty()) s.file = Application::PersistentDataPath() / "prefs.json";
  s.values = Json::object();
  // A writer killed between its temporary file and the rename leaves this
  // behind (none of ours can be at work while nothing is queued).
  if (BackgroundWriter::Pending() == 0) RemoveUnfinishedWrites(s.file);
  std::string error;
  bool missing = false;
  Json j = ReadPrefsFile(s.file, error, missing);
  if (error.empty()) {
    s.values = std::move(j);
    return;
  }
  std::error_code ec;
  if (missing) {
    if (!std::filesystem::exists(WithSuffix(s.file, ".bak"), ec)) return;  // first run
    // Gone in a killed recovery, or deleted: the backup is the last good file.
    Log::Error("Preferences file " + Log::Escape(s.file.string()) + " is missing; trying its backup");
    ::unlink(s.file.c_str());  // a link to nothing, if that is what is there
  } else {
    Log::Error("Preferences file " + Log::Escape(s.file.string()) + " is damaged: " + Log::Escape(error));
    SetAside(s.file);
  }
  std::string backupError;
  Json backup = ReadPrefsFile(WithSuffix(s.file, ".bak"), backupError, missing);
  if (backupError.empty()) {
    Log::Warning("Loaded the preferences backup instead");
    s.values = std::move(backup);
    // Under the main name again, so the next start finds it even without a save.
    if (auto ec = WriteFileAtomically(s.file, s.values.dump(2)))
      Log::Error("Cannot restore the preferences from their backup: " + ec.message());
    return;
  }
  Log::Error(missing ? std::string("No preferences backup; the defaults are used")
                     : "The preferences backup is damaged too (" + Log::Escape(backupError) + "); the defaults are used");
}

Json* Find(PrefsState& s, std::string_view key) {
  EnsureLoaded(s);
  auto it = s.values.find(std::string(key));
  return it == s.values.end() ? nullptr : &*it;
}
}  // namespace

int Prefs::GetInt(std::string_view key, int d) {
  auto& s = S();
  std::lock_guard l(s.mutex);
  Json* v = Find(s, key);
  return v && v->is_number_integer() ? v->get<int>() : d;
}
float Prefs::GetFloat(std::string_view key, float d) {
  auto& s = S();
  std::lock_guard l(s.mutex);
  Json* v = Find(s, key);
  return v && v->is_number_float() ? v->get<float>() : d;
}
std::string Prefs::GetString(std::string_view key, std::string_view d) {
  auto& s = S();
  std::lock_guard l(s.mutex);
  Json* v = Find(s, key);
  return v && v->is_string() ? v->get<std::string>() : std::string(d);
}
void Prefs::SetInt(std::string_view key, int value) {
  auto& s = S();
  std::lock_guard l(s.mutex);
  EnsureLoaded(s);
  s.values[std::string(key)] = value;
}
void Prefs::SetFloat(std::string_view key, float value) {
  auto& s = S();
  std::lock_guard l(s.mutex);
  EnsureLoaded(s);
  // Stored as a JSON float even for whole numbers, so the kind survives a reload.
  s.values[std::string(key)] = Json(static_cast<double>(value));
  if (s.values[std::string(key)].is_number_integer()) s.values[std::string(key)] = static_cast<double>(value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  auto& s = S();
  std::lock_guard l(s.mutex);
  EnsureLoaded(s);
  s.values[std::string(key)] = std::string(value);
}
bool Prefs::HasKey(std::string_view key) {
  auto& s = S();
  std::lock_guard l(s.mutex);
  return Find(s, key) != nullptr;
}
void Prefs::DeleteKey(std::string_view key) {
  auto& s = S();
  std::lock_guard l(s.mutex);
  EnsureLoaded(s);
  s.values.erase(std::string(key));
}
void Prefs::DeleteAll() {
  auto& s = S();
  std::lock_guard l(s.mutex);
  EnsureLoaded(s);
  s.values = Json::object();
}
bool Prefs::Save() {
  auto& s = S();
  std::lock_guard l(s.mutex);
  EnsureLoaded(s);
  // Floats keep a decimal point in the dump, so they read back as floats.
  const std::string text = s.values.dump(2);
  if (auto ec = WriteFileAtomically(s.file, text, /*keepBackup=*/true)) {
    Log::Error("Cannot save preferences to " + s.file.string() + ": " + ec.message());
    return false;
  }
  return true;
}
void Prefs::SaveInBackground() {
  auto& s = S();
  std::lock_guard l(s.mutex);
  EnsureLoaded(s);
  const std::string text = s.values.dump(2);
  const std::filesystem::path file = s.file;
  BackgroundWriter::Submit({{file, std::vector<uint8_t>(text.begin(), text.end()), true}}, [file](size_t, std::error_code ec) {
    if (ec) Log::Error("Cannot save preferences to " + file.string() + ": " + ec.message());
  });
}
void Prefs::UseFile(const std::filesystem::path& file) {
  auto& s = S();
  std::lock_guard l(s.mutex);
  s.file = file;
  s.loaded = false;
  s.values = Json::object();
}
std::filesystem::path Prefs::File() {
  auto& s = S();
  std::lock_guard l(s.mutex);
  EnsureLoaded(s);
  return s.file;
}

}  // namespace eng
