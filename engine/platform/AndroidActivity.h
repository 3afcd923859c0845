#pragma once
// Stand-ins for the Android side of the app: the player activity with the methods
// the framework calls by name, the cutout ("notch") library, the display service,
// the activity's UI thread, the player's send-message entry and the system log.
//
// Calls go by method name, as they would through JNI, so the callers keep their
// shape and their failure handling: a method the stand-in does not know, or bad
// arguments, raise AndroidJavaException (the "Android-side exception").
//
//   AndroidActivity::Current().Call("awake");
//   int top = NotchLibrary::CallInt("getSafeInsetTop", AndroidActivity::Current());
//
// Everything answers from the DeviceProfile.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

// An exception raised on the (simulated) Android side of a call.
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One argument or result of a by-name call. monostate is Java's null.
using JavaValue = std::variant<std::monostate, bool, int, std::string>;

class AndroidActivity {
 public:
  // The one activity of the app ("currentActivity").
  static AndroidActivity& Current();

  // Methods answered:
  //   "awake" ()                                   -> null
  //   "showShareSheet" (title, subject, base64 PNG or null, url) -> null; writes
  //       share.png (when an image came) and share.txt into the data folder and
  //       logs both paths
  //   "getDecorViewWidth" (), "getDecorViewHeight" ()   -> int [Unit: px]
  //   "startActivity" (intent action text)        -> null; logs the action
  //   "getLaunchIntentForPackage" (package)       -> null (no other apps here)
  // Anything else throws AndroidJavaException.
  JavaValue Call(std::string_view method, std::vector<JavaValue> args = {});
  int CallInt(std::string_view method, std::vector<JavaValue> args = {});

  // Runs the task on the activity's UI thread (a worker thread of its own), in
  // post order. Thread-safe.
  void RunOnUiThread(std::function<void()> task);
  // Blocks until every task posted so far has run (tests).
  void WaitForUiThreadIdle();

  // Whether the engine may rotate the screen to portrait upside down.
  bool AutorotateToPortraitUpsideDown() const;
  void SetAutorotateToPortraitUpsideDown(bool allowed);

  // Every "awake" call so far (tests).
  int AwakeCount() const;
};

// The cutout-detection library: static methods given the activity.
//   "hasNotch" -> bool; "getSafeInsetTop", "getSafeInsetBottom", "getSafeInsetLeft",
//   "getSafeInsetRight" -> int [Unit: px]. Others throw AndroidJavaException.
struct NotchLibrary {
  static bool CallBool(std::string_view method, AndroidActivity& activity);
  static int CallInt(std::string_view method, AndroidActivity& activity);
};

// android.hardware.display.DisplayManager$DisplayListener.
class DisplayListener {
 public:
  virtual ~DisplayListener() = default;
  virtual void onDisplayAdded(int displayId) = 0;
  virtual void onDisplayChanged(int displayId) = 0;
  virtual void onDisplayRemoved(int displayId) = 0;
};

// The display service. Listeners are told on the engine's main thread (through
// MainThread), whatever thread the change happened on.
struct DisplayManager {
  // Throws AndroidJavaException for a null listener.
  static void RegisterDisplayListener(DisplayListener* listener);
  static void UnregisterDisplayListener(DisplayListener* listener);
  static size_t ListenerCount();
  // Applies `change` to the device profile and notifies the listeners with
  // onDisplayChanged(0). Callable from any thread (tests simulate a rotation or a
  // cutout change this way).
  static void SimulateDisplayChange(const std::function<void(struct DeviceProfileData&)>& change);
};

// The player's send-message entry: delivers `argument` to the method `method` of
// the first active object named `objectName`, on the main thread. Thread-safe.
struct PlayerBridge {
  static void SendMessage(std::string objectName, std::string method, std::string argument);
};

// __android_log_write: priority 2 verbose .. 7 fatal (4 = info), to the engine log
// as "[tag] text".
void AndroidLogWrite(int priority, std::string_view tag, std::string_view text);

}  // namespace eng
