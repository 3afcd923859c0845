/*
 * Keeps one process-wide profile behind a mutex and fills it lazily from two JSON files. Get and
 * Modify load it on first use, while Set and Reload install a value outright. Both files pass
 * through ApplyFile, which works on a copy and takes a file whole or not at all, so the second
 * file layers over whatever the first left.
 */
#include "engine/platform/DeviceProfile.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace eng {

namespace {
struct State {
  std::mutex mutex;
  // Empty until the first Get, Modify, Set or Reload. A Set that comes first fills it, so a later
  // Get reads no file.
  std::optional<DeviceProfileData> data;
};
State& S() {
  static State s;
  return s;
}

DeviceProfileData LoadFromDisk() {
  DeviceProfileData d;
  const std::filesystem::path def = Application::AssetsPath() / "device" / "default.json";
  if (!std::filesystem::exists(def))
    Log::Error("Device profile " + def.string() + " not found; using a plain 1080x1920 phone");
  else
    DeviceProfile::ApplyFile(def, d);
  // Applied last so its keys win. If the default gives dpi 420 and this file holds only "sdkInt":
  // 30, dpi stays 420 and sdkInt becomes 30.
  const std::filesystem::path over = Application::PersistentDataPath() / "device.json";
  if (std::filesystem::exists(over)) DeviceProfile::ApplyFile(over, d);
  return d;
}

template <class T>
bool Take(const nlohmann::json& j, const char* key, T& out, const std::string& file) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // bool also counts as integral, so it must be tested first or it would land in the whole-number
  // branch.
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) {
      Log::Error(fmt::format("{}: \"{}\" must be true or false", file, key));
      return false;
    }
    out = it->get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!it->is_number_integer()) {
      Log::Error(fmt::format("{}: \"{}\" must be a whole number", file, key));
      return false;
    }
    out = it->get<T>();
  } else {
    if (!it->is_number()) {
      Log::Error(fmt::format("{}: \"{}\" must be a number", file, key));
      return false;
    }
    out = it->get<T>();
  }
  return true;
}
}  // namespace

bool DeviceProfile::ApplyFile(const std::filesystem::path& file, DeviceProfileData& data) {
  // The data folder's profile is outside input: a regular file under the asset limits.
  const BoundedRead r = ReadBoundedFile(file, Assets::kMaxFileBytes);
  if (!r.bytes) {
    Log::Error("Cannot read the device profile " + Log::Escape(file.string()) + ": " + r.error);
    return false;
  }
  nlohmann::json j;
  try {
    j = Assets::ParseJson(*r.bytes, file.filename().string());
  } catch (const AssetError&) {
    // A null value fails the is_object test below, so a parse error leaves by the same exit as a
    // root of the wrong kind.
    j = nlohmann::json();
  }
  if (!j.is_object()) {
    Log::Error("Device profile " + file.string() + " is not a JSON object; its values are ignored");
    return false;
  }
  // Parsed into a copy so that a file with one bad key changes nothing.
  DeviceProfileData d = data;
  const std::string f = file.string();
  // A single & evaluates every Take, so all the wrong keys of a file are logged in one go; &&
  // would stop at the first.
  bool ok = Take(j, "screenWidth", d.screenWidth, f) & Take(j, "screenHeight", d.screenHeight, f) &
            Take(j, "dpi", d.dpi, f) & Take(j, "hasNotch", d.hasNotch, f) &
            Take(j, "safeInsetTop", d.safeInsetTop, f) & Take(j, "safeInsetBottom", d.safeInsetBottom, f) &
            Take(j, "safeInsetLeft", d.safeInsetLeft, f) & Take(j, "safeInsetRight", d.safeInsetRight, f) &
            Take(j, "decorViewWidth", d.decorViewWidth, f) & Take(j, "decorViewHeight", d.decorViewHeight, f) &
            Take(j, "sdkInt", d.sdkInt, f);
  // Must list each key taken above, or that key would be refused as unknown. "comment" is accepted
  // but not read.
  static const char* const kKnown[] = {"screenWidth", "screenHeight", "dpi", "hasNotch", "safeInsetTop",
                                       "safeInsetBottom", "safeInsetLeft", "safeInsetRight", "decorViewWidth",
                                       "decorViewHeight", "sdkInt", "comment"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKnown) known = known || it.key() == k;
    if (!known) {
      Log::Error(fmt::format("{}: unknown key \"{}\"", f, it.key()));
      ok = false;
    }
  }
  if (ok) data = d;
  else Log::Error("Device profile " + f + " is ignored");
  return ok;
}

DeviceProfileData DeviceProfile::Get() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.data) s.data = LoadFromDisk();
  return *s.data;
}

void DeviceProfile::Set(const DeviceProfileData& data) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.data = data;
}

// `change` runs with the lock held and the mutex is not recursive, so it must not call Get, Set,
// Modify or Reload.
void DeviceProfile::Modify(const std::function<void(DeviceProfileData&)>& change) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.data) s.data = LoadFromDisk();
  change(*s.data);
}

// Reads the files before taking the lock, so other callers need not wait for this disk access.
// Values from earlier Set or Modify calls are replaced.
void DeviceProfile::Reload() {
  DeviceProfileData d = LoadFromDisk();
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.data = d;
}

}  // namespace eng
