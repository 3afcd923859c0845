/*
 * Passes alert texts between threads through one static queue and builds each dialog from its
 * entry on the UI thread. Each posted task takes at most one entry, and the buttons carry the
 * alert's own type, so an answer does not depend on what is queued later.
 */
#include "foundation/app/QuorApp_AndroidJava.h"

#include <fmt/format.h>

#include "engine/platform/AndroidActivity.h"
#include "engine/platform/NativeAlertPresenter.h"
#include "foundation/platform/PlatformUtils.h"

namespace Quorvin {

std::mutex QuorApp_AndroidJava::m_QueueLock;
std::deque<QuorApp_AndroidJava::QueuedAlert> QuorApp_AndroidJava::m_NativeAlertQueue;

std::string QuorApp_AndroidJava::AnswerData(int code, std::optional<int> type) {
  return type ? fmt::format("{};{}", code, *type) : fmt::format("{}", code);
}

void QuorApp_AndroidJava::ShowNativeAlert(std::string title, std::string message, std::string cancelButton,
                                          std::optional<std::string> otherButton, std::optional<int> type) {
  {
    // The lock is released before the task is posted; the task takes the same non-recursive mutex,
    // so it must not run while this scope holds it.
    std::lock_guard lock(m_QueueLock);
    m_NativeAlertQueue.push_back(
        {std::move(title), std::move(message), std::move(cancelButton), std::move(otherButton), type});
  }
  Ventrix::Base::Runtime::PlatformUtils::PlayerActivity().RunOnUiThread([] { showNativeAlertOnUiThread(); });
}

size_t QuorApp_AndroidJava::QueuedCount() {
  std::lock_guard lock(m_QueueLock);
  return m_NativeAlertQueue.size();
}

void QuorApp_AndroidJava::showNativeAlertOnUiThread() {
  QueuedAlert alert;
  {
    std::lock_guard lock(m_QueueLock);
    if (m_NativeAlertQueue.empty()) return;
    alert = std::move(m_NativeAlertQueue.front());
    m_NativeAlertQueue.pop_front();
  }
  // Code and type are captured by value because the local alert is gone by the time a button is
  // pressed.
  auto answer = [type = alert.type](int code) {
    return [code, type] {
      eng::PlayerBridge::SendMessage(kReceiverObject, kReceiverMethod, AnswerData(code, type));
    };
  };
  eng::NativeAlertDialog dialog;
  dialog.title = alert.title;
  dialog.message = alert.message;
  if (alert.otherButton) {
    dialog.buttons.push_back({eng::NativeAlertDialog::kNegative, alert.cancelButton, answer(0)});
    dialog.buttons.push_back({eng::NativeAlertDialog::kPositive, *alert.otherButton, answer(1)});
  } else {
    // A lone button takes the positive place but still answers 0, so 0 means the cancelButton text
    // in both layouts.
    dialog.buttons.push_back({eng::NativeAlertDialog::kPositive, alert.cancelButton, answer(0)});
  }
  dialog.cancelable = false;
  dialog.onCancel = answer(0);
  eng::NativeAlerts::Presenter()->Present(std::move(dialog));
}

}  // namespace Quorvin
