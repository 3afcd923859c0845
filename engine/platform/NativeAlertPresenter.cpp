/*
 * Answers alerts from a queued script and holds the presenter currently installed. Present picks
 * the next answer and records it in the history under the lock, then presses or cancels with the
 * lock released, so a call-back may itself call Script, Present or History.
 */
#include "engine/platform/NativeAlertPresenter.h"

#include "engine/core/Log.h"

namespace eng {

void ScriptedAlertPresenter::Script(std::vector<int> answers) {
  std::lock_guard lock(m_mutex);
  m_script.assign(answers.begin(), answers.end());
}

void ScriptedAlertPresenter::Present(NativeAlertDialog dialog) {
  int answer = 0;
  {
    std::lock_guard lock(m_mutex);
    if (!m_script.empty()) {
      answer = m_script.front();
      m_script.pop_front();
    }
    Shown s{dialog.title, dialog.message, {}, answer};
    for (const auto& b : dialog.buttons) s.buttons.push_back(b.text);
    m_history.push_back(std::move(s));
  }
  Log::Info(fmt::format("Native alert \"{}\": {}", dialog.title, dialog.message));
  // With two buttons and the script 1, -1, 2, the first alert presses the second button, the next
  // cancels, and the third logs an error and calls nothing. An alert without buttons cancels even
  // on answer 0.
  if (answer >= 0 && static_cast<size_t>(answer) < dialog.buttons.size()) {
    if (dialog.buttons[answer].onClick) dialog.buttons[answer].onClick();
  } else if (answer < 0 || dialog.buttons.empty()) {
    if (dialog.onCancel) dialog.onCancel();
  } else {
    Log::Error(fmt::format("Scripted alert answer {} is not a button of \"{}\"; the alert stays unanswered", answer,
                           dialog.title));
  }
}

std::vector<ScriptedAlertPresenter::Shown> ScriptedAlertPresenter::History() const {
  std::lock_guard lock(m_mutex);
  return m_history;
}

namespace {
std::mutex g_presenterMutex;
std::shared_ptr<NativeAlertPresenter>& Holder() {
  static std::shared_ptr<NativeAlertPresenter> p = std::make_shared<ScriptedAlertPresenter>();
  return p;
}
}  // namespace

std::shared_ptr<NativeAlertPresenter> NativeAlerts::Presenter() {
  // The returned copy keeps the presenter alive for its caller even if SetPresenter swaps it
  // meanwhile.
  std::lock_guard lock(g_presenterMutex);
  return Holder();
}

void NativeAlerts::SetPresenter(std::shared_ptr<NativeAlertPresenter> presenter) {
  std::lock_guard lock(g_presenterMutex);
  Holder() = presenter ? std::move(presenter) : std::make_shared<ScriptedAlertPresenter>();
}

}  // namespace eng
