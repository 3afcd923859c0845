#pragma once
// NativeAlertPresenter: shows the platform's alert dialogs.
//
// The stand-in Android UI thread builds a NativeAlertDialog and hands it to the
// installed presenter, on that thread. A presenter shows it (windowed runs: a GUI
// modal; headless runs: ScriptedAlertPresenter) and, when the player answers,
// calls the pressed button's onClick (or onCancel), from any thread; the dialog
// takes care that the answer reaches the game on the main thread.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct NativeAlertDialog {
  // Android's button slots.
  static constexpr int kPositive = -1;
  static constexpr int kNegative = -2;
  struct Button {
    int which;  // kPositive or kNegative
    std::string text;
    std::function<void()> onClick;
  };
  std::string title;
  std::string message;
  std::vector<Button> buttons;  // in display order (negative first)
  bool cancelable = false;
  std::function<void()> onCancel;
};

class NativeAlertPresenter {
 public:
  virtual ~NativeAlertPresenter() = default;
  // Called on the Android UI thread. Must eventually call one button's onClick or
  // onCancel exactly once (or never, when the player never answers).
  virtual void Present(NativeAlertDialog dialog) = 0;
};

// Answers every alert at once from a script of button indices (into
// dialog.buttons; -1 cancels the dialog). When the script runs out it presses the
// first button. Thread-safe; keeps what it showed for tests.
class ScriptedAlertPresenter final : public NativeAlertPresenter {
 public:
  void Script(std::vector<int> answers);
  void Present(NativeAlertDialog dialog) override;
  struct Shown {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    int answered;  // the index pressed, -1 for cancel
  };
  std::vector<Shown> History() const;

 private:
  mutable std::mutex m_mutex;
  std::deque<int> m_script;
  std::vector<Shown> m_history;
};

struct NativeAlerts {
  // Never null: a ScriptedAlertPresenter until another is installed.
  static std::shared_ptr<NativeAlertPresenter> Presenter();
  // nullptr restores a fresh ScriptedAlertPresenter. Main thread, while no alert shows.
  static void SetPresenter(std::shared_ptr<NativeAlertPresenter> presenter);
};

}  // namespace eng
