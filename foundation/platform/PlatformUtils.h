#pragma once
// PlatformUtils: the framework's static gateway to the (stand-in) Android side:
// the activity, the cutout library and the safe-area insets with SafeAreaChanged,
// store and share links, the share sheet, the effective screen density and the
// platform log. Main thread only; display changes reach it on the main thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/AndroidActivity.h"

namespace Ventrix::Base::Runtime {

struct SafeAreaInsets {
  float Top = 0.0f;     // [Unit: px]
  float Bottom = 0.0f;
  float Left = 0.0f;
  float Right = 0.0f;
  friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

class PlatformUtils {
 public:
  static constexpr const char* AppStoreURLFormat = "market://details?id={0}";
  static constexpr const char* AppWebURLPath = "/store/apps/details?id={0}";
  // Settings of VentrixConfig, with these defaults when absent.
  static constexpr const char* StoreWebHostSetting = "StoreWebHost";
  static constexpr const char* DefaultStoreWebHost = "https://play.google.com";
  static constexpr const char* HomePageSetting = "HomePageURL";
  static constexpr const char* DefaultHomePage = "https://www.quorvin.com";

  static eng::AndroidActivity& PlayerActivity() { return eng::AndroidActivity::Current(); }
  // Read once, from the device profile.
  static int AndroidSdkInt();

  // ---- safe area
  static bool DisplayHasCutout();
  // Reads the cutout library's insets, raises a small top inset to a twentieth of
  // the window height, and stores them through UpdateSafeArea.
  static void RefreshSafeArea();
  // Each side: the larger of the hard (reported) and the soft (requested) inset.
  static SafeAreaInsets SafeArea();
  static eng::Event<SafeAreaInsets> SafeAreaChanged;
  // Stores new hard insets; announces them unless every side's soft inset covers
  // both the old and the new hard value.
  static void UpdateSafeArea(int top, int bottom, int left, int right);
  // Stores the soft insets of the sides given; announces once when one of them
  // mattered before or after.
  static void UpdateSoftSafeArea(std::optional<int> top, std::optional<int> bottom, std::optional<int> left,
                                 std::optional<int> right);

  class SafeAreaDisplayListener final : public eng::DisplayListener {
   public:
    void onDisplayAdded(int) override {}
    void onDisplayChanged(int) override { RefreshSafeArea(); }
    void onDisplayRemoved(int) override {}
    static void Register();
    static void Unregister();
    static bool Registered();
  };

  // ---- links
  static std::string AppInStoreURL();
  static std::string ShareAppURL();
  static std::string GetAppInStoreURL(std::string_view appIdentifier);
  // The home page for a null, empty or blank identifier; else {0} replaced.
  static std::string GetAppURL(std::string_view format, std::string_view appIdentifier);
  static std::string IndeterminateURL();

  // ---- share sheet, density, log, files
  // Empty image data sends null as the image. Android-side failures are dropped.
  static void ShowShareSheet(const std::string& title, const std::string& subject,
                             const std::vector<uint8_t>& imageData, const std::string& url);
  // dpi * screen width / decor-view width; the reported dpi when the window has
  // no width (yet) or cannot be asked.
  static float EffectiveDPI();
  static bool TouchPressureSupported() { return false; }
  static void TimestampLog(std::string_view text);
  // The bytes of a file of the assets folder, nullopt when it cannot be read.
  static std::optional<std::vector<uint8_t>> ReadStreamingAssetBytes(const std::string& fileName);
  static bool IsAppInstalled(const std::string& identifier);

  // Zero insets, no listener (tests).
  static void ResetStatics();

 private:
  static int _safeAreaTop, _safeAreaBottom, _safeAreaLeft, _safeAreaRight;
  static int _softSafeAreaTop, _softSafeAreaBottom, _softSafeAreaLeft, _softSafeAreaRight;
};

}  // namespace Ventrix::Base::Runtime
