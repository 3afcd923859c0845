#pragma once
// DeviceProfile: the simulated phone the Android stand-ins answer for.
//
// Read on first use from <assets>/device/default.json, then overridden key by key
// by "device.json" in the data folder when that file exists. A missing default or
// a damaged file is logged as an error and leaves the values it would have set at
// their built-in defaults (a plain 1080 x 1920 phone without a cutout).
//
//   { "screenWidth": 1080, "screenHeight": 2400, "dpi": 420,
//     "hasNotch": true, "safeInsetTop": 96, "safeInsetBottom": 0,
//     "safeInsetLeft": 0, "safeInsetRight": 0,
//     "decorViewWidth": 1080, "decorViewHeight": 2400, "sdkInt": 33 }
//
// Thread-safe: a display change may be simulated from any thread.

#include <filesystem>
#include <functional>
#include <string>

namespace eng {

struct DeviceProfileData {
  int screenWidth = 1080;     // [Unit: px]
  int screenHeight = 1920;    // [Unit: px]
  float dpi = 420.0f;         // reported density [Unit: dots per inch]
  bool hasNotch = false;
  int safeInsetTop = 0;       // what the cutout library reports [Unit: px]
  int safeInsetBottom = 0;
  int safeInsetLeft = 0;
  int safeInsetRight = 0;
  int decorViewWidth = 1080;  // the activity's window content [Unit: px]
  int decorViewHeight = 1920;
  int sdkInt = 33;            // Android SDK level
};

struct DeviceProfile {
  // The current values (loaded on first call).
  static DeviceProfileData Get();
  // Replaces the values (tests, a display change).
  static void Set(const DeviceProfileData& data);
  // Changes the values under the profile's lock.
  static void Modify(const std::function<void(DeviceProfileData&)>& change);
  // Reads default.json from the assets folder and device.json from the data folder again.
  static void Reload();
  // Applies the keys of one JSON file on top of `data`; false (error logged) when
  // the file cannot be read or holds a key of the wrong kind.
  static bool ApplyFile(const std::filesystem::path& file, DeviceProfileData& data);
};

}  // namespace eng
