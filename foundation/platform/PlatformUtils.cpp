/*
 * Keeps the safe-area state and wraps the calls to the Android activity, the cutout library and
 * the display service. Hard insets arrive through RefreshSafeArea, at a direct call or a display
 * change, while soft ones come from callers; SafeArea merges the two and SafeAreaChanged reports
 * the result. The link methods all end in GetAppURL, which fills an identifier into a format.
 * Several of the activity calls catch Java exceptions and fall back to a plain result.
 */
#include "foundation/platform/PlatformUtils.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceProfile.h"
#include "foundation/helpers/BuildAttributes.h"
#include "foundation/runtime/VentrixMain.h"

// The share sheet's link previews need the system's link-presentation framework
// where it exists; weakly, so older systems still start.
VENTRIX_BUILD_ATTRIBUTE(PlatformUtils, AdditionalIOSFrameworkDependencyAttribute("LinkPresentation", true));
#include "foundation/runtime/VentrixManager.h"

namespace Ventrix::Base::Runtime {

int PlatformUtils::_safeAreaTop = 0;
int PlatformUtils::_safeAreaBottom = 0;
int PlatformUtils::_safeAreaLeft = 0;
int PlatformUtils::_safeAreaRight = 0;
int PlatformUtils::_softSafeAreaTop = 0;
int PlatformUtils::_softSafeAreaBottom = 0;
int PlatformUtils::_softSafeAreaLeft = 0;
int PlatformUtils::_softSafeAreaRight = 0;
eng::Event<SafeAreaInsets> PlatformUtils::SafeAreaChanged;

namespace {
// Owns the one registered listener; a non-null pointer is what Registered reports.
std::unique_ptr<PlatformUtils::SafeAreaDisplayListener> g_listener;
}

int PlatformUtils::AndroidSdkInt() {
  // The value is kept for the life of the process, and ResetStatics does not clear it.
  static const int sdk = eng::DeviceProfile::Get().sdkInt;
  return sdk;
}

// ============================================================== safe area

bool PlatformUtils::DisplayHasCutout() { return eng::NotchLibrary::CallBool("hasNotch", PlayerActivity()); }

// A top inset of 0 stays 0, so a screen without one gains no margin. With a window height of 2400
// the minimum is 120: a reported 50 becomes 120, while 130 is kept.
void PlatformUtils::RefreshSafeArea() {
  eng::AndroidActivity& activity = PlayerActivity();
  int top = eng::NotchLibrary::CallInt("getSafeInsetTop", activity);
  const int bottom = eng::NotchLibrary::CallInt("getSafeInsetBottom", activity);
  const int left = eng::NotchLibrary::CallInt("getSafeInsetLeft", activity);
  const int right = eng::NotchLibrary::CallInt("getSafeInsetRight", activity);
  // Some cutout reports are too small to clear the status bar; a twentieth of the
  // window height does.
  if (top >= 1) top = std::max(top, activity.CallInt("getDecorViewHeight") / 20);
  UpdateSafeArea(top, bottom, left, right);
}

SafeAreaInsets PlatformUtils::SafeArea() {
  return {static_cast<float>(std::max(_safeAreaTop, _softSafeAreaTop)),
          static_cast<float>(std::max(_safeAreaBottom, _softSafeAreaBottom)),
          static_cast<float>(std::max(_safeAreaLeft, _softSafeAreaLeft)),
          static_cast<float>(std::max(_safeAreaRight, _softSafeAreaRight))};
}

void PlatformUtils::UpdateSafeArea(int top, int bottom, int left, int right) {
  // A side is covered when its soft inset hides the hard value both before and after, so the
  // merged inset cannot have moved. With soft 100, a hard change from 40 to 90 is covered, but 40
  // to 120 and 120 to 40 are not.
  auto covered = [](int soft, int oldHard, int newHard) { return soft >= newHard && soft >= oldHard; };
  // This must be worked out before the assignments below, which overwrite the old hard values it
  // compares.
  const bool silent = covered(_softSafeAreaTop, _safeAreaTop, top) &&
                      covered(_softSafeAreaBottom, _safeAreaBottom, bottom) &&
                      covered(_softSafeAreaLeft, _safeAreaLeft, left) &&
                      covered(_softSafeAreaRight, _safeAreaRight, right);
  _safeAreaTop = top;
  _safeAreaBottom = bottom;
  _safeAreaLeft = left;
  _safeAreaRight = right;
  // Raised after all four sides are stored, so a handler that calls SafeArea sees the new state.
  // Handlers must accept a repeated value: a hard inset above its soft one is announced even if it
  // did not change.
  if (!silent) SafeAreaChanged.Raise(SafeArea());
}

void PlatformUtils::UpdateSoftSafeArea(std::optional<int> top, std::optional<int> bottom, std::optional<int> left,
                                       std::optional<int> right) {
  bool changed = false;
  // A side without a value keeps its soft inset. With hard 50, going from soft 0 to 30 is silent;
  // 30 to 80 counts as a change, and so does 80 to 20, because the old soft inset was the one in
  // effect. The test therefore has to precede the assignment.
  auto apply = [&changed](std::optional<int> value, int& soft, int hard) {
    if (!value) return;
    if (*value > hard || soft > hard) changed = true;
    soft = *value;
  };
  apply(top, _softSafeAreaTop, _safeAreaTop);
  apply(bottom, _softSafeAreaBottom, _safeAreaBottom);
  apply(left, _softSafeAreaLeft, _safeAreaLeft);
  apply(right, _softSafeAreaRight, _safeAreaRight);
  if (changed) SafeAreaChanged.Raise(SafeArea());
}

void PlatformUtils::SafeAreaDisplayListener::Register() {
  if (g_listener) return;
  auto listener = std::make_unique<SafeAreaDisplayListener>();
  try {
    // Ownership moves to g_listener only after registration succeeds. If it throws, the local
    // pointer frees the listener and g_listener stays empty, so a later Register can try again.
    eng::DisplayManager::RegisterDisplayListener(listener.get());
    g_listener = std::move(listener);
  } catch (const eng::AndroidJavaException& e) {
    eng::Log::Exception(std::string("SafeAreaDisplayListener.Register: ") + e.what());
  }
}

void PlatformUtils::SafeAreaDisplayListener::Unregister() {
  if (!g_listener) return;
  // The local pointer keeps the listener alive until the unregister call is over, while Registered
  // already returns false. The object is freed on return even if the call throws.
  auto listener = std::move(g_listener);
  g_listener.reset();
  try {
    eng::DisplayManager::UnregisterDisplayListener(listener.get());
  } catch (const eng::AndroidJavaException&) {
    // The display service is going away with the app.
  }
}

bool PlatformUtils::SafeAreaDisplayListener::Registered() { return g_listener != nullptr; }

void PlatformUtils::ResetStatics() {
  // The listener goes first, so a display change does not refill the insets cleared below.
  // Subscribers are dropped without being told of the zero insets.
  SafeAreaDisplayListener::Unregister();
  _safeAreaTop = _safeAreaBottom = _safeAreaLeft = _safeAreaRight = 0;
  _softSafeAreaTop = _softSafeAreaBottom = _softSafeAreaLeft = _softSafeAreaRight = 0;
  SafeAreaChanged.Clear();
}

// ============================================================== links

std::string PlatformUtils::IndeterminateURL() { return VentrixManager::Setting(HomePageSetting, DefaultHomePage); }

std::string PlatformUtils::GetAppURL(std::string_view format, std::string_view appIdentifier) {
  // An empty identifier also counts as blank, as all_of is true for an empty range. The unsigned
  // char parameter matters because isspace is undefined for negative values.
  const bool blank = std::all_of(appIdentifier.begin(), appIdentifier.end(),
                                 [](unsigned char c) { return std::isspace(c) != 0; });
  if (blank) return IndeterminateURL();
  std::string out(format);
  // The search resumes after the inserted text, so an identifier that itself contains {0} is not
  // expanded again and the loop ends. For example, "id={0}" with "abc" gives "id=abc".
  for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + appIdentifier.size()))
    out.replace(at, 3, appIdentifier);
  return out;
}

std::string PlatformUtils::AppInStoreURL() { return GetAppURL(AppStoreURLFormat, VentrixManager::AppIdentifier()); }

std::string PlatformUtils::ShareAppURL() {
  // The host is joined on before the placeholder is filled, so a {0} in the configured host would
  // be replaced too.
  return GetAppURL(VentrixManager::Setting(StoreWebHostSetting, DefaultStoreWebHost) + AppWebURLPath,
                   VentrixManager::AppIdentifier());
}

std::string PlatformUtils::GetAppInStoreURL(std::string_view appIdentifier) {
  return GetAppURL(AppStoreURLFormat, appIdentifier);
}

// ============================================================== share sheet, density, log

void PlatformUtils::ShowShareSheet(const std::string& title, const std::string& subject,
                                   const std::vector<uint8_t>& imageData, const std::string& url) {
  // Left unassigned when there is no image data; otherwise it carries the bytes as Base64.
  eng::JavaValue image;
  if (!imageData.empty()) image = EncodeBase64(imageData);
  try {
    PlayerActivity().Call("showShareSheet", {title, subject, image, url});
  } catch (const eng::AndroidJavaException&) {
    // Sharing is best effort; the player simply sees no sheet.
  }
}

float PlatformUtils::EffectiveDPI() {
  const eng::DeviceProfileData d = eng::DeviceProfile::Get();
  // Starting at 0 lets a failed call take the same fallback as a window without a width.
  int decorWidth = 0;
  try {
    decorWidth = PlayerActivity().CallInt("getDecorViewWidth");
  } catch (const eng::AndroidJavaException& e) {
    eng::Log::Exception(std::string("PlatformUtils.EffectiveDPI: ") + e.what());
  }
  // A window that is not laid out yet has width 0; dividing by it would hand
  // touch input an infinite density.
  if (decorWidth <= 0) return d.dpi;
  // A window narrower than the screen raises the density: 480 dpi on a 1080-pixel screen with a
  // 540-pixel window gives 960.
  return d.dpi * static_cast<float>(d.screenWidth) / static_cast<float>(decorWidth);
}

void PlatformUtils::TimestampLog(std::string_view text) { eng::AndroidLogWrite(4, "Ventrix", text); }

// An empty file gives an empty vector, while a file that cannot be opened gives nullopt, so
// callers should test the optional and not the size.
std::optional<std::vector<uint8_t>> PlatformUtils::ReadStreamingAssetBytes(const std::string& fileName) {
  std::ifstream in(eng::Application::AssetsPath() / fileName, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool PlatformUtils::IsAppInstalled(const std::string& identifier) {
  try {
    const eng::JavaValue intent = PlayerActivity().Call("getLaunchIntentForPackage", {identifier});
    // The test is whether the package has a launch intent, so false can also mean an installed app
    // that cannot be launched, or a call that failed.
    return !std::holds_alternative<std::monostate>(intent);
  } catch (const eng::AndroidJavaException& e) {
    eng::Log::Exception(std::string("PlatformUtils.IsAppInstalled: ") + e.what());
    return false;
  }
}

}  // namespace Ventrix::Base::Runtime
