#pragma once
// QuorApp_AndroidJava: native alert dialogs on the Android UI thread.
//
// ShowNativeAlert (main thread) queues the texts under the queue's lock and posts
// one UI-thread task, which takes the oldest entry under the lock and shows it, so
// alerts appear in the order asked for. The pressed button's code goes back to
// the scene object "QuorApp" as the message "onNativeAlertCallback", on the main
// thread: "0" (cancel button) or "1" (other button), followed by ";" and the
// alert's own type when one was given ("1;3"), so that the answer is acted on as
// the alert that was answered, whatever was shown after it.

#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace Quorvin {

class QuorApp_AndroidJava {
 public:
  static constexpr const char* kReceiverObject = "QuorApp";
  static constexpr const char* kReceiverMethod = "onNativeAlertCallback";

  struct QueuedAlert {
    std::string title;
    std::string message;
    std::string cancelButton;
    std::optional<std::string> otherButton;
    std::optional<int> type;  // the alert's kind, sent back with its answer
  };

  static void ShowNativeAlert(std::string title, std::string message, std::string cancelButton,
                              std::optional<std::string> otherButton, std::optional<int> type = std::nullopt);
  // Alerts queued and not yet taken by the UI thread (tests).
  static size_t QueuedCount();

  // The answer text a button of an alert sends.
  static std::string AnswerData(int code, std::optional<int> type);

 private:
  static void showNativeAlertOnUiThread();
  static std::mutex m_QueueLock;
  static std::deque<QueuedAlert> m_NativeAlertQueue;
};

}  // namespace Quorvin
