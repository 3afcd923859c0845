/*
 * Answers by-name Android calls inside the engine: each method name is matched against a fixed
 * set, its arguments are checked, and an unknown name or bad argument throws AndroidJavaException.
 * Screen sizes and insets are read from DeviceProfile, and sharing writes files to the data
 * folder. Work crosses threads in two ways: tasks for the activity go to a WorkQueue, while
 * display notifications and player messages are posted to MainThread and look up their receivers
 * only when they run. The listener list is shared between threads under one mutex, which is
 * released before a listener is called.
 */
#include "engine/platform/AndroidActivity.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Base64.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/WorkQueue.h"

namespace eng {

namespace {

// ------------------------------------------------------------------ UI thread

WorkQueue& Ui() {
  // Built on the first call and shared by every later one, so all tasks go through the same queue.
  static WorkQueue q("the Android UI thread");
  return q;
}

std::atomic<bool> g_autorotateUpsideDown{true};
std::atomic<int> g_awakeCount{0};

// ------------------------------------------------------------------ arguments

const std::string* TextOrNull(const std::vector<JavaValue>& args, size_t i, std::string_view method) {
  // Three cases are kept apart: an index past the end throws, Java's null gives nullptr, and any
  // other type than a string throws. The returned pointer points into args, so it is valid only
  // while that vector is alive and unchanged.
  if (i >= args.size()) throw AndroidJavaException(fmt::format("{}: missing argument {}", method, i));
  if (std::holds_alternative<std::monostate>(args[i])) return nullptr;
  if (const auto* s = std::get_if<std::string>(&args[i])) return s;
  throw AndroidJavaException(fmt::format("{}: argument {} must be a string", method, i));
}

void ExpectCount(const std::vector<JavaValue>& args, size_t n, std::string_view method) {
  if (args.size() != n)
    throw AndroidJavaException(fmt::format("{}: expected {} arguments, got {}", method, n, args.size()));
}

std::vector<uint8_t> DecodeImageText(std::string_view text) {
  std::optional<std::vector<uint8_t>> bytes = DecodeBase64(text);
  if (!bytes) throw AndroidJavaException("showShareSheet: the image text is not Base64");
  // Moves the buffer out of the local optional, which spares a copy of the whole image.
  return std::move(*bytes);
}

// Replaced whole, never written through a link that stands in the file's place.
void WriteOrThrow(const std::filesystem::path& path, const void* data, size_t size) {
  if (std::error_code ec = WriteFileAtomically(path, std::span<const uint8_t>(static_cast<const uint8_t*>(data), size)))
    throw AndroidJavaException("showShareSheet: cannot write " + path.string() + ": " + ec.message());
}

void ShowShareSheet(const std::vector<JavaValue>& args) {
  ExpectCount(args, 4, "showShareSheet");
  const std::string* title = TextOrNull(args, 0, "showShareSheet");
  const std::string* subject = TextOrNull(args, 1, "showShareSheet");
  const std::string* image = TextOrNull(args, 2, "showShareSheet");
  const std::string* url = TextOrNull(args, 3, "showShareSheet");
  const std::filesystem::path dir = Application::PersistentDataPath();
  const std::filesystem::path png = dir / "share.png";
  const std::filesystem::path txt = dir / "share.txt";
  std::vector<uint8_t> bytes;
  // Bad Base64 throws here, so a refused image leaves both files as they were.
  if (image) bytes = DecodeImageText(*image);  // decoded before anything is written
  // A null text and an empty one give the same line, for example "url: " with nothing after it.
  const std::string text = fmt::format("title: {}\nsubject: {}\nurl: {}\n", title ? *title : "", subject ? *subject : "",
                                       url ? *url : "");
  // The text goes first: if writing the image then throws, share.txt already holds the new
  // content.
  WriteOrThrow(txt, text.data(), text.size());
  if (image) {
    WriteOrThrow(png, bytes.data(), bytes.size());
    Log::Info("Share sheet: image " + png.string() + ", text " + txt.string());
  } else {
    Log::Info("Share sheet: text " + txt.string());
  }
}

// ------------------------------------------------------------------ displays

struct Displays {
  // Guards listeners. It is not recursive, so it must not be held while a listener runs, as the
  // callback may register or unregister.
  std::mutex mutex;
  // Plain pointers that are not owned: a listener has to unregister before it is destroyed.
  std::vector<DisplayListener*> listeners;
};
Displays& Disp() {
  static Displays d;
  return d;
}

}  // namespace

// ============================================================== activity

AndroidActivity& AndroidActivity::Current() {
  static AndroidActivity a;
  return a;
}

JavaValue AndroidActivity::Call(std::string_view method, std::vector<JavaValue> args) {
  if (method == "awake") {
    ExpectCount(args, 0, method);
    ++g_awakeCount;
    // An empty JavaValue holds monostate, the null result.
    return {};
  }
  if (method == "showShareSheet") {
    ShowShareSheet(args);
    return {};
  }
  if (method == "getDecorViewWidth" || method == "getDecorViewHeight") {
    ExpectCount(args, 0, method);
    // A local copy of the profile, from which the requested size is returned as the int
    // alternative of JavaValue.
    const DeviceProfileData d = DeviceProfile::Get();
    return method == "getDecorViewWidth" ? d.decorViewWidth : d.decorViewHeight;
  }
  if (method == "startActivity") {
    ExpectCount(args, 1, method);
    const std::string* action = TextOrNull(args, 0, method);
    if (!action) throw AndroidJavaException("startActivity: null intent");
    Log::Info("Android activity: startActivity " + *action);
    return {};
  }
  if (method == "getLaunchIntentForPackage") {
    // Only the count is checked here; the package argument may be of any type, since the answer is
    // null regardless.
    ExpectCount(args, 1, method);
    return {};
  }
  throw AndroidJavaException(fmt::format("java.lang.NoSuchMethodError: no method \"{}\" on the activity", method));
}

int AndroidActivity::CallInt(std::string_view method, std::vector<JavaValue> args) {
  // The method runs completely before its result type is looked at, so CallInt("awake") still
  // raises the awake count and then throws.
  JavaValue v = Call(method, std::move(args));
  if (const int* i = std::get_if<int>(&v)) return *i;
  throw AndroidJavaException(fmt::format("{} does not return an int", method));
}

void AndroidActivity::RunOnUiThread(std::function<void()> task) {
  // An empty function is dropped here, so it never reaches the queue to be invoked there.
  if (task) Ui().Post(std::move(task));
}
void AndroidActivity::WaitForUiThreadIdle() { Ui().WaitIdle(); }

bool AndroidActivity::AutorotateToPortraitUpsideDown() const { return g_autorotateUpsideDown; }
void AndroidActivity::SetAutorotateToPortraitUpsideDown(bool allowed) { g_autorotateUpsideDown = allowed; }
int AndroidActivity::AwakeCount() const { return g_awakeCount; }

// ============================================================== notch library

bool NotchLibrary::CallBool(std::string_view method, AndroidActivity&) {
  if (method == "hasNotch") return DeviceProfile::Get().hasNotch;
  throw AndroidJavaException(fmt::format("java.lang.NoSuchMethodError: no boolean method \"{}\" on the notch library", method));
}

int NotchLibrary::CallInt(std::string_view method, AndroidActivity&) {
  const DeviceProfileData d = DeviceProfile::Get();
  if (method == "getSafeInsetTop") return d.safeInsetTop;
  if (method == "getSafeInsetBottom") return d.safeInsetBottom;
  if (method == "getSafeInsetLeft") return d.safeInsetLeft;
  if (method == "getSafeInsetRight") return d.safeInsetRight;
  throw AndroidJavaException(fmt::format("java.lang.NoSuchMethodError: no int method \"{}\" on the notch library", method));
}

// ============================================================== display service

void DisplayManager::RegisterDisplayListener(DisplayListener* listener) {
  if (!listener) throw AndroidJavaException("registerDisplayListener: null listener");
  Displays& d = Disp();
  std::lock_guard lock(d.mutex);
  // Registering twice keeps a single entry, so a listener gets one call per change and one
  // unregister removes it.
  if (std::find(d.listeners.begin(), d.listeners.end(), listener) == d.listeners.end()) d.listeners.push_back(listener);
}

void DisplayManager::UnregisterDisplayListener(DisplayListener* listener) {
  Displays& d = Disp();
  std::lock_guard lock(d.mutex);
  // Removing a listener that is not in the list, or null, does nothing.
  std::erase(d.listeners, listener);
}

size_t DisplayManager::ListenerCount() {
  Displays& d = Disp();
  std::lock_guard lock(d.mutex);
  return d.listeners.size();
}

void DisplayManager::SimulateDisplayChange(const std::function<void(DeviceProfileData&)>& change) {
  // The profile changes at once on the calling thread, before the notice is posted, so listeners
  // run after the new values are in place. With an empty function the profile stays as it is, but
  // listeners are still notified.
  if (change) DeviceProfile::Modify(change);
  // The listeners are looked up when the task runs, so one unregistered in the
  // meantime is not called.
  MainThread::Post([] {
    std::vector<DisplayListener*> now;
    {
      Displays& d = Disp();
      std::lock_guard lock(d.mutex);
      // Iterating over a copy lets callbacks change the real list. A listener added during this
      // round is not in the copy and waits for the next change.
      now = d.listeners;
    }
    for (DisplayListener* l : now) {
      bool still;
      {
        Displays& d = Disp();
        std::lock_guard lock(d.mutex);
        // Checked again before each call: if the first listener's callback unregisters the second,
        // the second is skipped although the copy still names it.
        still = std::find(d.listeners.begin(), d.listeners.end(), l) != d.listeners.end();
      }
      if (still) l->onDisplayChanged(0);
    }
  });
}

// ============================================================== player bridge, log

void PlayerBridge::SendMessage(std::string objectName, std::string method, std::string argument) {
  // The strings are moved into the task, which outlives this call.
  MainThread::Post([objectName = std::move(objectName), method = std::move(method), argument = std::move(argument)] {
    // Looked up at delivery time, so the message goes to the world current then, and is dropped
    // with a warning if there is none.
    World* w = World::CurrentOrNull();
    if (!w) {
      Log::Warning(fmt::format("SendMessage {}.{}: no world to deliver to", objectName, method));
      return;
    }
    w->SendMessageTo(objectName, method, argument);
  });
}

void AndroidLogWrite(int priority, std::string_view tag, std::string_view text) {
  const std::string line = fmt::format("[{}] {}", tag, text);
  // Priorities 2 and 3 both become debug lines, 4 info, 5 warning, and 6 and above errors.
  if (priority <= 3) Log::Debug(line);
  else if (priority == 4) Log::Info(line);
  else if (priority == 5) Log::Warning(line);
  else Log::Error(line);
}

}  // namespace eng
