#include "engine/platform/Prefs.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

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

// Callers hold the mutex.
void EnsureLoaded(PrefsState& s) {
  if (s.loaded) return;
  s.loaded = true;
  if (s.file.empty()) s.file = Application::PersistentDataPath() / "prefs.json";
  s.values = Json::object();
  std::ifstream in(s.file, std::ios::binary);
  if (!in) return;  // first run
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    Json j = Json::parse(ss.str());
    if (!j.is_object()) throw std::runtime_error("not an object");
    s.values = std::move(j);
  } catch (const std::exception& e) {
    Log::Error("Preferences file " + s.file.string() + " is damaged and was ignored: " + e.what());
  }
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
  if (auto ec = WriteFileAtomically(s.file, text)) {
    Log::Error("Cannot save preferences to " + s.file.string() + ": " + ec.message());
    return false;
  }
  return true;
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
